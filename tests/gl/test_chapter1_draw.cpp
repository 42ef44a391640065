// The first chapter drawn in a real window (Xvfb with Mesa in CI) and read back: the seed wheel
// shows each place's seed in its ring's colour, the grub glows green where it starts; and the
// chapter played from the title menu to its end in the real application in a window, reading a
// seed's colour in the puzzle and black at the end of the last fade.

#include "../test_chapter1_playthrough.h"
#include "chapter_window_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The five seeds' colours, ring 0 to 4: gold, red, blue, green, purple. A pixel is taken for the
// kind whose colour it is nearest to.
const rgba seed_colours[5] = {rgba(242, 189, 41, 255), rgba(214, 31, 31, 255), rgba(46, 97, 235, 255),
                              rgba(66, 184, 56, 255), rgba(148, 56, 189, 255)};

int seed_kind(const rgba& p)
{
    int best = -1;
    int best_distance = 0;
    for (int k = 0; k < 5; ++k) {
        const int dr = p.r - seed_colours[k].r, dg = p.g - seed_colours[k].g, db = p.b - seed_colours[k].b;
        const int d = dr * dr + dg * dg + db * db;
        if (best < 0 || d < best_distance) {
            best = k;
            best_distance = d;
        }
    }
    // Nothing like a seed at all.
    return best_distance < 45 * 45 * 3 ? best : -1;
}

// Every place of the wheel shows a seed of the ring its seed belongs to.
void expect_seeds_in_place(c_platform& platform, const c_game_puzzle_c1_p2& wheel)
{
    for (int i = 0; i < c_game_puzzle_c1_p2::spokes; ++i)
        for (int j = 0; j < c_game_puzzle_c1_p2::rings; ++j) {
            const c_game_puzzle_c1_p2::slot& s = wheel.slots[i][j];
            int x = 0, y = 0;
            world_to_pixel(platform, wheel.scene.camera, s.placement.position.x, s.placement.position.y, x, y);
            const rgba p = read_back_pixel(platform, x, y);
            EXPECT_EQ(seed_kind(p), s.seed->ring) << "spoke " << i << " ring " << j << ": " << int(p.r) << ","
                                                  << int(p.g) << "," << int(p.b);
        }
}

struct chapter1_draw : chapter_window<c_state_game_1>
{
    void write_data() override { chapter1::link_game_data(true); }
    c_state_game_1* make_chapter() override { return KILN_NEW c_state_game_1(); }
};
}

TEST_F(chapter1_draw, TheWheelShowsEverySeedInItsRingsColour)
{
    c_game_puzzle_c1_p2& wheel = chapter->seed_puzzle;
    platform.clear_screen();
    wheel.render(platform, data);
    expect_seeds_in_place(platform, wheel);
    // The hub between the seeds is wood, no seed.
    EXPECT_EQ(seed_kind(read_back_pixel(platform, 400, 300)), -1);

    // Solved (the scramble undone, the seeds at rest), ring by ring outwards: gold, red, blue,
    // green, purple.
    std::vector<c_game_puzzle_c1_p2::swapper*> taken;
    kiln::srand(c_game_puzzle_c1_p2::scramble_seed);
    for (int k = 0; k < c_game_puzzle_c1_p2::scramble_swaps; ++k)
        taken.push_back(wheel.swappers[static_cast<size_t>(kiln::rand()) % wheel.swappers.size()]);
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        (*it)->swap();
    for (c_game_puzzle_c1_p2::seed* seed : wheel.seeds)
        seed->current = seed->target;
    ASSERT_TRUE(wheel.solved());
    platform.clear_screen();
    wheel.render(platform, data);
    expect_seeds_in_place(platform, wheel);
}

// The grub's glow, added over the scene, raises green around it at node "4".
TEST_F(chapter1_draw, TheGrubGlowsGreenAtTheStartOfItsWay)
{
    const vec3 start = chapter->scene.find_path_node("4")->transform.position;
    ASSERT_EQ(chapter->character->get_position(), start);
    auto draw_and_read = [&](uint8_t glow, int& x, int& y) {
        chapter->character->glow.m_quad.set_alpha(glow);
        platform.clear_screen();
        chapter->render(platform, data);
        world_to_pixel(platform, chapter->scene.camera, start.x, start.y - 300.0f, x, y);
        return read_back_pixel(platform, x, y);
    };
    int x = 0, y = 0;
    const rgba dark = draw_and_read(0, x, y);
    const rgba lit = draw_and_read(255, x, y);
    EXPECT_GT(lit.g - dark.g, 40) << x << "," << y;
    EXPECT_LE(lit.r - dark.r, lit.g - dark.g);
    EXPECT_GT(lit.g - dark.g, 2 * std::abs(lit.r - dark.r));
}

TEST_F(chapter1_playthrough, FromTheTitleMenuToTheEndInAWindow)
{
    look = [](const char* moment, c_game_driver& driver) {
        c_state_game_1* chapter = driver.state<c_state_game_1>();
        ASSERT_NE(chapter, nullptr);
        c_platform& platform = driver.platform;
        platform.clear_screen();
        driver.application.render(platform);
        const std::string now = moment;
        if (now == "the seed wheel") {
            ASSERT_EQ(chapter->fill_overlay.m_colour.a, 0);
            expect_seeds_in_place(platform, chapter->seed_puzzle);
        } else if (now == "the end of the fade") {
            expect_black_window(platform);
        }
    };
    play(true);
}
