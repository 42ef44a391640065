/*
 * An 8-bit-per-channel colour with alpha; a default one is all zero, transparent black, and
 * equality compares all four channels.
 */
#pragma once

#include <cstdint>

struct rgba
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    rgba() = default;
    rgba(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}

    bool operator==(const rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const rgba& o) const { return !(*this == o); }
};
