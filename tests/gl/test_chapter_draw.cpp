// The chapter screen drawn in a real window (Xvfb with Mesa in CI) and read back: the hint
// button's rising fill, the pause veil with its buttons, the bar's count badge and the glow of a
// complete set, the black overlay over whatever a puzzle draws; and the test chapter played
// through in the real application in a window.

#include "../test_chapter_playthrough.h"
#include "chapter_window_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A puzzle that looks far away from the scene's world and fills its view with white.
class c_faraway_puzzle : public test_chapter::c_fake_puzzle
{
public:
    c_material* plain = nullptr;

    void render(c_platform& platform, c_application_data&) override
    {
        platform.set_view_contain(100.0f, 50000.0f, 50000.0f);
        c_textured_quad quad;
        quad.init(1000.0f, 1000.0f, 0, 1, 0, 1, plain);
        quad.render(platform, transform_at(50000.0f, 50000.0f));
    }

    static transform transform_at(float x, float y)
    {
        transform t;
        t.position = vec3(x, y, 0);
        return t;
    }
};

struct chapter_draw : chapter_window<test_chapter::c_state_game_test>
{
    test_chapter::chapter_record record;
    c_texture untextured{"none.bmp"}; // never loaded: draws in its vertex colours
    c_material plain{&untextured, false};

    void write_data() override
    {
        test_chapter::write_files(std::string(KILN_TEST_DATA_DIR) + "/hollowmere", true);
    }
    test_chapter::c_state_game_test* make_chapter() override
    {
        return KILN_NEW test_chapter::c_state_game_test(&record, 1);
    }

    // The window filled with one grey, then the chapter drawn over it.
    void draw(uint8_t grey)
    {
        platform.clear_screen();
        platform.set_view_contain(1024.0f, 0.0f, 0.0f);
        c_textured_quad backdrop;
        backdrop.init(5000.0f, 5000.0f, 0, 1, 0, 1, &plain);
        backdrop.m_quad.set_colour(grey, grey, grey, 255);
        backdrop.render(platform, transform());
        chapter->render(platform, data);
    }

    void ui_pixel(float u, float v, int dx, int dy, int& x, int& y)
    {
        ui_to_pixel(platform, u, v, x, y);
        x += dx;
        y += dy;
    }
};
}

// Half full, the golden fill covers the lower half of the hint button and not the upper.
TEST_F(chapter_draw, TheHintFillRisesFromTheButtonsBottom)
{
    // The button's centre, and spots 20 pixels left of it, 20 below and 20 above (clear of the
    // question mark).
    int cx = 0, cy = 0;
    ui_to_pixel(platform, 896.0f + 1024.0f / 3.0f, 896.0f, cx, cy);
    const int x = cx - 20, below = cy + 20, above = cy - 20;
    chapter->hint_meter = 0.0f;
    chapter->update_hint_meter();
    draw(0);
    const rgba empty_below = pixel(x, below), empty_above = pixel(x, above);
    EXPECT_GT(empty_below.g, empty_below.r + 40); // the green button
    chapter->hint_meter = 0.5f;
    chapter->update_hint_meter();
    draw(0);
    const rgba half_below = pixel(x, below), half_above = pixel(x, above);
    EXPECT_GT(half_below.r, empty_below.r + 60); // golden light over it
    EXPECT_EQ(half_above, empty_above);
    // Nearly full, the upper half fills too; full, the ring lights up round the button.
    chapter->hint_meter = 0.999f;
    chapter->update_hint_meter();
    draw(0);
    EXPECT_GT(pixel(x, above).r, empty_above.r + 60);
    const rgba unlit = pixel(cx - 34, cy);
    chapter->hint_meter = 1.0f;
    chapter->update_hint_meter();
    draw(0);
    EXPECT_GT(pixel(cx - 34, cy).r, unlit.r + 30);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The pause screen veils the scene with black at 180 of 255 and shows its two buttons.
TEST_F(chapter_draw, ThePauseVeilDarkensAndShowsItsButtons)
{
    draw(255);
    EXPECT_EQ(pixel(400, 200), rgba(255, 255, 255, 255));
    chapter->ui_event(platform, data, c_state_game::id_pause);
    draw(255);
    const rgba veiled = pixel(400, 200);
    EXPECT_NEAR(veiled.r, 75, 2); // 255 * (255 - 180) / 255
    EXPECT_EQ(veiled.r, veiled.g);
    for (float u : {-400.0f, 400.0f}) {
        SCOPED_TRACE(u);
        int x = 0, y = 0;
        ui_pixel(u, 0.0f, -20, 20, x, y);
        const rgba button = pixel(x, y);
        EXPECT_GT(button.g, button.r + 40);
        EXPECT_GT(button.g, 100);
    }
    // The play screen's hint button (over the letterbox's black) is not drawn meanwhile.
    int hx = 0, hy = 0;
    ui_to_pixel(platform, 896.0f + 1024.0f / 3.0f, 896.0f, hx, hy);
    EXPECT_LT(pixel(hx - 20, hy + 20).g, 10);
}

// An incomplete icon shows its dark count badge; a complete one glows instead.
TEST_F(chapter_draw, TheBadgeOfAnIncompleteIconAndTheGlowOfACompleteOne)
{
    c_ui_puzzle* counting = chapter->puzzle_bar->add_puzzle(platform, chapter->icon_material, chapter->hint_material,
                                                            chapter->glow_material, chapter->circle_material,
                                                            chapter->font, 2, 3);
    c_ui_puzzle* complete = chapter->puzzle_bar->add_puzzle(platform, chapter->icon_material, chapter->hint_material,
                                                            chapter->glow_material, chapter->circle_material,
                                                            chapter->font, 0, 4);
    c_ui_callback receiver;
    for (int i = 0; i < 500; ++i)
        chapter->puzzle_bar->update(&platform, &receiver);
    draw(128);
    auto at = [&](const c_ui_puzzle* icon, float du) {
        int x = 0, y = 0;
        ui_to_pixel(platform, icon->centre().x + du, icon->centre().y, x, y);
        return pixel(x, y);
    };
    // The icons themselves: the red test picture.
    EXPECT_GT(at(counting, 0).r, 150);
    EXPECT_GT(at(complete, 0).r, 150);
    // The badge, 180 right of the icon: black beside its white number.
    EXPECT_LT(at(counting, 180 + 27).r, 60);
    EXPECT_NEAR(at(complete, 180 + 27).r, 128, 12);
    // Just outside the ring: the glow of the complete one, nothing round the other.
    EXPECT_GT(at(complete, 125).r, 138);
    EXPECT_NEAR(at(counting, 125).r, 128, 4);
}

// Full black over everything, whatever view the puzzle left set.
TEST_F(chapter_draw, TheOverlayCoversEverything)
{
    c_faraway_puzzle puzzle;
    puzzle.plain = &plain;
    chapter->current_puzzle = &puzzle;
    chapter->sub_state = c_state_game::sub_fade_into_puzzle;
    chapter->fill_overlay.set_alpha(0);
    draw(255);
    EXPECT_EQ(pixel(400, 300), rgba(255, 255, 255, 255));
    chapter->fill_overlay.set_alpha(255);
    draw(255);
    for (int x : {0, 200, 400, 600, 799})
        for (int y : {0, 150, 300, 450, 599})
            EXPECT_EQ(pixel(x, y), rgba(0, 0, 0, 255)) << x << "," << y;
    // And over the scene with its UI.
    chapter->sub_state = c_state_game::sub_scene;
    chapter->current_puzzle = nullptr;
    draw(255);
    for (int x : {0, 20, 400, 780, 799})
        for (int y : {0, 30, 300, 599})
            EXPECT_EQ(pixel(x, y), rgba(0, 0, 0, 255)) << x << "," << y;
}

TEST_F(chapter_playthrough, InAWindow)
{
    play(true);
}
