// The editor drawn in a real 640 x 480 window with its generated data, read back by pixel: the
// top bar's buttons where their anchors put them, the edit view over the UI and its zoom, and
// the editor's texture loading (its console line and its repeating wrap mode).

#include "h/capplication.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Draws a white 200-unit square at the centre of the edit view.
class c_square_edit_state : public i_edit_state
{
public:
    c_texture m_texture{"no image"}; // never loaded: draws in its vertex colours
    c_material m_material{&m_texture, false};
    c_textured_quad m_square{100.0f, 100.0f, 0.0f, 1.0f, 0.0f, 1.0f, &m_material};

    explicit c_square_edit_state(editor_data* data) : i_edit_state(data) {}

    void render(c_platform& platform) override { m_square.render(platform, transform()); }
};

class editor_gl : public testing::Test
{
protected:
    std::filesystem::path m_previous;
    c_application m_application;
    c_platform m_platform{m_application};

    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(std::string(KILN_TEST_DATA_DIR) + "/posecraft");
        m_platform.init();
    }

    void TearDown() override
    {
        m_platform.end(m_application);
        std::filesystem::current_path(m_previous);
    }

    // Start-up as the loop does it, then every queued texture loaded.
    void start()
    {
        m_platform.begin(m_application);
        ASSERT_EQ(m_platform.m_width, 640);
        ASSERT_EQ(m_platform.m_height, 480);
        while (m_platform.has_pending_loads())
            m_platform.load_next();
    }

    c_state_editor& state() { return *static_cast<c_state_editor*>(m_application.m_current.get()); }

    void render()
    {
        m_platform.clear_screen();
        m_application.render(m_platform);
    }

    // Window pixels (y from the top) of a resolved UI position.
    void to_pixel(float ui_x, float ui_y, int& px, int& py) const
    {
        const float w = m_platform.m_width, h = m_platform.m_height, s = m_platform.m_min;
        px = static_cast<int>((ui_x + 1024.0f * w / s) * s / 2048.0f);
        py = static_cast<int>((1024.0f * h / s - ui_y) * s / 2048.0f);
    }

    rgba pixel(int x, int y)
    {
        m_platform.flush();
        uint8_t p[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glReadPixels(x, m_platform.m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return rgba(p[0], p[1], p[2], 255);
    }

    rgba pixel_ui(float ui_x, float ui_y)
    {
        int x = 0, y = 0;
        to_pixel(ui_x, ui_y, x, y);
        return pixel(x, y);
    }

    // Pure white pixels below the top bar.
    int white_below_bar()
    {
        m_platform.flush();
        const int w = m_platform.m_width, h = m_platform.m_height - 80;
        std::vector<uint8_t> p(std::size_t(w) * h * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        int n = 0;
        for (std::size_t i = 0; i < p.size(); i += 4)
            n += p[i] == 255 && p[i + 1] == 255 && p[i + 2] == 255;
        return n;
    }

    static bool amber(const rgba& c) { return c.r > 100 && c.r > c.g + 20 && c.g > c.b + 20; }
    static bool black(const rgba& c) { return c.r < 10 && c.g < 10 && c.b < 10; }
};
}

TEST_F(editor_gl, TopBarButtonsShowTheButtonTextureWhereTheirAnchorsPutThem)
{
    start();
    render();
    for (c_ui_element_button_push* button : state().m_top_bar_buttons) {
        SCOPED_TRACE(button->m_caption.m_text);
        const float x = button->m_position.m_screen_x, y = button->m_position.m_screen_y;
        // The centre carries the caption; around it the texture shows.
        EXPECT_FALSE(black(pixel_ui(x, y))) << "centre";
        EXPECT_TRUE(amber(pixel_ui(x, y - 48))) << "below the caption";
        EXPECT_TRUE(amber(pixel_ui(x - 112, y))) << "left of the caption";
        EXPECT_TRUE(amber(pixel_ui(x + 112, y))) << "right of the caption";
        EXPECT_TRUE(black(pixel_ui(x, y - 64 - 24))) << "below the button";
    }
    // Anchored left: the first button touches the window's left edge.
    const ui_position& first = state().m_top_bar_buttons[0]->m_position;
    int px = 0, py = 0;
    to_pixel(first.m_screen_x - 128, first.m_screen_y, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_TRUE(black(pixel_ui(0, 0))) << "the empty edit view";
}

TEST_F(editor_gl, ZoomingInMakesTheEditViewsContentLarger)
{
    start();
    c_square_edit_state square(&state().m_data);
    state().set_edit_state(m_platform, &square);

    render();
    const int before = white_below_bar();
    // 200 of 2048 units over the 480-pixel height: about 47 pixels square.
    EXPECT_NEAR(before, 47 * 47, 47 * 4);

    state().ui_event(m_platform, m_application.m_data, c_state_editor::id_zoom_in);
    render();
    const int after = white_below_bar();
    EXPECT_GT(after, before);
    EXPECT_NEAR(after, 52 * 52, 52 * 4); // 200 of 1843.2 units

    // The edit view is drawn over the UI: its square covers what lies below it.
    state().m_data.camera.scene_width = 120.0f;
    render();
    EXPECT_EQ(pixel_ui(0, 0), rgba(255, 255, 255, 255));
    state().set_edit_state(m_platform, state().m_p_materials_state);
}

TEST_F(editor_gl, LoadedTexturesAreReportedAndRepeatBeyondTheirEdges)
{
    testing::internal::CaptureStdout();
    c_material* button = m_platform.get_material("ui_button.bmp", false);
    m_platform.get_material("missing.bmp", false);
    while (m_platform.has_pending_loads())
        m_platform.load_next();
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "successfully loaded texture : ui_button.bmp\nERROR : file read error : missing.bmp\n");

    ASSERT_NE(button->m_p_texture->m_gl_name, 0u);
    glBindTexture(GL_TEXTURE_2D, button->m_p_texture->m_gl_name);
    GLint wrap_s = 0, wrap_t = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap_s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap_t);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(wrap_s, GL_REPEAT);
    EXPECT_EQ(wrap_t, GL_REPEAT);
}
