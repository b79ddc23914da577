#pragma once
#include <cstdint>

// Step of the busy cursor, 0 to 7.
extern int16_t gCursorIndex;

// The pointer shapes of the player's hand and the busy cursor.
void MyShowArrowCursor();
void SetOpenHandCursor();
void SetClosedHandCursor();
void NextCursor();
