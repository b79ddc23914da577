#include "KPLRandom.h"

void KPLRandomGenerator::Seed(uint32_t seed)
{
    if (seed == 0)
        seed = 1;
    // The seed is taken as a signed 32-bit word, as the C library does.
    int32_t word = static_cast<int32_t>(seed);
    state_[0] = word;
    for (int i = 1; i < 31; ++i) {
        // Park-Miller minimal standard by Schrage's method.
        long hi = word / 127773;
        long lo = word % 127773;
        long w = 16807 * lo - 2836 * hi;
        if (w < 0)
            w += 2147483647;
        word = static_cast<int32_t>(w);
        state_[i] = word;
    }
    front_ = 3;
    rear_ = 0;
    for (int i = 0; i < 310; ++i)
        Next();
}

int32_t KPLRandomGenerator::Next()
{
    uint32_t sum = static_cast<uint32_t>(state_[front_]) + static_cast<uint32_t>(state_[rear_]);
    state_[front_] = static_cast<int32_t>(sum);
    int32_t result = static_cast<int32_t>(sum >> 1) & 0x7fffffff;
    if (++front_ >= 31) {
        front_ = 0;
        ++rear_;
    } else if (++rear_ >= 31) {
        rear_ = 0;
    }
    return result;
}
