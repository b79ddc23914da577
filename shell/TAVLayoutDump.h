#pragma once

// For the tests of the whole program: when TAV_LAYOUT_FILE names a file, the
// table as the engine lays it out is written there (through a temporary file
// and a rename, so a reader never sees half of it) whenever it changed since
// the last tick. Lines, coordinates in the table's own (left top right bottom):
//   table <width> <height> game <index> seed <seed> moves <n> current <n> undo <0|1> redo <0|1>
//   pile <pile> <cards> <first slot rectangle>
//   card <pile> <card> <value> <suit> <face up 0|1> <rectangle>
//   menu <item key> <enabled 0|1> <checked 0|1>
void WriteLayoutIfAsked();
