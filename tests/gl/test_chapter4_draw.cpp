// The fourth chapter's puzzles drawn in a real window (Xvfb with Mesa in CI) and read back: the
// peg board with a capsule on a cell and the centre hole empty; a jigsaw piece dark where it
// waits and in colour once at home. And the chapter played from the title menu to its end in a
// window.

#include "../test_chapter4_playthrough.h"
#include "chapter_window_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct chapter4_draw : chapter_window<c_state_game_4>
{
    void write_data() override { game_data::link_game_data(true); }
    c_state_game_4* make_chapter() override { return KILN_NEW c_state_game_4(); }

    rgba at(const c_scene_camera& camera, const vec3& world)
    {
        int x = 0, y = 0;
        world_to_pixel(platform, camera, world.x, world.y, x, y);
        return pixel(x, y);
    }
};

int brightness(const rgba& p) { return p.r + p.g + p.b; }

// A poppy capsule is grey-green: green above red and blue, and well lit.
bool looks_like_capsule(const rgba& p) { return p.g > p.r && p.g > p.b && brightness(p) > 200; }
}

TEST_F(chapter4_draw, PegBoardShowsCapsulesAndTheEmptyCentre)
{
    c_game_puzzle_c4_p3& board = chapter->peg_puzzle;
    for (int i = 0; i < 40; ++i)
        board.update(platform, data); // the pieces grow to full size, the centre's shrinks away
    platform.clear_screen();
    board.render(platform, data);
    const c_scene_camera& camera = board.scene.camera;
    const rgba piece = at(camera, board.grid[2][0]->position + vec3(0, -40, 0));
    EXPECT_TRUE(looks_like_capsule(piece)) << int(piece.r) << "," << int(piece.g) << "," << int(piece.b);
    const rgba centre = at(camera, board.grid[2][2]->position);
    EXPECT_LT(brightness(centre), 150) << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
}

TEST_F(chapter4_draw, JigsawPieceDarkAtItsStartColouredAtHome)
{
    c_game_puzzle_c4_p5& jigsaw = chapter->jigsaw_puzzle;
    ASSERT_FALSE(jigsaw.pieces.empty());
    c_game_puzzle_c4_p5::c_jigsaw_piece* piece = jigsaw.pieces.front();
    const c_scene_camera& camera = jigsaw.scene.camera;
    const vec3 inside(-120, 100, 0); // on the bark of the face, clear of its carved lines
    platform.clear_screen();
    jigsaw.render(platform, data);
    const rgba waiting = at(camera, piece->start + inside);
    EXPECT_EQ(brightness(waiting), 0) << int(waiting.r) << "," << int(waiting.g) << "," << int(waiting.b);

    // Placed as a release near home places it.
    piece->loose->transform.position = piece->home;
    jigsaw.selected = piece;
    int x = 0, y = 0;
    world_to_pixel(platform, camera, piece->home.x, piece->home.y, x, y);
    platform.m_previous.x = static_cast<int16_t>(x);
    platform.m_previous.y = static_cast<int16_t>(y);
    jigsaw.pointer(platform, pointer_release, 0, 0, data);
    ASSERT_EQ(piece->placed, 1);
    platform.clear_screen();
    jigsaw.render(platform, data);
    const rgba home = at(camera, piece->home + inside);
    EXPECT_GT(home.r, home.b + 40) << int(home.r) << "," << int(home.g) << "," << int(home.b);
    EXPECT_GT(brightness(home), 200);
    // Where it waited, only the wall now: the pixel the wall shows there with both of the
    // piece's graphics hidden.
    const rgba left = at(camera, piece->start + inside);
    piece->loose->quad.m_quad.set_alpha(0);
    piece->placed_graphic->quad.m_quad.set_alpha(0);
    platform.clear_screen();
    jigsaw.render(platform, data);
    const rgba wall = at(camera, piece->start + inside);
    EXPECT_EQ(left, wall);
}

TEST_F(chapter4_playthrough, FromTheTitleMenuToTheEndInAWindow)
{
    look = [](const char* moment, c_game_driver& driver) {
        c_platform& platform = driver.platform;
        platform.clear_screen();
        driver.application.render(platform);
        if (std::string(moment) == "the opening") {
            // Not black: the scene shows.
            EXPECT_GT(brightness(read_back_pixel(platform, 400, 300)), 30);
        }
    };
    play(true);
}
