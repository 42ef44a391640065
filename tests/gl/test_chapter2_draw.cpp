// The second chapter drawn in a real window (Xvfb with Mesa in CI) and read back: a glow-worm
// lit and unlit, a picture tile turned a quarter, the weevil's feet on its branch; and the
// chapter played from the title menu to its end in a window.

#include "../test_chapter2_playthrough.h"
#include "chapter_window_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
struct chapter2_draw : chapter_window<c_state_game_2>
{
    void write_data() override { chapter1::link_game_data(true); }
    c_state_game_2* make_chapter() override { return KILN_NEW c_state_game_2(); }

    int brightness(const rgba& p) { return p.r + p.g + p.b; }

    c_texture untextured{"none.bmp"}; // never loaded: draws in its vertex colours
    c_material plain{&untextured, false};
    std::vector<rgba> frame;

    // The frame read back; (x, y) from the window's top left.
    void read_frame() { frame = read_back_frame(platform); }
    const rgba& at(int x, int y) const { return frame[static_cast<size_t>(y) * platform.m_width + x]; }

    // How far the lowest point the weevil draws lies above the top of the branch that the scene's
    // picture draws in that column, in world units (below it: negative). Read back in a close
    // view of 1.5 world units a pixel: the weevil alone over white, then the scene's pictures alone.
    float weevil_over_branch(float* foot_world_x = nullptr)
    {
        c_scene_anim* weevil = chapter->weevil;
        c_scene_camera view;
        view.position = weevil->anim_set.m_base_transform.position + vec3(300.0f, 0.0f, 0.0f);
        view.width = 600.0f;
        const float units = 2.0f * view.width / platform.m_width;

        platform.clear_screen();
        view.apply(platform);
        c_textured_quad backdrop;
        backdrop.init(5000.0f, 5000.0f, 0, 1, 0, 1, &plain);
        transform centre;
        centre.position = view.position;
        backdrop.render(platform, centre);
        weevil->render(platform);
        read_frame();
        int foot_x = -1, foot_y = -1;
        for (int y = platform.m_height - 1; y >= 0 && foot_x < 0; --y)
            for (int x = 0; x < platform.m_width && foot_x < 0; ++x) {
                const rgba& p = at(x, y);
                if (765 - p.r - p.g - p.b > 30) {
                    foot_x = x;
                    foot_y = y;
                }
            }
        EXPECT_GE(foot_x, 0) << "the weevil in view";
        EXPECT_LT(foot_y, platform.m_height - 1) << "the weevil's feet in view";

        // The branch's dark brown rim, the first brown from the top in the foot's column (the
        // night behind it is blue, its stars green-white).
        platform.clear_screen();
        view.apply(platform);
        for (const c_scene_layer* layer : chapter->scene.layers)
            layer->render(platform, view.position.x, view.position.y);
        read_frame();
        int top_y = -1;
        for (int y = 0; y < platform.m_height && top_y < 0 && foot_x >= 0; ++y) {
            const rgba& p = at(foot_x, y);
            if (p.r > p.g && p.r > p.b + 15)
                top_y = y;
        }
        EXPECT_GE(top_y, 0) << "a branch under the weevil's foot at pixel column " << foot_x;
        if (foot_world_x)
            *foot_world_x = view.position.x + (static_cast<float>(foot_x) + 0.5f - platform.m_width / 2.0f) * units;
        return static_cast<float>(top_y - foot_y) * units;
    }
};
}

// The weevil stands with its feet on the branch's top: at the gate, and once the berries have
// sent it off along the branch and it rests there, through the whole of each breathing loop.
TEST_F(chapter2_draw, TheWeevilStandsOnTheBranch)
{
    c_scene_anim* weevil = chapter->weevil;
    // Eight looks through a loop of 256 ticks; the foot's x at the first.
    auto heights_over_loop = [&](const char* graph) {
        EXPECT_EQ(weevil->current_graph, weevil->anim_set.find_graph(graph));
        float foot_x = 0.0f;
        for (int i = 0; i < 8; ++i) {
            const float h = weevil_over_branch(i == 0 ? &foot_x : nullptr);
            EXPECT_NEAR(h, 0.0f, 10.0f) << graph << " at tick " << i * 32;
            for (int tick = 0; tick < 32; ++tick)
                weevil->advance();
        }
        return foot_x;
    };
    const float at_gate = heights_over_loop("idle");

    const vec3 marker = chapter->marker2->get_position();
    ASSERT_TRUE(chapter->use_set(platform, data, 2, marker.x, marker.y, 0.0f));
    // The retreat drawn every tick, as the game does, until the rest loop plays.
    for (int tick = 0; tick < 200 && weevil->current_graph != weevil->anim_set.find_graph("retreat_idle"); ++tick) {
        weevil->render(platform);
        weevil->advance();
    }
    const float resting = heights_over_loop("retreat_idle");
    EXPECT_GT(resting - at_gate, 400.0f) << "off along the branch, away from the gate";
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
