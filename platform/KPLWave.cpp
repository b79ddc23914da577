#include "KPLWave.h"

#include <algorithm>
#include <cstring>

#include "KPLByteOrder.h"

namespace {

enum : uint16_t {
    kPCM = 1,
    kMSADPCM = 2,
    kFloat = 3,
    kALaw = 6,
    kMuLaw = 7,
    kIMAADPCM = 0x11,
    kExtensible = 0xFFFE,
};

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    uint32_t samplesPerBlock = 0; // stated by ADPCM; 0 when not
};

bool ReadFormat(const uint8_t *body, uint64_t length, Format *format)
{
    constexpr uint64_t kPlain = 16, kWithCount = 20, kExtended = 40;
    if (length < kPlain)
        return false;
    format->tag = GetLE16(body);
    format->channels = GetLE16(body + 2);
    format->rate = GetLE32(body + 4);
    format->blockAlign = GetLE16(body + 12);
    format->bits = GetLE16(body + 14);
    format->samplesPerBlock = length >= kWithCount ? GetLE16(body + 18) : 0;
    if (format->tag == kExtensible) {
        // The real code is the start of the sub-format's identifier.
        if (length < kExtended)
            return false;
        format->tag = GetLE16(body + 24);
        if (format->tag != kPCM && format->tag != kFloat)
            return false;
    }
    return true;
}

// The sample frames that `length` bytes of sample data decode to (at most),
// and the bytes of one decoded sample. False for a format whose decoded size
// cannot be bounded here.
bool Decoded(const Format &f, uint64_t length, uint64_t *frames, uint64_t *sampleBytes)
{
    if (f.channels == 0 || f.rate == 0)
        return false;
    uint64_t storedBytes = 0; // of one sample as stored
    switch (f.tag) {
    case kPCM:
        if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
            return false;
        storedBytes = f.bits / 8u;
        *sampleBytes = f.bits == 24 ? 4 : storedBytes; // 24-bit samples are widened
        break;
    case kFloat:
        if (f.bits != 32)
            return false;
        storedBytes = *sampleBytes = 4;
        break;
    case kALaw:
    case kMuLaw:
        if (f.bits != 8)
            return false;
        storedBytes = 1;
        *sampleBytes = 2;
        break;
    case kMSADPCM:
    case kIMAADPCM: {
        // Four bits a sample after a block header: a block of n bytes holds
        // up to 2n / channels frames, and its header two more.
        if (f.bits != 4 || f.blockAlign == 0)
            return false;
        const uint64_t perBlock = 2ull * f.blockAlign / f.channels + 2;
        if (f.samplesPerBlock > perBlock)
            return false;
        const uint64_t blocks = (length + f.blockAlign - 1) / f.blockAlign;
        *frames = blocks * perBlock;
        *sampleBytes = 2;
        return true;
    }
    default:
        return false;
    }
    // A frame is as long as its samples, whatever the block alignment says;
    // the shorter of the two counts the most frames.
    uint64_t frameBytes = storedBytes * f.channels;
    if (f.blockAlign != 0)
        frameBytes = std::min<uint64_t>(frameBytes, f.blockAlign);
    *frames = length / frameBytes;
    return true;
}

} // namespace

bool KPLWaveFits(const uint8_t *data, size_t size, int mixerRate, size_t maxBytes)
{
    constexpr size_t kRiffHeader = 12, kChunkHeader = 8;
    if (!data || size < kRiffHeader || mixerRate <= 0 || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    Format format;
    bool formatRead = false;
    bool samples = false;
    for (size_t at = kRiffHeader; at + kChunkHeader <= size;) {
        const uint8_t *chunk = data + at;
        const uint64_t length = GetLE32(chunk + 4);
        if (length > size - at - kChunkHeader)
            return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!ReadFormat(chunk + kChunkHeader, length, &format))
                return false;
            formatRead = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            uint64_t frames = 0, sampleBytes = 0;
            if (!formatRead || !Decoded(format, length, &frames, &sampleBytes))
                return false;
            // As decoded, then as converted to stereo 16-bit frames at the
            // mixer's rate.
            const uint64_t decoded = frames * format.channels * sampleBytes;
            const uint64_t converted = frames * 4 * static_cast<uint64_t>(mixerRate) / format.rate;
            if (decoded > maxBytes || converted > maxBytes)
                return false;
            samples = true;
        }
        at += kChunkHeader + length + (length & 1); // chunks are padded to even lengths
    }
    return samples;
}
