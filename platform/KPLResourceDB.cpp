/*
 * Loads a text file of numbered records into one lookup table per kind and answers lookups by id.
 * InitializeDB empties the tables, reads the file whole and hands it to ParseRecords, which pulls
 * numbers and lines from a RecordReader and stores each finished value. The tables are shared by
 * all the functions here, and the strings handed out live in their chunks, so CloseDB or another
 * InitializeDB makes earlier results invalid.
 */
#include "KPLResourceDB.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "KPLLog.h"
#include "KPLRegularFile.h"

namespace {

enum Kind { kText, kPixmap, kMenu, kSound, kKinds };

// Longest value a record can hold (the reader's 4098-byte line buffer).
constexpr size_t kMaxValue = 4097;
constexpr gsize kChunkBlock = 4098;
// The game's own texts take 20 KB; a file far larger is not a text file.
constexpr uint64_t kMostTextBytes = uint64_t{16} << 20;

// The tree maps an id to a string that the chunk owns. The tree frees neither keys nor values.
struct Table {
    GTree *tree = nullptr;
    GStringChunk *chunk = nullptr;
};
std::array<Table, kKinds> sTables;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void TrimRight(std::string &s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.pop_back();
}

void Trim(std::string &s)
{
    TrimRight(s);
    size_t start = 0;
    while (start < s.size() && IsBlank(s[start]))
        ++start;
    s.erase(0, start);
}

// Reads the file as the records' scanner sees it: numbers that start
// records, then lines.
class RecordReader {
public:
    explicit RecordReader(std::string text) : text_(std::move(text))
    {
        // CR LF line ends read as LF.
        std::string plain;
        plain.reserve(text_.size());
        for (size_t i = 0; i < text_.size(); ++i) {
            // Only a CR directly before LF is dropped; a lone CR stays and counts as white space.
            if (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n')
                continue;
            plain += text_[i];
        }
        text_.swap(plain);
    }

    // Skips white space and line ends; false at the end of the file.
    bool SkipBlanks()
    {
        while (pos_ < text_.size() && IsBlank(text_[pos_]))
            Advance();
        return pos_ < text_.size();
    }

    // A decimal number, optionally signed, and the one character after it.
    // Leaves the position alone when no number starts here.
    bool ScanNumber(long long &value)
    {
        // Looks ahead with p, so that a sign without digits leaves pos_ unmoved.
        size_t p = pos_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == '+' || text_[p] == '-'))
            negative = text_[p++] == '-';
        if (p >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[p])))
            return false;
        long long n = 0;
        while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) {
            // Stops growing once past the 32-bit range, which keeps a long run of digits from
            // overflowing. The frozen value is still far outside the 16-bit ids, so ParseRecords
            // rejects it.
            if (n < INT32_MAX)
                n = n * 10 + (text_[p] - '0');
            ++p;
        }
        value = negative ? -n : n;
        while (pos_ < p)
            Advance();
        // The separator may be a line end, in which case the record's value is read from the
        // following line.
        if (pos_ < text_.size())
            Advance();
        return true;
    }

    // At most max characters up to and including the next line end; false
    // when nothing is left.
    bool ReadLine(size_t max, std::string &out)
    {
        out.clear();
        if (pos_ >= text_.size())
            return false;
        while (pos_ < text_.size() && out.size() < max) {
            char c = text_[pos_];
            Advance();
            out += c;
            if (c == '\n')
                break;
        }
        return true;
    }

    int Line() const { return line_; }

private:
    // The scanner moves forward only through here, which keeps the line count right.
    void Advance()
    {
        if (text_[pos_++] == '\n')
            ++line_;
    }

    std::string text_;
    size_t pos_ = 0;
    int line_ = 1;
};

// A trailing backslash continues the value on the next line, as does one
// just before the last character, unless that pair is the newline escape.
bool Continues(const std::string &value)
{
    size_t n = value.size();
    if (n >= 1 && value[n - 1] == '\\')
        return true;
    return n >= 2 && value[n - 2] == '\\' && value[n - 1] != 'n';
}

void ExpandNewlines(std::string &value)
{
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash before any other character is kept as it stands.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += value[i];
        }
    }
    value.swap(out);
}

void Store(Kind kind, long long id, const std::string &value)
{
    Table &table = sTables[kind];
    // The chunk holds its own copy. When an id repeats, the tree points to the newer string, and
    // the older one stays in memory until the chunk is freed.
    gchar *copy = g_string_chunk_insert(table.chunk, value.c_str());
    g_tree_insert(table.tree, GINT_TO_POINTER(static_cast<gint>(id)), copy);
}

void ParseRecords(const char *path, std::string contents)
{
    static constexpr std::array<std::pair<std::string_view, Kind>, 3> kKeywords = {{
        {"PIXMAP", kPixmap},
        {"SOUND", kSound},
        {"MENU", kMenu},
    }};

    RecordReader reader(std::move(contents));
    // Kept across records, so a line without a number uses the last one scanned, even if that
    // stood before a comment.
    long long id = 0;
    std::string value;
    std::string more;
    while (reader.SkipBlanks()) {
        // Taken before scanning, so that warnings name the line where the record starts.
        int line = reader.Line();
        long long scanned;
        if (reader.ScanNumber(scanned))
            id = scanned;
        if (!reader.ReadLine(kMaxValue, value))
            break;
        Trim(value);
        if (value.starts_with("//"))
            continue;

        Kind kind = kText;
        for (const auto &[keyword, keywordKind] : kKeywords) {
            size_t at = value.find(keyword);
            if (at != std::string::npos) {
                kind = keywordKind;
                // Drops everything through the keyword and the character after it: MENU "Quit"
                // loses 5 characters and leaves "Quit" with its quotes. The min covers a keyword
                // that ends the line.
                value.erase(0, std::min(value.size(), at + keyword.size() + 1));
                break;
            }
        }

        size_t open = value.find('"');
        if (open == std::string::npos) {
            KPLLog(KPLLogLevel::kWarning, "%s:%d: record %lld has no opening double quote; skipped", path, line, id);
            continue;
        }
        value.erase(0, open + 1);
        // Removes the line end too, so that Continues sees the last real character.
        TrimRight(value);

        while (value.size() != kMaxValue && Continues(value)) {
            // One character is about to be popped, so the room is one more than the limit minus
            // the size. At 4000 characters up to 98 are read, and 3999 + 98 is exactly 4097.
            if (!reader.ReadLine(kMaxValue - (value.size() - 1), more))
                break;
            value.pop_back();
            value += more;
            TrimRight(value);
        }

        size_t close = value.find('"');
        if (close == std::string::npos) {
            KPLLog(KPLLogLevel::kWarning, "%s:%d: record %lld has no closing double quote; skipped", path, line, id);
            continue;
        }
        // Anything after the closing quote is ignored.
        value.resize(close);
        ExpandNewlines(value);
        // Names and labels lose their outer blanks, including expanded newlines; plain texts keep
        // theirs.
        if (kind != kText)
            Trim(value);

        // Lookups take 16-bit ids, so a record outside that range could not be found.
        if (id < INT16_MIN || id > INT16_MAX) {
            KPLLog(KPLLogLevel::kWarning, "%s:%d: record id %lld is out of range; skipped", path, line, id);
            continue;
        }
        Store(kind, id, value);
    }
}

bool Lookup(Kind kind, int16_t id, char **out)
{
    char *found = nullptr;
    // Before loading and after CloseDB there is no tree, and every id counts as undefined.
    if (sTables[kind].tree)
        found = static_cast<char *>(g_tree_lookup(sTables[kind].tree, GINT_TO_POINTER(id)));
    if (out)
        *out = found;
    return found != nullptr;
}

} // namespace

gint CompareFunction(gconstpointer a, gconstpointer b)
{
    // Wide enough for any two ints; the clamp keeps the sign.
    long long difference = static_cast<long long>(GPOINTER_TO_INT(a)) - GPOINTER_TO_INT(b);
    // For example, the smallest int minus 1 is clamped to the smallest int and still sorts first.
    return static_cast<gint>(std::clamp<long long>(difference, G_MININT, G_MAXINT));
}

bool InitializeDB(const char *path)
{
    // Allows a second load without leaking the first.
    CloseDB();
    for (Table &table : sTables) {
        table.tree = g_tree_new(CompareFunction);
        table.chunk = g_string_chunk_new(kChunkBlock);
    }

    std::string contents;
    if (KPLReadRegularFile(path, kMostTextBytes, &contents) != KPLFileCheck::kOk) {
        KPLLog(KPLLogLevel::kTrace, "Could not open string resource file : %s", path ? path : "(null)");
        KPLLog(KPLLogLevel::kTrace, "Aborting program.");
        // The tables exist but are empty now, so lookups fail cleanly until a load succeeds.
        return false;
    }
    ParseRecords(path, std::move(contents));
    return true;
}

void CloseDB()
{
    for (Table &table : sTables) {
        if (table.tree)
            g_tree_destroy(table.tree);
        if (table.chunk)
            g_string_chunk_free(table.chunk);
        // Null pointers make a repeated call harmless.
        table = Table{};
    }
}

bool GetStringResource(int16_t id, char **out)
{
    return Lookup(kText, id, out);
}

bool GetPixmapResource(int16_t id, char **out)
{
    return Lookup(kPixmap, id, out);
}

bool GetMenuString(int16_t id, char **out)
{
    return Lookup(kMenu, id, out);
}

bool GetSoundResource(int16_t id, char **out)
{
    return Lookup(kSound, id, out);
}
