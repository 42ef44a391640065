#pragma once
// The bitmap font: a page texture of glyph images and the XML description of where each glyph
// lies on it, how far it is offset and how far the pen advances, plus kerning pairs.
//
// The description's records are described here once, so the data generator writes exactly what
// the font reads. This header needs no graphics: the page is only held by pointer.

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_xml_parse.h"
#include "kiln2/kiln_xml_serializer.h"

#include <cstdint>
#include <map>
#include <string>

class c_material;
class c_platform;

class c_ui_font
{
public:
    // Font pixels; the texture coordinates address the page with v downwards from its top.
    struct glyph
    {
        int16_t m_width = 0;
        int16_t m_height = 0;
        int16_t m_xoffset = 0;
        int16_t m_yoffset = 0;
        int16_t m_xadvance = 0;
        float m_u_left = 0.0f;
        float m_u_right = 0.0f;
        float m_v_bottom = 0.0f;
        float m_v_top = 0.0f;
    };

    // The description's "common" element.
    struct desc_common
    {
        int16_t m_line_height = 0;
        int16_t m_base = 0;
        int16_t m_scale_w = 0;
        int16_t m_scale_h = 0;

        void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
        {
            s.serialize(node, "lineHeight", m_line_height);
            s.serialize(node, "base", m_base);
            s.serialize(node, "scaleW", m_scale_w);
            s.serialize(node, "scaleH", m_scale_h);
        }
    };

    // One child of "chars"; x and y are the glyph's top-left corner on the page.
    struct desc_char
    {
        uint16_t m_id = 0;
        uint16_t m_x = 0;
        uint16_t m_y = 0;
        uint16_t m_width = 0;
        uint16_t m_height = 0;
        int16_t m_xoffset = 0;
        int16_t m_yoffset = 0;
        int16_t m_xadvance = 0;

        void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
        {
            s.serialize(node, "id", m_id);
            s.serialize(node, "x", m_x);
            s.serialize(node, "y", m_y);
            s.serialize(node, "width", m_width);
            s.serialize(node, "height", m_height);
            s.serialize(node, "xoffset", m_xoffset);
            s.serialize(node, "yoffset", m_yoffset);
            s.serialize(node, "xadvance", m_xadvance);
        }
    };

    // One child of "kernings": the extra advance between first and second.
    struct desc_kerning
    {
        uint16_t m_first = 0;
        uint16_t m_second = 0;
        int16_t m_amount = 0; // only its low 8 bits count

        void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
        {
            s.serialize(node, "first", m_first);
            s.serialize(node, "second", m_second);
            s.serialize(node, "amount", m_amount);
        }
    };

    int16_t m_line_height = 0;
    int16_t m_base = 0;
    int16_t m_scale_w = 0;
    int16_t m_scale_h = 0;
    c_material* m_p_page; // owned by the platform's material cache
    c_ptr_holder<glyph> m_glyphs[256]; // by character code; empty: no glyph
    std::map<unsigned int, signed char> m_kerning; // first * 256 + second

    // Reads the description at path (relative to the working directory). A file that cannot be
    // read gives a font without glyphs.
    c_ui_font(c_material* page, const std::string& path) : m_p_page(page)
    {
        c_xml_document document;
        document.load_file(path);
        xml_node* font = document.first_node("font");
        if (!font)
            return;
        c_xml_serializer s(&document, c_xml_serializer::mode_read);

        if (xml_node* common = font->first_node("common")) {
            desc_common c;
            c.serialize(nullptr, s, common);
            m_line_height = c.m_line_height;
            m_base = c.m_base;
            m_scale_w = c.m_scale_w;
            m_scale_h = c.m_scale_h;
        }

        // Without a page size the texture coordinates cannot be computed: no glyphs then, and
        // text draws nothing.
        xml_node* chars = font->first_node("chars");
        if (chars && m_scale_w > 0 && m_scale_h > 0) {
            for (xml_node* e = chars->first_node(); e; e = e->next_sibling()) {
                desc_char d;
                d.serialize(nullptr, s, e);
                if (d.m_id >= 256)
                    continue;
                glyph* g = KILN_NEW glyph;
                m_glyphs[d.m_id].reset(g); // a repeated id replaces the earlier glyph
                g->m_width = static_cast<int16_t>(d.m_width);
                g->m_height = static_cast<int16_t>(d.m_height);
                g->m_xoffset = d.m_xoffset;
                g->m_yoffset = d.m_yoffset;
                g->m_xadvance = d.m_xadvance;
                const float w = static_cast<float>(m_scale_w);
                const float h = static_cast<float>(m_scale_h);
                g->m_u_left = static_cast<float>(d.m_x) / w;
                g->m_u_right = static_cast<float>(d.m_x + d.m_width) / w;
                g->m_v_bottom = static_cast<float>(d.m_y + d.m_height) / h;
                g->m_v_top = static_cast<float>(d.m_y) / h;
            }
        }

        if (xml_node* kernings = font->first_node("kernings")) {
            for (xml_node* e = kernings->first_node(); e; e = e->next_sibling()) {
                desc_kerning d;
                d.serialize(nullptr, s, e);
                add_kerning(d.m_first, d.m_second, static_cast<signed char>(static_cast<uint8_t>(d.m_amount)));
            }
        }
    }
    c_ui_font(const c_ui_font&) = delete;
    c_ui_font& operator=(const c_ui_font&) = delete;

    signed char kerning(uint16_t first, uint16_t second) const
    {
        const auto it = m_kerning.find(key(first, second));
        return it == m_kerning.end() ? 0 : it->second;
    }

    // A pair already present keeps its amount.
    void add_kerning(uint16_t first, uint16_t second, signed char amount)
    {
        m_kerning.emplace(key(first, second), amount);
    }

private:
    static unsigned int key(uint16_t first, uint16_t second) { return first * 256u + second; }
};
