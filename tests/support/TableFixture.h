#pragma once
// A picture directory written by the test (XPM files and a TAV.txt naming
// them), installed as the CD-ROM path, and a standard set of table pictures
// with known colours, so that drawing tests can check pixels exactly.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KPLColor.h"
#include "KPLPixels.h"
#include "KPLResourceDB.h"
#include "vexa_paths.h"

namespace tabletest {

inline constexpr uint32_t kClear = 0xFF000000; // a transparent pixel in a written picture

using Painter = std::function<uint32_t(int x, int y)>;

inline void WriteXpm(const std::string &path, int w, int h, const Painter &paint)
{
    static const std::string kChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.#";
    std::map<uint32_t, std::string> codes;
    std::string rows;
    rows.reserve(static_cast<size_t>(w + 4) * 2 * h);
    uint32_t last = 0;
    const std::string *lastCode = nullptr;
    for (int y = 0; y < h; ++y) {
        rows += '"';
        for (int x = 0; x < w; ++x) {
            const uint32_t p = paint(x, y);
            if (!lastCode || p != last) {
                auto [it, added] = codes.try_emplace(p);
                if (added) {
                    const size_t n = codes.size() - 1;
                    it->second = std::string{kChars[n / kChars.size()], kChars[n % kChars.size()]};
                }
                last = p;
                lastCode = &it->second;
            }
            rows += *lastCode;
        }
        rows += "\",\n";
    }
    std::ofstream out(path);
    out << "/* XPM */\nstatic char *picture[] = {\n\"" << w << " " << h << " " << codes.size() << " 2\",\n";
    for (const auto &[p, code] : codes) {
        char colour[16];
        if (p == kClear)
            std::snprintf(colour, sizeof colour, "None");
        else
            std::snprintf(colour, sizeof colour, "#%06X", p);
        out << "\"" << code << " c " << colour << "\",\n";
    }
    out << rows << "};\n";
}

// Pictures and texts by resource id in a directory of their own; Install makes
// the resource text and the picture path find them.
class PictureDir {
public:
    PictureDir()
    {
        char pattern[] = "/tmp/tav-table-XXXXXX";
        dir_ = mkdtemp(pattern);
        std::filesystem::create_directories(dir_ + "/pixmaps");
    }
    ~PictureDir()
    {
        CloseDB();
        vexa_setcdrompath("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    PictureDir(const PictureDir &) = delete;
    PictureDir &operator=(const PictureDir &) = delete;

    void Picture(int16_t id, int w, int h, const Painter &paint)
    {
        const std::string file = "p" + std::to_string(id) + ".xpm";
        WriteXpm(dir_ + "/pixmaps/" + file, w, h, paint);
        records_ += std::to_string(id) + " PIXMAP \"" + file + "\"\n";
    }
    void Solid(int16_t id, int w, int h, uint32_t colour)
    {
        Picture(id, w, h, [colour](int, int) { return colour; });
    }
    void Text(int16_t id, const std::string &text) { records_ += std::to_string(id) + " \"" + text + "\"\n"; }
    // A sound file of these bytes under sounds/.
    void Sound(int16_t id, const std::string &bytes)
    {
        const std::string file = "s" + std::to_string(id) + ".wav";
        std::filesystem::create_directories(dir_ + "/sounds");
        std::ofstream(dir_ + "/sounds/" + file, std::ios::binary) << bytes;
        records_ += std::to_string(id) + " SOUND \"" + file + "\"\n";
    }

    void Install()
    {
        std::ofstream(dir_ + "/TAV.txt") << records_;
        ASSERT_TRUE(InitializeDB((dir_ + "/TAV.txt").c_str()));
        vexa_setcdrompath(dir_.c_str());
    }
    const std::string &Path() const { return dir_; }

private:
    std::string dir_;
    std::string records_;
};

// Colours of the standard pictures.
inline constexpr uint32_t kBackTint = 0x2040A0;      // card back
inline constexpr uint32_t kEmblem = 0xC040C0;        // empty-pile emblem
inline constexpr uint32_t kScoreBox = 0x40C0C0;      // score box
inline constexpr uint32_t kStackSide = 0xE0A000;     // squared-pile side
inline constexpr uint32_t kStackBottom = 0x00A0E0;   // squared-pile bottom
inline constexpr uint32_t kHiddenFace = 0x808000;    // the hidden-mode face
inline constexpr uint32_t kFelt = 0x106030;          // background pattern
inline constexpr uint32_t kFeltMark = 0x30F090;      // its top-left pixel

// The face of (value, suit) in band 0, 1 or 2: every cell its own colour.
inline uint32_t FaceColour(int band, int suit, int value)
{
    return KPLPixelOf(static_cast<uint8_t>(value * 16), static_cast<uint8_t>(suit * 50),
                      static_cast<uint8_t>(0x40 + band * 0x40));
}

// Face sheets at cell size cw x ch, the other pictures of the table, and a
// 64 x 64 pattern as the first built-in background (its top-left pixel marked).
inline void AddTablePictures(PictureDir &dir, int cw, int ch)
{
    const int16_t sheets[3] = {13002, 13005, 13006};
    for (int band = 0; band < 3; ++band)
        dir.Picture(sheets[band], 13 * cw, 4 * ch,
                    [=](int x, int y) { return FaceColour(band, y / ch + 1, x / cw + 1); });
    dir.Solid(2001, cw, ch, kBackTint);
    dir.Solid(1500, 48, 68, kEmblem);
    dir.Solid(10010, 90, 46, kScoreBox);
    dir.Solid(5000, 2, 2, kStackSide);
    dir.Solid(5001, 2, 2, kStackBottom);
    dir.Solid(30000, 10, 10, kHiddenFace);
    dir.Picture(6001, 64, 64, [](int x, int y) { return x == 0 && y == 0 ? kFeltMark : kFelt; });
}

// Pixel of a buffer, or a sentinel outside it.
inline uint32_t PixelAt(const KPLPixels *p, int x, int y)
{
    return p && p->Contains(x, y) ? p->Get(x, y) : 0xDEADBEEF;
}

} // namespace tabletest
