// The data generator's engine textures, read back with the engine's own reader.

#include "kiln2/kiln_bitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct expected_texture
{
    const char* name;
    uint8_t channels;
    uint16_t width, height;
};

const expected_texture engine_textures[] = {
    {"blank.bmp", c_bitmap::channels_rgb, 8, 8},
    {"dot.bmp", c_bitmap::channels_rgba, 64, 64},
    {"glow.bmp", c_bitmap::channels_rgba, 128, 128},
    {"ui_button.bmp", c_bitmap::channels_rgba, 256, 128},
    {"qvex_small.bmp", c_bitmap::channels_rgba, 256, 128},
};

const uint8_t* rgba_at(const c_bitmap& b, int x, int y_from_top)
{
    return b.m_p_pixels + (std::size_t(b.m_height - 1 - y_from_top) * b.m_width + x) * 4;
}
}

TEST(generated_textures, BothProgramsHaveTheEngineTextures)
{
    for (const char* program : {"hollowmere", "posecraft"}) {
        for (const expected_texture& t : engine_textures) {
            SCOPED_TRACE(std::string(program) + " " + t.name);
            c_bitmap b;
            ASSERT_TRUE(b.load(std::string(KILN_TEST_DATA_DIR) + "/" + program + "/textures/" + t.name));
            EXPECT_EQ(b.m_channels, t.channels);
            EXPECT_EQ(b.m_width, t.width);
            EXPECT_EQ(b.m_height, t.height);
        }
    }
}

TEST(generated_textures, ShapesReadAsDesigned)
{
    const std::string folder = std::string(KILN_TEST_DATA_DIR) + "/hollowmere/textures/";
    c_bitmap blank;
    ASSERT_TRUE(blank.load(folder + "blank.bmp"));
    for (std::size_t i = 0; i < blank.get_pixel_bytes(); ++i)
        ASSERT_EQ(blank.m_p_pixels[i], 255) << i;

    // A soft white disc: opaque in the middle, clear in the corners, the same from both sides,
    // so the left half caps a line's start and the right half its end.
    c_bitmap dot;
    ASSERT_TRUE(dot.load(folder + "dot.bmp"));
    EXPECT_EQ(rgba_at(dot, 32, 32)[3], 255);
    EXPECT_LT(rgba_at(dot, 32, 1)[3], 128);
    EXPECT_EQ(rgba_at(dot, 0, 0)[3], 0);
    EXPECT_EQ(rgba_at(dot, 63, 63)[3], 0);
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 32; ++x)
            EXPECT_NEAR(rgba_at(dot, x, y)[3], rgba_at(dot, 63 - x, y)[3], 1) << x << "," << y;
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(rgba_at(dot, 10, 32)[k], 255);

    c_bitmap glow;
    ASSERT_TRUE(glow.load(folder + "glow.bmp"));
    EXPECT_GT(rgba_at(glow, 64, 64)[3], 200);
    EXPECT_EQ(rgba_at(glow, 0, 64)[3], 0);

    // The button's corners are clear and its middle is opaque.
    c_bitmap button;
    ASSERT_TRUE(button.load(folder + "ui_button.bmp"));
    EXPECT_EQ(rgba_at(button, 0, 0)[3], 0);
    EXPECT_EQ(rgba_at(button, 128, 64)[3], 255);
}
