// The fifth chapter drawn in a real window (Xvfb with Mesa in CI) and read back: the ring lock
// shows each outer tile's scarab colour in its quarter and, turned, the next one's; and the
// chapter played from the title menu to the end of the game in the real application in a window.

#include "../test_chapter5_playthrough.h"
#include "chapter_window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// A pixel's hue in degrees, 0 to 360.
float hue(const rgba& p)
{
    const float r = p.r / 255.0f, g = p.g / 255.0f, b = p.b / 255.0f;
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi - lo < 1e-3f)
        return 0.0f;
    float h = hi == r ? (g - b) / (hi - lo) : hi == g ? 2.0f + (b - r) / (hi - lo) : 4.0f + (r - g) / (hi - lo);
    h *= 60.0f;
    return h < 0.0f ? h + 360.0f : h;
}

// The scarab number whose colour's hue is nearest (red, amber, green, blue, purple), lit or in
// shade alike.
int scarab_number(const rgba& p)
{
    const float hues[5] = {6.0f, 40.0f, 115.0f, 220.0f, 280.0f};
    int best = 0;
    float best_distance = 360.0f;
    for (int k = 0; k < 5; ++k) {
        const float d = std::fabs(hue(p) - hues[k]);
        const float around = std::min(d, 360.0f - d);
        if (around < best_distance) {
            best = k + 1;
            best_distance = around;
        }
    }
    return best;
}

struct chapter5_draw : chapter_window<c_state_game_5>
{
    void write_data() override { chapter1::link_game_data(true); }
    c_state_game_5* make_chapter() override { return KILN_NEW c_state_game_5(); }

    // The number shown by the outer ring at the top quarter, beside the head.
    int top_outer_number(c_game_puzzle_c5_p7& lock)
    {
        platform.clear_screen();
        lock.render(platform, data);
        int x = 0, y = 0;
        world_to_pixel(platform, lock.scene.camera, lock.centre.x + 300.0f, lock.centre.y + 1030.0f, x, y);
        return scarab_number(pixel(x, y));
    }
};
}

TEST_F(chapter5_draw, TheOuterRingShowsItsTopTileAndAfterATurnTheNextOne)
{
    c_game_puzzle_c5_p7& lock = chapter->ring_puzzle;
    for (int k = 0; k < c_game_puzzle_c5_p7::slot_count; ++k)
        lock.ring_slots[k] = &lock.tiles[k];
    lock.layout(true);
    EXPECT_EQ(top_outer_number(lock), 1);

    lock.press_at(lock.centre - vec3(0, 1030, 0));
    for (int frame = 0; frame < 45; ++frame)
        lock.update(platform, data);
    EXPECT_EQ(top_outer_number(lock), 2);
    lock.press_at(lock.centre - vec3(0, 1030, 0));
    for (int frame = 0; frame < 45; ++frame)
        lock.update(platform, data);
    EXPECT_EQ(top_outer_number(lock), 3);
}

TEST_F(chapter5_playthrough, FromTheTitleMenuToTheEndOfTheGameInAWindow)
{
    look = [](const char* moment, c_game_driver& driver) {
        c_state_game_5* chapter = driver.state<c_state_game_5>();
        ASSERT_NE(chapter, nullptr);
        c_platform& platform = driver.platform;
        platform.clear_screen();
        driver.application.render(platform);
        if (std::string(moment) == "the ring lock") {
            // The scramble's top outer tile, in its colour.
            const c_game_puzzle_c5_p7& lock = chapter->ring_puzzle;
            int x = 0, y = 0;
            world_to_pixel(platform, lock.scene.camera, lock.centre.x + 300.0f, lock.centre.y + 1030.0f, x, y);
            EXPECT_EQ(scarab_number(read_back_pixel(platform, x, y)), lock.ring_slots[0]->number);
        }
    };
    play(true);
}
