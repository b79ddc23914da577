/*
 * Loads small resource texts from a temporary file and checks which ids can then be looked up,
 * with which values and after how many warnings. Most tests are tables of cases handed to Check,
 * which writes the text, loads it with InitializeDB, compares each expected entry through Lookup
 * and closes the database again. The loaded database is shared by the whole process, so a test
 * that leaves it open would pass its records on to the next one. The remaining tests cover a file
 * that cannot be opened, closing and reloading, and the function that orders ids.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <glib.h>

#include "CapturePrint.h"
#include "KPLResourceDB.h"

namespace {

// Selects the getter that Lookup calls. The same id can have a separate entry in each of these
// tables.
enum Table { kText, kPixmap, kMenu, kSound };

// Returns a copy of the value, or nullopt when the id has no entry, so an empty text and a missing
// one stay distinct.
std::optional<std::string> Lookup(Table table, int16_t id)
{
    // Starts as a non-null address that is never read. A getter that finds nothing must set it to
    // null, or the comparison of found and value below fails.
    char *value = reinterpret_cast<char *>(1);
    bool found = false;
    switch (table) {
    case kText: found = GetStringResource(id, &value); break;
    case kPixmap: found = GetPixmapResource(id, &value); break;
    case kMenu: found = GetMenuString(id, &value); break;
    case kSound: found = GetSoundResource(id, &value); break;
    }
    EXPECT_EQ(found, value != nullptr) << "id " << id;
    if (!found)
        return std::nullopt;
    return std::string(value);
}

// Counts the warnings logged while it lives.
class WarningCount {
public:
    WarningCount()
    {
        // The counter is static because a lambda passed as a C callback cannot capture the object.
        // Two counters alive at once would therefore share it, and the second would set it back to
        // 0.
        sCount = 0;
        // A null domain stands for code that logs without a G_LOG_DOMAIN. While this handler is
        // set, such warnings are counted and not printed.
        handler_ = g_log_set_handler(nullptr, G_LOG_LEVEL_WARNING, [](const gchar *, GLogLevelFlags, const gchar *, gpointer) { ++sCount; },
                                     nullptr);
    }
    ~WarningCount() { g_log_remove_handler(nullptr, handler_); }
    int Count() const { return sCount; }

private:
    static inline int sCount = 0;
    guint handler_;
};

// Owns a temporary file holding the given text and deletes it at the end of its scope. The name
// depends only on the process id, so a second object made while the first still lives overwrites
// the same file.
class ResourceFile {
public:
    explicit ResourceFile(const std::string &text)
    {
        path_ = (std::filesystem::temp_directory_path() / ("tav-resources-" + std::to_string(getpid()) + ".txt")).string();
        // Binary mode writes the bytes as given, which the cases about CR LF line ends depend on.
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~ResourceFile() { std::remove(path_.c_str()); }
    const char *Path() const { return path_.c_str(); }

private:
    std::string path_;
};

struct Expect {
    Table table;
    int16_t id;
    // nullopt demands that the id is not found, while an empty string demands an entry with an
    // empty value.
    std::optional<std::string> value;
};

struct Case {
    const char *what;
    std::string file;
    std::vector<Expect> expect;
    // The exact number expected from loading and all lookups together.
    int warnings;
};

void Check(const Case &c)
{
    ResourceFile file(c.file);
    // Must exist before InitializeDB runs, since the warnings about damaged records come from
    // loading.
    WarningCount warnings;
    ASSERT_TRUE(InitializeDB(file.Path())) << c.what;
    for (const Expect &e : c.expect)
        EXPECT_EQ(Lookup(e.table, e.id), e.value) << c.what << ": table " << e.table << " id " << e.id;
    EXPECT_EQ(warnings.Count(), c.warnings) << c.what;
    CloseDB();
}

} // namespace

TEST(ResourceDB, RecordKindsAndQuoting)
{
    // 40000 cut to 16 bits would be 40000 - 65536 = -25536, so the lookup of that id shows that
    // the record was dropped and not stored under a wrapped number. In the last case the keyword
    // decides the table even inside an earlier quote: record 5 becomes the menu string Help and no
    // text. Where PIXMAP and SOUND both occur, as in record 7, the entry lands in the pixmap
    // table.
    const std::vector<Case> cases = {
        {"one id in every table",
         "100 \"Hello\"\n100 MENU \"File\"\n100 PIXMAP \"a.xpm\"\n100 SOUND \"b.wav\"\n",
         {{kText, 100, "Hello"}, {kMenu, 100, "File"}, {kPixmap, 100, "a.xpm"}, {kSound, 100, "b.wav"},
          {kText, 101, std::nullopt}},
         0},
        {"a menu id defines no text", "7 MENU \"Undo\"\n", {{kMenu, 7, "Undo"}, {kText, 7, std::nullopt}}, 0},
        {"texts keep their blanks, names lose them",
         "1 \"  padded  \"\n2 PIXMAP \"  pic.xpm  \"\n3 MENU \" Open \"\n4 SOUND \"\tdeal.wav \"\n",
         {{kText, 1, "  padded  "}, {kPixmap, 2, "pic.xpm"}, {kMenu, 3, "Open"}, {kSound, 4, "deal.wav"}},
         0},
        {"blanks and empty lines around records", "\n\n   5    \"spaced\"   \n\t6 \"tab\"\n\n",
         {{kText, 5, "spaced"}, {kText, 6, "tab"}}, 0},
        {"empty value and text after the closing quote", "8 \"\"\n9 \"kept\" ignored\n",
         {{kText, 8, ""}, {kText, 9, "kept"}}, 0},
        {"signed ids", "-5 \"minus\"\n+7 \"plus\"\n32767 \"top\"\n-32768 \"bottom\"\n",
         {{kText, -5, "minus"}, {kText, 7, "plus"}, {kText, 32767, "top"}, {kText, -32768, "bottom"}}, 0},
        {"ids outside 16 bits are skipped", "40000 \"big\"\n-40000 \"small\"\n1 \"ok\"\n",
         {{kText, 1, "ok"}, {kText, static_cast<int16_t>(40000 - 65536), std::nullopt}}, 2},
        {"later records replace earlier ones", "3 \"first\"\n3 \"second\"\n3 MENU \"a\"\n3 MENU \"b\"\n",
         {{kText, 3, "second"}, {kMenu, 3, "b"}}, 0},
        {"keywords are found anywhere before the value",
         "5 \"see MENU \"Help\"\n6 text PIXMAP \"x.xpm\"\n7 \"PIXMAP SOUND \"both\"\n",
         {{kMenu, 5, "Help"}, {kText, 5, std::nullopt}, {kPixmap, 6, "x.xpm"}, {kPixmap, 7, "both"}}, 0},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(ResourceDB, EscapesContinuationsAndLineEnds)
{
    // Only the pair backslash and n is translated, and a backslash has no escape of its own: two
    // backslashes and an n give one backslash and a newline. When the backslash stands just before
    // the closing quote, the line is still continued: the quote is dropped, the backslash stays,
    // and the next line is joined to give quote\tail. A line that ends in backslash and n is not
    // continued, so record 2 after it survives and only record 1 is lost.
    const std::vector<Case> cases = {
        {"backslash-n is a newline", "1 \"a\\n\\nb\"\n2 \"end\\n\"\n3 \"\\\\n\"\n",
         {{kText, 1, "a\n\nb"}, {kText, 2, "end\n"}, {kText, 3, "\\\n"}}, 0},
        {"a trailing backslash continues the value",
         "1 \"first \\\nsecond\"\n2 \"a\\\n  b\\\nc\"\n3 MENU \"  Open\\\n Game  \"\n",
         {{kText, 1, "first second"}, {kText, 2, "a  bc"}, {kMenu, 3, "Open Game"}}, 0},
        {"a backslash before the last character continues too", "1 \"quote\\\"\ntail\"\n",
         {{kText, 1, "quote\\tail"}}, 0},
        {"a value whose line ends in backslash-n does not swallow the next record",
         "1 \"first\\n\n2 \"second\"\n",
         {{kText, 1, std::nullopt}, {kText, 2, "second"}}, 1},
        {"continuation stops at the end of the file", "1 \"open \\", {{kText, 1, std::nullopt}}, 1},
        {"CR LF line ends", "1 \"crlf\"\r\n2 MENU \"x\"\r\n3 \"a \\\r\nb\"\r\n4\r\n\"next line\"\r\n5 \"cr\rinside\"\r\n",
         {{kText, 1, "crlf"}, {kMenu, 2, "x"}, {kText, 3, "a b"}, {kText, 4, "next line"},
          {kText, 5, "cr\rinside"}},
         0},
        {"an id alone on its line takes the next line", "8\n\"on the next line\"\n9\n PIXMAP \"p.xpm\"\n",
         {{kText, 8, "on the next line"}, {kPixmap, 9, "p.xpm"}}, 0},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(ResourceDB, CommentsStrayLinesAndDamagedRecords)
{
    // A stray quoted line is stored as a text under the current id: it replaces the text of record
    // 10, but leaves the menu string of record 11 alone and adds a text beside it. Of the seven
    // records in the quoting case only number 3 is well formed, which gives six warnings. Record 6
    // has both quotes but no blank after MENU and is skipped too. A bare number at the end of the
    // file gives no warning, whereas a bare keyword does.
    const std::vector<Case> cases = {
        {"comments", "// heading\n   // indented\n3 // commented out\n4 \"kept\" // trailing\n3 \"three\"\n",
         {{kText, 3, "three"}, {kText, 4, "kept"}}, 0},
        {"a line without a number belongs to the record before it",
         "10 \"first\"\n\"second\"\n11 MENU \"m\"\n   \"stray text\"\n",
         {{kText, 10, "second"}, {kMenu, 11, "m"}, {kText, 11, "stray text"}}, 0},
        {"a stray line before any record is id 0", "\"zero\"\n", {{kText, 0, "zero"}}, 0},
        {"missing quotes skip the record with a warning",
         "1 no quotes\n2 \"unterminated\n3 \"ok\"\n4 PIXMAP\n5 \"\n6 MENU\"x\"\n7 SOUND",
         {{kText, 1, std::nullopt}, {kText, 2, std::nullopt}, {kText, 3, "ok"}, {kPixmap, 4, std::nullopt},
          {kText, 5, std::nullopt}, {kMenu, 6, std::nullopt}, {kSound, 7, std::nullopt}},
         6},
        {"no line end at the end of the file", "1 \"last\"", {{kText, 1, "last"}}, 0},
        {"a number at the very end", "1 \"a\"\n2", {{kText, 1, "a"}, {kText, 2, std::nullopt}}, 0},
        {"empty file", "", {{kText, 0, std::nullopt}}, 0},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(ResourceDB, LongValuesEndAtTheLineBuffer)
{
    // A record's line holds 4097 characters: the opening quote, the value
    // and the closing quote. What a longer line leaves over is read as a
    // stray line of the same record.
    const std::string fits(4095, 'x'), tooLong(4096, 'x');
    const std::string y(2000, 'y'), z(2000, 'z');
    // With 4096 characters the opening quote and the value already fill the 4097, so the record
    // lacks its closing quote and gives the first warning; the quote left over is read as a stray
    // line and gives the second. Joined lines share the same limit: 2000 + 2000 fits, 2000 + 4000
    // does not.
    const std::vector<Case> cases = {
        {"a value that just fits", "1 \"" + fits + "\"\n", {{kText, 1, fits}}, 0},
        {"one character more", "1 \"" + tooLong + "\"\n2 \"next\"\n",
         {{kText, 1, std::nullopt}, {kText, 2, "next"}}, 2},
        {"continued lines join up to the limit", "1 \"" + y + "\\\n" + z + "\"\n", {{kText, 1, y + z}}, 0},
        {"continuation beyond the limit", "1 \"" + y + "\\\n" + z + z + "\"\n", {{kText, 1, std::nullopt}}, 2},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(ResourceDB, MissingFileIsReportedToTheCaller)
{
    // Both results are kept outside the block so that they are checked after CapturePrint is gone.
    bool loaded = false;
    std::string printed;
    {
        CapturePrint print;
        loaded = InitializeDB("/nonexistent/TAV.txt");
        printed = print.Text();
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(printed, "Could not open string resource file : /nonexistent/TAV.txt\nAborting program.\n");
    // Lookups and CloseDB must also work when no file was ever loaded, and find nothing.
    EXPECT_EQ(Lookup(kText, 1), std::nullopt);
    CloseDB();
}

TEST(ResourceDB, CloseForgetsAndReloadReplaces)
{
    ResourceFile first("1 \"one\"\n2 MENU \"two\"\n");
    ASSERT_TRUE(InitializeDB(first.Path()));
    EXPECT_EQ(Lookup(kText, 1), "one");
    CloseDB();
    EXPECT_EQ(Lookup(kText, 1), std::nullopt);
    EXPECT_EQ(Lookup(kMenu, 2), std::nullopt);
    // A second close in a row must do no harm.
    CloseDB();

    ASSERT_TRUE(InitializeDB(first.Path()));
    // Overwrites the file of the first object, whose records are already in memory.
    ResourceFile second("1 \"uno\"\n");
    // Loads without closing first. The menu string 2 must be gone afterwards, so a reload replaces
    // the whole database and does not merge into it.
    ASSERT_TRUE(InitializeDB(second.Path()));
    EXPECT_EQ(Lookup(kText, 1), "uno");
    EXPECT_EQ(Lookup(kMenu, 2), std::nullopt);
    CloseDB();
}

TEST(ResourceDB, CompareFunctionOrdersIds)
{
    struct Case {
        int a, b;
        int sign;
    };
    // The pairs with INT_MIN and INT_MAX catch a plain 32-bit subtraction: INT_MIN - 1 would wrap
    // to 2147483647 and turn the sign round.
    const Case cases[] = {{1, 2, -1}, {5, 3, 1}, {7, 7, 0}, {-32768, 32767, -1}, {INT_MIN, 1, -1}, {INT_MAX, -1, 1}};
    for (const Case &c : cases) {
        gint result = CompareFunction(GINT_TO_POINTER(c.a), GINT_TO_POINTER(c.b));
        // Reduces the result to -1, 0 or 1, since these cases fix only its sign.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " " << c.b;
    }
    // Here the amount counts as well: the result is the difference 5 - 3, not just a positive
    // number.
    EXPECT_EQ(CompareFunction(GINT_TO_POINTER(5), GINT_TO_POINTER(3)), 2);
}
