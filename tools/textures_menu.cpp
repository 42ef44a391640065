// The title menu's pictures: the big title, the five chapter tiles, the maker's logo, and the
// soft light and the pollen motes that the menu (and later the chapters) float over a scene.

#include "kiln2/kiln_debug_heap.h"

#include "canvas.h"
#include "generator.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace
{
const char* const serif_bold_file = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

// DejaVu Serif Bold as a Cairo font face, read straight from its file so the pictures never
// depend on which fonts the machine would pick instead. The FreeType face lives as long as Cairo
// keeps the font face (its caches may hold it beyond our reference).
class c_serif_bold
{
public:
    c_serif_bold()
    {
        auto* ft = KILN_NEW ft_face;
        if (FT_Init_FreeType(&ft->m_library) != 0) {
            delete ft;
            throw std::runtime_error("cannot start FreeType");
        }
        if (FT_New_Face(ft->m_library, serif_bold_file, 0, &ft->m_face) != 0) {
            FT_Done_FreeType(ft->m_library);
            delete ft;
            throw std::runtime_error(std::string("cannot read ") + serif_bold_file + " (package fonts-dejavu-core)");
        }
        m_p_font_face = cairo_ft_font_face_create_for_ft_face(ft->m_face, 0);
        static cairo_user_data_key_t key;
        if (cairo_font_face_set_user_data(m_p_font_face, &key, ft, ft_face::destroy) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(m_p_font_face);
            ft_face::destroy(ft);
            throw std::runtime_error("cannot keep the font face");
        }
    }
    c_serif_bold(const c_serif_bold&) = delete;
    c_serif_bold& operator=(const c_serif_bold&) = delete;
    ~c_serif_bold() { cairo_font_face_destroy(m_p_font_face); }

    // Selects the face at a size in pixels per em.
    void use(cairo_t* cr, double size) const
    {
        cairo_set_font_face(cr, m_p_font_face);
        cairo_set_font_size(cr, size);
    }

private:
    struct ft_face
    {
        FT_Library m_library = nullptr;
        FT_Face m_face = nullptr;

        static void destroy(void* p)
        {
            auto* f = static_cast<ft_face*>(p);
            FT_Done_Face(f->m_face);
            FT_Done_FreeType(f->m_library);
            delete f;
        }
    };

    cairo_font_face_t* m_p_font_face = nullptr;
};

void set_rgb(cairo_t* cr, const double (&c)[3], double k = 1.0)
{
    cairo_set_source_rgb(cr, std::min(c[0] * k, 1.0), std::min(c[1] * k, 1.0), std::min(c[2] * k, 1.0));
}

// "Hollowmere" in warm gold serif capitals over a soft amber glow, filling the 1024 by 128
// picture (drawn 1440 by 180 units in the menu).
void make_title(const c_data_folder& folder, const c_serif_bold& serif)
{
    c_canvas canvas(1024, 128);
    cairo_t* cr = canvas.cr();
    const char* const text = "Hollowmere";

    serif.use(cr, 100);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    const double k = std::min(880.0 / e.width, 92.0 / e.height);
    serif.use(cr, 100 * k);
    cairo_text_extents(cr, text, &e);
    const double x = (1024 - e.width) / 2 - e.x_bearing;
    const double y = (128 - e.height) / 2 - e.y_bearing;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);

    // The glow: wide soft strokes first, narrower and stronger towards the letters.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < 8; ++i) {
        cairo_set_line_width(cr, 30.0 - 3.5 * i);
        cairo_set_source_rgba(cr, 1.0, 0.72, 0.30, 0.05 + 0.015 * i);
        cairo_stroke_preserve(cr);
    }
    cairo_set_line_width(cr, 5);
    cairo_set_source_rgb(cr, 0.34, 0.17, 0.05);
    cairo_stroke_preserve(cr);

    cairo_pattern_t* gold = cairo_pattern_create_linear(0, y + e.y_bearing, 0, y + e.y_bearing + e.height);
    cairo_pattern_add_color_stop_rgb(gold, 0.0, 1.0, 0.95, 0.72);
    cairo_pattern_add_color_stop_rgb(gold, 0.45, 0.98, 0.80, 0.38);
    cairo_pattern_add_color_stop_rgb(gold, 1.0, 0.80, 0.50, 0.18);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);

    canvas.save(folder.file("textures/title_big.bmp"), bmp_kind::rgba);
}

// The vignettes, each drawn in a 104 by 150 window whose top-left corner is the origin.
void draw_grub_on_twig(cairo_t* cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.36, 0.23, 0.12);
    cairo_set_line_width(cr, 9);
    cairo_move_to(cr, -4, 128);
    cairo_curve_to(cr, 30, 110, 70, 104, 110, 80);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 62, 102);
    cairo_line_to(cr, 84, 122);
    cairo_stroke(cr);

    // A pale, fat grub curled along the twig: overlapping segments, the head at the right.
    for (int i = 0; i < 8; ++i) {
        const double t = i / 7.0;
        const double sx = 18 + 62 * t;
        const double sy = 100 - 24 * std::sin(t * pi) - 12 * t;
        const double r = 13 - 3 * std::abs(t - 0.45) * 2;
        cairo_arc(cr, sx, sy, r, 0, 2 * pi);
        cairo_pattern_t* body = cairo_pattern_create_radial(sx - 4, sy - 5, 1, sx, sy, r);
        cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 0.97, 0.86);
        cairo_pattern_add_color_stop_rgb(body, 1, 0.86, 0.76, 0.56);
        cairo_set_source(cr, body);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(body);
        cairo_set_source_rgba(cr, 0.55, 0.42, 0.25, 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 86, 78, 9, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.78, 0.48, 0.22);
    cairo_fill(cr);
    cairo_arc(cr, 89, 75, 2.2, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.1, 0.06, 0.03);
    cairo_fill(cr);
}

void draw_aphid_on_leaf(cairo_t* cr)
{
    // The leaf, pointing up and to the right, with its midrib and veins.
    cairo_move_to(cr, 10, 140);
    cairo_curve_to(cr, -6, 70, 50, 20, 100, 8);
    cairo_curve_to(cr, 96, 60, 70, 132, 10, 140);
    cairo_pattern_t* leaf = cairo_pattern_create_linear(0, 140, 100, 8);
    cairo_pattern_add_color_stop_rgb(leaf, 0, 0.20, 0.48, 0.18);
    cairo_pattern_add_color_stop_rgb(leaf, 1, 0.46, 0.74, 0.28);
    cairo_set_source(cr, leaf);
    cairo_fill(cr);
    cairo_pattern_destroy(leaf);
    cairo_set_source_rgba(cr, 0.80, 0.92, 0.55, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 10, 140);
    cairo_curve_to(cr, 36, 100, 64, 50, 100, 8);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    for (int i = 1; i < 6; ++i) {
        const double t = i / 6.0;
        const double vx = 10 + 90 * t, vy = 140 - 132 * t;
        cairo_move_to(cr, vx, vy);
        cairo_line_to(cr, vx - 18, vy - 8);
        cairo_move_to(cr, vx, vy);
        cairo_line_to(cr, vx + 10, vy + 14);
    }
    cairo_stroke(cr);

    // A round pale aphid on the leaf: legs, body, cornicles, head and feelers.
    const double ax = 50, ay = 80;
    cairo_set_source_rgb(cr, 0.25, 0.40, 0.12);
    cairo_set_line_width(cr, 1.6);
    for (int side : {-1, 1})
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, ax - 6 + 8 * i, ay + 4 * side);
            cairo_line_to(cr, ax - 10 + 9 * i, ay + 14 * side);
        }
    cairo_stroke(cr);
    shaded_oval(cr, ax, ay, 17, 12, {0.88, 1.0, 0.62}, {0.52, 0.78, 0.26});
    cairo_set_source_rgb(cr, 0.30, 0.46, 0.14);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, ax - 12, ay - 6);
    cairo_line_to(cr, ax - 20, ay - 12);
    cairo_move_to(cr, ax - 10, ay + 6);
    cairo_line_to(cr, ax - 19, ay + 9);
    cairo_stroke(cr);
    cairo_arc(cr, ax + 17, ay - 2, 6.5, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.60, 0.82, 0.30);
    cairo_fill(cr);
    cairo_arc(cr, ax + 19, ay - 4, 1.8, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.45, 0.05, 0.05);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.30, 0.46, 0.14);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, ax + 21, ay - 6);
    cairo_curve_to(cr, ax + 30, ay - 20, ax + 36, ay - 22, ax + 44, ay - 20);
    cairo_move_to(cr, ax + 20, ay - 7);
    cairo_curve_to(cr, ax + 24, ay - 24, ax + 28, ay - 30, ax + 34, ay - 34);
    cairo_stroke(cr);
}

void draw_cricket(cairo_t* cr)
{
    // Ground, then a dark cricket facing left with its long hind legs folded high.
    cairo_rectangle(cr, -8, 120, 120, 40);
    cairo_set_source_rgb(cr, 0.42, 0.30, 0.16);
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        cairo_move_to(cr, 6 + 11 * i, 122);
        cairo_line_to(cr, 2 + 11 * i + (i % 3) * 3, 106 - (i % 4) * 3);
    }
    cairo_set_source_rgb(cr, 0.40, 0.50, 0.18);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.16, 0.10, 0.05);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 36, 96);
    cairo_line_to(cr, 30, 118);
    cairo_move_to(cr, 50, 98);
    cairo_line_to(cr, 50, 118);
    cairo_stroke(cr);
    // Hind leg: a thick thigh up and back, the shin down to the ground.
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, 66, 94);
    cairo_line_to(cr, 92, 66);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 92, 66);
    cairo_line_to(cr, 98, 118);
    cairo_stroke(cr);

    cairo_save(cr);
    cairo_translate(cr, 56, 90);
    cairo_rotate(cr, -0.12);
    cairo_scale(cr, 34, 13);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 76, 0, 104);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.45, 0.30, 0.14);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.18, 0.11, 0.05);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Wing lines.
    cairo_set_source_rgba(cr, 0.75, 0.60, 0.35, 0.7);
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 40, 84 + 3 * i);
        cairo_line_to(cr, 86, 80 + 3 * i);
    }
    cairo_stroke(cr);
    cairo_arc(cr, 22, 90, 10, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.26, 0.16, 0.07);
    cairo_fill(cr);
    cairo_arc(cr, 18, 87, 2.5, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.95, 0.85, 0.55);
    cairo_fill(cr);
    // Feelers sweeping back over the body.
    cairo_set_source_rgb(cr, 0.20, 0.12, 0.05);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 16, 82);
    cairo_curve_to(cr, 20, 30, 60, 20, 100, 30);
    cairo_move_to(cr, 18, 81);
    cairo_curve_to(cr, 30, 40, 70, 40, 104, 52);
    cairo_stroke(cr);
}

void draw_bee(cairo_t* cr)
{
    // A flower below, the bee hovering above it.
    const double fx = 52, fy = 118;
    cairo_set_source_rgb(cr, 0.28, 0.50, 0.20);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, fx, fy);
    cairo_line_to(cr, fx + 4, 160);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        const double a = 2 * pi * i / 8;
        cairo_save(cr);
        cairo_translate(cr, fx + 14 * std::cos(a), fy + 8 * std::sin(a));
        cairo_rotate(cr, a);
        cairo_scale(cr, 13, 6);
        cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.96, 0.92, 0.98);
        cairo_fill(cr);
    }
    cairo_arc(cr, fx, fy, 8, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.98, 0.78, 0.18);
    cairo_fill(cr);

    const double bx = 52, by = 58;
    // Wings, pale and see-through.
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, bx + 4 * side, by - 18);
        cairo_rotate(cr, 0.5 * side);
        cairo_scale(cr, 12, 20);
        cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.88, 0.95, 1.0, 0.75);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.35, 0.45, 0.55, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // The striped body, clipped to its oval.
    cairo_save(cr);
    cairo_translate(cr, bx, by);
    cairo_scale(cr, 30, 20);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_set_source_rgb(cr, 0.98, 0.76, 0.12);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.12, 0.08, 0.04);
    for (int i = 0; i < 3; ++i)
        cairo_rectangle(cr, bx - 12 + 14 * i, by - 22, 7, 44);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_arc(cr, bx - 32, by - 2, 11, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.16, 0.11, 0.05);
    cairo_fill(cr);
    cairo_arc(cr, bx - 36, by - 5, 3, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.16, 0.11, 0.05);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, bx - 36, by - 12);
    cairo_curve_to(cr, bx - 40, by - 24, bx - 46, by - 28, bx - 48, by - 30);
    cairo_move_to(cr, bx - 32, by - 12);
    cairo_curve_to(cr, bx - 32, by - 26, bx - 36, by - 32, bx - 38, by - 36);
    cairo_stroke(cr);
    // The sting.
    cairo_move_to(cr, bx + 29, by - 3);
    cairo_line_to(cr, bx + 38, by);
    cairo_line_to(cr, bx + 29, by + 3);
    cairo_fill(cr);
}

void draw_beetle_by_fern_door(cairo_t* cr)
{
    // A bank of earth with a round wooden door, a fern leaning over it.
    cairo_rectangle(cr, -8, 40, 120, 120);
    cairo_set_source_rgb(cr, 0.34, 0.24, 0.15);
    cairo_fill(cr);
    const double dx = 60, dy = 96;
    cairo_arc(cr, dx, dy, 32, pi, 2 * pi);
    cairo_line_to(cr, dx + 32, 134);
    cairo_line_to(cr, dx - 32, 134);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.22, 0.15, 0.09);
    cairo_fill(cr);
    cairo_arc(cr, dx, dy, 26, pi, 2 * pi);
    cairo_line_to(cr, dx + 26, 134);
    cairo_line_to(cr, dx - 26, 134);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.72, 0.46, 0.22);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.46, 0.28, 0.12);
    cairo_set_line_width(cr, 1.5);
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, dx + 9 * i, dy - std::sqrt(26.0 * 26.0 - 81.0 * i * i));
        cairo_line_to(cr, dx + 9 * i, 134);
    }
    cairo_stroke(cr);
    cairo_arc(cr, dx + 14, 112, 3, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.95, 0.80, 0.35);
    cairo_fill(cr);

    // Fern frond arching from the top left over the door.
    cairo_set_source_rgb(cr, 0.24, 0.52, 0.20);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, 0, 30);
    cairo_curve_to(cr, 40, 10, 80, 20, 104, 56);
    cairo_stroke(cr);
    for (int i = 1; i < 12; ++i) {
        const double t = i / 12.0, u = 1 - t;
        const double px = 3 * u * u * t * 40 + 3 * u * t * t * 80 + t * t * t * 104;
        const double py = u * u * u * 30 + 3 * u * u * t * 10 + 3 * u * t * t * 20 + t * t * t * 56;
        const double l = 14 * (1 - t) + 4;
        for (int side : {-1, 1}) {
            cairo_move_to(cr, px, py);
            cairo_line_to(cr, px + l * 0.4, py + side * l);
        }
    }
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    // The beetle in front of the door: a shiny green-blue shell split down the middle.
    const double bx = 26, by = 128;
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.10);
    cairo_set_line_width(cr, 1.8);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, bx - 8 + 8 * i, by);
        cairo_line_to(cr, bx - 14 + 10 * i, by + 14);
        cairo_move_to(cr, bx - 8 + 8 * i, by);
        cairo_line_to(cr, bx - 10 + 12 * i, by - 14);
    }
    cairo_stroke(cr);
    shaded_oval(cr, bx, by, 18, 12, {0.50, 0.90, 0.80}, {0.06, 0.30, 0.36});
    cairo_set_source_rgb(cr, 0.04, 0.14, 0.16);
    cairo_move_to(cr, bx - 4, by);
    cairo_line_to(cr, bx + 18, by);
    cairo_stroke(cr);
    cairo_arc(cr, bx - 20, by, 6, 0, 2 * pi);
    cairo_fill(cr);
}

struct chapter_tile
{
    void (*draw)(cairo_t*);
    double frame[3]; // the tile's own colour
    double sky[3];
};

// A framed tile: a rounded frame in the chapter's colour around its vignette, and the chapter's
// numeral on a plaque at the bottom. Open tiles are bright; the menu dims locked ones.
void make_chapter_tile(const c_data_folder& folder, const c_serif_bold& serif, int number, const chapter_tile& tile)
{
    c_canvas canvas(128, 256);
    cairo_t* cr = canvas.cr();

    rounded_rect(cr, 3, 3, 122, 250, 16);
    set_rgb(cr, tile.frame, 0.55);
    cairo_fill(cr);
    rounded_rect(cr, 7, 7, 114, 242, 12);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 7, 0, 249);
    cairo_pattern_add_color_stop_rgb(rim, 0, std::min(tile.frame[0] * 1.25, 1.0), std::min(tile.frame[1] * 1.25, 1.0),
                                     std::min(tile.frame[2] * 1.25, 1.0));
    cairo_pattern_add_color_stop_rgb(rim, 1, tile.frame[0] * 0.8, tile.frame[1] * 0.8, tile.frame[2] * 0.8);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);

    // The picture window.
    rounded_rect(cr, 14, 14, 100, 168, 8);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 14, 0, 182);
    cairo_pattern_add_color_stop_rgb(sky, 0, std::min(tile.sky[0] * 1.15, 1.0), std::min(tile.sky[1] * 1.15, 1.0),
                                     std::min(tile.sky[2] * 1.15, 1.0));
    cairo_pattern_add_color_stop_rgb(sky, 1, tile.sky[0] * 0.85, tile.sky[1] * 0.85, tile.sky[2] * 0.85);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    cairo_translate(cr, 12, 28);
    tile.draw(cr);
    cairo_restore(cr);
    rounded_rect(cr, 14, 14, 100, 168, 8);
    set_rgb(cr, tile.frame, 0.45);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    // The numeral on a round plaque.
    const double px = 64, py = 216;
    cairo_arc(cr, px, py, 28, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.98, 0.94, 0.82);
    cairo_fill_preserve(cr);
    set_rgb(cr, tile.frame, 0.5);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    const std::string numeral = std::to_string(number);
    serif.use(cr, 40);
    cairo_text_extents_t e;
    cairo_text_extents(cr, numeral.c_str(), &e);
    cairo_move_to(cr, px - e.width / 2 - e.x_bearing, py - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, numeral.c_str());
    set_rgb(cr, tile.frame, 0.45);
    cairo_fill(cr);

    char name[32];
    std::snprintf(name, sizeof(name), "textures/chapter%02d.bmp", number);
    canvas.save(folder.file(name), bmp_kind::rgba);
}

// The maker's mark at full size: the teal hexagon with its ringed "q" and the word beside it,
// as on the loading screen, with a soft shadow and a shine on the hexagon.
void make_qvex(const c_data_folder& folder)
{
    c_canvas canvas(256, 128);
    cairo_t* cr = canvas.cr();
    const double cx = 64, cy = 62, r = 52;
    auto hexagon = [&](double ox, double oy) {
        cairo_new_path(cr);
        for (int i = 0; i < 6; ++i) {
            const double a = pi / 6 + i * pi / 3;
            cairo_line_to(cr, ox + r * std::cos(a), oy + r * std::sin(a));
        }
        cairo_close_path(cr);
    };
    for (int i = 0; i < 4; ++i) {
        hexagon(cx + 3, cy + 4);
        cairo_set_line_width(cr, 10.0 - 2.0 * i);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.08);
        cairo_stroke(cr);
    }
    hexagon(cx, cy);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    cairo_pattern_add_color_stop_rgb(fill, 0.0, 0.36, 0.86, 0.80);
    cairo_pattern_add_color_stop_rgb(fill, 1.0, 0.06, 0.40, 0.44);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_source_rgb(cr, 0.03, 0.22, 0.25);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Shine over the upper half.
    cairo_save(cr);
    hexagon(cx, cy);
    cairo_clip(cr);
    cairo_arc(cr, cx - 20, cy - 60, 64, 0, 2 * pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
    cairo_restore(cr);

    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx - 4, cy - 4, 21, 0, 2 * pi);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + 10, cy + 10);
    cairo_line_to(cr, cx + 25, cy + 25);
    cairo_stroke(cr);

    // "qvex" in strokes, light on the dark scene.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double top = 46, bottom = 78, mid = 62;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            cairo_set_source_rgb(cr, 0.03, 0.22, 0.25);
            cairo_set_line_width(cr, 10);
        } else {
            cairo_set_source_rgb(cr, 0.62, 0.95, 0.90);
            cairo_set_line_width(cr, 6);
        }
        cairo_new_path(cr);
        cairo_arc(cr, 140, mid, 14, 0, 2 * pi);
        cairo_move_to(cr, 154, top);
        cairo_line_to(cr, 154, bottom + 18);
        cairo_move_to(cr, 166, top);
        cairo_line_to(cr, 178, bottom);
        cairo_line_to(cr, 190, top);
        cairo_move_to(cr, 199, mid);
        cairo_line_to(cr, 226, mid);
        cairo_arc_negative(cr, 212.5, mid, 13.5, 0, pi / 4);
        cairo_move_to(cr, 233, top);
        cairo_line_to(cr, 250, bottom);
        cairo_move_to(cr, 250, top);
        cairo_line_to(cr, 233, bottom);
        cairo_stroke(cr);
    }
    canvas.save(folder.file("textures/qvex.bmp"), bmp_kind::rgba);
}

// Soft white light, clear well before the edge: drawn 10000 units wide at a low alpha, it
// washes the whole view without a visible border.
void make_light(const c_data_folder& folder)
{
    c_canvas canvas(256, 256);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* light = cairo_pattern_create_radial(128, 128, 0, 128, 128, 120);
    cairo_pattern_add_color_stop_rgba(light, 0.0, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(light, 0.3, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(light, 0.65, 1, 1, 1, 0.30);
    cairo_pattern_add_color_stop_rgba(light, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
    canvas.save(folder.file("textures/c1/light0.bmp"), bmp_kind::white_alpha);
}

// A 4 by 4 atlas of 64-pixel cells, cell k at column k % 4 and row k / 4 from the top: a golden
// mote on transparency in each, fuller and brighter with k (the particles of cell k are drawn
// larger too).
void make_pollen(const c_data_folder& folder)
{
    c_canvas canvas(256, 256);
    cairo_t* cr = canvas.cr();
    for (int k = 0; k < 16; ++k) {
        const double cx = (k & 3) * 64 + 32, cy = (k >> 2) * 64 + 32;
        const double f = k / 15.0;
        const double radius = 14 + 14 * f; // clear before the cell's edge
        cairo_pattern_t* mote = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
        cairo_pattern_add_color_stop_rgba(mote, 0.0, 1.0, 0.96, 0.70, 0.75 + 0.25 * f);
        cairo_pattern_add_color_stop_rgba(mote, 0.15 + 0.25 * f, 1.0, 0.86, 0.42, 0.55 + 0.35 * f);
        cairo_pattern_add_color_stop_rgba(mote, 1.0, 0.95, 0.70, 0.20, 0.0);
        cairo_set_source(cr, mote);
        cairo_arc(cr, cx, cy, radius, 0, 2 * pi);
        cairo_fill(cr);
        cairo_pattern_destroy(mote);
    }
    canvas.save(folder.file("textures/c1/pollen.bmp"), bmp_kind::rgba);
}
}

void make_menu_textures(const c_data_folder& folder)
{
    {
        const c_serif_bold serif;
        make_title(folder, serif);
        const chapter_tile tiles[] = {
            {draw_grub_on_twig, {0.50, 0.78, 0.32}, {0.86, 0.94, 0.70}},
            {draw_aphid_on_leaf, {0.36, 0.62, 0.92}, {0.78, 0.88, 1.00}},
            {draw_cricket, {0.96, 0.64, 0.24}, {1.00, 0.86, 0.60}},
            {draw_bee, {0.90, 0.44, 0.62}, {1.00, 0.82, 0.88}},
            {draw_beetle_by_fern_door, {0.62, 0.46, 0.90}, {0.86, 0.80, 1.00}},
        };
        for (int i = 0; i < 5; ++i)
            make_chapter_tile(folder, serif, i + 1, tiles[i]);
    }
    make_qvex(folder);
    make_light(folder);
    make_pollen(folder);
}
