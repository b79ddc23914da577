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

bool ReadXpmNow(const char *path, std::shared_ptr<KPLPixels> *pixels, std::shared_ptr<KPLBitmap> *mask)
{
    KeepLargeBlocksApart();
    XpmImage image;
    std::memset(&image, 0, sizeof image);
    // The whole file at once: the library's own file reader takes it a
    // character at a time, which made the card sheets the slowest part of
    // start-up.
    std::string text;
    if (KPLReadRegularFile(path, kKPLMostXpmBytes, &text) != KPLFileCheck::kOk || !ValuesFit(text.c_str()))
        return false;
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

    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    std::vector<uint32_t> palette(image.ncolors, 0);
    std::vector<bool> clear(image.ncolors, false);
    for (unsigned i = 0; i < image.ncolors; ++i) {
        const char *spec = ColourOf(image.colorTable[i]);
        if (spec && g_ascii_strcasecmp(spec, "None") == 0) {
            clear[i] = true;
            continue;
        }
        KPLColor c;
        if (KPLParseColor(spec, &c))
            palette[i] = KPLPixelOf(c);
        else
            KPLLog(KPLLogLevel::kWarning, "Unknown colour \"%s\" in %s: drawn black", spec ? spec : "", path);
    }
    auto out = KPLPixels::Create(w, h);
    if (!out)
        return false;
    auto bits = std::make_shared<KPLBitmap>(w, h);
    for (int y = 0; y < h; ++y) {
        uint32_t *row = out->Row(y);
        for (int x = 0; x < w; ++x) {
            unsigned index = image.data[static_cast<size_t>(y) * w + x];
            if (index >= image.ncolors || clear[index])
                continue;
            row[x] = palette[index];
            bits->Set(x, y, true);
        }
    }
    *pixels = std::move(out);
    if (mask)
        *mask = std::move(bits);
    return true;
}

} // namespace
