// The two file dialogs of the platform layer, run in a program started the
// way tav starts: the module guards, the toolkit's options, the data and
// preference paths, the display with the schema directory of the data. It
// prints each dialog's answer, one line each:
//   open: cancelled | open: chose <path>
//   save: cancelled | save: chose <path>
// and ends with status 0, or 1 when there is no display.
#include <cstdio>

#include "KPLFileSpec.h"
#include "KPLToolkit.h"
#include "vexa_config.h"

namespace {

void Report(const char *dialog, short result, const KPLFileSpec &spec)
{
    if (result)
        std::printf("%s: chose %s\n", dialog, spec.GetPath());
    else
        std::printf("%s: cancelled\n", dialog);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    KPLParseToolkitArgs(&argc, &argv);
    vexa_setgamename("TAV");
    vexa_initialize(argc, argv, nullptr);
    KPLAbortOnFatalLog();
    if (!KPLOpenDisplay(&argc, &argv)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }

    KPLFileSpec opened;
    Report("open", opened.GetDialog(), opened);
    KPLFileSpec saved{std::string_view("Klondike.chal")};
    Report("save", saved.PutDialog("Save Challenge Game..."), saved);
    return 0;
}
