#pragma once
// A flicker generator: a value in 0..1 that eases towards a random target over a random number
// of ticks, then picks the next one. Turned into a byte it pulses an alpha or a brightness.

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_random.h"

#include <cstdint>

class c_animated_value
{
public:
    float value = 0.0f;
    float target = 0.0f;
    uint16_t countdown = 0; // ticks left to reach the target
    uint16_t time_min;      // shortest easing time in ticks
    uint16_t time_range;    // spread of the easing time
    uint8_t base;           // byte value at value 0
    uint8_t range;          // byte span over value 0..1

    // A range of 0 would stop the program at the first step with a division by zero.
    c_animated_value(uint16_t time_min, uint16_t time_range, uint8_t base, uint8_t range)
        : time_min(time_min), time_range(time_range), base(base), range(range)
    {
        KILN_ASSERT(time_min != 0);
        KILN_ASSERT(time_range != 0);
    }

    // Reaches the target on the last tick of the countdown and rests there for one tick, the
    // one in which the next target is picked.
    void step()
    {
        if (countdown > 0) {
            value += (target - value) / static_cast<float>(countdown);
            --countdown;
        } else {
            value = target;
            target = static_cast<float>(kiln::rand()) / static_cast<float>(kiln::rand_max);
            countdown = static_cast<uint16_t>(time_min + kiln::rand() % time_range);
        }
    }

    uint8_t byte_value() const { return static_cast<uint8_t>((base + static_cast<int>(range * value)) % 256); }
};
