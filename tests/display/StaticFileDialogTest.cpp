// The file dialogs of the fully static build, run by a small program linked
// as tav-static is: with the settings schemas shipped beside the data the
// file chooser comes up and Escape cancels it, and no shared object is
// opened meanwhile; without any schemas each dialog answers cancel and says
// why, and the program goes on.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "ProgramDriver.h"

#ifdef TAV_STATIC_BUILT

namespace {

using namespace programdriver;

const char *const kOpenTitle = "Open file...";
const char *const kSaveTitle = "Save Challenge Game...";

// Both dialogs answered cancel, as the probe's output tells (its errors are
// mixed in).
bool BothCancelled(const std::string &output)
{
    return output.find("open: cancelled\n") != std::string::npos &&
           output.find("save: cancelled\n") != std::string::npos;
}

// The host's schemas are out of reach: only those of the data directory count.
const Environment kNoHostSchemas = {{"XDG_DATA_DIRS", "/nonexistent"}, {"XDG_DATA_HOME", "/nonexistent"}};

class StaticFileDialog : public SmallScreenProgramTest {
protected:
    std::string Output() const { return dir.Home() + "/output"; }
    std::unique_ptr<Program> Run(const Command &command)
    {
        return std::make_unique<Program>(server->Name(), dir.Home(), dir.Data(), command);
    }
};

TEST_F(StaticFileDialog, TheChooserComesUpAndEscapeCancelsItLoadingNoSharedObject)
{
    ASSERT_TRUE(fs::exists(dir.Data() + "/schemas/gschemas.compiled")) << "the schemas are shipped with the data";
    const std::string trace = dir.Home() + "/trace";
    auto probe = Run(Traced(trace, TAV_STATIC_PROBE, kNoHostSchemas, Output()));
    for (const char *title : {kOpenTitle, kSaveTitle}) {
        ASSERT_NE(probe->AwaitWindow(title, 20s), 0u) << title << " does not come up:\n" << ReadFile(Output());
        probe->Xdotool("key Escape");
        EXPECT_TRUE(probe->WindowGone(title)) << title;
    }
    EXPECT_EQ(probe->WaitForExit(20s), std::optional<int>(0)) << ReadFile(Output());
    const std::string output = ReadFile(Output());
    EXPECT_TRUE(BothCancelled(output)) << output;

    const std::string opened = ReadFile(trace);
    EXPECT_NE(opened.find(dir.Data() + "/schemas/gschemas.compiled"), std::string::npos)
        << "the chooser reads the schemas of the data directory";
    EXPECT_EQ(SharedObjectOpens(opened), std::vector<std::string>{});
}

TEST_F(StaticFileDialog, WithoutSchemasEachDialogAnswersCancelAndSaysWhy)
{
    fs::remove(dir.Data() + "/schemas");
    auto probe = Run({TAV_STATIC_PROBE, {"tav-file-dialog-probe"}, kNoHostSchemas, Output()});
    EXPECT_EQ(probe->WaitForExit(20s), std::optional<int>(0)) << ReadFile(Output());
    const std::string output = ReadFile(Output());
    EXPECT_TRUE(BothCancelled(output)) << output;
    size_t warnings = 0;
    for (size_t at = 0; (at = output.find("settings schemas", at)) != std::string::npos; ++at)
        ++warnings;
    EXPECT_EQ(warnings, 2u) << output;
}

} // namespace

#endif
