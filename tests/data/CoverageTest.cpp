// Checks the shipped data set against the manifests in tests/data/manifest:
// every text, menu label, picture and sound the program reads must resolve
// through the program's own resource parser, and every picture and sound
// file must exist and be readable in the form the program loads. Each test
// lists all of its problems at once, so one run shows everything missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "KPLResourceDB.h"

// Last: the X headers define macros (None, Bool) that clash with the above.
#include <X11/xpm.h>

namespace {

namespace fs = std::filesystem;

const std::string kDataDir = TAV_BIN_DIR;
const std::string kResourceFile = kDataDir + "/TAV.txt";
const std::string kManifestDir = TAV_SOURCE_DIR "/tests/data/manifest/";

// ---- Manifests ----

struct ManifestEntry {
    std::string key;                // an id, or a file name (pictures only)
    std::optional<int> width, height; // pictures only; empty for '*'
    std::string group;              // the comment line above it
    int line = 0;
};

// Strips blanks and tabs from both ends and leaves other white space, a carriage return included,
// in place. For " \t12 " b is 2 and e is 3, giving "12"; a string of nothing but blanks gives an
// empty one.
std::string Trim(const std::string &s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Accepts a string only when strtol consumes it to the end and the value fits 16 bits. "-5" passes
// while "12x" and "card.xpm" do not, which is also how the picture test tells an id from a file
// name.
std::optional<int16_t> ParseId(const std::string &text)
{
    if (text.empty())
        return std::nullopt;
    char *end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // A number too large for long comes back from strtol as the limit of long, so the range test
    // refuses it as well.
    if (*end || value < -32768 || value > 32767)
        return std::nullopt;
    return static_cast<int16_t>(value);
}

// An empty result has two meanings, and *any separates them: "*" sets it to true and means that no
// size is demanded, while "0", "12x" or "10001" leave it false and mean a malformed size. Callers
// have to look at both.
std::optional<int> ParseSize(const std::string &text, bool *any)
{
    *any = text == "*";
    if (*any)
        return std::nullopt;
    char *end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || value <= 0 || value > 10000)
        return std::nullopt;
    return static_cast<int>(value);
}

// Reads a manifest; malformed lines become problems. `sized` manifests take
// "<key> <width> <height>", the others one id per line.
std::vector<ManifestEntry> ReadManifest(const std::string &name, bool sized, std::vector<std::string> &problems)
{
    std::vector<ManifestEntry> entries;
    std::ifstream in(kManifestDir + name);
    if (!in) {
        // Recorded as a problem so that a missing manifest fails the calling test; an empty list
        // alone would let it pass with nothing checked.
        problems.push_back("cannot open manifest " + kManifestDir + name);
        return entries;
    }
    std::string line, group = "(no group)";
    // The count advances in the loop header, so blank and comment lines skipped with continue
    // still count and the reported number matches the manifest.
    for (int number = 1; std::getline(in, line); ++number) {
        line = Trim(line);
        if (line.empty())
            continue;
        // A later comment line replaces the earlier one, so of several in a row the last one names
        // the group.
        if (line[0] == '#') {
            group = Trim(line.substr(1));
            continue;
        }
        // "12 # note" becomes "12". The first '#' anywhere starts the note, so a file name listed
        // in a manifest cannot contain that character.
        if (auto hash = line.find('#'); hash != std::string::npos)
            line = Trim(line.substr(0, hash)); // an inline note after the entry
        std::istringstream fields(line);
        std::vector<std::string> parts;
        for (std::string part; fields >> part;)
            parts.push_back(part);
        std::string where = name + ":" + std::to_string(number);
        ManifestEntry entry{parts[0], std::nullopt, std::nullopt, group, number};
        // Entries that are not ids are dropped here, which is what lets the tests using unsized
        // manifests dereference ParseId(e.key) without checking it again.
        if (!sized) {
            if (parts.size() != 1 || !ParseId(parts[0]))
                problems.push_back(where + ": expected one id, got \"" + line + "\"");
            else
                entries.push_back(entry);
            continue;
        }
        bool anyW = false, anyH = false;
        if (parts.size() != 3) {
            problems.push_back(where + ": expected \"<id or file> <width> <height>\", got \"" + line + "\"");
            continue;
        }
        entry.width = ParseSize(parts[1], &anyW);
        entry.height = ParseSize(parts[2], &anyH);
        // A missing number is acceptable only where the field was "*". "13002 1404 *" is kept with
        // an empty height, while "13002 0 600" is reported and dropped. The key itself is not
        // checked, since it may be an id or a file name.
        if ((!entry.width && !anyW) || (!entry.height && !anyH)) {
            problems.push_back(where + ": bad size in \"" + line + "\"");
            continue;
        }
        entries.push_back(entry);
    }
    return entries;
}

std::string Describe(const ManifestEntry &e)
{
    return e.key + " (" + e.group + ")";
}

std::string Report(const std::string &title, const std::vector<std::string> &problems)
{
    std::string text = title + ": " + std::to_string(problems.size()) + " problem(s)\n";
    for (const std::string &p : problems)
        text += "  " + p + "\n";
    return text;
}

// ---- File checks ----

// Empty when the file is a WAV the sound layer plays: RIFF/WAVE with PCM
// 16-bit samples at 22050 Hz and a data chunk inside the file.
std::string WavProblem(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "cannot be opened";
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Low byte first: the bytes 22 56 (hex) give 0x5622, which is 22050. Neither lambda checks
    // bounds, so the callers below must first establish that the bytes exist.
    auto le16 = [&](size_t at) { return static_cast<unsigned>(bytes[at] | bytes[at + 1] << 8); };
    auto le32 = [&](size_t at) { return static_cast<uint32_t>(le16(at) | le16(at + 2) << 16); };
    // The first 12 bytes are the tag, a length and the form type. The length at offset 4 is not
    // compared with the file size; the chunk walk relies on the real number of bytes instead.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
        return "no RIFF/WAVE header";
    bool haveFormat = false, haveData = false;
    // Walks the chunks from just after the header. The condition guarantees the 8 bytes of chunk
    // name and size that are read next; a remainder shorter than that ends the walk without
    // complaint.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = le32(at + 4);
        // The subtraction cannot wrap, because the loop condition already gives at + 8 <=
        // bytes.size(). Past this test the whole chunk body lies inside the buffer.
        if (size > bytes.size() - at - 8)
            return "chunk runs past the end of the file";
        if (!std::memcmp(bytes.data() + at, "fmt ", 4)) {
            // The fields read below end with the sample width at at + 22 and at + 23, which are
            // bytes 14 and 15 of the chunk body, so 16 bytes are the least that can be read.
            if (size < 16)
                return "format chunk too short";
            if (le16(at + 8) != 1)
                return "not PCM";
            if (le32(at + 12) != 22050)
                return "rate " + std::to_string(le32(at + 12)) + " Hz, not 22050";
            if (le16(at + 22) != 16)
                return std::to_string(le16(at + 22)) + "-bit samples, not 16";
            haveFormat = true;
        } else if (!std::memcmp(bytes.data() + at, "data", 4)) {
            if (size == 0)
                return "no samples";
            haveData = true;
        }
        // Chunks start on even offsets, so an odd size has one padding byte after it: a size of 5
        // advances by 8 + 5 + 1 = 14. If that byte is absent at the end of the file, at lands past
        // the end and the loop condition stops the walk.
        at += 8 + size + (size & 1);
    }
    // Decided after the walk because chunks of other kinds are skipped and the two needed ones are
    // accepted in either order.
    if (!haveFormat)
        return "no format chunk";
    if (!haveData)
        return "no data chunk";
    return {};
}

// Empty when the file reads as XPM with the expected size.
std::string XpmProblem(const std::string &path, const ManifestEntry &entry)
{
    // Tested first so that a missing file, or a directory in its place, gets its own message
    // instead of an XPM read error.
    if (!fs::is_regular_file(path))
        return "missing file " + path;
    XpmImage image;
    XpmInfo info;
    std::memset(&image, 0, sizeof image);
    // A zero valuemask in the info structure asks the library for neither comments nor extensions.
    std::memset(&info, 0, sizeof info);
    int status = XpmReadFileToXpmImage(const_cast<char *>(path.c_str()), &image, &info);
    if (status != XpmSuccess)
        return "not a readable XPM (" + std::string(XpmGetErrorString(status)) + ") " + path;
    // The size is copied out so that both structures can be freed before the comparison, which may
    // return early.
    unsigned w = image.width, h = image.height;
    XpmFreeXpmImage(&image);
    XpmFreeXpmInfo(&info);
    // An empty expectation skips its side: an entry of 1404 by "*" accepts a picture 1404 wide of
    // whatever height.
    if ((entry.width && static_cast<unsigned>(*entry.width) != w) ||
        (entry.height && static_cast<unsigned>(*entry.height) != h)) {
        return "is " + std::to_string(w) + " x " + std::to_string(h) + ", expected " +
               (entry.width ? std::to_string(*entry.width) : "*") + " x " +
               (entry.height ? std::to_string(*entry.height) : "*");
    }
    return {};
}

// ---- The loaded resource text ----

class ResourceText : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share one loaded database and must treat it as
    // read-only. The file test comes first, so InitializeDB is not called for a path that is not a
    // regular file.
    static void SetUpTestSuite()
    {
        loaded_ = fs::is_regular_file(kResourceFile) && InitializeDB(kResourceFile.c_str());
    }
    static void TearDownTestSuite()
    {
        if (loaded_)
            CloseDB();
        loaded_ = false;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no lookup is made against
        // a database that did not load.
        if (!loaded_)
            GTEST_FAIL() << "no resource text at " << kResourceFile;
    }

    // Hands back a copy of the text. A failed lookup or a null pointer gives nullopt, while an
    // empty text is returned as a value, so callers can report "no text" and "empty text"
    // separately. Menu follows the same rule.
    static std::optional<std::string> Text(int16_t id)
    {
        char *value = nullptr;
        if (!GetStringResource(id, &value) || !value)
            return std::nullopt;
        return std::string(value);
    }
    static std::optional<std::string> Menu(int16_t id)
    {
        char *value = nullptr;
        if (!GetMenuString(id, &value) || !value)
            return std::nullopt;
        return std::string(value);
    }

    // Static because the suite-wide setup and teardown have no fixture object, and each test runs
    // on a new one.
    static bool loaded_;
};
bool ResourceText::loaded_ = false;

TEST_F(ResourceText, EveryManifestTextAndMenuLabelResolves)
{
    struct Table {
        const char *manifest;
        const char *kind;
        // A plain function pointer is enough here because Text and Menu are static members.
        std::optional<std::string> (*get)(int16_t);
    };
    const Table tables[] = {
        {"texts.txt", "text", &ResourceText::Text},
        {"menus.txt", "menu label", &ResourceText::Menu},
    };
    for (const Table &table : tables) {
        // Fresh for each manifest, and the check at the end of the loop is an EXPECT, so problems
        // in the texts do not hide those in the menu labels.
        std::vector<std::string> problems;
        for (const ManifestEntry &e : ReadManifest(table.manifest, false, problems)) {
            auto value = table.get(*ParseId(e.key));
            if (!value)
                problems.push_back(Describe(e) + ": no " + table.kind);
            else if (value->empty())
                problems.push_back(Describe(e) + ": empty " + table.kind);
        }
        EXPECT_TRUE(problems.empty()) << Report(std::string(table.manifest) + " against TAV.txt", problems);
    }
}

TEST_F(ResourceText, EveryManifestPictureIsAnXpmOfItsSize)
{
    std::vector<std::string> problems;
    for (const ManifestEntry &e : ReadManifest("pictures.txt", true, problems)) {
        std::string file = e.key;
        // A key that parses as an id is resolved through the database to a file name; another key
        // is taken as the file name itself. A picture whose name is nothing but digits could
        // therefore not be listed by name.
        if (auto id = ParseId(e.key)) {
            char *name = nullptr;
            if (!GetPixmapResource(*id, &name) || !name) {
                problems.push_back(Describe(e) + ": no PIXMAP record");
                continue;
            }
            file = name;
        }
        if (std::string problem = XpmProblem(kDataDir + "/pixmaps/" + file, e); !problem.empty())
            problems.push_back(Describe(e) + ": " + problem);
    }
    EXPECT_TRUE(problems.empty()) << Report("pictures.txt against TAV.txt and pixmaps/", problems);
}

TEST_F(ResourceText, EveryManifestSoundIsAPlayableWav)
{
    std::vector<std::string> problems;
    for (const ManifestEntry &e : ReadManifest("sounds.txt", false, problems)) {
        char *name = nullptr;
        if (!GetSoundResource(*ParseId(e.key), &name) || !name) {
            problems.push_back(Describe(e) + ": no SOUND record");
            continue;
        }
        std::string path = kDataDir + "/sounds/" + name;
        if (!fs::is_regular_file(path))
            problems.push_back(Describe(e) + ": missing file " + path);
        else if (std::string problem = WavProblem(path); !problem.empty())
            problems.push_back(Describe(e) + ": " + path + ": " + problem);
    }
    EXPECT_TRUE(problems.empty()) << Report("sounds.txt against TAV.txt and sounds/", problems);
}

// As strict as ParseId but without the 16-bit limit: "23" gives 23, while "23 " is refused because
// the blank is left over. Missing text passes through as nullopt, so the result of Text can be
// handed over directly, and callers set their own upper bounds.
std::optional<long> WholeNumber(const std::optional<std::string> &text)
{
    if (!text || text->empty())
        return std::nullopt;
    char *end = nullptr;
    long value = std::strtol(text->c_str(), &end, 10);
    if (*end)
        return std::nullopt;
    return value;
}

// Families whose first text holds the count of the texts that follow it.
TEST_F(ResourceText, CountedFamiliesHoldEveryTextTheirCountPromises)
{
    struct Family {
        int16_t countId;
        const char *name;
        long minimum;
    };
    const Family families[] = {
        {2000, "blurbs", 1},
        {9500, "help topics", 1}, // topic 0 is the current game's own help
        {10000, "gradients", 1},
    };
    for (const Family &f : families) {
        // The count is dereferenced below, so a bad one has to end the test with an ASSERT;
        // families further down the table are then not checked in that run.
        auto count = WholeNumber(Text(f.countId));
        ASSERT_TRUE(count) << f.name << ": text " << f.countId << " is not a decimal count";
        EXPECT_GE(*count, f.minimum) << f.name;
        EXPECT_LE(*count, 400) << f.name;
        std::vector<int> missing;
        // EXPECT_LE does not stop the test, so the limit is repeated here to keep a wild count
        // from running on. It also keeps the ids in range for the cast: the highest is 10000 +
        // 400. A blurb count of 3 looks up texts 2001, 2002 and 2003.
        for (long i = 1; i <= *count && i <= 400; ++i) {
            auto text = Text(static_cast<int16_t>(f.countId + i));
            if (!text || text->empty())
                missing.push_back(f.countId + static_cast<int>(i));
        }
        std::string list;
        for (int id : missing)
            list += " " + std::to_string(id);
        EXPECT_TRUE(missing.empty()) << f.name << " (count " << *count << ") lack texts:" << list;
    }
}

TEST_F(ResourceText, GradientsReadAsANameAndSixHexChannels)
{
    auto count = WholeNumber(Text(10000));
    ASSERT_TRUE(count);
    std::set<std::string> names;
    for (long i = 0; i < *count; ++i) {
        int16_t id = static_cast<int16_t>(10001 + i);
        auto text = Text(id);
        ASSERT_TRUE(text) << id;
        // The catalogue reads the name with "%s", the channels with "%hx".
        char name[256];
        unsigned short ch[6];
        // %n is stored only if the scan gets through all seven fields, so -1 marks an early stop.
        // It does not add to the return value, which is why a full match gives 7 and not 8.
        int used = -1;
        int got = std::sscanf(text->c_str(), "%255s %hx %hx %hx %hx %hx %hx%n", name, &ch[0], &ch[1], &ch[2], &ch[3],
                              &ch[4], &ch[5], &used);
        std::istringstream words(*text);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;)
            tokens.push_back(w);
        // %hx does not reject a number too wide for 16 bits, so the length of the words is checked
        // separately. The min keeps the start iterator valid when the text has no words.
        bool channels16 = std::all_of(tokens.begin() + std::min<size_t>(1, tokens.size()), tokens.end(),
                                      [](const std::string &t) { return t.size() <= 4; });
        // The conditions catch different slips. Comparing used with the length finds trailing
        // characters, even a blank. The word count finds fields run together: in "Name 1-2 3 4 5
        // 6" sscanf reads 1 and -2 as two channels and returns 7, but there are just 6 words.
        if (got != 7 || used != static_cast<int>(text->size()) || tokens.size() != 7 || !channels16) {
            ADD_FAILURE() << id << ": \"" << *text << "\" is not \"Name RRRR GGGG BBBB rrrr gggg bbbb\"";
            continue;
        }
        EXPECT_TRUE(names.insert(name).second) << id << ": gradient name " << name << " used twice";
    }
}

// Texts 11000 + game index: a decimal count, then that many hexadecimal seeds.
TEST_F(ResourceText, WinnableListsHoldTheirCountOfDistinctSeeds)
{
    // Game indexes run parallel to the menu labels from 303 on: 303 + 10 is label 313, "FreeCell",
    // and 303 + 12 is label 315, "Klondike", both pinned in ValuesTheProgramMatchesOrStores.
    // Reordering the games means changing both places.
    constexpr int kFreeCell = 10, kKlondike = 12;
    for (int game = 0; game < 23; ++game) {
        int16_t id = static_cast<int16_t>(11000 + game);
        auto text = Text(id);
        ASSERT_TRUE(text) << id;
        std::istringstream in(*text);
        std::string countWord;
        in >> countWord;
        // An empty text leaves countWord empty, which WholeNumber refuses, so it fails in the
        // assertion below.
        auto count = WholeNumber(countWord);
        ASSERT_TRUE(count) << id << ": \"" << *text << "\" does not start with a decimal count";
        std::vector<std::string> seeds;
        for (std::string s; in >> s;)
            seeds.push_back(s);
        EXPECT_EQ(static_cast<long>(seeds.size()), *count) << id;
        EXPECT_LE(*count, 300) << id << ": a stored list holds at most 300 seeds";
        std::set<unsigned long> distinct;
        for (const std::string &s : seeds) {
            char *end = nullptr;
            unsigned long seed = std::strtoul(s.c_str(), &end, 16);
            // Eight hexadecimal digits keep a seed within 32 bits. The minus sign needs its own
            // test because strtoul accepts it and wraps the value around.
            EXPECT_TRUE(!*end && s.size() <= 8 && s[0] != '-') << id << ": bad seed " << s;
            // Distinctness is judged on the number, not the spelling: "1A" and "001a" are both 26
            // and count as a repeat.
            EXPECT_TRUE(distinct.insert(seed).second) << id << ": seed " << s << " listed twice";
        }
        // For the other games a text of just "0" is a valid, empty list.
        if (game == kFreeCell || game == kKlondike) {
            EXPECT_GT(*count, 0) << id << ": the games with rules ship winnable deals";
        }
    }
}

// Values other code matches exactly or stores in fixed-size fields.
TEST_F(ResourceText, ValuesTheProgramMatchesOrStores)
{
    struct Exact {
        bool menu;
        int16_t id;
        const char *value;
        const char *why;
    };
    const Exact exact[] = {
        {true, 313, "FreeCell", "picks the FreeCell rules"},
        {true, 315, "Klondike", "picks the Klondike rules"},
        {true, 304, "Baker's Dozen", "the name an empty game name falls back to"},
        {false, 9783, "Random Any Type", "a new player's background name"},
    };
    for (const Exact &e : exact) {
        auto value = e.menu ? Menu(e.id) : Text(e.id);
        // The placeholder lets a missing entry fail as an ordinary mismatch with its id and
        // reason, instead of dereferencing an empty optional.
        EXPECT_EQ(value.value_or("(missing)"), e.value) << (e.menu ? "menu " : "text ") << e.id << ": " << e.why;
    }

    // The challenge file keeps a game name in 50 bytes, and the Game menu is
    // searched by name, so names must be distinct.
    std::set<std::string> names;
    for (int16_t id = 303; id <= 325; ++id) {
        std::string name = Menu(id).value_or("");
        EXPECT_FALSE(name.empty()) << "game name " << id;
        // Fewer than 50 leaves a byte for the terminating null.
        EXPECT_LT(name.size(), 50u) << "game name " << id;
        EXPECT_TRUE(names.insert(name).second) << "game name " << name << " used twice";
    }

    std::string player = Text(803).value_or("");
    EXPECT_TRUE(!player.empty() && player.size() <= 20) << "text 803 fills a 20-character name entry";
    std::string prefs = Text(814).value_or("");
    // A slash would point into another directory, and "." and ".." name directories, so none of
    // them can serve as a file name.
    EXPECT_TRUE(!prefs.empty() && prefs.find('/') == std::string::npos && prefs != "." && prefs != "..")
        << "text 814 names a file in the user's directory: \"" << prefs << "\"";
}

// ---- Lint of the file as written ----

TEST(ResourceFile, IsWrittenInTheFormTheParserReadsUnambiguously)
{
    // This is a plain TEST with its own stream, so the file is still examined when the database
    // cannot load it. Binary mode keeps carriage returns visible where text mode would translate
    // them.
    std::ifstream in(kResourceFile, std::ios::binary);
    ASSERT_TRUE(in) << kResourceFile;
    const std::array<std::string, 3> keywords = {"PIXMAP", "SOUND", "MENU"};
    std::vector<std::string> problems;
    // Ids are kept apart by table, so one number may serve as both a text and a picture, but not
    // twice within the same table.
    std::map<std::string, std::set<long>> seen; // table -> ids
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string where = "line " + std::to_string(number) + ": ";
        if (line.find('\r') != std::string::npos) {
            problems.push_back(where + "carriage return");
            // Removed after being reported, so that the same character does not cause further
            // complaints in the checks below.
            line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        }
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed.rfind("//", 0) == 0)
            continue;
        // A trailing backslash (last or next-to-last) joins the next line.
        if (trimmed.back() == '\\' || (trimmed.size() > 1 && trimmed[trimmed.size() - 2] == '\\'))
            problems.push_back(where + "ends in a backslash and would swallow the next line");

        // Counts the characters of the id, a minus sign included: "-12" gives 3. It works on the
        // untrimmed line, so an indented record yields 0 and is reported.
        size_t digits = 0;
        if (line[0] == '-')
            ++digits;
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
            ++digits;
        if (digits == 0 || (line[0] == '-' && digits == 1) || digits >= line.size() || line[digits] != ' ' ||
            (digits + 1 < line.size() && line[digits + 1] == ' ')) {
            problems.push_back(where + "must start with an id and one blank");
            continue;
        }
        long id = std::strtol(line.substr(0, digits).c_str(), nullptr, 10);
        if (id < -32768 || id > 32767) {
            problems.push_back(where + "id out of the 16-bit range");
            continue;
        }
        // A line with an id and one blank leaves this empty. Reading rest[0] is still defined and
        // gives a null character, so the line is reported as lacking a quote or keyword.
        std::string rest = line.substr(digits + 1);
        if (Trim(rest).rfind("//", 0) == 0)
            continue;

        std::string table = "text";
        if (rest[0] != '"') {
            auto kw = std::find_if(keywords.begin(), keywords.end(),
                                   [&](const std::string &k) { return rest.rfind(k + " \"", 0) == 0; });
            if (kw == keywords.end()) {
                problems.push_back(where + "expected a quote, or one keyword, one blank and a quote");
                continue;
            }
            table = *kw;
            // Drops the keyword and its blank, so from here on rest begins with the opening quote
            // for every table.
            rest = rest.substr(kw->size() + 1);
        }
        // Starts at 1 to pass the opening quote. The next quote closes the value, so a value
        // cannot contain one: for "a.xpm" in quotes close is 6, and the five characters from 1 on
        // are the value.
        size_t close = rest.find('"', 1);
        if (close == std::string::npos) {
            problems.push_back(where + "no closing quote");
            continue;
        }
        std::string value = rest.substr(1, close - 1);
        if (!Trim(rest.substr(close + 1)).empty())
            problems.push_back(where + "text after the closing quote");
        for (const std::string &k : keywords)
            if (value.find(k) != std::string::npos)
                problems.push_back(where + "the value holds the keyword " + k + ", which the parser would take as the record's kind");
        // Stepping by two takes a backslash and its follower as a pair. In two backslashes
        // followed by n, the first pair is reported and the search resumes at the n, so the second
        // backslash is not mistaken for the start of \n.
        for (size_t b = value.find('\\'); b != std::string::npos; b = value.find('\\', b + 2))
            if (b + 1 >= value.size() || value[b + 1] != 'n')
                problems.push_back(where + "backslash other than \\n");
        if (value.size() > 4000)
            problems.push_back(where + "value longer than a record may be");
        if (table != "text" && table != "MENU") {
            // Picture and sound values are file names under pixmaps/ or sounds/.
            const std::string ext = table == "PIXMAP" ? ".xpm" : ".wav";
            // The value must be longer than the extension, which refuses a bare ".xpm" and keeps
            // the subtraction in the last comparison from wrapping.
            bool bare = !value.empty() && value == Trim(value) && value.find('/') == std::string::npos &&
                        value != "." && value != ".." && value.size() > ext.size() &&
                        value.compare(value.size() - ext.size(), ext.size(), ext) == 0;
            if (!bare)
                problems.push_back(where + table + " value \"" + value + "\" is not a bare *" + ext + " file name");
        }
        // Records dropped by an earlier continue do not reach this point, so a malformed line does
        // not make a later good one look like a duplicate.
        if (!seen[table].insert(id).second)
            problems.push_back(where + table + " id " + std::to_string(id) + " defined twice (the later one wins)");
    }
    EXPECT_TRUE(problems.empty()) << Report(kResourceFile, problems);
}

} // namespace
