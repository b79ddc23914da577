#include "KPLWave.h"

#include <cstring>

#include "KPLByteOrder.h"

bool KPLWaveFits(const uint8_t *data, size_t size, int mixerRate, size_t maxBytes)
{
    constexpr size_t kRiffHeader = 12, kChunkHeader = 8, kFormatBytes = 16;
    if (!data || size < kRiffHeader || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    uint32_t rate = 0;
    uint16_t frameBytes = 0;
    bool samples = false;
    for (size_t at = kRiffHeader; at + kChunkHeader <= size;) {
        const uint8_t *chunk = data + at;
        const uint64_t length = GetLE32(chunk + 4);
        if (length > size - at - kChunkHeader)
            return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < kFormatBytes)
                return false;
            rate = GetLE32(chunk + kChunkHeader + 4);
            frameBytes = GetLE16(chunk + kChunkHeader + 12);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (rate == 0 || frameBytes == 0)
                return false;
            // Stereo 16-bit frames at the mixer's rate.
            const uint64_t converted = length / frameBytes * 4 * static_cast<uint64_t>(mixerRate) / rate;
            if (converted > maxBytes)
                return false;
            samples = true;
        }
        at += kChunkHeader + length + (length & 1); // chunks are padded to even lengths
    }
    return samples;
}
