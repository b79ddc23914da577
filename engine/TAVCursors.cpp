#include "TAVCursors.h"

#include "TAVGlobals.h"

// Cursor shapes arrive with the platform's cursor set.
void MyShowArrowCursor()
{
}

void SetOpenHandCursor()
{
}

void SetClosedHandCursor()
{
}

void NextCursor()
{
}
