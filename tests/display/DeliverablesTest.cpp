// Both programs of the tree, tav and the fully static tav-static, as a player
// meets them: the statistics window, the store one writes and the other
// reads; what only tav-static promises: it loads no shared object; and both
// installed, started by their bare names.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ProgramDriver.h"
#include "TableLayout.h"

namespace {

using namespace programdriver;
using namespace std::chrono_literals;

// The small screen's table height.
constexpr int kTable = 500;

std::string ReadAll(const std::string &file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Standard output and error of a shell command, and its exit status.
std::pair<int, std::string> RunShell(const std::string &command)
{
    std::string output;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return {-1, output};
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// The other program of the tree, or the same one when only one is built.
std::string Other(const std::string &program)
{
    for (const std::string &p : Deliverables())
        if (p != program)
            return p;
    return program;
}

class Deliverable : public SmallScreenProgramTest {
protected:
    // Starts `command` with the test's home and data and waits for its dealt table.
    std::unique_ptr<Program> StartDealt(const Command &command, const std::string &data)
    {
        auto program = std::make_unique<Program>(server->Name(), dir.Home(), data, command);
        EXPECT_TRUE(program->WaitForWindow()) << "the window of " << command.file << " did not come up";
        TableLook dealt;
        EXPECT_TRUE(program->WaitForTable(kTable, HasCards, &dealt)) << dealt;
        return program;
    }
    std::unique_ptr<Program> StartDealt(const std::string &program)
    {
        return StartDealt(BuiltProgram(program), dir.Data());
    }
    // File, Quit: the program ends with status 0.
    static void Quit(Program &program)
    {
        program.Menu("Up Return");
        EXPECT_EQ(program.WaitForExit(15s), std::optional<int>(0));
    }
};

TEST_P(Deliverable, StatisticsWindowOpensAndClosesAndQuitEndsWithStatusZero)
{
    auto program = StartDealt(GetParam());
    ASSERT_TRUE(program->HasWindow());
    // A click on the score shows the statistics of the game.
    program->Xdotool(program->At(50, 50) + " click 1");
    WindowId stats = 0;
    EXPECT_TRUE(WaitFor([&] { return (stats = program->WindowTitled("statistics for")) != 0; }, 10s));
    program->PressCloseBox(stats);
    EXPECT_TRUE(WaitFor([&] { return program->WindowTitled("statistics for") == 0; }, 10s));
    EXPECT_TRUE(program->Running());
    Quit(*program);
}

// How many pixels two looks of the table differ in, and within what box.
struct LookDifference {
    size_t count = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
};

LookDifference Difference(const TableLook &a, const TableLook &b, int width)
{
    LookDifference d;
    if (a.pixels.size() != b.pixels.size() || width <= 0) {
        d.count = std::max(a.pixels.size(), b.pixels.size());
        return d;
    }
    d.left = width, d.top = 1 << 30;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i]) {
            ++d.count;
            const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
            d.left = std::min(d.left, x), d.right = std::max(d.right, x);
            d.top = std::min(d.top, y), d.bottom = std::max(d.bottom, y);
        }
    return d;
}

std::ostream &operator<<(std::ostream &out, const LookDifference &d)
{
    return out << d.count << " pixels differ, within x " << d.left << "-" << d.right << ", y " << d.top << "-"
               << d.bottom << " of the table's rows";
}

TEST_P(Deliverable, TheStoreItWritesIsReadByTheOther)
{
    TableLook written;
    programdriver::TableLayout deal;
    {
        auto writer = StartDealt(GetParam());
        ASSERT_TRUE(writer->HasWindow());
        // A new deal, so that the saved deal is not the first one.
        TableLook first;
        ASSERT_TRUE(writer->WaitForTable(kTable, HasCards, &first));
        writer->Menu("Down Return");
        ASSERT_TRUE(writer->WaitForStillTable(
            kTable, [&](const TableLook &l) { return l.pixels != first.pixels && HasCards(l); }, &written));
        deal = programdriver::ParseLayout(writer->LayoutText());
        ASSERT_TRUE(deal.Valid());
        Quit(*writer);
    }
    const std::string other = Other(GetParam());
    auto reader = std::make_unique<Program>(server->Name(), dir, other);
    ASSERT_TRUE(reader->WaitForWindow());
    // The same deal, card for card, and the same picture of it. A card that
    // landed by a flight on a starved processor may show the table at its
    // corners where a whole redraw shows the slot's outline: a few pixels.
    constexpr size_t kCornerPixels = 100;
    const int width = reader->Attributes().width;
    TableLook read;
    EXPECT_TRUE(reader->WaitForTable(
        kTable, [&](const TableLook &l) { return Difference(written, l, width).count <= kCornerPixels; }, &read))
        << other << " shows the deal " << GetParam() << " saved: " << Difference(written, read, width);
    const programdriver::TableLayout shown = programdriver::ParseLayout(reader->LayoutText());
    EXPECT_EQ(shown.seed, deal.seed);
    EXPECT_EQ(shown.Cards(), deal.Cards()) << other << " lays out the cards " << GetParam() << " saved";
    Quit(*reader);
}

INSTANTIATE_TEST_SUITE_P(Programs, Deliverable, ::testing::ValuesIn(Deliverables()), DeliverableName);

// Every program installed into a staging root, as `make install DESTDIR=...`
// does, then started by its bare name from PATH with no data variable set.
class Installed : public Deliverable {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/tav-install-XXXXXX";
        sRoot = mkdtemp(pattern);
        sInstall = RunShell("DESTDIR=" + sRoot + " " CMAKE_COMMAND " --install " CMAKE_BINARY_DIR " --prefix /usr/local");
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(sRoot, ec);
    }
    static std::string Bin() { return sRoot + "/usr/local/bin"; }

    static inline std::string sRoot;
    static inline std::pair<int, std::string> sInstall;
};

TEST_P(Installed, VersionAndABareNameStartFindTheData)
{
    ASSERT_EQ(sInstall.first, 0) << sInstall.second;
    const auto [status, version] = RunShell("PATH=" + Bin() + ":/usr/bin:/bin " + GetParam() + " -v");
    EXPECT_EQ(status, 0) << version;
    EXPECT_NE(version.find("TAV version 1.0"), std::string::npos) << version;

    Command command{GetParam(), {GetParam()}, {{"PATH", Bin() + ":/usr/bin:/bin"}}};
    auto program = StartDealt(command, "");
    Quit(*program);
}

INSTANTIATE_TEST_SUITE_P(Programs, Installed, ::testing::ValuesIn(Deliverables()), DeliverableName);

TEST(InstalledTree, HoldsTheDesktopEntryAndIconBesideThePrograms)
{
    char pattern[] = "/tmp/tav-install-XXXXXX";
    const std::string root = mkdtemp(pattern);
    const auto [status, output] =
        RunShell("DESTDIR=" + root + " " CMAKE_COMMAND " --install " CMAKE_BINARY_DIR " --prefix /opt/tav");
    ASSERT_EQ(status, 0) << output;
    const fs::path prefix = root + "/opt/tav";
    const std::string entry = ReadAll(prefix / "share/applications/tav.desktop");
    EXPECT_NE(entry.find("Exec=tav\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Icon=tav\n"), std::string::npos) << entry;
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/48x48/apps/tav.png"));
    for (const std::string &program : Deliverables())
        EXPECT_TRUE(fs::is_regular_file(prefix / "lib/tav" / program)) << program;
    for (const char *data : {"TAV.txt", "pixmaps", "sounds", "timidity"})
        EXPECT_TRUE(fs::exists(prefix / "lib/tav" / data)) << data;
    std::error_code ec;
    fs::remove_all(root, ec);
}

#ifdef TAV_STATIC_BUILT

TEST(StaticProgram, IsNotADynamicExecutable)
{
    const auto [status, output] = RunShell("ldd " TAV_BIN_DIR "/tav-static");
    EXPECT_NE(output.find("not a dynamic executable"), std::string::npos) << output;
}

class StaticProgramRun : public SmallScreenProgramTest {};

// From start-up through a dealt table, the statistics window and quit, the
// program opens no shared object; the trace shows that it opened its data.
TEST_F(StaticProgramRun, OpensNoSharedObjectFromStartToQuit)
{
    const std::string trace = dir.Home() + "/trace";
    Program program(server->Name(), dir.Home(), dir.Data(), Traced(trace, TAV_BIN_DIR "/tav-static"));
    ASSERT_TRUE(program.WaitForWindow());
    TableLook dealt;
    EXPECT_TRUE(program.WaitForTable(kTable, HasCards, &dealt));
    program.Xdotool(program.At(50, 50) + " click 1");
    WindowId stats = 0;
    EXPECT_TRUE(WaitFor([&] { return (stats = program.WindowTitled("statistics for")) != 0; }, 10s));
    program.PressCloseBox(stats);
    EXPECT_TRUE(WaitFor([&] { return program.WindowTitled("statistics for") == 0; }, 10s));
    program.Menu("Up Return");
    EXPECT_EQ(program.WaitForExit(20s), std::optional<int>(0));

    const std::string opened = ReadAll(trace);
    EXPECT_NE(opened.find("TAV.txt"), std::string::npos) << "the trace holds no open of the data";
    EXPECT_EQ(SharedObjectOpens(opened), std::vector<std::string>{});
}

// The static program finds its unwind tables without the unwinder's
// registry: a crash while the table stands dumps a stack that goes back
// through the signal to main.
TEST_F(StaticProgramRun, ACrashReportsTheStackBackToMain)
{
    const std::string program = TAV_BIN_DIR "/tav-static";
    const std::string output = dir.Home() + "/output";
    Program run(server->Name(), dir.Home(), dir.Data(), Command{program, {program}, {}, output});
    ASSERT_TRUE(run.WaitForWindow());
    TableLook dealt;
    ASSERT_TRUE(run.WaitForTable(kTable, HasCards, &dealt));
    kill(run.Pid(), SIGSEGV);
    ASSERT_EQ(run.WaitForExit(15s), std::optional<int>(255));

    const std::string report = ReadAll(output);
    static const std::regex dump(R"(Stack dump:\n\{\n((\t0x[0-9a-f]+\n)+)\}\n)");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(report, found, dump)) << report;
    const auto [status, symbol] = RunShell("nm -S --defined-only " + program + " | grep ' T main$'");
    unsigned long mainStart = 0, mainSize = 0;
    ASSERT_EQ(std::sscanf(symbol.c_str(), "%lx %lx", &mainStart, &mainSize), 2) << symbol;
    std::istringstream frames(found[1].str());
    bool inMain = false;
    for (std::string frame; std::getline(frames, frame);) {
        const unsigned long address = std::stoul(frame.substr(1), nullptr, 16);
        inMain = inMain || (address > mainStart && address <= mainStart + mainSize);
    }
    EXPECT_TRUE(inMain) << "no frame in main at " << std::hex << mainStart << ": " << report;
}

#endif

} // namespace
