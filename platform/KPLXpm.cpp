#include "KPLXpm.h"

#include <cctype>
#include <chrono>
#include <future>
#include <map>
#include <system_error>
#include <thread>
#include <utility>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <X11/xpm.h>
#include <glib.h>
#include <malloc.h>

#include "KPLLog.h"
#include "KPLRegularFile.h"

namespace {
struct NamedColor {
    const char *name;
    uint8_t r, g, b;
};
// The X names the pictures of this program may use (lower case, no blanks).
constexpr NamedColor kNames[] = {
    {"black", 0, 0, 0},           {"white", 255, 255, 255},    {"red", 255, 0, 0},
    {"green", 0, 255, 0},         {"blue", 0, 0, 255},         {"yellow", 255, 255, 0},
    {"cyan", 0, 255, 255},        {"magenta", 255, 0, 255},    {"gray", 190, 190, 190},
    {"grey", 190, 190, 190},      {"darkgray", 169, 169, 169}, {"darkgrey", 169, 169, 169},
    {"lightgray", 211, 211, 211}, {"lightgrey", 211, 211, 211}, {"orange", 255, 165, 0},
    {"brown", 165, 42, 42},       {"navy", 0, 0, 128},         {"darkgreen", 0, 100, 0},
    {"darkred", 139, 0, 0},       {"darkblue", 0, 0, 139},     {"gold", 255, 215, 0},
    {"pink", 255, 192, 203},      {"purple", 160, 32, 240},    {"forestgreen", 34, 139, 34},
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

const char *ColourOf(const XpmColor &c)
{
    for (const char *s : {c.c_color, c.g_color, c.g4_color, c.m_color})
        if (s && *s)
            return s;
    return nullptr;
}
} // namespace

bool KPLParseColor(const char *spec, KPLColor *color)
{
    if (!spec)
        return false;
    if (spec[0] == '#') {
        size_t len = std::strlen(spec + 1);
        if (len == 0 || len % 3 != 0 || len > 12)
            return false;
        size_t n = len / 3;
        uint32_t channel[3] = {0, 0, 0};
        for (size_t i = 0; i < len; ++i) {
            int d = HexDigit(spec[1 + i]);
            if (d < 0)
                return false;
            channel[i / n] = (channel[i / n] << 4) | static_cast<uint32_t>(d);
        }
        int shift = static_cast<int>(16 - 4 * n);
        color->red = static_cast<uint16_t>(channel[0] << shift);
        color->green = static_cast<uint16_t>(channel[1] << shift);
        color->blue = static_cast<uint16_t>(channel[2] << shift);
        return true;
    }
    std::string key;
    for (const char *p = spec; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    for (const NamedColor &n : kNames) {
        if (key == n.name) {
            color->red = static_cast<uint16_t>(n.r * 257);
            color->green = static_cast<uint16_t>(n.g * 257);
            color->blue = static_cast<uint16_t>(n.b * 257);
            return true;
        }
    }
    return false;
}

namespace {

struct ReadResult {
    bool ok = false;
    std::shared_ptr<KPLPixels> pixels;
    std::shared_ptr<KPLBitmap> mask;
};

// Reads started ahead, by path; touched only by the thread that draws.
std::map<std::string, std::future<ReadResult>> &ReadsAhead()
{
    static std::map<std::string, std::future<ReadResult>> reads;
    return reads;
}

bool ReadXpmNow(const char *path, std::shared_ptr<KPLPixels> *pixels, std::shared_ptr<KPLBitmap> *mask);

// The one worker that reads ahead, joined before the program's statics go.
struct AheadWorker {
    std::thread thread;
    ~AheadWorker()
    {
        if (thread.joinable())
            thread.join();
    }
};

} // namespace

void KPLReadXpmAhead(const std::vector<std::string> &paths)
{
    static AheadWorker worker;
    if (worker.thread.joinable())
        return; // one batch per run: start-up's
    auto &reads = ReadsAhead();
    std::vector<std::pair<std::string, std::promise<ReadResult>>> jobs;
    for (const std::string &path : paths) {
        if (reads.count(path))
            continue;
        std::promise<ReadResult> promise;
        reads[path] = promise.get_future();
        jobs.emplace_back(path, std::move(promise));
    }
    if (jobs.empty())
        return;
    std::vector<std::string> started;
    for (const auto &job : jobs)
        started.push_back(job.first);
    try {
        // In the order given, so the first is ready first.
        worker.thread = std::thread([jobs = std::move(jobs)]() mutable {
            for (auto &[path, promise] : jobs) {
                ReadResult result;
                result.ok = ReadXpmNow(path.c_str(), &result.pixels, &result.mask);
                promise.set_value(std::move(result));
            }
        });
    } catch (const std::system_error &) {
        for (const std::string &path : started)
            reads.erase(path); // no thread to be had: each is read when needed
    }
}

bool KPLDropReadsAhead()
{
    auto &reads = ReadsAhead();
    for (auto read = reads.begin(); read != reads.end();) {
        if (read->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            read = reads.erase(read);
        else
            ++read;
    }
    return reads.empty();
}

bool KPLReadXpm(const char *path, std::shared_ptr<KPLPixels> *pixels, std::shared_ptr<KPLBitmap> *mask)
{
    if (!path)
        return false;
    auto &reads = ReadsAhead();
    if (auto ahead = reads.find(path); ahead != reads.end()) {
        ReadResult result = ahead->second.get();
        reads.erase(ahead);
        if (!result.ok)
            return false;
        *pixels = std::move(result.pixels);
        if (mask)
            *mask = std::move(result.mask);
        return true;
    }
    return ReadXpmNow(path, pixels, mask);
}

namespace {

// The library takes the values line (the first string: width, height,
// colours, characters per pixel) on trust: it reads that many characters for
// every colour, past the end of the text if need be, and sets aside memory
// for every pixel before it reads one.
bool ValuesFit(const char *text)
{
    constexpr unsigned kMostCharsPerPixel = 8;
    constexpr uint64_t kMostPixels = 4096 * 4096;
    constexpr unsigned kMostColours = 1u << 20;
    const char *values = std::strchr(text, '"');
    unsigned width = 0, height = 0, colours = 0, chars = 0;
    return values && std::sscanf(values + 1, "%u %u %u %u", &width, &height, &colours, &chars) == 4 && chars >= 1 &&
           chars <= kMostCharsPerPixel && static_cast<uint64_t>(width) * height <= kMostPixels &&
           colours <= kMostColours;
}

// A card sheet takes several megabytes at a time while it is decoded, mostly
// on the reading thread. The allocator would keep such blocks in that
// thread's heap for the rest of the run once they are freed; mapped on their
// own they go back to the system at once.
void KeepLargeBlocksApart()
{
    static const bool once = mallopt(M_MMAP_THRESHOLD, 1 << 20) != 0;
    (void)once;
}

// One colour of a picture: its pixel, or clear for "None".
struct Swatch {
    uint32_t pixel = 0;
    bool clear = false;
};

// An unknown colour draws black; the note waits for the caller, which gives
// it only once the picture is read.
Swatch SwatchOf(const char *spec, std::vector<std::string> *unknown)
{
    Swatch swatch;
    if (spec && g_ascii_strcasecmp(spec, "None") == 0) {
        swatch.clear = true;
        return swatch;
    }
    KPLColor c;
    if (KPLParseColor(spec, &c))
        swatch.pixel = KPLPixelOf(c);
    else
        unknown->push_back(spec ? spec : "");
    return swatch;
}

void TellUnknownColours(const std::vector<std::string> &unknown, const char *path)
{
    for (const std::string &spec : unknown)
        KPLLog(KPLLogLevel::kWarning, "Unknown colour \"%s\" in %s: drawn black", spec.c_str(), path);
}

struct Decoded {
    std::shared_ptr<KPLPixels> pixels;
    std::shared_ptr<KPLBitmap> mask;
};

// Each row of pixels and mask bits from index(x, y), a colour's place in
// swatches; false when the pixels cannot be had.
template <typename IndexOf>
bool PaintPixels(int w, int h, const std::vector<Swatch> &swatches, IndexOf index, Decoded *out)
{
    auto pixels = KPLPixels::Create(w, h);
    if (!pixels)
        return false;
    auto mask = std::make_shared<KPLBitmap>(w, h);
    for (int y = 0; y < h; ++y) {
        uint32_t *row = pixels->Row(y);
        uint64_t *bits = mask->Row(y);
        for (int x = 0; x < w; ++x) {
            const size_t i = index(x, y);
            if (i >= swatches.size() || swatches[i].clear)
                continue;
            row[x] = swatches[i].pixel;
            bits[x >> 6] |= uint64_t{1} << (x & 63);
        }
    }
    out->pixels = std::move(pixels);
    out->mask = std::move(mask);
    return true;
}

// The pictures this program ships are written in one plain form: the
// values line with its four numbers alone, one or two characters a pixel,
// each colour with a single "c" value of one word, every row exactly as wide
// as the picture, and nothing but blanks and a comma between the strings.
// Such a text is decoded here straight into the pixels, with neither the
// library's table of a number per pixel nor its parsing a character at a
// time; anything else is left to the library.
enum class Plain { kNotPlain, kRead, kFailed };

// The colour at each key: a character, or two as one number. The table of
// two-character keys is 256 KB: it is kept for the thread and only the
// entries a picture used are cleared after it, since filling it afresh cost
// more than decoding a button's picture.
class KeyTable {
public:
    explicit KeyTable(unsigned chars) : table_(Table(chars)) {}
    ~KeyTable()
    {
        for (size_t k : used_)
            table_[k] = -1;
    }
    KeyTable(const KeyTable &) = delete;
    KeyTable &operator=(const KeyTable &) = delete;

    int32_t operator[](size_t k) const { return table_[k]; }
    void Set(size_t k, int32_t colour)
    {
        table_[k] = colour;
        used_.push_back(k);
    }

private:
    static std::vector<int32_t> &Table(unsigned chars)
    {
        if (chars == 1) {
            thread_local std::vector<int32_t> one(256, -1);
            return one;
        }
        thread_local std::vector<int32_t> two(65536, -1);
        return two;
    }

    std::vector<int32_t> &table_;
    std::vector<size_t> used_;
};

class PlainXpm {
public:
    explicit PlainXpm(const std::string &text) : at_(text.c_str()), end_(text.c_str() + text.size()) {}

    Plain Read(const char *path, Decoded *out)
    {
        unsigned w = 0, h = 0, colours = 0, chars = 0;
        if (!Header() || !Number(&w) || !Number(&h) || !Number(&colours) || !Number(&chars) || !Close() ||
            w == 0 || h == 0 || colours == 0 || (chars != 1 && chars != 2))
            return Plain::kNotPlain;
        KeyTable key(chars);
        std::vector<Swatch> swatches;
        std::vector<std::string> unknown;
        swatches.reserve(colours);
        for (unsigned i = 0; i < colours; ++i) {
            if (!Next() || end_ - at_ < static_cast<long>(chars))
                return Plain::kNotPlain;
            const size_t k = chars == 1 ? Byte(0) : Byte(0) << 8 | Byte(1);
            if (at_[0] == '"' || (chars == 2 && at_[1] == '"') || key[k] >= 0)
                return Plain::kNotPlain;
            at_ += chars;
            std::string spec;
            if (!Blanks() || !Word(&spec) || spec != "c" || !Blanks() || !Word(&spec) || IsKey(spec))
                return Plain::kNotPlain;
            SkipBlanks();
            if (!Close())
                return Plain::kNotPlain;
            key.Set(k, static_cast<int32_t>(i));
            swatches.push_back(SwatchOf(spec.c_str(), &unknown));
        }
        // Every row is checked before any memory is taken for the pixels.
        const size_t rowChars = static_cast<size_t>(w) * chars;
        std::vector<const unsigned char *> rows(h);
        for (unsigned y = 0; y < h; ++y) {
            if (!Next() || static_cast<size_t>(end_ - at_) <= rowChars || at_[rowChars] != '"')
                return Plain::kNotPlain;
            rows[y] = reinterpret_cast<const unsigned char *>(at_);
            at_ += rowChars + 1;
        }
        bool unknownKey = false;
        const auto index = [&](int x, int y) -> size_t {
            const unsigned char *p = rows[static_cast<size_t>(y)] + static_cast<size_t>(x) * chars;
            const int32_t i = key[chars == 1 ? p[0] : size_t{p[0]} << 8 | p[1]];
            unknownKey |= i < 0;
            return static_cast<size_t>(i);
        };
        Decoded decoded;
        if (!PaintPixels(static_cast<int>(w), static_cast<int>(h), swatches, index, &decoded)) {
            TellUnknownColours(unknown, path);
            return Plain::kFailed;
        }
        if (unknownKey)
            return Plain::kNotPlain;
        TellUnknownColours(unknown, path);
        *out = std::move(decoded);
        return Plain::kRead;
    }

private:
    // The library takes these words for keys wherever they stand.
    static bool IsKey(const std::string &word)
    {
        return word == "c" || word == "m" || word == "g" || word == "g4" || word == "s";
    }
    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
    static bool IsSpace(char c) { return IsBlank(c) || c == '\n' || c == '\r'; }
    size_t Byte(int i) const { return static_cast<unsigned char>(at_[i]); }

    void SkipBlanks()
    {
        while (at_ < end_ && IsBlank(*at_))
            ++at_;
    }
    void SkipSpace()
    {
        while (at_ < end_ && IsSpace(*at_))
            ++at_;
    }
    bool Blanks()
    {
        const char *from = at_;
        SkipBlanks();
        return at_ > from;
    }
    bool Word(std::string *word)
    {
        const char *from = at_;
        while (at_ < end_ && !IsSpace(*at_) && *at_ != '"')
            ++at_;
        word->assign(from, at_);
        return at_ > from;
    }
    bool Close()
    {
        if (at_ >= end_ || *at_ != '"')
            return false;
        ++at_;
        return true;
    }
    // The comma and the blanks between two strings, and the next one's quote.
    bool Next()
    {
        SkipSpace();
        if (at_ >= end_ || *at_ != ',')
            return false;
        ++at_;
        SkipSpace();
        return Close();
    }
    // "/* XPM */", the declaration up to its brace and the values line's quote.
    bool Header()
    {
        static constexpr char kMagic[] = "/* XPM */";
        SkipSpace();
        if (static_cast<size_t>(end_ - at_) < sizeof kMagic - 1 ||
            std::memcmp(at_, kMagic, sizeof kMagic - 1) != 0)
            return false;
        at_ += sizeof kMagic - 1;
        while (at_ < end_ && *at_ != '{') {
            if (*at_ == '/' || *at_ == '"')
                return false;
            ++at_;
        }
        if (at_ >= end_)
            return false;
        ++at_;
        SkipSpace();
        return Close();
    }
    bool Number(unsigned *n)
    {
        SkipBlanks();
        const char *from = at_;
        uint64_t value = 0;
        while (at_ < end_ && *at_ >= '0' && *at_ <= '9' && value <= 0xFFFFFFFFu)
            value = value * 10 + static_cast<unsigned>(*at_++ - '0');
        *n = static_cast<unsigned>(value);
        SkipBlanks();
        return at_ > from && value <= 0xFFFFFFFFu;
    }

    const char *at_;
    const char *end_;
};

bool ReadXpmNow(const char *path, std::shared_ptr<KPLPixels> *pixels, std::shared_ptr<KPLBitmap> *mask)
{
    KeepLargeBlocksApart();
    // The whole file at once: the library's own file reader takes it a
    // character at a time, which made the card sheets the slowest part of
    // start-up.
    std::string text;
    if (KPLReadRegularFile(path, kKPLMostXpmBytes, &text) != KPLFileCheck::kOk || !ValuesFit(text.c_str()))
        return false;
    Decoded decoded;
    switch (PlainXpm(text).Read(path, &decoded)) {
    case Plain::kRead:
        *pixels = std::move(decoded.pixels);
        if (mask)
            *mask = std::move(decoded.mask);
        return true;
    case Plain::kFailed:
        return false;
    case Plain::kNotPlain:
        break;
    }

    XpmImage image;
    std::memset(&image, 0, sizeof image);
    // The library's reader of a text in memory runs on past the text's end
    // when a comment is left open; a closing mark after the end stops it.
    static constexpr char kGuard[] = "\0*/";
    text.append(kGuard, sizeof kGuard);
    const int parsed = XpmCreateXpmImageFromBuffer(text.data(), &image, nullptr);
    text = std::string();
    if (parsed < 0)
        return false;
    struct Guard {
        XpmImage *image;
        ~Guard() { XpmFreeXpmImage(image); }
    } guard{&image};

    std::vector<Swatch> swatches;
    std::vector<std::string> unknown;
    swatches.reserve(image.ncolors);
    for (unsigned i = 0; i < image.ncolors; ++i)
        swatches.push_back(SwatchOf(ColourOf(image.colorTable[i]), &unknown));
    TellUnknownColours(unknown, path);
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    const auto index = [&image, w](int x, int y) -> size_t {
        return image.data[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    if (!PaintPixels(w, h, swatches, index, &decoded))
        return false;
    *pixels = std::move(decoded.pixels);
    if (mask)
        *mask = std::move(decoded.mask);
    return true;
}

} // namespace
