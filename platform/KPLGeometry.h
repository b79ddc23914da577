#pragma once
#include <cstdint>

// Coordinates are view pixels, y downwards; points are vertical first.
struct KPLPoint {
    int16_t v = 0;
    int16_t h = 0;
};

// Bottom and right edges are exclusive when filled. All zero is "empty".
struct KPLRect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
};
