// The bitmap font every screen writes with: printable ASCII from DejaVu Sans, rendered through
// Cairo in white onto a page with alpha ("textures/font.bmp"), and its description
// ("font/font_desc.xml") written through the engine's own font records and serializer.

#include "kiln2/kiln_ui_font.h"

#include "canvas.h"
#include "generator.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
const char* const font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Pixels per em. At the UI's two units per font pixel, the editor's longest captions ("remove
// channel", "show skeleton") take about 360 of the 512 units their buttons are wide.
constexpr double font_size = 24.0;
constexpr int page_width = 256;
constexpr int first_code = 32;
constexpr int last_code = 126;
// Empty pixels around every glyph, so filtering never picks up a neighbour.
constexpr int padding = 1;
constexpr int spacing = 2;

// The FreeType face lives as long as Cairo's font face that reads it.
struct ft_font
{
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;

    static void destroy(void* p)
    {
        auto* f = static_cast<ft_font*>(p);
        FT_Done_Face(f->m_face);
        FT_Done_FreeType(f->m_library);
        delete f;
    }
};

// A Cairo font at the page's size, released with the object.
class c_scaled_font
{
public:
    c_scaled_font()
    {
        auto* ft = KILN_NEW ft_font;
        if (FT_Init_FreeType(&ft->m_library) != 0) {
            delete ft;
            throw std::runtime_error("cannot start FreeType");
        }
        if (FT_New_Face(ft->m_library, font_file, 0, &ft->m_face) != 0) {
            FT_Done_FreeType(ft->m_library);
            delete ft;
            throw std::runtime_error(std::string("cannot read ") + font_file + " (package fonts-dejavu-core)");
        }
        cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft->m_face, 0);
        static cairo_user_data_key_t key;
        if (cairo_font_face_set_user_data(face, &key, ft, ft_font::destroy) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(face);
            ft_font::destroy(ft);
            throw std::runtime_error("cannot keep the font face");
        }
        cairo_matrix_t size, ctm;
        cairo_matrix_init_scale(&size, font_size, font_size);
        cairo_matrix_init_identity(&ctm);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        m_p_font = cairo_scaled_font_create(face, &size, &ctm, options);
        cairo_font_options_destroy(options);
        cairo_font_face_destroy(face); // the scaled font keeps its own reference
        if (cairo_scaled_font_status(m_p_font) != CAIRO_STATUS_SUCCESS) {
            cairo_scaled_font_destroy(m_p_font);
            throw std::runtime_error("cannot scale the font");
        }
    }
    c_scaled_font(const c_scaled_font&) = delete;
    c_scaled_font& operator=(const c_scaled_font&) = delete;
    ~c_scaled_font() { cairo_scaled_font_destroy(m_p_font); }

    cairo_scaled_font_t* get() const { return m_p_font; }

    unsigned long glyph_index(int code) const
    {
        FT_Face face = cairo_ft_scaled_font_lock_face(m_p_font);
        const unsigned long index = face ? FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) : 0;
        cairo_ft_scaled_font_unlock_face(m_p_font);
        return index;
    }

    // Whole pixels, from the face's kerning table at this size.
    int kerning(unsigned long left, unsigned long right) const
    {
        FT_Face face = cairo_ft_scaled_font_lock_face(m_p_font);
        FT_Vector v = {0, 0};
        if (face && FT_HAS_KERNING(face))
            FT_Get_Kerning(face, static_cast<FT_UInt>(left), static_cast<FT_UInt>(right), FT_KERNING_UNFITTED, &v);
        cairo_ft_scaled_font_unlock_face(m_p_font);
        return static_cast<int>(std::lround(static_cast<double>(v.x) / 64.0));
    }

private:
    cairo_scaled_font_t* m_p_font = nullptr;
};

struct placed_glyph
{
    c_ui_font::desc_char m_desc;
    unsigned long m_index = 0;
    int m_left = 0; // the cell's corner relative to the pen on the base line, y down
    int m_top = 0;
};

// Every chars item, written as a "char" element.
struct char_list
{
    std::vector<c_ui_font::desc_char> m_items;

    void serialize(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        for (c_ui_font::desc_char& item : m_items)
            s.serialize_object(ctx, node, "char", &item);
    }
};

struct kerning_list
{
    std::vector<c_ui_font::desc_kerning> m_items;

    void serialize(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        for (c_ui_font::desc_kerning& item : m_items)
            s.serialize_object(ctx, node, "kerning", &item);
    }
};

int next_power_of_two(int v)
{
    int p = 1;
    while (p < v)
        p *= 2;
    return p;
}
}

void make_font(const c_data_folder& folder)
{
    const c_scaled_font font;
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(font.get(), &extents);
    c_ui_font::desc_common common;
    common.m_base = static_cast<int16_t>(std::lround(extents.ascent));
    common.m_line_height = static_cast<int16_t>(std::lround(extents.height));

    // Measure every glyph and pack the cells in rows.
    std::vector<placed_glyph> glyphs;
    int x = spacing, y = spacing, row_height = 0;
    for (int code = first_code; code <= last_code; ++code) {
        placed_glyph g;
        g.m_index = font.glyph_index(code);
        if (g.m_index == 0)
            throw std::runtime_error("the font has no glyph for code " + std::to_string(code));
        cairo_glyph_t cg = {g.m_index, 0.0, 0.0};
        cairo_text_extents_t e;
        cairo_scaled_font_glyph_extents(font.get(), &cg, 1, &e);
        g.m_left = static_cast<int>(std::floor(e.x_bearing)) - padding;
        g.m_top = static_cast<int>(std::floor(e.y_bearing)) - padding;
        const int right = static_cast<int>(std::ceil(e.x_bearing + e.width)) + padding;
        const int bottom = static_cast<int>(std::ceil(e.y_bearing + e.height)) + padding;
        const int w = right - g.m_left;
        const int h = bottom - g.m_top;
        if (x + w + spacing > page_width) {
            x = spacing;
            y += row_height + spacing;
            row_height = 0;
        }
        c_ui_font::desc_char& d = g.m_desc;
        d.m_id = static_cast<uint16_t>(code);
        d.m_x = static_cast<uint16_t>(x);
        d.m_y = static_cast<uint16_t>(y);
        d.m_width = static_cast<uint16_t>(w);
        d.m_height = static_cast<uint16_t>(h);
        d.m_xoffset = static_cast<int16_t>(g.m_left);
        d.m_yoffset = static_cast<int16_t>(common.m_base + g.m_top); // from the top of the line
        d.m_xadvance = static_cast<int16_t>(std::lround(e.x_advance));
        glyphs.push_back(g);
        x += w + spacing;
        row_height = std::max(row_height, h);
    }
    const int page_height = next_power_of_two(y + row_height + spacing);
    common.m_scale_w = page_width;
    common.m_scale_h = static_cast<int16_t>(page_height);

    // White glyphs: only their coverage is kept, the text's vertex colour tints them.
    c_canvas canvas(page_width, page_height);
    cairo_t* cr = canvas.cr();
    cairo_set_scaled_font(cr, font.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    for (const placed_glyph& g : glyphs) {
        cairo_glyph_t cg = {g.m_index, static_cast<double>(g.m_desc.m_x - g.m_left),
                            static_cast<double>(g.m_desc.m_y - g.m_top)};
        cairo_show_glyphs(cr, &cg, 1);
    }
    canvas.save(folder.file("textures/font.bmp"), bmp_kind::white_alpha);

    char_list chars;
    kerning_list kernings;
    for (const placed_glyph& first : glyphs) {
        chars.m_items.push_back(first.m_desc);
        for (const placed_glyph& second : glyphs) {
            const int amount = font.kerning(first.m_index, second.m_index);
            if (amount == 0)
                continue;
            if (amount < -128 || amount > 127)
                throw std::runtime_error("a kerning amount beyond 8 bits");
            c_ui_font::desc_kerning k;
            k.m_first = first.m_desc.m_id;
            k.m_second = second.m_desc.m_id;
            k.m_amount = static_cast<int16_t>(amount);
            kernings.m_items.push_back(k);
        }
    }

    c_xml_document document;
    c_xml_serializer s(&document, c_xml_serializer::mode_write);
    xml_node* root = document.allocate_node(rapidxml::node_element, "font");
    document.append_node(root);
    s.serialize_object(nullptr, root, "common", &common);
    s.serialize_object(nullptr, root, "chars", &chars);
    s.serialize_object(nullptr, root, "kernings", &kernings);
    const std::filesystem::path path = folder.file("font/font_desc.xml");
    if (!write_xml_document(document, path.string()))
        throw std::runtime_error("cannot write " + path.string());
}
