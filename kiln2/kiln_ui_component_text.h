#pragma once
// A block of text in one bitmap font: broken into lines at line feeds and carriage returns,
// wrapped at spaces, aligned on one of the nine anchor codes and turned into one textured quad
// per glyph, all in one vertex buffer. It is laid out once per set_text, never per frame.

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_flavour.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_type_rgba.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_ui_font.h"
#include "kiln2/kiln_vertex_buffer.h"

#include <cstdint>
#include <string>

class c_ui_component_text
{
public:
    class c_text_line
    {
    public:
        std::string m_text; // only characters that have glyphs
        float m_width = 0.0f; // UI units, the sum of their advances
    };

    // Layout stops after this many glyphs have been placed: the test comes before each byte, so
    // one more than this gets through.
    static constexpr uint16_t glyph_cap = 256;

    c_ui_font* m_p_font = nullptr; // not owned
    c_ptr_holder<c_vertex_buffer> m_buffer;
    uint8_t m_alignment = 0; // anchor codes 0..8
    float m_scale = 2.0f;    // UI units per font pixel
    std::string m_text;
    c_ptr_vector<c_text_line> m_lines;
    uint16_t m_glyph_count = 0;
    uint16_t m_wrap_width = kiln::editor_forms ? 512 : 1024; // UI units
    rgba m_colour = rgba(127, 127, 127, 127);

    c_ui_component_text() = default;
    c_ui_component_text(const c_ui_component_text&) = delete;
    c_ui_component_text& operator=(const c_ui_component_text&) = delete;

    // None of these lays the text out again: set them before set_text.
    void set_font(c_ui_font* font) { m_p_font = font; }
    void set_alignment(uint8_t alignment) { m_alignment = alignment; }
    void set_scale(float scale) { m_scale = scale; }
    void set_wrap_width(uint16_t wrap_width) { m_wrap_width = wrap_width; }

    void set_text(const std::string& text, const rgba& colour)
    {
        m_text = text;
        m_colour = colour;
        m_lines.clear();
        m_glyph_count = 0;
        if (text.empty()) {
            m_buffer.reset(nullptr);
            return;
        }
        KILN_ASSERT(m_p_font && "c_ui_component_text: set_font before set_text");
        const c_ui_font& f = *m_p_font;
        const float s = m_scale;

        // Measuring pass: which glyphs go on which line. prev runs on across lines.
        c_text_line* line = m_lines.add(KILN_NEW c_text_line);
        int prev = 0;
        for (const char byte : text) {
            if (m_glyph_count > glyph_cap)
                break;
            const int code = static_cast<signed char>(byte);
            if (code == 10 || code == 13) {
                line = m_lines.add(KILN_NEW c_text_line);
            } else if (code >= 0 && f.m_glyphs[code].is_set()) {
                const c_ui_font::glyph* g = f.m_glyphs[code].get();
                const float adv = g->m_xadvance * s + f.kerning(static_cast<uint16_t>(prev), code) * s;
                // The game wraps only after a space, so a word is never split; the editor
                // breaks before whichever glyph would pass the wrap width.
                if (m_wrap_width < line->m_width + adv && (kiln::editor_forms || prev == 32))
                    line = m_lines.add(KILN_NEW c_text_line);
                line->m_text += byte;
                line->m_width += adv;
                ++m_glyph_count;
            }
            prev = code;
        }

        // The top of the first line.
        const auto block_height = static_cast<int16_t>(f.m_line_height * static_cast<int>(m_lines.size()));
        const int d = (f.m_base - f.m_line_height) / 2;
        float y = 0.0f;
        switch (m_alignment) {
        case 3:
        case 4:
        case 5:
            y = (block_height - d) * s / 2.0f;
            break;
        case 6:
        case 7:
        case 8:
            y = (block_height - d) * s;
            break;
        default:
            // Not scaled: the block starts near the anchor whatever the scale.
            y = static_cast<float>(f.m_line_height - f.m_base) / 2.0f;
            break;
        }

        c_vertex_buffer* buffer = KILN_NEW c_vertex_buffer;
        buffer->allocate(static_cast<uint16_t>(4 * m_glyph_count));
        m_buffer.reset(buffer);

        // Placing pass: every line starts without kerning.
        uint16_t m = 0;
        for (const c_text_line* l : m_lines) {
            float x = 0.0f;
            switch (m_alignment) {
            case 1:
            case 4:
            case 7:
                x = -l->m_width / 2.0f;
                break;
            case 2:
            case 5:
            case 8:
                x = -l->m_width;
                break;
            default:
                break;
            }
            int prev_code = 0;
            for (const char byte : l->m_text) {
                const int code = static_cast<unsigned char>(byte);
                const c_ui_font::glyph* g = f.m_glyphs[code].get();
                x += f.kerning(static_cast<uint16_t>(prev_code), static_cast<uint16_t>(code)) * s;
                const float x0 = x + g->m_xoffset * s;
                const float y0 = y - g->m_yoffset * s;
                const float w = g->m_width * s;
                const float h = g->m_height * s;
                const uint16_t v = static_cast<uint16_t>(4 * m);
                buffer->m_p_positions[v + 0] = vec3(x0, y0, 0.0f);
                buffer->m_p_positions[v + 1] = vec3(x0 + w, y0, 0.0f);
                buffer->m_p_positions[v + 2] = vec3(x0 + w, y0 - h, 0.0f);
                buffer->m_p_positions[v + 3] = vec3(x0, y0 - h, 0.0f);
                buffer->m_p_uvs[v + 0] = vec2(g->m_u_left, g->m_v_top);
                buffer->m_p_uvs[v + 1] = vec2(g->m_u_right, g->m_v_top);
                buffer->m_p_uvs[v + 2] = vec2(g->m_u_right, g->m_v_bottom);
                buffer->m_p_uvs[v + 3] = vec2(g->m_u_left, g->m_v_bottom);
                for (uint16_t i = 0; i < 4; ++i)
                    buffer->m_p_colours[v + i] = colour;
                x += g->m_xadvance * s;
                prev_code = code;
                ++m;
            }
            y -= f.m_line_height * s;
        }
    }

    void draw(c_platform* platform, const transform& t) const
    {
        const c_vertex_buffer* buffer = m_buffer.get();
        if (!buffer)
            return;
        platform->bind_material(m_p_font->m_p_page);
        platform->set_vertex_buffer(buffer);
        platform->draw(t, buffer->m_count);
    }
};
