// The game in a real window with its generated data: the loading screen in the first frames,
// then the title menu, and the loading screen's own textures across a state switch.

#include "h/capplication.h"

#include "../test_game_fakes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
rgba read_pixel(int x, int y) // GL window coordinates, y up
{
    unsigned char p[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return rgba(p[0], p[1], p[2], p[3]);
}

bool is_black(const rgba& c) { return c.r == 0 && c.g == 0 && c.b == 0; }

// Pixels of the logo's 64 by 32 rectangle, 2 to 34 pixels above the centre line, that are not black.
int lit_logo_pixels(int width, int height)
{
    int lit = 0;
    for (int y = height / 2 + 3; y < height / 2 + 34; y += 2)
        for (int x = width / 2 - 31; x < width / 2 + 32; x += 2)
            lit += is_black(read_pixel(x, y)) ? 0 : 1;
    return lit;
}

struct game_window : game_folders
{
    c_platform platform;
    c_application application;

    void SetUp() override
    {
        game_folders::SetUp();
        std::filesystem::current_path(std::string(KILN_TEST_DATA_DIR) + "/hollowmere");
        // Whatever the build's report hosts, this test sends nothing anywhere.
        application.m_data.persistent.set_report_hosts("", "", 80);
    }
};
}

TEST_F(game_window, ShowsTheLoadingScreenThenTheTitleAndKeepsItsTexturesAcrossASwitch)
{
    platform.init();
    platform.begin(application);
    const int w = platform.m_width, h = platform.m_height;
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);

    // The loading screen is drawable before any loading frame.
    c_engine_kernel& kernel = application.m_engine_kernel;
    ASSERT_NE(kernel.m_logo_texture->m_gl_name, 0u);
    ASSERT_NE(kernel.m_bar_texture->m_gl_name, 0u);
    platform.clear_screen();
    application.render_loading(platform, 0.0f);
    platform.flush();
    EXPECT_GT(lit_logo_pixels(w, h), 20);
    EXPECT_TRUE(is_black(read_pixel(5, h / 2))); // no bar at 0
    EXPECT_TRUE(is_black(read_pixel(w / 2, h / 2 - 20)));
    platform.clear_screen();
    application.render_loading(platform, 1.0f);
    platform.flush();
    EXPECT_FALSE(is_black(read_pixel(0, h / 2)));     // the bar: one row just above the centre line
    EXPECT_FALSE(is_black(read_pixel(w - 1, h / 2)));
    EXPECT_TRUE(is_black(read_pixel(0, h / 2 + 1)));
    EXPECT_TRUE(is_black(read_pixel(0, h / 2 - 1)));

    // The title menu's textures load in loading frames; once it has faded in, the scene shows
    // between black bars, 100 pixels each at 4:3.
    ASSERT_TRUE(platform.has_pending_loads());
    for (int frame = 0; frame < 30 && platform.has_pending_loads(); ++frame)
        platform.run_frame(application);
    EXPECT_FALSE(platform.has_pending_loads());
    for (int step = 0; step < 100; ++step)
        application.update(platform);
    platform.clear_screen();
    application.render(platform);
    platform.flush();
    for (int x : {2, w / 2, w - 3}) {
        EXPECT_TRUE(is_black(read_pixel(x, 2)));
        EXPECT_TRUE(is_black(read_pixel(x, h - 3)));
        EXPECT_FALSE(is_black(read_pixel(x, h / 2)));
    }

    // A switch empties the platform's caches, not the loading screen's own textures.
    const uint32_t logo_name = kernel.m_logo_texture->m_gl_name;
    application.change_state(platform, KILN_NEW c_state_menu());
    EXPECT_TRUE(platform.has_pending_loads());
    EXPECT_EQ(platform.m_textures.m_loaded.size(), 0u);
    EXPECT_EQ(kernel.m_logo_texture->m_gl_name, logo_name);
    EXPECT_TRUE(glIsTexture(logo_name));
    platform.clear_screen();
    application.render_loading(platform, 0.0f);
    platform.flush();
    EXPECT_GT(lit_logo_pixels(w, h), 20);

    // The platform's end without terminating the window library: that unloads Mesa's driver,
    // whose remaining blocks the leak checker would then report as ours.
    application.stop(platform);
    platform.release_resources();
    if (platform.m_p_sound_engine) {
        platform.m_p_sound_engine->drop();
        platform.m_p_sound_engine = nullptr;
    }
    EXPECT_EQ(kernel.m_logo_texture.get(), nullptr);
    EXPECT_TRUE(user_file_exists("data.xml"));
}
