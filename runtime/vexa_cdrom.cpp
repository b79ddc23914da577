/*
 * Finds the machine's CD-ROM drives and hands them out by number. Candidate names come from the
 * kernel's information file or, failing that, from a scan of the device folder; vexa_listcdroms
 * then sorts them, drops repeats and keeps those whose device file exists. The count and the name
 * lookup share one list built on first use, so drive numbers stay fixed for the whole run.
 */
#include "vexa_cdrom.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

bool Exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool IsDriveName(const std::string &name)
{
    // The size test refuses a bare "sr", because all_of is true for an empty range.
    return name.size() > 2 && name.compare(0, 2, "sr") == 0 &&
           std::all_of(name.begin() + 2, name.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// sr2 before sr10.
bool DriveOrder(const std::string &a, const std::string &b)
{
    // Length decides first because plain text order would put sr10 ahead of sr2.
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

struct DirCloser {
    void operator()(DIR *dir) const { closedir(dir); }
};

std::vector<std::string> NamesFromInfo(const char *infoFile)
{
    std::vector<std::string> names;
    std::ifstream info(infoFile ? infoFile : "");
    std::string line;
    const std::string label = "drive name:";
    while (std::getline(info, line)) {
        if (line.compare(0, label.size(), label) != 0)
            continue;
        std::istringstream fields(line.substr(label.size()));
        std::string name;
        while (fields >> name) {
            // Kernel names only: nothing that could leave the device folder.
            if (name.find('/') == std::string::npos && name != "." && name != "..")
                names.push_back(name);
        }
        break;
    }
    return names;
}

std::vector<std::string> NamesFromDevices(const std::string &devDir)
{
    std::vector<std::string> names;
    std::unique_ptr<DIR, DirCloser> dir(opendir(devDir.c_str()));
    if (!dir)
        return names;
    while (const dirent *entry = readdir(dir.get())) {
        if (IsDriveName(entry->d_name))
            names.push_back(entry->d_name);
    }
    return names;
}

const std::vector<std::string> &Drives()
{
    // Nothing changes this list once it is built, so the pointers vexa_cdromname takes from it
    // stay valid until the program's statics go.
    static const std::vector<std::string> drives =
        vexa_listcdroms("/proc/sys/dev/cdrom/info", "/dev");
    return drives;
}

} // namespace

std::vector<std::string> vexa_listcdroms(const char *infoFile, const char *devDir)
{
    std::string dir = devDir ? devDir : "/dev";
    std::vector<std::string> names = NamesFromInfo(infoFile);
    // Only a lack of names starts the scan: if the file names sr0 but its device is absent, the
    // result is empty.
    if (names.empty())
        names = NamesFromDevices(dir);
    std::sort(names.begin(), names.end(), DriveOrder);
    // unique removes only equal neighbours, so it relies on the sort above.
    names.erase(std::unique(names.begin(), names.end()), names.end());

    std::vector<std::string> devices;
    for (const std::string &name : names) {
        std::string device = dir + "/" + name;
        if (Exists(device))
            devices.push_back(device);
    }
    return devices;
}

int vexa_cdromcount()
{
    return static_cast<int>(Drives().size());
}

const char *vexa_cdromname(int drive)
{
    const auto &drives = Drives();
    if (drive < 0 || drive >= static_cast<int>(drives.size()))
        return nullptr;
    return drives[static_cast<size_t>(drive)].c_str();
}
