// The engine's own textures: the white fill, the soft dot that lines and markers use, the
// additive glow, the UI button and the maker's small logo on the loading screen.

#include "canvas.h"
#include "generator.h"

#include <cmath>

namespace
{
// Plain white: fills, fades, letterboxes and previews tint it with their vertex colours.
void make_blank(const c_data_folder& folder)
{
    c_canvas canvas(8, 8);
    cairo_set_source_rgb(canvas.cr(), 1, 1, 1);
    cairo_paint(canvas.cr());
    canvas.save(folder.file("textures/blank.bmp"), bmp_kind::rgb);
}

// A soft white disc filling the square. Drawn as a line, its left half is the start cap, its
// middle column the body and its right half the end cap.
void make_dot(const c_data_folder& folder)
{
    c_canvas canvas(64, 64);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* disc = cairo_pattern_create_radial(32, 32, 0, 32, 32, 32);
    cairo_pattern_add_color_stop_rgba(disc, 0.0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(disc, 0.7, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(disc, 1.0, 1, 1, 1, 0);
    cairo_set_source(cr, disc);
    cairo_arc(cr, 32, 32, 32, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(disc);
    canvas.save(folder.file("textures/dot.bmp"), bmp_kind::white_alpha);
}

// A white halo that fades to nothing; drawn additively and tinted by its quad's colour.
void make_glow(const c_data_folder& folder)
{
    c_canvas canvas(128, 128);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* halo = cairo_pattern_create_radial(64, 64, 0, 64, 64, 62); // clear to the very edge
    cairo_pattern_add_color_stop_rgba(halo, 0.0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(halo, 0.25, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(halo, 0.6, 1, 1, 1, 0.2);
    cairo_pattern_add_color_stop_rgba(halo, 1.0, 1, 1, 1, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    canvas.save(folder.file("textures/glow.bmp"), bmp_kind::white_alpha);
}

// A rounded wooden-amber button with a light rim; captions are drawn over its middle.
void make_ui_button(const c_data_folder& folder)
{
    c_canvas canvas(256, 128);
    cairo_t* cr = canvas.cr();

    rounded_rect(cr, 4, 4, 248, 120, 30);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 4, 0, 124);
    cairo_pattern_add_color_stop_rgb(body, 0.0, 0.86, 0.69, 0.42);
    cairo_pattern_add_color_stop_rgb(body, 0.5, 0.70, 0.50, 0.26);
    cairo_pattern_add_color_stop_rgb(body, 1.0, 0.48, 0.32, 0.16);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_source_rgb(cr, 0.30, 0.19, 0.09);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);

    // Highlight along the upper inside edge.
    rounded_rect(cr, 12, 11, 232, 54, 22);
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, 11, 0, 65);
    cairo_pattern_add_color_stop_rgba(shine, 0.0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(shine, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);

    canvas.save(folder.file("textures/ui_button.bmp"), bmp_kind::rgba);
}

// The maker's mark: a teal hexagon holding a ringed "q", and the lower-case word beside it,
// all drawn as strokes so no font is involved.
void make_qvex_small(const c_data_folder& folder)
{
    c_canvas canvas(256, 128);
    cairo_t* cr = canvas.cr();

    const double cx = 64, cy = 64, r = 54;
    for (int i = 0; i < 6; ++i) {
        const double a = pi / 6 + i * pi / 3;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    cairo_pattern_add_color_stop_rgb(fill, 0.0, 0.27, 0.78, 0.72);
    cairo_pattern_add_color_stop_rgb(fill, 1.0, 0.06, 0.40, 0.44);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_source_rgb(cr, 0.03, 0.22, 0.25);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);

    // The ring and its tail.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx - 4, cy - 4, 22, 0, 2 * pi);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + 10, cy + 10);
    cairo_line_to(cr, cx + 26, cy + 26);
    cairo_stroke(cr);

    // "qvex" in strokes, x-height from y 48 to 80.
    cairo_set_source_rgb(cr, 0.06, 0.33, 0.36);
    cairo_set_line_width(cr, 7);
    const double top = 48, bottom = 80, mid = 64;
    // q
    cairo_arc(cr, 140, mid, 15, 0, 2 * pi);
    cairo_stroke(cr);
    cairo_move_to(cr, 155, top);
    cairo_line_to(cr, 155, bottom + 18);
    cairo_stroke(cr);
    // v
    cairo_move_to(cr, 166, top);
    cairo_line_to(cr, 178, bottom);
    cairo_line_to(cr, 190, top);
    cairo_stroke(cr);
    // e
    cairo_move_to(cr, 199, mid);
    cairo_line_to(cr, 227, mid);
    cairo_arc_negative(cr, 213, mid, 14, 0, pi / 4);
    cairo_stroke(cr);
    // x
    cairo_move_to(cr, 233, top);
    cairo_line_to(cr, 251, bottom);
    cairo_move_to(cr, 251, top);
    cairo_line_to(cr, 233, bottom);
    cairo_stroke(cr);

    canvas.save(folder.file("textures/qvex_small.bmp"), bmp_kind::rgba);
}
}

void make_engine_textures(const c_data_folder& folder)
{
    make_blank(folder);
    make_dot(folder);
    make_glow(folder);
    make_ui_button(folder);
    make_qvex_small(folder);
}
