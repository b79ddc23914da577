#pragma once
// Short sound and song files written by the tests themselves, and a look at
// what the mixer really played (SDL's disk audio driver writes it to a file).
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace audiofiles {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path &path, const std::string &bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline void PutLE(std::string &out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

// A sine tone as a 22050 Hz mono 16-bit WAV.
inline std::string ToneWav(double hz, double seconds, int amplitude = 3000)
{
    constexpr uint32_t kRate = 22050;
    const auto frames = static_cast<uint32_t>(seconds * kRate);
    std::string out = "RIFF";
    PutLE(out, 36 + frames * 2, 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, 1, 2);
    PutLE(out, kRate, 4);
    PutLE(out, kRate * 2, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    out += "data";
    PutLE(out, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i)
        PutLE(out, static_cast<uint16_t>(static_cast<int16_t>(amplitude * std::sin(2 * std::numbers::pi * hz * i / kRate))), 2);
    return out;
}

// An ADPCM WAV of `blocks` blocks of `blockAlign` bytes: IMA (format 0x11)
// or Microsoft's (format 2), 4 bits a sample, with a wavering signal. The
// blocks hold as many frames as their bytes allow.
enum class Adpcm : uint16_t { kMicrosoft = 2, kIma = 0x11 };
inline std::string AdpcmWav(Adpcm codec, uint16_t channels, uint32_t rate, uint16_t blockAlign, uint32_t blocks)
{
    const bool ms = codec == Adpcm::kMicrosoft;
    const uint16_t header = static_cast<uint16_t>((ms ? 7 : 4) * channels);
    const uint32_t perBlock = (blockAlign - header) * 2u / channels + (ms ? 2 : 1);
    std::string format;
    PutLE(format, static_cast<uint16_t>(codec), 2);
    PutLE(format, channels, 2);
    PutLE(format, rate, 4);
    PutLE(format, static_cast<uint32_t>(uint64_t{rate} * blockAlign / perBlock), 4);
    PutLE(format, blockAlign, 2);
    PutLE(format, 4, 2);
    PutLE(format, ms ? 32 : 2, 2);
    PutLE(format, perBlock, 2);
    if (ms) {
        PutLE(format, 7, 2);
        for (const int coefficient : {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232})
            PutLE(format, static_cast<uint16_t>(coefficient), 2);
    }
    std::string block;
    if (ms) {
        for (int part : {0, 1, 2, 3}) // predictors, deltas, first and second samples
            for (uint16_t c = 0; c < channels; ++c)
                part == 0 ? block.push_back(0) : PutLE(block, part == 1 ? 16 : 0, 2);
    } else {
        for (uint16_t c = 0; c < channels; ++c)
            PutLE(block, 0, 4); // sample 0, step 0
    }
    while (block.size() < blockAlign)
        block.push_back(static_cast<char>(block.size() % 3 ? 0x17 : 0x9F));
    std::string data;
    for (uint32_t i = 0; i < blocks; ++i)
        data += block;
    std::string out = "RIFF";
    PutLE(out, static_cast<uint32_t>(4 + 8 + format.size() + 12 + 8 + data.size()), 4);
    out += "WAVEfmt ";
    PutLE(out, static_cast<uint32_t>(format.size()), 4);
    out += format;
    out += "fact";
    PutLE(out, 4, 4);
    PutLE(out, perBlock * blocks, 4);
    out += "data";
    PutLE(out, static_cast<uint32_t>(data.size()), 4);
    return out + data;
}

// A one-track standard MIDI file: one note held for `ms` milliseconds.
inline std::string OneNoteMidi(int note, int ms)
{
    auto be = [](std::string &out, uint32_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            out.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto varlen = [](std::string &out, uint32_t v) {
        std::string bytes(1, static_cast<char>(v & 0x7F));
        while (v >>= 7)
            bytes.insert(bytes.begin(), static_cast<char>((v & 0x7F) | 0x80));
        out += bytes;
    };
    // 480 ticks a quarter note at the default 120 beats a minute: 1 ms is 0.96 ticks.
    std::string track;
    track += std::string("\x00\xC0\x00", 3);                              // piano
    track += std::string("\x00\x90", 2) + char(note) + char(100);        // note on
    varlen(track, static_cast<uint32_t>(ms * 0.96));
    track += std::string("\x80", 1) + char(note) + char(0);              // note off
    track += std::string("\x00\xFF\x2F\x00", 4);                        // end of track
    std::string out = "MThd";
    be(out, 6, 4);
    be(out, 0, 2);
    be(out, 1, 2);
    be(out, 480, 2);
    out += "MTrk";
    be(out, static_cast<uint32_t>(track.size()), 4);
    return out + track;
}

// An Ogg Vorbis tone, made by sox (a build tool of the sounds); false when
// it could not be made.
inline bool WriteOggTone(const fs::path &path, double hz, double seconds)
{
    fs::create_directories(path.parent_path());
    const std::string command = "sox -q -n -r 22050 -c 1 '" + path.string() + "' synth " + std::to_string(seconds) +
                                " sine " + std::to_string(hz) + " vol 0.3 2>/dev/null";
    return std::system(command.c_str()) == 0 && fs::exists(path);
}

// The samples the disk audio driver wrote: 22050 Hz, 16-bit, stereo.
inline std::vector<int16_t> ReadDiskAudio(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return samples;
}

// The strength of frequency hz in the left channel (Goertzel), as the
// amplitude of a sine of that frequency would give it.
inline double ToneLevel(const std::vector<int16_t> &stereo, double hz)
{
    const double w = 2 * std::numbers::pi * hz / 22050;
    const double c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    size_t n = 0;
    for (size_t i = 0; i < stereo.size(); i += 2, ++n) {
        const double s0 = stereo[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    if (n == 0)
        return 0;
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(n);
}

inline int PeakOf(const std::vector<int16_t> &samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

} // namespace audiofiles
