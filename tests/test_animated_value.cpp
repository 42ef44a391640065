// The flicker generator: how it picks targets, eases to them, rests, and turns into a byte.

#include "h/canimatedvalue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(animated_value, TheFirstStepOnlyPicksATargetThenEachTargetIsReachedOnItsLastTickAndHeldOneMore)
{
    // A fixed seed makes the targets and countdowns the same in every run.
    kiln::srand(1234);
    // Countdowns fall in 16 to 35 (16 plus up to 19), and bytes in 16 to 64 (16 plus 48).
    c_animated_value v(16, 20, 16, 48);
    EXPECT_EQ(v.value, 0.0f);
    EXPECT_EQ(v.countdown, 0);

    v.step();
    EXPECT_EQ(v.value, 0.0f);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        const float target = v.target;
        const uint16_t ticks = v.countdown;
        ASSERT_GE(target, 0.0f);
        ASSERT_LE(target, 1.0f);
        ASSERT_GE(ticks, 16);
        ASSERT_LE(ticks, 35);
        float left = std::abs(target - v.value);
        // The first ticks - 1 steps only have to close in; the step after them must land on the
        // target with the countdown back at 0.
        for (uint16_t t = 1; t < ticks; ++t) {
            v.step();
            // Always closing in, never overshooting.
            ASSERT_LE(std::abs(target - v.value), left + 1e-6f);
            left = std::abs(target - v.value);
        }
        v.step();
        EXPECT_NEAR(v.value, target, 1e-6f);
        EXPECT_EQ(v.countdown, 0);
        v.step(); // rests on the target exactly while the next one is picked
        EXPECT_EQ(v.value, target);
    }
}

TEST(animated_value, ByteValues)
{
    kiln::srand(99);
    c_animated_value pulse(16, 20, 16, 48);
    int low = 255, high = 0;
    for (int i = 0; i < 100000; ++i) {
        pulse.step();
        low = std::min<int>(low, pulse.byte_value());
        high = std::max<int>(high, pulse.byte_value());
    }
    EXPECT_GE(low, 16);
    EXPECT_LE(high, 64);
    EXPECT_LT(low, 20); // it really moves over its span
    EXPECT_GT(high, 60);

    // (base + (int)(range * value)) modulo 256.
    struct row
    {
        uint8_t base, range;
        float value;
        uint8_t expected;
    };
    // Worked cases: 255 + (int)1.0 = 256 wraps to 0, 200 + 100 = 300 gives 44, and 16 + (int)47.95
    // = 63, the truncation keeping it below 64.
    for (const row& r : {row{255, 1, 1.0f, 0}, row{255, 1, 0.99f, 255}, row{38, 32, 0.5f, 54}, row{200, 100, 1.0f, 44},
                         row{16, 48, 0.999f, 63}}) {
        // Times of 1 pass the constructor's nonzero checks; only the byte conversion of the value
        // set by hand is tested.
        c_animated_value v(1, 1, r.base, r.range);
        v.value = r.value;
        EXPECT_EQ(v.byte_value(), r.expected) << int(r.base) << " " << int(r.range) << " " << r.value;
    }
}

TEST(animated_value_death, TimesOfZeroStopTheProgram)
{
    // EXPECT_DEATH matches the quoted text against what the failing check prints.
    EXPECT_DEATH(c_animated_value(0, 20, 16, 48), "time_min != 0");
    EXPECT_DEATH(c_animated_value(16, 0, 16, 48), "time_range != 0");
}
