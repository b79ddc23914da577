// A sound file's chunks are checked before the mixer sets memory aside for
// them: a damaged length or sample rate leaves the sound silent.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AudioFiles.h"
#include "KPLWave.h"

namespace {

// Sounds are converted to this rate, so a low stated rate multiplies the memory needed.
constexpr int kMixerRate = 22050;
// 33,554,432 bytes, compared with the size after conversion, not with the size of the file.
constexpr size_t kLimit = 32u << 20;

// Describes a wave file field by field, and Bytes writes it out, so a case changes only the field
// it is about. As it stands it gives 100 mono frames of 16 bits: 200 data bytes in a file of 244.
struct Wave {
    uint16_t tag = 1; // PCM
    uint32_t rate = 22050;
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint32_t frames = 100;
    uint16_t blockAlign = 0; // 0: the bytes of one frame
    uint16_t subFormat = 0;  // non-zero: an extensible format of this kind
    int64_t statedData = -1; // the data chunk's stated length; -1: the true one
    bool format = true;
    std::string extra;       // a chunk before the data

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        const auto text = [&out](const char *s) { out.insert(out.end(), s, s + 4); };
        // Writes the low n bytes of v, lowest first, as the format stores its numbers.
        const auto put = [&out](uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        // The true size of a frame: 2 for 8-bit stereo, 0 when bits is 0. The data is sized from
        // this, so a false blockAlign changes only what the header says.
        const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
        const uint32_t data = frames * block;
        const uint16_t stated = blockAlign ? blockAlign : block;
        text("RIFF");
        put(0, 4); // the RIFF length is not relied on
        text("WAVE");
        if (format) {
            text("fmt ");
            // The body is 16 bytes, or 40 for the extensible form, whose tag is 0xFFFE and whose
            // real format follows in the extension.
            put(subFormat ? 40 : 16, 4), put(subFormat ? 0xFFFE : tag, 2), put(channels, 2), put(rate, 4);
            put(rate * block, 4), put(stated, 2), put(bits, 2);
            if (subFormat) {
                // 22 counts what comes after it: 2 for bits, 4 for the zero, 2 for subFormat and
                // the 14 bytes of the loop. With the 16 before and its own 2 that makes 40.
                put(22, 2), put(bits, 2), put(0, 4), put(subFormat, 2);
                for (uint8_t b : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
                    out.push_back(b);
            }
        }
        out.insert(out.end(), extra.begin(), extra.end());
        text("data");
        // Only the stated length can be false; the zero bytes that follow always have the true
        // length.
        put(statedData < 0 ? data : static_cast<uint32_t>(statedData), 4);
        out.insert(out.end(), data, 0);
        return out;
    }
};

// Builds a whole chunk. The length field leaves out the padding byte that brings an odd body to an
// even size: "odd" states 3 but takes 4 + 4 + 3 + 1 = 12 bytes. A reader that forgets the padding
// misses the next chunk by one byte.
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
    // The default wave has 200 data bytes, so this is the smallest overrun.
    past.statedData = 201;
    Wave slow; // one frame a second: 22050 times the memory once converted
    // 1000 frames become 22,050,000 at the mixer's rate, 44,100,000 bytes even at two bytes a
    // frame, from a file of about 2 KB.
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
    // Makes a frame 0 bytes long and the data empty, so a count of frames made by dividing would
    // divide by 0.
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

// Sample bytes that decode to more than they take: the bound counts what the
// samples become, whatever the format chunk says a block is.
TEST(WaveCheck, BoundsWhatEachFormatDecodesTo)
{
    using audiofiles::Adpcm;
    using audiofiles::AdpcmWav;
    // Offsets in the format chunk of what AdpcmWav writes.
    constexpr size_t kTagAt = 20, kBitsAt = 34, kFramesPerBlockAt = 38;
    // Takes the file by value, so ima stays whole for the next case, and overwrites two bytes, low
    // one first: 60000 is 0xEA60 and goes in as 60 EA.
    const auto patched = [](std::string bytes, size_t at, uint16_t value) {
        bytes[at] = static_cast<char>(value & 255);
        bytes[at + 1] = static_cast<char>(value >> 8);
        return bytes;
    };
    // Applies a change to a default Wave and returns it as a string, the type AdpcmWav gives, so
    // both kinds fit one table.
    const auto wave = [](auto change) {
        Wave w;
        change(w);
        const std::vector<uint8_t> bytes = w.Bytes();
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string ima = AdpcmWav(Adpcm::kIma, 1, 22050, 512, 20);
    struct Case {
        const char *what;
        std::string bytes;
        bool fits;
    };
    // The last two AdpcmWav arguments are the bytes in a block and the number of blocks: 2048 *
    // 2250 is the 4.6 MB named. The PCM case states 4096-byte blocks, about 366 in its 1,500,000
    // bytes, but really holds 750,000 frames, which become 16,537,500 at the mixer's rate.
    const Case cases[] = {
        {"IMA ADPCM, mono", ima, true},
        {"Microsoft ADPCM, stereo", AdpcmWav(Adpcm::kMicrosoft, 2, 22050, 1024, 10), true},
        {"IMA ADPCM at 1 Hz (205 KB)", AdpcmWav(Adpcm::kIma, 1, 1, 1024, 200), false},
        {"IMA ADPCM of 4.6 MB, which decodes to 37 MB", AdpcmWav(Adpcm::kIma, 1, 22050, 2048, 2250), false},
        {"Microsoft ADPCM of 4.6 MB", AdpcmWav(Adpcm::kMicrosoft, 1, 22050, 2048, 2250), false},
        {"ADPCM of 3 bits a sample", patched(ima, kBitsAt, 3), false},
        {"ADPCM stating more frames a block than it holds", patched(ima, kFramesPerBlockAt, 60000), false},
        {"a format no bound is known for (MPEG layer 3)", patched(ima, kTagAt, 0x55), false},
        {"A-law at 8000 Hz", wave([](Wave &w) { w.tag = 6, w.bits = 8, w.rate = 8000; }), true},
        {"PCM stating blocks far longer than its frames",
         wave([](Wave &w) { w.rate = 1000, w.frames = 750000, w.blockAlign = 4096; }), false},
        {"extensible PCM", wave([](Wave &w) { w.subFormat = 1; }), true},
        {"extensible of an unknown kind", wave([](Wave &w) { w.subFormat = 0x55; }), false},
    };
    for (const Case &c : cases) {
        const auto *data = reinterpret_cast<const uint8_t *>(c.bytes.data());
        EXPECT_EQ(KPLWaveFits(data, c.bytes.size(), kMixerRate, kLimit), c.fits) << c.what;
    }
}

TEST(WaveCheck, RefusesWhatIsNotAWaveFile)
{
    const std::vector<uint8_t> good = Wave{}.Bytes();
    // The cuts leave nothing, the first tag alone, a header one byte short, a header with no chunk
    // after it, and a format chunk broken off inside its body.
    for (size_t cut : {size_t{0}, size_t{4}, size_t{11}, size_t{12}, size_t{30}})
        EXPECT_FALSE(KPLWaveFits(good.data(), cut, kMixerRate, kLimit)) << "cut at " << cut;
    std::vector<uint8_t> riff = good;
    riff[0] = 'X';
    EXPECT_FALSE(KPLWaveFits(riff.data(), riff.size(), kMixerRate, kLimit));
    // The length is not 0, so the null pointer has to be refused for itself.
    EXPECT_FALSE(KPLWaveFits(nullptr, 100, kMixerRate, kLimit));
}

TEST(WaveCheck, TakesEverySoundTheGameShips)
{
    const std::filesystem::path sounds = std::filesystem::path(TAV_BIN_DIR) / "sounds";
    // The folder comes from the build, so a tree without sounds skips the test instead of failing
    // it.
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
    // Without this, a folder holding no .wav file would pass with nothing checked.
    EXPECT_GT(checked, 0);
}

} // namespace
