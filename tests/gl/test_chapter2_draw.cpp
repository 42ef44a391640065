// The second chapter drawn in a real window (Xvfb with Mesa in CI) and read back: a glow-worm
// lit and unlit, a picture tile turned a quarter; and the chapter played from the title menu to
// its end in a window.

#include "../test_chapter2_playthrough.h"
#include "chapter_window_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
struct chapter2_draw : chapter_window<c_state_game_2>
{
    void write_data() override { chapter1::link_game_data(true); }
    c_state_game_2* make_chapter() override { return KILN_NEW c_state_game_2(); }

    int brightness(const rgba& p) { return p.r + p.g + p.b; }
};
}

// A glow-worm at full glow shows its warm halo; at 0 the log's dark night shows through.
TEST_F(chapter2_draw, AGlowWormLightsUp)
{
    c_game_puzzle_c2_p1& chimes = chapter->chime_puzzle;
    c_game_puzzle_c2_p1::node* worm = chimes.nodes[4];
    int x = 0, y = 0;
    world_to_pixel(platform, chimes.scene.camera, worm->position.x, worm->position.y + 120.0f, x, y);
    auto draw_at = [&](uint16_t glow) {
        worm->glow = glow;
        chimes.update(platform, data);
        platform.clear_screen();
        chimes.render(platform, data);
        return read_back_pixel(platform, x, y);
    };
    const rgba lit = draw_at(201);
    const rgba dark = draw_at(0);
    EXPECT_GT(brightness(lit), brightness(dark) + 200) << x << "," << y;
    EXPECT_GT(lit.g, lit.b);
}

// Turned a quarter, a tile shows at each point what it showed a quarter turn back.
TEST_F(chapter2_draw, ATileTurnedAQuarterShowsItsPictureTurned)
{
    c_game_puzzle_c2_p3& tiles = chapter->tile_puzzle;
    c_game_puzzle_c2_p3::node* tile = tiles.nodes[14];
    auto draw_turned = [&](float angle) {
        tile->graphic->transform.set_rotation(angle);
        platform.clear_screen();
        tiles.render(platform, data);
    };
    auto read = [&](float dx, float dy) {
        int x = 0, y = 0;
        world_to_pixel(platform, tiles.scene.camera, tile->position.x + dx, tile->position.y + dy, x, y);
        return read_back_pixel(platform, x, y);
    };
    // Points away from the edges of the picture's details, where one pixel either way changes little.
    const float offsets[][2] = {{0, 0},     {150, 0},    {-150, 0},  {0, 250},  {0, -250},
                                {250, 200}, {-150, 150}, {120, -300}, {-250, -300}};
    rgba upright[std::size(offsets)], back_turned[std::size(offsets)];
    draw_turned(0.0f);
    int differs = 0;
    for (std::size_t i = 0; i < std::size(offsets); ++i)
        upright[i] = read(offsets[i][0], offsets[i][1]);
    for (std::size_t i = 0; i < std::size(offsets); ++i)
        back_turned[i] = read(offsets[i][1], -offsets[i][0]);
    draw_turned(c_game_puzzle_c2_p3::quarter_turn);
    for (std::size_t i = 0; i < std::size(offsets); ++i) {
        // (x, y) turned a quarter counter-clockwise is (-y, x).
        const rgba turned = read(-offsets[i][1], offsets[i][0]);
        EXPECT_LT(std::abs(brightness(turned) - brightness(upright[i])), 40) << i;
        differs += std::abs(brightness(upright[i]) - brightness(back_turned[i])) > 60 ? 1 : 0;
    }
    // The picture is not alike a quarter turn on, so the test can tell.
    EXPECT_GT(differs, 0);
}

TEST_F(chapter2_playthrough, FromTheTitleMenuToTheEndInAWindow)
{
    look = [](const char*, c_game_driver& driver) {
        driver.platform.clear_screen();
        driver.application.render(driver.platform);
    };
    play(true);
}
