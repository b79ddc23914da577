// Synthesises the card-table sound effects into 22050 Hz, 16-bit mono WAV
// files. Every sample comes from the formulas below; the noise generator is
// seeded, so a build always produces the same bytes.
//
// Usage: tavsoundgen <output directory>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = std::numbers::pi;

using Buffer = std::vector<float>;

size_t Samples(double seconds) { return static_cast<size_t>(seconds * kRate + 0.5); }

// xorshift32: cheap, seedable white noise in [-1, 1).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ / 2147483648.0 - 1.0);
    }
    // Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * (Next() + 1.0) / 2.0; }

private:
    uint32_t state_;
};

// Second-order filter (transposed direct form II) with the usual
// band-pass / low-pass designs; coefficients may change between samples,
// which is how the sweeps are made.
class Biquad {
public:
    void BandPass(double freq, double q)
    {
        double w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        Set(alpha / a0, 0, -alpha / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0);
    }
    void LowPass(double freq, double q)
    {
        double w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
        Set((1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0);
    }
    float Run(float x)
    {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }

private:
    void Set(double b0, double b1, double b2, double a1, double a2)
    {
        b0_ = b0; b1_ = b1; b2_ = b2; a1_ = a1; a2_ = a2;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// Adds `len` seconds of fn(t) starting at `at` seconds, clipped to the buffer.
void Mix(Buffer &b, double at, double len, const std::function<float(double)> &fn)
{
    size_t start = Samples(at), n = Samples(len);
    for (size_t i = 0; i < n && start + i < b.size(); ++i)
        b[start + i] += fn(static_cast<double>(i) / kRate);
}

// One card edge leaving the thumb: a very short band-limited snap.
void Flick(Buffer &b, double at, double gain, double centre, Noise &noise)
{
    Biquad snap, body;
    snap.BandPass(centre, 1.4);
    body.BandPass(centre * 0.3, 1.0);
    Mix(b, at, 0.014, [&](double t) {
        float n = noise.Next();
        float env = static_cast<float>(std::min(1.0, t / 0.0004) * std::exp(-t / 0.0019));
        return static_cast<float>(gain) * env * (snap.Run(n) + 0.5f * body.Run(n));
    });
}

// A card laid flat on the cloth: a soft, dull slap with a little low body.
void Tap(Buffer &b, double at, double gain, Noise &noise)
{
    Biquad felt;
    felt.LowPass(2300, 0.7);
    double phase = 0;
    Mix(b, at, 0.12, [&](double t) {
        float env = static_cast<float>(std::min(1.0, t / 0.001) * std::exp(-t / 0.011));
        float slap = felt.Run(noise.Next()) * env;
        double freq = 90 + 90 * std::exp(-t / 0.03);
        phase += 2 * kPi * freq / kRate;
        float thump = static_cast<float>(0.55 * std::sin(phase) * std::min(1.0, t / 0.002) * std::exp(-t / 0.024));
        return static_cast<float>(gain) * (slap + thump);
    });
}

// Filtered noise whose band centre and loudness follow shape(x), x running
// from 0 to 1 over the sound: the basis of every swish and whoosh.
struct Sweep {
    double length;
    double q;
    std::function<double(double)> centre;  // Hz
    std::function<double(double)> envelope;
};

void AddSweep(Buffer &b, double at, double gain, const Sweep &s, Noise &noise)
{
    Biquad first, second;
    Mix(b, at, s.length, [&](double t) {
        double x = t / s.length;
        double f = s.centre(x);
        first.BandPass(f, s.q);
        second.BandPass(f, s.q);
        return static_cast<float>(gain * s.envelope(x)) * second.Run(first.Run(noise.Next()));
    });
}

// Rises to its peak at `peak` (0..1) and falls back to zero, smoothly.
double Hump(double x, double peak)
{
    double s = x < peak ? std::sin(kPi / 2 * x / peak) : std::cos(kPi / 2 * (x - peak) / (1 - peak));
    return s * s;
}

// A struck bell-like tone: a few harmonics, each dying at its own pace.
void Chime(Buffer &b, double at, double freq, double gain, double decay)
{
    struct Partial { double ratio, level, decay; };
    const std::array<Partial, 3> partials{{{1.0, 1.0, decay}, {2.0, 0.25, decay * 0.45}, {3.0, 0.08, decay * 0.25}}};
    Mix(b, at, decay * 4, [&](double t) {
        double v = 0;
        for (const auto &p : partials)
            if (freq * p.ratio < 0.45 * kRate) // nothing above Nyquist, or it folds back
                v += p.level * std::sin(2 * kPi * freq * p.ratio * t) * std::exp(-t / p.decay);
        return static_cast<float>(gain * std::min(1.0, t / 0.003) * v);
    });
}

// A soft rounded tone (odd harmonics falling as 1/k^2) with a slight droop.
void Hum(Buffer &b, double at, double freq, double len, double gain)
{
    double phase = 0;
    Mix(b, at, len, [&](double t) {
        phase += 2 * kPi * freq * (1 - 0.03 * t / len) / kRate;
        double v = std::sin(phase) + std::sin(3 * phase) / 9 + std::sin(5 * phase) / 25;
        double env = std::min(1.0, t / 0.01) * std::exp(-t / (len * 0.7)) * std::min(1.0, (len - t) / 0.02);
        return static_cast<float>(gain * env * v);
    });
}

Buffer Shuffle()
{
    Buffer b(Samples(0.95));
    Noise noise(0x5eed5001);
    // The riffle: edges snap faster in the middle, as the two halves interleave.
    constexpr int kFlicks = 46;
    double t = 0.015;
    for (int i = 0; i < kFlicks; ++i) {
        double x = i / (kFlicks - 1.0);
        double swell = std::sqrt(std::sin(kPi * x));
        Flick(b, t, (0.45 + 0.55 * swell) * noise.Range(0.75, 1.0), noise.Range(2800, 4200), noise);
        t += 0.0145 - 0.006 * std::sin(kPi * x) + noise.Range(-0.0012, 0.0012);
    }
    // The bridge: the riffled halves cascade back together in a short purr.
    Biquad purr;
    purr.LowPass(2200, 0.8);
    double bridge = t + 0.02;
    Mix(b, bridge, 0.24, [&](double s) {
        double flutter = 0.6 + 0.4 * std::sin(2 * kPi * (95 - 60 * s) * s);
        return static_cast<float>(0.6 * Hump(s / 0.24, 0.15) * flutter) * purr.Run(noise.Next());
    });
    // Squaring the deck on the table.
    Tap(b, bridge + 0.26, 0.7, noise);
    // Take the edge off the snaps: a real riffle has little above 7 kHz.
    Biquad mellow;
    mellow.LowPass(7000, 0.7);
    for (float &s : b) s = mellow.Run(s);
    return b;
}

Buffer Drop()
{
    Buffer b(Samples(0.14));
    Noise noise(0x5eed5002);
    Tap(b, 0.0, 1.0, noise);
    return b;
}

Buffer Return()
{
    Buffer b(Samples(0.26));
    Noise noise(0x5eed5003);
    AddSweep(b, 0.0, 1.0,
             {0.21, 1.1, [](double x) { return 2600 * (1 - 0.55 * x); }, [](double x) { return Hump(x, 0.3); }},
             noise);
    Tap(b, 0.19, 0.35, noise);
    return b;
}

Buffer Flight()
{
    Buffer b(Samples(0.30));
    Noise noise(0x5eed5004);
    AddSweep(b, 0.0, 1.0,
             {0.30, 2.2, [](double x) { return 700 * std::pow(4.3, std::sin(kPi * 0.8 * x)); },
              [](double x) { return Hump(x, 0.45); }},
             noise);
    return b;
}

// The flight run backwards: the band falls and the swell comes late, with a
// faint falling tone so that an undo is told apart from a move.
Buffer UndoFlight()
{
    Buffer b(Samples(0.32));
    Noise noise(0x5eed5005);
    AddSweep(b, 0.0, 1.0,
             {0.32, 2.2, [](double x) { return 3200 * std::pow(650.0 / 3200.0, x); },
              [](double x) { return Hump(x, 0.72); }},
             noise);
    double phase = 0;
    Mix(b, 0.0, 0.32, [&](double t) {
        double x = t / 0.32;
        phase += 2 * kPi * (880 * std::pow(520.0 / 880.0, x)) / kRate;
        return static_cast<float>(0.035 * Hump(x, 0.7) * std::sin(phase));
    });
    return b;
}

// A rising sparkle: the buried card jumps to the top.
Buffer Cheat()
{
    Buffer b(Samples(0.80));
    Noise noise(0x5eed7000);
    const std::array<double, 4> notes{1046.5, 1318.5, 1568.0, 2093.0};
    for (size_t i = 0; i < notes.size(); ++i)
        Chime(b, 0.06 * i, notes[i], i + 1 == notes.size() ? 0.32 : 0.25, i + 1 == notes.size() ? 0.16 : 0.09);
    for (int i = 0; i < 9; ++i)
        Chime(b, noise.Range(0.12, 0.45), noise.Range(3500, 6000), 0.05, 0.025);
    return b;
}

// Two soft falling notes: nothing to take.
Buffer CheatMiss()
{
    Buffer b(Samples(0.40));
    Hum(b, 0.0, 329.63, 0.15, 0.5);
    Hum(b, 0.17, 261.63, 0.22, 0.5);
    return b;
}

// Removes any DC offset, softens both ends against clicks and scales the
// loudest sample to `peak` of full scale.
std::vector<int16_t> Finish(Buffer b, double peak)
{
    double prevIn = 0, prevOut = 0;
    const double r = 1 - 2 * kPi * 20.0 / kRate;
    for (float &s : b) {
        double out = s - prevIn + r * prevOut;
        prevIn = s;
        prevOut = out;
        s = static_cast<float>(out);
    }
    size_t fadeIn = std::min(b.size(), Samples(0.0015)), fadeOut = std::min(b.size(), Samples(0.008));
    for (size_t i = 0; i < fadeIn; ++i)
        b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fadeIn));
    for (size_t i = 0; i < fadeOut; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fadeOut));

    float loudest = 0;
    for (float s : b) loudest = std::max(loudest, std::fabs(s));
    double scale = loudest > 0 ? peak * 32767.0 / loudest : 0;
    std::vector<int16_t> pcm(b.size());
    std::transform(b.begin(), b.end(), pcm.begin(), [scale](float s) {
        return static_cast<int16_t>(std::clamp(std::lround(s * scale), -32767L, 32767L));
    });
    return pcm;
}

void PutLE(std::vector<uint8_t> &out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool WriteWav(const std::filesystem::path &path, const std::vector<int16_t> &pcm)
{
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLE(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(out, 16, 4);       // fmt chunk size
    PutLE(out, 1, 2);        // PCM
    PutLE(out, 1, 2);        // mono
    PutLE(out, kRate, 4);
    PutLE(out, kRate * 2, 4); // bytes per second
    PutLE(out, 2, 2);        // block align
    PutLE(out, 16, 2);       // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE(out, dataBytes, 4);
    for (int16_t s : pcm) PutLE(out, static_cast<uint16_t>(s), 2);

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

struct Effect {
    const char *file;
    Buffer (*make)();
    double peak;
};

const std::array<Effect, 7> kEffects{{
    {"shuffle.wav", Shuffle, 0.55},
    {"drop.wav", Drop, 0.60},
    {"return.wav", Return, 0.50},
    {"flight.wav", Flight, 0.50},
    {"undoflight.wav", UndoFlight, 0.50},
    {"cheat.wav", Cheat, 0.55},
    {"cheatmiss.wav", CheatMiss, 0.55},
}};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (const Effect &e : kEffects) {
        if (!WriteWav(dir / e.file, Finish(e.make(), e.peak))) {
            std::fprintf(stderr, "cannot write %s\n", (dir / e.file).c_str());
            return 1;
        }
    }
    return 0;
}
