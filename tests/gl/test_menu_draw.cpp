// The title menu in a real 800x600 window with the generated data, read back: black until its
// first update, then the scene between the bars with the title and the tiles over it, the
// locked tiles dimmed; and textures that are missing cost only their error lines.

#include "h/capplication.h"

#include "../test_game_fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
struct menu_window : game_folders
{
    c_platform platform;
    c_application application;

    void SetUp() override
    {
        game_folders::SetUp();
        // Whatever the build's report hosts, this test sends nothing anywhere.
        application.m_data.persistent.set_report_hosts("", "", 80);
    }

    // Ends like the platform does, without terminating the window library: that unloads Mesa's
    // driver, whose remaining blocks the leak checker would then report as ours.
    void TearDown() override
    {
        application.stop(platform);
        platform.release_resources();
        if (platform.m_p_sound_engine) {
            platform.m_p_sound_engine->drop();
            platform.m_p_sound_engine = nullptr;
        }
        game_folders::TearDown();
    }

    // Opens the window, starts into the menu and runs the loading frames.
    c_state_menu& start()
    {
        platform.init();
        platform.begin(application);
        EXPECT_EQ(platform.m_width, 800);
        EXPECT_EQ(platform.m_height, 600);
        for (int frame = 0; frame < 200 && platform.has_pending_loads(); ++frame)
            platform.run_frame(application);
        EXPECT_FALSE(platform.has_pending_loads());
        auto* menu = dynamic_cast<c_state_menu*>(application.m_current.get());
        EXPECT_NE(menu, nullptr);
        return *menu;
    }

    void draw()
    {
        platform.clear_screen();
        application.render(platform);
        platform.flush();
    }

    // x from the left, y from the top.
    rgba pixel(int x, int y) const
    {
        uint8_t p[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glReadPixels(x, platform.m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return rgba(p[0], p[1], p[2], 255);
    }

    static bool is_black(const rgba& c) { return c.r < 8 && c.g < 8 && c.b < 8; }
    static int brightness(const rgba& c) { return c.r + c.g + c.b; }

    // A rectangle in UI units as window pixels of the 800x600 window.
    struct rect
    {
        int x0, x1, y0, y1;
    };
    static rect ui_rect(float cx, float cy, float hw, float hh)
    {
        const float k = 600.0f / 2048.0f;
        return {static_cast<int>(std::lround(400 + (cx - hw) * k)) + 1, static_cast<int>(std::lround(400 + (cx + hw) * k)) - 1,
                static_cast<int>(std::lround(300 - (cy + hh) * k)) + 1, static_cast<int>(std::lround(300 - (cy - hh) * k)) - 1};
    }

    void each(const rect& r, const std::function<void(int, int)>& f) const
    {
        for (int y = r.y0; y <= r.y1; y += 2)
            for (int x = r.x0; x <= r.x1; x += 2)
                f(x, y);
    }

    // Samples of the rectangle drawn with the element and without it.
    void with_and_without(i_ui_element* element, const rect& r, std::vector<rgba>& with, std::vector<rgba>& without)
    {
        with.clear();
        without.clear();
        draw();
        each(r, [&](int x, int y) { with.push_back(pixel(x, y)); });
        element->m_enabled = false;
        draw();
        element->m_enabled = true;
        each(r, [&](int x, int y) { without.push_back(pixel(x, y)); });
    }

    static int difference(const rgba& a, const rgba& b)
    {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    // How many sampled pixels of the rectangle change when the element is hidden.
    int shown_pixels(i_ui_element* element, const rect& r)
    {
        std::vector<rgba> with, without;
        with_and_without(element, r, with, without);
        int changed = 0;
        for (size_t i = 0; i < with.size(); ++i)
            changed += difference(with[i], without[i]) > 24 ? 1 : 0;
        return changed;
    }

    // How far the element's pixels stand out from the scene behind it, summed.
    long presence(i_ui_element* element, const rect& r)
    {
        std::vector<rgba> with, without;
        with_and_without(element, r, with, without);
        long sum = 0;
        for (size_t i = 0; i < with.size(); ++i)
            sum += difference(with[i], without[i]);
        return sum;
    }
};
}

TEST_F(menu_window, BlackUntilTheFirstUpdateThenTheSceneTitleAndTilesBetweenTheBars)
{
    std::filesystem::current_path(std::string(KILN_TEST_DATA_DIR) + "/hollowmere");
    c_state_menu& menu = start();

    draw();
    for (int y = 0; y < 600; y += 37)
        for (int x = 0; x < 800; x += 41)
            ASSERT_TRUE(is_black(pixel(x, y))) << x << " " << y;

    for (int step = 0; step < 100; ++step)
        application.update(platform);
    EXPECT_EQ(menu.fade_overlay.m_colour.a, 0);
    draw();
    for (int y : {0, 50, 99, 500, 550, 599})
        for (int x = 0; x < 800; x += 23)
            ASSERT_TRUE(is_black(pixel(x, y))) << x << " " << y;
    int lit = 0;
    for (int x = 0; x < 800; x += 23)
        lit += is_black(pixel(x, 300)) ? 0 : 1;
    EXPECT_GT(lit, 30);

    const rect title = ui_rect(0, 200, 720, 90);
    const int title_samples = ((title.x1 - title.x0) / 2 + 1) * ((title.y1 - title.y0) / 2 + 1);
    EXPECT_GT(shown_pixels(*menu.screen->m_elements.begin(), title), title_samples / 4);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const rect tile = ui_rect(static_cast<float>(-600 + 300 * k), -100, 80, 160);
        const int samples = ((tile.x1 - tile.x0) / 2 + 1) * ((tile.y1 - tile.y0) / 2 + 1);
        EXPECT_GT(shown_pixels(menu.chapter_buttons[k], tile), k == 0 ? samples * 3 / 4 : samples / 8);
    }

    // Chapter 2 locked, then drawn open: the locked tile stands out from the scene far less.
    const rect tile2 = ui_rect(-300, -100, 80, 160);
    ASSERT_EQ(menu.chapter_buttons[1]->m_id, 0);
    const long locked = presence(menu.chapter_buttons[1], tile2);
    menu.chapter_buttons[1]->get_quad().m_quad.set_colour(rgba(255, 255, 255, 255));
    const long open = presence(menu.chapter_buttons[1], tile2);
    EXPECT_LT(locked * 2, open) << locked << " " << open;
    EXPECT_GT(locked * 8, open) << locked << " " << open;
}

// Pictures that are missing from the textures folder are reported once each and leave their
// quads undrawn; the rest of the menu loads and draws.
TEST_F(menu_window, MissingPicturesCostOnlyTheirErrorLines)
{
    const std::filesystem::path data = std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere";
    const std::filesystem::path work = std::filesystem::current_path();
    for (const auto& entry : std::filesystem::directory_iterator(data))
        if (entry.path().filename() != "textures")
            std::filesystem::create_symlink(entry.path(), work / entry.path().filename());
    std::filesystem::create_directories(work / "textures");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "textures")) {
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), data);
        if (entry.is_directory())
            std::filesystem::create_directories(work / relative);
        else if (relative != "textures/title_big.bmp" && relative != "textures/chapter03.bmp")
            std::filesystem::create_symlink(entry.path(), work / relative);
    }

    testing::internal::CaptureStdout();
    c_state_menu& menu = start();
    for (int step = 0; step < 100; ++step)
        application.update(platform);
    draw();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console, "ERROR : file read error : title_big.bmp\nERROR : file read error : chapter03.bmp\n");
    EXPECT_FALSE(is_black(pixel(400, 300)));
    EXPECT_EQ(menu.chapter_buttons[2]->m_id, 0);
}
