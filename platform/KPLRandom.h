#pragma once
#include <array>
#include <cstdint>

// A private copy of the C library's default rand()/srand() (the additive
// generator with 31 words of state). Deals are stored as seeds and replayed
// through this exact sequence, so no other caller of rand() may disturb it.
class KPLRandomGenerator {
public:
    KPLRandomGenerator() { Seed(1); }
    void Seed(uint32_t seed);
    int32_t Next(); // 0 .. 2^31-1

private:
    std::array<int32_t, 31> state_{};
    int front_ = 3;
    int rear_ = 0;
};
