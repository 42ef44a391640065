// The bitmap font description and text layout, with the tiny fixture font: metrics, glyph
// rectangles, kerning, line breaks, wrapping at spaces, alignment and the glyph cap.

#include "test_ui_fixture.h"

#include <string>
#include <vector>

namespace
{
class ui_text : public ui_test::ui_fixture
{
protected:
    c_ui_font* m_p_font = nullptr;
    c_ui_component_text m_text;

    void SetUp() override
    {
        ui_fixture::SetUp();
        m_p_font = KILN_NEW c_ui_font(&m_material, write("font.xml", ui_test::tiny_font));
        m_text.set_font(m_p_font);
    }
    void TearDown() override
    {
        delete m_p_font;
        ui_fixture::TearDown();
    }

    void lay_out(const std::string& text, uint8_t alignment, uint16_t wrap_width = 1024)
    {
        m_text.set_alignment(alignment);
        m_text.set_wrap_width(wrap_width);
        m_text.set_text(text, rgba(1, 2, 3, 4));
    }

    std::vector<std::string> line_texts() const
    {
        std::vector<std::string> out;
        for (const auto* l : m_text.m_lines)
            out.push_back(l->m_text);
        return out;
    }
    std::vector<float> line_widths() const
    {
        std::vector<float> out;
        for (const auto* l : m_text.m_lines)
            out.push_back(l->m_width);
        return out;
    }

    // Top-left corner of glyph quad m.
    vec3 corner(int m) const { return m_text.m_buffer.get()->m_p_positions[4 * m]; }
};
}

TEST_F(ui_text, FontReadsMetricsGlyphsAndKerning)
{
    const c_ui_font& f = *m_p_font;
    EXPECT_EQ(f.m_line_height, 32);
    EXPECT_EQ(f.m_base, 26);
    EXPECT_EQ(f.m_scale_w, 256);
    EXPECT_EQ(f.m_scale_h, 128);
    EXPECT_EQ(f.m_p_page, &m_material);
    int count = 0;
    for (const auto& slot : f.m_glyphs)
        count += slot.is_set();
    EXPECT_EQ(count, 4);
    const c_ui_font::glyph* a = f.m_glyphs['A'].get();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_width, 10);
    EXPECT_EQ(a->m_height, 20);
    EXPECT_EQ(a->m_xoffset, 1);
    EXPECT_EQ(a->m_yoffset, 2);
    EXPECT_EQ(a->m_xadvance, 12);
    EXPECT_FLOAT_EQ(a->m_u_left, 16.0f / 256);
    EXPECT_FLOAT_EQ(a->m_u_right, 26.0f / 256);
    EXPECT_FLOAT_EQ(a->m_v_top, 8.0f / 128);
    EXPECT_FLOAT_EQ(a->m_v_bottom, 28.0f / 128);
    EXPECT_EQ(f.kerning('A', 'V'), -2);
    EXPECT_EQ(f.kerning('V', 'A'), -1);
    EXPECT_EQ(f.kerning('A', 'B'), 0);
    EXPECT_EQ(f.kerning('V', 'V'), 0);
}

TEST_F(ui_text, FontDescriptionOddities)
{
    const std::string path = write("odd.xml", R"(<font>
  <common lineHeight="40" base="30" scaleW="100" scaleH="50"/>
  <common lineHeight="1" base="1" scaleW="1" scaleH="1"/>
  <chars>
    <char id="65" x="0" y="0" width="1" height="1" xadvance="1"/>
    <glyph id="65" x="10" y="20" width="30" height="10" xoffset="-3" yoffset="-4" xadvance="33"/>
    <char id="300" x="1" y="1" width="1" height="1" xadvance="9"/>
    <char id="65602" width="2" xadvance="7"/>
    <char id="67"/>
  </chars>
  <chars><char id="68" xadvance="1"/></chars>
  <kernings>
    <kerning first="65" second="86" amount="-2"/>
    <pair first="65" second="86" amount="5"/>
    <kerning first="66" second="67" amount="200"/>
    <kerning first="322" second="67" amount="1"/>
  </kernings>
</font>
<font><common lineHeight="9"/></font>)");
    c_ui_font f(&m_material, path);
    EXPECT_EQ(f.m_line_height, 40); // the first element of each name only
    EXPECT_EQ(f.m_scale_h, 50);
    // Any child of chars is a glyph; a repeated id replaces the earlier one.
    const c_ui_font::glyph* a = f.m_glyphs['A'].get();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_xadvance, 33);
    EXPECT_EQ(a->m_xoffset, -3);
    EXPECT_EQ(a->m_yoffset, -4);
    EXPECT_FLOAT_EQ(a->m_u_left, 0.1f);
    EXPECT_FLOAT_EQ(a->m_u_right, 0.4f);
    EXPECT_FLOAT_EQ(a->m_v_top, 0.4f);
    EXPECT_FLOAT_EQ(a->m_v_bottom, 0.6f);
    // 300 is no slot; 65602 is 66 in 16 bits; missing attributes read as 0.
    ASSERT_TRUE(f.m_glyphs['B'].is_set());
    EXPECT_EQ(f.m_glyphs['B'].get()->m_xadvance, 7);
    ASSERT_TRUE(f.m_glyphs['C'].is_set());
    EXPECT_EQ(f.m_glyphs['C'].get()->m_width, 0);
    EXPECT_FALSE(f.m_glyphs[300 & 0xff].is_set());
    EXPECT_FALSE(f.m_glyphs['D'].is_set()); // in the second chars element
    // A repeated pair keeps its first amount; amounts keep their low 8 bits, signed.
    EXPECT_EQ(f.kerning('A', 'V'), -2);
    EXPECT_EQ(f.kerning('B', 'C'), -56);
    EXPECT_EQ(f.kerning(322, 'C'), 1);
    f.add_kerning('A', 'V', 9);
    EXPECT_EQ(f.kerning('A', 'V'), -2);
    f.add_kerning('A', 'A', 9);
    EXPECT_EQ(f.kerning('A', 'A'), 9);
}

// Descriptions the font cannot use give a font without glyphs, whose text draws nothing.
TEST_F(ui_text, UnusableDescriptionsGiveNoGlyphs)
{
    const char* const chars = R"(<chars><char id="65" x="1" y="1" width="4" height="4" xadvance="5"/></chars>)";
    struct row
    {
        const char* name;
        std::string text;
        const char* output;
    };
    const row rows[] = {
        {"missing.xml", "", ""},
        {"no_common.xml", std::string("<font>") + chars + "</font>", ""},
        {"zero_width.xml", std::string("<font><common lineHeight=\"8\" scaleH=\"8\"/>") + chars + "</font>", ""},
        {"zero_height.xml", std::string("<font><common lineHeight=\"8\" scaleW=\"8\"/>") + chars + "</font>", ""},
        {"no_font.xml", std::string("<fnt><common scaleW=\"8\" scaleH=\"8\"/>") + chars + "</fnt>", ""},
        {"broken.xml", "<font><common", "ERROR : xml parse error : "},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = r.text.empty() ? (m_root / r.name).string() : write(r.name, r.text);
        testing::internal::CaptureStdout();
        c_ui_font font(&m_material, path);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(output.substr(0, std::string(r.output).size()), r.output);
        for (const auto& slot : font.m_glyphs)
            EXPECT_FALSE(slot.is_set());
        c_ui_component_text text;
        text.set_font(&font);
        text.set_alignment(4);
        text.set_text("AAA\nA", rgba(255, 255, 255, 255));
        EXPECT_EQ(text.m_glyph_count, 0);
        ASSERT_TRUE(text.m_buffer.is_set());
        EXPECT_EQ(text.m_buffer.get()->m_count, 0);
        text.draw(&m_platform, transform());
    }
}

TEST_F(ui_text, VerticalAndHorizontalStartByAlignment)
{
    // One line "AB" (width 44) and two lines "AB\nB" (widths 44 and 20). line_height 32,
    // base 26: d = -3.
    struct row
    {
        uint8_t alignment;
        float y_one, y_two; // top of the first line
        float x_ab, x_b;    // pen start of each line
    };
    const row rows[] = {
        {0, 3, 3, 0, 0},         {1, 3, 3, -22, -10},      {2, 3, 3, -44, -20},
        {3, 35, 67, 0, 0},       {4, 35, 67, -22, -10},    {5, 35, 67, -44, -20},
        {6, 70, 134, 0, 0},      {7, 70, 134, -22, -10},   {8, 70, 134, -44, -20},
        {9, 3, 3, 0, 0},         {255, 3, 3, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(int(r.alignment));
        lay_out("AB", r.alignment);
        // The glyph's top-left corner: offsets (1, 2) at scale 2.
        EXPECT_FLOAT_EQ(corner(0).x, r.x_ab + 2);
        EXPECT_FLOAT_EQ(corner(0).y, r.y_one - 4);
        lay_out("AB\nB", r.alignment);
        EXPECT_FLOAT_EQ(corner(0).y, r.y_two - 4);
        EXPECT_FLOAT_EQ(corner(2).x, r.x_b + 2);
        EXPECT_FLOAT_EQ(corner(2).y, r.y_two - 4 - 64); // one line height lower
    }
    // The alignment is read when the text is set, not later.
    m_text.set_alignment(8);
    EXPECT_FLOAT_EQ(corner(0).y, 3 - 4);
}

TEST_F(ui_text, GlyphQuadsAndKerning)
{
    lay_out("AV", 0);
    const c_vertex_buffer& b = *m_text.m_buffer.get();
    ASSERT_EQ(b.m_count, 8);
    // A at pen 0: offset (1, 2), size 10 x 20, all scaled by 2; line top y 3.
    const vec3 a[4] = {{2, -1, 0}, {22, -1, 0}, {22, -41, 0}, {2, -41, 0}};
    // V: pen 24 then kerning -2 * 2; offset (0, 2), size 12 x 20.
    const vec3 v[4] = {{20, -1, 0}, {44, -1, 0}, {44, -41, 0}, {20, -41, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.m_p_positions[i], a[i]) << i;
        EXPECT_EQ(b.m_p_positions[4 + i], v[i]) << i;
        EXPECT_EQ(b.m_p_colours[i], rgba(1, 2, 3, 4));
    }
    EXPECT_EQ(b.m_p_uvs[0], vec2(16.0f / 256, 8.0f / 128));
    EXPECT_EQ(b.m_p_uvs[1], vec2(26.0f / 256, 8.0f / 128));
    EXPECT_EQ(b.m_p_uvs[2], vec2(26.0f / 256, 28.0f / 128));
    EXPECT_EQ(b.m_p_uvs[3], vec2(16.0f / 256, 28.0f / 128));
    EXPECT_EQ(b.m_p_uvs[4], vec2(48.0f / 256, 64.0f / 128));
    EXPECT_EQ(line_widths(), std::vector<float>{44});
    EXPECT_EQ(m_text.m_colour, rgba(1, 2, 3, 4));

    // A scale other than 2.
    m_text.set_scale(1.0f);
    lay_out("AV", 0);
    EXPECT_EQ(line_widths(), std::vector<float>{22});
    EXPECT_EQ(corner(1).x, 10);
    // The vertical start for the top row is not scaled.
    EXPECT_EQ(corner(0).y, 3 - 2);
}

TEST_F(ui_text, LineBreaks)
{
    lay_out("A\nB", 4);
    EXPECT_EQ(line_texts(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(corner(0).x, -12 + 2); // each line centred on its own width
    EXPECT_EQ(corner(1).x, -10 + 2);
    EXPECT_EQ(corner(0).y, 67 - 4); // Hb = 64

    // CR LF is two breaks with an empty line between.
    lay_out("A\r\nB", 4);
    EXPECT_EQ(line_texts(), (std::vector<std::string>{"A", "", "B"}));
    EXPECT_EQ(line_widths(), (std::vector<float>{24, 0, 20}));
    EXPECT_EQ(m_text.m_glyph_count, 2);
    EXPECT_EQ(corner(0).y, 99 - 4); // Hb = 96: (96 + 3) * 2 / 2
    EXPECT_EQ(corner(1).y, 99 - 4 - 128);

    // A break is prev for the next glyph: no kerning across it.
    lay_out("A\nV", 0);
    EXPECT_EQ(line_widths(), (std::vector<float>{24, 24}));
    lay_out("\n\n", 0);
    EXPECT_EQ(line_texts(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(m_text.m_buffer.get()->m_count, 0);
}

TEST_F(ui_text, WrappingAtSpaces)
{
    struct row
    {
        const char* text;
        uint16_t wrap;
        std::vector<std::string> lines;
        std::vector<float> widths;
    };
    // Advances at scale 2: A 24, B 20, space 10; after a space A is kerned to 22.
    const std::vector<row> rows = {
        // The space stays at the end of the first line and counts in its width.
        {"AA AA", 60, {"AA ", "AA"}, {58, 46}},
        // Exactly full is not beyond.
        {"AA A", 80, {"AA A"}, {80}},
        {"AA A", 79, {"AA ", "A"}, {58, 22}},
        // The second space moves to the new line: its predecessor is a space.
        {"AA  A", 58, {"AA ", " A"}, {58, 32}},
        // Never inside a word: a long word stays whole.
        {"AAAAAAAAAA", 60, {"AAAAAAAAAA"}, {240}},
        {"BB AAAAAAAAAA B", 60, {"BB ", "AAAAAAAAAA ", "B"}, {50, 248, 20}},
        // Explicit breaks still count.
        {"AA\nAA AA", 60, {"AA", "AA ", "AA"}, {48, 58, 46}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        lay_out(r.text, 0, r.wrap);
        EXPECT_EQ(line_texts(), r.lines);
        EXPECT_EQ(line_widths(), r.widths);
    }
    // The measuring pass kerned the wrapped line's first A after the space; the placing pass
    // starts each line fresh, so the glyph sits at the line's very start.
    lay_out("AA A", 0, 79);
    EXPECT_EQ(corner(3).x, 2);
    EXPECT_EQ(corner(3).y, 3 - 4 - 64);
}

TEST_F(ui_text, UnknownCodesAreSkippedButCountAsPrevious)
{
    lay_out("AV", 0);
    EXPECT_EQ(line_widths(), std::vector<float>{44});
    // é (233 in Latin-1) and "?" have no glyph: nothing drawn, no break, and no kerning for V.
    for (const char* text : {"A\xe9V", "A?V", "A\x7fV"}) {
        SCOPED_TRACE(text);
        lay_out(text, 0);
        EXPECT_EQ(line_texts(), std::vector<std::string>{"AV"});
        EXPECT_EQ(line_widths(), std::vector<float>{48});
        EXPECT_EQ(m_text.m_glyph_count, 2);
        EXPECT_EQ(m_text.m_text, text);
    }
    // The placing pass kerns by the stored line, where A and V are neighbours: the measured
    // width and the placed glyphs then disagree, as designed.
    EXPECT_EQ(corner(1).x, 20);
}

TEST_F(ui_text, GlyphCap)
{
    struct row
    {
        std::string text;
        uint16_t glyphs;
    };
    const row rows[] = {
        {std::string(256, 'A'), 256},
        {std::string(257, 'A'), 257},
        {std::string(300, 'A'), 257},
        // Breaks and unknown bytes cost nothing.
        {std::string(100, '\n') + std::string(100, '?') + std::string(300, 'B'), 257},
    };
    for (const row& r : rows) {
        lay_out(r.text, 0, 65535);
        EXPECT_EQ(m_text.m_glyph_count, r.glyphs);
        EXPECT_EQ(m_text.m_buffer.get()->m_count, 4 * r.glyphs);
        EXPECT_EQ(m_text.m_text, r.text); // the rest stays in the string
    }
    lay_out(std::string(300, 'A'), 0, 65535);
    EXPECT_EQ(line_widths(), std::vector<float>{257 * 24});
    EXPECT_EQ(corner(256).x, 256 * 24 + 2);
}

TEST_F(ui_text, EmptyTextDropsTheBuffer)
{
    c_ui_component_text fresh;
    EXPECT_EQ(fresh.m_scale, 2.0f);
    EXPECT_EQ(fresh.m_wrap_width, 1024);
    EXPECT_EQ(fresh.m_colour, rgba(127, 127, 127, 127));
    EXPECT_FALSE(fresh.m_buffer.is_set());

    lay_out("AB", 4);
    ASSERT_TRUE(m_text.m_buffer.is_set());
    m_text.set_text("", rgba(9, 9, 9, 9));
    EXPECT_FALSE(m_text.m_buffer.is_set());
    EXPECT_TRUE(m_text.m_lines.empty());
    EXPECT_EQ(m_text.m_glyph_count, 0);
    EXPECT_EQ(m_text.m_colour, rgba(9, 9, 9, 9));
    m_text.draw(&m_platform, transform()); // nothing to draw

    // Without a font an empty text is fine; anything else stops with a clear message.
    c_ui_component_text no_font;
    no_font.set_text("", rgba());
    EXPECT_DEATH(no_font.set_text("A", rgba()), "set_font before set_text");
}
