#pragma once
#include <string>
#include <vector>

// The machine's CD-ROM drives as device files (such as /dev/sr0), in drive
// order.

// Drives named on the "drive name:" line of the kernel's CD-ROM information
// file whose device file exists in devDir; when the file names none, the
// sr<n> devices found in devDir.
std::vector<std::string> vexa_listcdroms(const char *infoFile, const char *devDir);

// The drives of this machine, found on first use.
int vexa_cdromcount();
// Device file of a drive, null outside 0 .. count - 1.
const char *vexa_cdromname(int drive);
