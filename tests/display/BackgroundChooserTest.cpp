// Backgrounds on the real program: a stored gradient painted over the table,
// the records of the catalogue written at start, and the chooser opened on
// the player's background, with OK storing a new one and Escape and the
// close box leaving everything as it was.
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "CBackgroundManager.h"
#include "KPLByteOrder.h"
#include "KPLKeyFile.h"
#include "TAVBackground.h"
#include "StoreReader.h"
#include "ProgramDriver.h" // after the program's headers: X11 defines common words

namespace {

using namespace programdriver;

constexpr size_t kBackgroundTypeAt = 1460;
constexpr size_t kBackgroundNameAt = 1462;
constexpr int kTableHeight = 500; // size 4 on an 800 x 600 screen
const char *const kChooserTitle = "Choose a Background";

// The stored player's background.
std::pair<int16_t, std::string> StoredBackground(const Store &store)
{
    const std::vector<uint8_t> *player = store.First("plyr");
    if (!player || player->size() < kBackgroundNameAt + 256)
        return {0, "(no player)"};
    const auto *name = reinterpret_cast<const char *>(player->data() + kBackgroundNameAt);
    return {static_cast<int16_t>(GetBE16(player->data() + kBackgroundTypeAt)), std::string(name, strnlen(name, 255))};
}

void StoreBackground(const std::string &path, int16_t type, const std::string &name)
{
    KPLKeyFile store;
    ASSERT_EQ(store.Open(path.c_str(), KPLKeyFile::kOpenWritable | KPLKeyFile::kOpenNoCreate, 0, 0), 0);
    const auto plyr = static_cast<int32_t>(KPLTypeCode("plyr"));
    int16_t id = 0;
    ASSERT_EQ(store.GetID(plyr, 0, &id), 0);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(store.ReadAlloc(plyr, id, bytes), 0);
    PutBE16(bytes.data() + kBackgroundTypeAt, static_cast<uint16_t>(type));
    std::memset(bytes.data() + kBackgroundNameAt, 0, 256);
    std::memcpy(bytes.data() + kBackgroundNameAt, name.data(), name.size());
    ASSERT_EQ(store.Write(plyr, id, static_cast<int32_t>(bytes.size()), bytes.data()), 0);
    store.Close();
}

// The top and bottom row colours of a gradient of the data, as a table of
// `rows` rows shows them.
std::pair<uint32_t, uint32_t> GradientRows(const std::string &name, int rows)
{
    std::ifstream data(TAV_BIN_DIR "/TAV.txt");
    std::string line;
    KPLColor top{}, bottom{};
    while (std::getline(data, line)) {
        const size_t quote = line.find('"');
        if (line.rfind("100", 0) == 0 && quote != std::string::npos && line.compare(quote + 1, name.size() + 1, name + " ") == 0 &&
            ParseGradientText(line.c_str() + quote + 1, nullptr, &top, &bottom))
            break;
    }
    const auto h = static_cast<int16_t>(rows);
    return {KPLPixelOf(GradientColourAt(top, bottom, h, 0)),
            KPLPixelOf(GradientColourAt(top, bottom, h, static_cast<int16_t>(rows - 1)))};
}

// The share of a table row (0 is the table's top) in exactly that colour.
double RowShare(const Shot &shot, int row, uint32_t colour)
{
    const int y = shot.height - kTableHeight + row;
    if (shot.width <= 0 || y < 0 || y >= shot.height)
        return 0;
    int n = 0;
    for (int x = 0; x < shot.width; ++x)
        n += shot.pixels[static_cast<size_t>(y) * shot.width + x] == colour ? 1 : 0;
    return static_cast<double>(n) / shot.width;
}

class Backgrounds : public SmallScreenProgramTest {
protected:
    DataDir every{DataDir::kEveryBackground};

    // A first run makes the player; the stored background is then set.
    void StartWith(int16_t type, const std::string &name)
    {
        Quit(*Start());
        ASSERT_FALSE(StorePath(every.Home()).empty());
        StoreBackground(StorePath(every.Home()), type, name);
        program = Start();
    }
    std::unique_ptr<Program> Start()
    {
        auto started = std::make_unique<Program>(server->Name(), every);
        EXPECT_TRUE(started->WaitForWindow());
        return started;
    }
    static void Quit(Program &p)
    {
        p.Menu("Up Return");
        EXPECT_EQ(p.WaitForExit(10s), std::optional<int>(0));
    }
    // The table once its top row is mostly `top` and its bottom row `bottom`.
    bool TableShows(std::pair<uint32_t, uint32_t> rows)
    {
        Shot shot;
        return program->Settled(
            [&](const Shot &s) {
                return RowShare(s, 0, rows.first) > 0.5 && RowShare(s, kTableHeight - 1, rows.second) > 0.5;
            },
            &shot);
    }
    // Options, Background... (after the two options a new player can
    // change): the chooser, focused.
    Window OpenChooser()
    {
        program->Menu("Right Right Down Down Down Return");
        Window chooser = 0;
        EXPECT_TRUE(WaitFor([&] { return (chooser = program->WindowNamed(kChooserTitle)) != 0; }, 10s));
        if (chooser)
            program->Xdotool("windowfocus --sync " + std::to_string(chooser));
        return chooser;
    }
    bool ChooserGone()
    {
        return WaitFor([&] { return program->WindowNamed(kChooserTitle) == 0; }, 10s);
    }
    std::pair<int16_t, std::string> QuitAndReadBackground()
    {
        Quit(*program);
        return StoredBackground(ReadStore(StorePath(every.Home())));
    }

    std::unique_ptr<Program> program;
};

TEST_F(Backgrounds, AStoredGradientIsPaintedFromItsTopToItsBottomColour)
{
    StartWith(kBGGradient, "Ocean");
    EXPECT_TRUE(TableShows(GradientRows("Ocean", kTableHeight)));
    const Store store = ReadStore(StorePath(every.Home()));
    EXPECT_EQ(QuitAndReadBackground(), std::make_pair(kBGGradient, std::string("Ocean")));

    // Every start records the catalogue: whole entries, as many as 'pref' counts.
    const std::vector<uint8_t> *pref = store.First("pref");
    ASSERT_NE(pref, nullptr);
    ASSERT_EQ(pref->size(), 51264u);
    const char *types[] = {"bgPt", "bgPP", "bgGr"};
    for (int i = 0; i < 3; ++i) {
        const int count = static_cast<int16_t>(GetBE16(pref->data() + 51246 + 2 * i));
        EXPECT_GT(count, 0) << types[i];
        ASSERT_NE(store.First(types[i]), nullptr) << types[i];
        EXPECT_EQ(store.First(types[i])->size(), 262u * count) << types[i];
    }
    EXPECT_EQ(GetBE16(pref->data() + 44), 6) << "the six built-in files";
}

TEST_F(Backgrounds, TheChooserOpensOnThePlayersRowAndOkRepaintsAndStores)
{
    StartWith(kBGGradient, "Ocean");
    ASSERT_TRUE(TableShows(GradientRows("Ocean", kTableHeight)));
    const Window chooser = OpenChooser();
    ASSERT_NE(chooser, 0u);
    // The row after the player's on the gradients tab, then OK by Return.
    program->Xdotool("key --delay 100 Down Return");
    EXPECT_TRUE(ChooserGone());
    EXPECT_TRUE(TableShows(GradientRows("Sunset", kTableHeight)));
    EXPECT_EQ(QuitAndReadBackground(), std::make_pair(kBGGradient, std::string("Sunset")));
}

TEST_F(Backgrounds, EscapeAndTheCloseBoxChangeNothing)
{
    StartWith(kBGGradient, "Ocean");
    const auto ocean = GradientRows("Ocean", kTableHeight);
    ASSERT_TRUE(TableShows(ocean));
    for (const char *how : {"Escape", "close box"}) {
        const Window chooser = OpenChooser();
        ASSERT_NE(chooser, 0u) << how;
        program->Xdotool("key --delay 100 Down");
        if (std::string(how) == "Escape")
            program->Xdotool("key Escape");
        else
            program->PressCloseBox(chooser);
        EXPECT_TRUE(ChooserGone()) << how;
        EXPECT_TRUE(TableShows(ocean)) << how;
    }
    // The main window takes its menus again: the grab went with the chooser.
    EXPECT_EQ(QuitAndReadBackground(), std::make_pair(kBGGradient, std::string("Ocean")));
}

} // namespace
