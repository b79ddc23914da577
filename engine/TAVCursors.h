#pragma once

// The pointer shapes of the player's hand and the busy cursor.
void MyShowArrowCursor();
void SetOpenHandCursor();
void SetClosedHandCursor();
void NextCursor();
