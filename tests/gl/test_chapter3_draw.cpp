// The third chapter drawn in a real window (Xvfb with Mesa in CI) and read back: the pairs
// puzzle's leaves lie green side up and, once picked and turned, show their beetle; and the
// chapter played from the title menu to its end in the real application in a window, printing
// no error, with green leaves when the puzzle opens and black at the end of the last fade.

#include "../test_chapter3_playthrough.h"
#include "chapter_window_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The beetles' wing cases, kind 1 to 6, as their pictures are drawn.
const rgba beetle_colours[6] = {rgba(219, 31, 26, 255),  rgba(41, 87, 230, 255),  rgba(245, 214, 31, 255),
                                rgba(148, 51, 194, 255), rgba(250, 128, 20, 255), rgba(20, 184, 148, 255)};

int colour_distance(const rgba& a, const rgba& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The green of a leaf's upper side.
bool leaf_green(const rgba& p) { return p.g > p.r + 40 && p.g > p.b + 40; }

rgba leaf_centre(c_platform& platform, const c_game_puzzle_c3_p2::leaf& l, const c_scene_camera& camera)
{
    int x = 0, y = 0;
    world_to_pixel(platform, camera, l.transform.position.x, l.transform.position.y, x, y);
    return read_back_pixel(platform, x, y);
}

void expect_leaves_down(c_platform& platform, const c_game_puzzle_c3_p2& puzzle)
{
    for (const c_game_puzzle_c3_p2::leaf* l : puzzle.leaves) {
        const rgba p = leaf_centre(platform, *l, puzzle.scene.camera);
        EXPECT_TRUE(leaf_green(p)) << int(p.r) << "," << int(p.g) << "," << int(p.b);
    }
}

struct chapter3_draw : chapter_window<c_state_game_3>
{
    void write_data() override { game_data::link_game_data(true); }
    c_state_game_3* make_chapter() override { return KILN_NEW c_state_game_3(); }
};
}

// A picked leaf turns over in about 34 drawn frames and shows the beetle of its pair; the others
// stay green.
TEST_F(chapter3_draw, APickedLeafTurnsOverToShowItsBeetle)
{
    c_game_puzzle_c3_p2& puzzle = chapter->pairs_puzzle;
    platform.clear_screen();
    puzzle.render(platform, data);
    expect_leaves_down(platform, puzzle);

    c_game_puzzle_c3_p2::leaf* picked = puzzle.leaves.front();
    aim_at_world(platform, puzzle.scene.camera, picked->transform.position);
    puzzle.pointer(platform, pointer_press, 0, 0, data);
    ASSERT_EQ(picked->hidden, 0);
    for (int frame = 0; frame < 40; ++frame) {
        platform.clear_screen();
        puzzle.render(platform, data);
    }
    EXPECT_EQ(picked->flip, 1.0f);
    const rgba p = leaf_centre(platform, *picked, puzzle.scene.camera);
    const rgba expected = beetle_colours[picked->pair];
    EXPECT_LT(colour_distance(p, expected), 60) << int(p.r) << "," << int(p.g) << "," << int(p.b);
    for (int kind = 0; kind < 6; ++kind)
        if (kind != picked->pair)
            EXPECT_GT(colour_distance(p, beetle_colours[kind]), colour_distance(p, expected)) << kind;
    for (const c_game_puzzle_c3_p2::leaf* l : puzzle.leaves)
        if (l != picked)
            EXPECT_TRUE(leaf_green(leaf_centre(platform, *l, puzzle.scene.camera)));
}

TEST_F(chapter3_playthrough, FromTheTitleMenuToTheEndInAWindow)
{
    look = [](const char* moment, c_game_driver& driver) {
        c_state_game_3* chapter = driver.state<c_state_game_3>();
        ASSERT_NE(chapter, nullptr);
        c_platform& platform = driver.platform;
        platform.clear_screen();
        driver.application.render(platform);
        const std::string now = moment;
        if (now == "the leaves") {
            ASSERT_EQ(chapter->fill_overlay.m_colour.a, 0);
            expect_leaves_down(platform, chapter->pairs_puzzle);
        } else if (now == "the end of the fade") {
            expect_black_window(platform);
        }
    };
    testing::internal::CaptureStdout();
    play(true);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
}
