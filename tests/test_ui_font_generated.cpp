// The generated font, read back with the engine's own font reader and BMP reader: every
// printable ASCII glyph is present, lies on its page and has ink there, and captions fit the
// buttons they are written on.

#include "kiln2/kiln_bitmap.h"
#include "kiln2/kiln_ui_component_text.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string data(const std::string& program, const std::string& file)
{
    return std::string(KILN_TEST_DATA_DIR) + "/" + program + "/" + file;
}

// Alpha at (x, y) counted from the top of the page.
uint8_t alpha_at(const c_bitmap& b, int x, int y)
{
    return b.m_p_pixels[(std::size_t(b.m_height - 1 - y) * b.m_width + x) * 4 + 3];
}
}

TEST(generated_font, EveryPrintableGlyphIsOnThePage)
{
    for (const char* program : {"hollowmere", "posecraft"}) {
        SCOPED_TRACE(program);
        c_texture texture("font.bmp");
        c_material material(&texture, false);
        c_ui_font font(&material, data(program, "font/font_desc.xml"));
        EXPECT_GT(font.m_line_height, 0);
        EXPECT_GT(font.m_base, 0);
        EXPECT_LE(font.m_base, font.m_line_height);

        c_bitmap page;
        ASSERT_TRUE(page.load(data(program, "textures/font.bmp")));
        EXPECT_EQ(page.m_channels, c_bitmap::channels_rgba);
        EXPECT_EQ(page.m_width, font.m_scale_w);
        EXPECT_EQ(page.m_height, font.m_scale_h);

        int glyphs = 0;
        for (int code = 0; code < 256; ++code)
            glyphs += font.m_glyphs[code].is_set();
        EXPECT_EQ(glyphs, 95);
        for (int code = 32; code <= 126; ++code) {
            SCOPED_TRACE(code);
            ASSERT_TRUE(font.m_glyphs[code].is_set());
            const c_ui_font::glyph& g = *font.m_glyphs[code].get();
            EXPECT_GT(g.m_xadvance, 0);
            EXPECT_GT(g.m_width, 0);
            EXPECT_GT(g.m_height, 0);
            EXPECT_LE(g.m_height, font.m_line_height);
            const int x0 = int(g.m_u_left * font.m_scale_w + 0.5f), y0 = int(g.m_v_top * font.m_scale_h + 0.5f);
            const int x1 = int(g.m_u_right * font.m_scale_w + 0.5f), y1 = int(g.m_v_bottom * font.m_scale_h + 0.5f);
            ASSERT_GE(x0, 0);
            ASSERT_GE(y0, 0);
            ASSERT_LE(x1, page.m_width);
            ASSERT_LE(y1, page.m_height);
            // Ink inside the rectangle (a space has none), and a clear border around it.
            int ink = 0, border = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const bool edge = y == y0 || y == y1 - 1 || x == x0 || x == x1 - 1;
                    (edge ? border : ink) += alpha_at(page, x, y) > 0;
                }
            }
            EXPECT_EQ(border, 0);
            if (code != ' ')
                EXPECT_GT(ink, 0);
            else
                EXPECT_EQ(ink, 0);
        }
        // A few pairs the face kerns.
        EXPECT_LT(font.kerning('T', 'o'), 0);
        EXPECT_LT(font.kerning('A', 'V'), 0);
        EXPECT_EQ(font.kerning('o', 'o'), 0);
    }
}

// The editor's captions sit on buttons 512 by 128 units, and its text wraps at 512 units.
TEST(generated_font, CaptionsFitTheirButtons)
{
    c_texture texture("font.bmp");
    c_material material(&texture, false);
    c_ui_font font(&material, data("posecraft", "font/font_desc.xml"));
    for (const char* caption : {"remove channel", "show skeleton", "remove point", "load pose", "graphics:"}) {
        SCOPED_TRACE(caption);
        c_ui_component_text text;
        text.set_font(&font);
        text.set_alignment(4);
        text.set_text(caption, rgba(255, 255, 255, 255));
        ASSERT_EQ(text.m_lines.size(), 1u);
        EXPECT_LT(text.m_lines[0]->m_width, 512.0f * 0.9f);
        EXPECT_LT(font.m_line_height * text.m_scale, 128.0f);
    }
}
