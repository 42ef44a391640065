#pragma once
// The engine's own generator: the C library's differs between platforms, and game formulas
// divide by 32767 and rely on fixed-seed sequences.

#include <cstdint>

namespace kiln
{
constexpr int rand_max = 32767;

inline uint32_t& random_state()
{
    static uint32_t state = 1;
    return state;
}

inline void srand(uint32_t seed)
{
    random_state() = seed;
}

// state * 214013 + 2531011 modulo 2^32; the result is bits 16..30.
inline int rand()
{
    uint32_t& state = random_state();
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}
}

// In [0, 1], both ends reachable.
inline float random_unit_float()
{
    return static_cast<float>(kiln::rand() / 32767.0);
}

inline float random_float(float min, float max)
{
    return min + random_unit_float() * (max - min);
}
