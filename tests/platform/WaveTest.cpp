// A sound file's chunks are checked before the mixer sets memory aside for
// them: a damaged length or sample rate leaves the sound silent.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KPLWave.h"

namespace {

constexpr int kMixerRate = 22050;
constexpr size_t kLimit = 32u << 20;

struct Wave {
    uint32_t rate = 22050;
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint32_t frames = 100;
    int64_t statedData = -1; // the data chunk's stated length; -1: the true one
    bool format = true;
    std::string extra;       // a chunk before the data

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        const auto text = [&out](const char *s) { out.insert(out.end(), s, s + 4); };
        const auto put = [&out](uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
        const uint32_t data = frames * block;
        text("RIFF");
        put(0, 4); // the RIFF length is not relied on
        text("WAVE");
        if (format) {
            text("fmt ");
            put(16, 4), put(1, 2), put(channels, 2), put(rate, 4), put(rate * block, 4), put(block, 2), put(bits, 2);
        }
        out.insert(out.end(), extra.begin(), extra.end());
        text("data");
        put(statedData < 0 ? data : static_cast<uint32_t>(statedData), 4);
        out.insert(out.end(), data, 0);
        return out;
    }
};

std::string Chunk(const char *id, const std::string &body)
{
    std::string out(id, 4);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(body.size() >> (8 * i)));
    return out + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

TEST(WaveCheck, TakesWhatHoldsTogetherAndRefusesWhatWouldAskTooMuch)
{
    struct Case {
        const char *what;
        Wave wave;
        bool fits;
    };
    Wave odd;
    odd.extra = Chunk("LIST", "odd");
    Wave huge;
    huge.statedData = 2717952000; // the length a damaged file stated
    Wave past;
    past.statedData = 201;
    Wave slow; // one frame a second: 22050 times the memory once converted
    slow.rate = 1;
    slow.frames = 1000;
    Wave noFormat;
    noFormat.format = false;
    Wave zeroRate;
    zeroRate.rate = 0;
    Wave stereo; // 8-bit at 11025 Hz
    stereo.rate = 11025;
    stereo.channels = 2;
    stereo.bits = 8;
    stereo.frames = 500;
    Wave zeroBlock;
    zeroBlock.bits = 0;
    const Case cases[] = {
        {"a plain sample", {}, true},
        {"a chunk of odd length before the data", odd, true},
        {"stereo 8-bit at 11025 Hz", stereo, true},
        {"a data length beyond the file", huge, false},
        {"a data length one byte past the end", past, false},
        {"a rate that converts to gigabytes", slow, false},
        {"no format chunk", noFormat, false},
        {"a rate of 0", zeroRate, false},
        {"frames of 0 bytes", zeroBlock, false},
    };
    for (const Case &c : cases) {
        const std::vector<uint8_t> bytes = c.wave.Bytes();
        EXPECT_EQ(KPLWaveFits(bytes.data(), bytes.size(), kMixerRate, kLimit), c.fits) << c.what;
    }
}

TEST(WaveCheck, RefusesWhatIsNotAWaveFile)
{
    const std::vector<uint8_t> good = Wave{}.Bytes();
    for (size_t cut : {size_t{0}, size_t{4}, size_t{11}, size_t{12}, size_t{30}})
        EXPECT_FALSE(KPLWaveFits(good.data(), cut, kMixerRate, kLimit)) << "cut at " << cut;
    std::vector<uint8_t> riff = good;
    riff[0] = 'X';
    EXPECT_FALSE(KPLWaveFits(riff.data(), riff.size(), kMixerRate, kLimit));
    EXPECT_FALSE(KPLWaveFits(nullptr, 100, kMixerRate, kLimit));
}

TEST(WaveCheck, TakesEverySoundTheGameShips)
{
    const std::filesystem::path sounds = std::filesystem::path(TAV_BIN_DIR) / "sounds";
    if (!std::filesystem::is_directory(sounds))
        GTEST_SKIP() << "the sounds are not built";
    int checked = 0;
    for (const auto &entry : std::filesystem::directory_iterator(sounds)) {
        if (entry.path().extension() != ".wav")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(KPLWaveFits(bytes.data(), bytes.size(), kMixerRate, kLimit)) << entry.path();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace
