// The UI demo's sample screen drawn in a real window with the generated font and textures, and
// read back pixel by pixel: buttons, toggles, text and the timeline show where their anchors put
// them, on an ordinary and on a wide window.

#include "../ui_demo/ui_demo_screen.h"
#include "gl_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
class ui_screen_gl : public testing::Test
{
protected:
    std::filesystem::path m_previous;
    c_platform m_platform;
    i_platform_state_machine m_machine;
    c_ui_demo_screen* m_p_screen = nullptr;

    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(std::string(KILN_TEST_DATA_DIR) + "/hollowmere");
        m_platform.init();
        resize(800, 600);
        m_p_screen = KILN_NEW c_ui_demo_screen;
        m_p_screen->build(&m_platform);
        while (m_platform.has_pending_loads())
            m_platform.load_next();
    }

    void TearDown() override
    {
        delete m_p_screen;
        m_platform.end(m_machine);
        std::filesystem::current_path(m_previous);
    }

    void resize(int w, int h)
    {
        resize_window(m_platform, m_machine, w, h);
        if (m_p_screen)
            m_p_screen->m_ui.resize(&m_platform);
    }

    void render()
    {
        m_platform.clear_screen();
        m_p_screen->m_ui.render(&m_platform);
    }

    // UI units to window pixels (x from the left, y from the top): the inverse of cursor_to_ui.
    void to_pixel(float ux, float uy, int& px, int& py) const
    {
        const float w = m_platform.m_width, h = m_platform.m_height, s = m_platform.m_min;
        px = static_cast<int>((ux / 2048.0f + 0.5f) * s + (w - s) / 2.0f);
        py = static_cast<int>(h - ((uy / 2048.0f + 0.5f) * s + (h - s) / 2.0f));
    }

    rgba pixel_ui(float ux, float uy)
    {
        m_platform.flush();
        int x = 0, y = 0;
        to_pixel(ux, uy, x, y);
        uint8_t p[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glReadPixels(x, m_platform.m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return rgba(p[0], p[1], p[2], 255);
    }

    // Text pixels (white, blended at the glyph edges) in a box of UI units around a centre. The
    // buttons' amber, even their light upper rim, has far less blue than red.
    int ink(float cx, float cy, float half_width, float half_height)
    {
        m_platform.flush();
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        to_pixel(cx - half_width, cy + half_height, x0, y0);
        to_pixel(cx + half_width, cy - half_height, x1, y1);
        const int w = x1 - x0, h = y1 - y0;
        std::vector<uint8_t> p(std::size_t(w) * h * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(x0, m_platform.m_height - y1, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        int n = 0;
        for (std::size_t i = 0; i < p.size(); i += 4)
            n += p[i] > 150 && p[i + 1] > 150 && p[i + 2] > 150 && p[i + 2] * 20 > p[i] * 17;
        return n;
    }

    static bool amber(const rgba& c) { return c.r > 100 && c.r > c.g + 20 && c.g > c.b + 20; }
    static bool black(const rgba& c) { return c.r < 10 && c.g < 10 && c.b < 10; }
};
}

TEST_F(ui_screen_gl, SampleScreenShowsItsElementsWhereTheAnchorsPutThem)
{
    render();
    const c_ui_element_button_push& hello = *m_p_screen->m_p_hello;
    const float hx = hello.m_position.m_screen_x, hy = hello.m_position.m_screen_y;
    // Anchored top-left: its left edge keeps 32 units from the window's left edge.
    EXPECT_NEAR(hx - 256, -2048.0f * 800 / 600 / 2 + 32, 0.01f);
    EXPECT_TRUE(amber(pixel_ui(hx + 200, hy))) << "button body";
    EXPECT_TRUE(amber(pixel_ui(hx - 230, hy - 30)));
    EXPECT_TRUE(black(pixel_ui(hx - 256 - 16, hy))) << "left of the button";
    EXPECT_TRUE(black(pixel_ui(hx, hy - 64 - 16))) << "below the button";
    EXPECT_GT(ink(hx, hy, 120, 40), 20) << "caption";
    EXPECT_EQ(ink(hx + 190, hy, 50, 40), 0) << "the caption is centred";

    // Text, centred on its position; nothing where no element is.
    EXPECT_GT(ink(0, 420, 300, 40), 40) << "status line";
    EXPECT_EQ(ink(0, 640, 300, 60), 0) << "empty band";
    // The wrapped paragraph: several lines, each with ink, within the wrap width.
    const c_ui_component_text& wrapped = m_p_screen->m_p_wrapped->m_text;
    ASSERT_GE(wrapped.m_lines.size(), 3u);
    const float line = m_p_screen->m_p_font->m_line_height * wrapped.m_scale;
    const float top = -300 + line * wrapped.m_lines.size() / 2.0f;
    for (std::size_t i = 0; i < wrapped.m_lines.size(); ++i)
        EXPECT_GT(ink(0, top - line * (i + 0.5f), 500, line / 3), 10) << "wrapped line " << i;
    EXPECT_EQ(ink(-1200, -300, 100, 100), 0) << "no line is wider than the wrap width";

    // Toggles, anchored top-right: grey while off, yellow once on.
    c_ui_element_button_toggle* second = *std::next(m_p_screen->m_toggles.begin());
    const float tx = second->m_position.m_screen_x + 220, ty = second->m_position.m_screen_y;
    EXPECT_NEAR(tx + 36, 2048.0f * 800 / 600 / 2 - 32, 0.01f);
    const rgba off = pixel_ui(tx, ty);
    EXPECT_TRUE(black(pixel_ui(tx + 52, ty))) << "right of the toggle";
    second->turn_on();
    render();
    const rgba on = pixel_ui(tx, ty);
    EXPECT_GT(on.r, off.r + 50);
    EXPECT_GT(on.g, off.g + 40);
    EXPECT_LT(on.b, on.g);

    // The timeline: the red value marker at value 0, orange key marks, the white track.
    const c_ui_element_timeline& timeline = *m_p_screen->m_p_timeline;
    const float ly = timeline.m_position.m_screen_y;
    const rgba marker = pixel_ui(timeline.value_to_x(0), ly + 16);
    EXPECT_GT(marker.r, 200);
    EXPECT_LT(marker.g, 60);
    const rgba mark = pixel_ui(timeline.value_to_x(32768), ly + 16);
    EXPECT_GT(mark.r, 200);
    EXPECT_GT(mark.g, 90);
    EXPECT_LT(mark.g, 170);
    EXPECT_LT(mark.b, 60);
    const rgba track = pixel_ui(timeline.value_to_x(20000), ly);
    EXPECT_GT(track.b, 200);
    EXPECT_GT(ink(timeline.value_to_x(0), ly + 48, 40, 30), 5) << "the value above the marker";
}

TEST_F(ui_screen_gl, WideWindowKeepsElementsAtTheirEdges)
{
    resize(1000, 500);
    render();
    // 1000 x 500: the window shows x from -2048 to 2048; the corner elements moved out with it.
    const c_ui_element_button_push& hello = *m_p_screen->m_p_hello;
    const float hx = hello.m_position.m_screen_x, hy = hello.m_position.m_screen_y;
    EXPECT_FLOAT_EQ(hx, -736 - 1024);
    EXPECT_FLOAT_EQ(hy, 800);
    EXPECT_TRUE(amber(pixel_ui(hx + 200, hy)));
    EXPECT_TRUE(black(pixel_ui(hx - 256 - 16, hy)));
    EXPECT_GT(ink(hx, hy, 120, 40), 20);
    c_ui_element_button_toggle* first = m_p_screen->m_toggles.front();
    EXPECT_FLOAT_EQ(first->m_position.m_screen_x, 736 + 1024);
    EXPECT_FALSE(black(pixel_ui(first->m_position.m_screen_x + 220, first->m_position.m_screen_y)));
    // Centred elements stay in the middle.
    EXPECT_GT(ink(0, 420, 300, 40), 40);
    EXPECT_TRUE(black(pixel_ui(-1000, 800))) << "where the button was on the narrower window";
}
