// The first chapter's small pictures: the grub's silk thread and the knot it hangs from, the
// three things to collect (a sprout, a poppy seed head, a tuft of thistle silk), and the puzzle
// bar's icon (the goal) and hint (what to collect) of its three puzzles: the cocoon, the grub
// lowered on its thread, the seed wheel.

#include "canvas.h"
#include "generator.h"
#include "puzzle_icons.h"

#include <cmath>

namespace
{
// A soft white strand down the middle of a 16 x 64 picture, repeating top to bottom.
void make_thread(const c_data_folder& folder)
{
    c_canvas canvas(16, 64);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 16, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.65, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    canvas.save(folder.file("textures/c1/thread.bmp"), bmp_kind::rgba);
}

// A small pale knot where the thread is fixed.
void make_thread_head(const c_data_folder& folder)
{
    c_canvas canvas(16, 16);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(7, 7, 0, 8, 8, 7.5);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0.92, 0.92, 0.88, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0.85, 0.85, 0.80, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 8, 8, 7.5, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    canvas.save(folder.file("textures/c1/thread_head.bmp"), bmp_kind::rgba);
}

// A green shoot breaking out of a crumb of soil, two leaves unfolding from its stem; drawn in
// a box of w x h.
void draw_sprout(cairo_t* cr, double w, double h)
{
    cairo_save(cr);
    cairo_scale(cr, w / 64.0, h / 128.0);
    oval_path(cr, 32, 118, 24, 8);
    cairo_set_source_rgb(cr, 0.36, 0.24, 0.14);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 32, 118);
    cairo_curve_to(cr, 30, 90, 36, 70, 32, 40);
    cairo_set_source_rgb(cr, 0.30, 0.58, 0.20);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, 32, 44);
        cairo_scale(cr, side, 1);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 6, -22, 24, -30, 29, -26);
        cairo_curve_to(cr, 28, -10, 14, 2, 0, 0);
        cairo_close_path(cr);
        cairo_restore(cr);
        cairo_pattern_t* leaf = cairo_pattern_create_linear(32, 20, 32 + 28 * side, 20);
        cairo_pattern_add_color_stop_rgb(leaf, 0, 0.36, 0.70, 0.24);
        cairo_pattern_add_color_stop_rgb(leaf, 1, 0.62, 0.88, 0.38);
        cairo_set_source(cr, leaf);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(leaf);
        cairo_set_source_rgb(cr, 0.18, 0.40, 0.12);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // A curled new leaf at the tip.
    cairo_arc(cr, 32, 36, 5, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.55, 0.84, 0.34);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A poppy seed head: a blue-grey capsule under a flat crown of ridges, on a short stalk; in a
// box of s x s.
void draw_seed_head(cairo_t* cr, double s)
{
    cairo_save(cr);
    cairo_scale(cr, s / 64.0, s / 64.0);
    cairo_move_to(cr, 32, 62);
    cairo_line_to(cr, 32, 50);
    cairo_set_source_rgb(cr, 0.40, 0.48, 0.30);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    oval_path(cr, 32, 34, 19, 18);
    fill_radial_preserve(cr, 26, 28, 2, 32, 34, 20, {0.78, 0.80, 0.66}, {0.46, 0.52, 0.40});
    cairo_set_source_rgb(cr, 0.28, 0.30, 0.20);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The crown: a flat disc of dark ridges.
    oval_path(cr, 32, 17, 16, 5);
    cairo_set_source_rgb(cr, 0.30, 0.26, 0.20);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.58, 0.52, 0.38);
    cairo_set_line_width(cr, 1.2);
    for (int k = 0; k < 7; ++k) {
        const double a = pi * k / 7 + 0.2;
        cairo_move_to(cr, 32, 17);
        cairo_line_to(cr, 32 + 15 * std::cos(a), 17 - 4.5 * std::sin(a));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A tuft of thistle silk: fine white hairs fanning out of a small brown seed; in s x s.
void draw_silk(cairo_t* cr, double s)
{
    cairo_save(cr);
    cairo_scale(cr, s / 64.0, s / 64.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 23; ++k) {
        const double a = -pi * 0.92 + pi * 0.84 * k / 22;
        const double r = 24 + 4 * std::sin(k * 1.7);
        cairo_move_to(cr, 32, 50);
        cairo_curve_to(cr, 32 + r * 0.3 * std::cos(a), 50 + r * 0.5 * std::sin(a), 32 + r * 0.8 * std::cos(a),
                       44 + r * 0.9 * std::sin(a), 32 + r * std::cos(a), 46 + r * std::sin(a));
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    cairo_pattern_t* glow = cairo_pattern_create_radial(32, 30, 0, 32, 30, 22);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 32, 30, 22, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    oval_path(cr, 32, 54, 3.5, 6);
    cairo_set_source_rgb(cr, 0.45, 0.30, 0.16);
    cairo_fill(cr);
    cairo_restore(cr);
}

void make_collectibles(const c_data_folder& folder)
{
    c_canvas sprout(64, 128);
    draw_sprout(sprout.cr(), 64, 128);
    sprout.save(folder.file("textures/c1/sprout.bmp"), bmp_kind::rgba);
    c_canvas pod(64, 64);
    draw_seed_head(pod.cr(), 64);
    pod.save(folder.file("textures/c1/seed_head.bmp"), bmp_kind::rgba);
    c_canvas silk(64, 64);
    draw_silk(silk.cr(), 64);
    silk.save(folder.file("textures/c1/silk.bmp"), bmp_kind::rgba);
}

// A thread hanging from near the top of an icon's plate down to `bottom`.
void hanging_thread(cairo_t* cr, double x, double bottom)
{
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.90);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x, 8);
    cairo_line_to(cr, x, bottom);
    cairo_stroke(cr);
}

// Icon 0: a closed cocoon hanging on its thread.
void draw_cocoon_icon(cairo_t* cr)
{
    plate(cr, 0.20, 0.28, 0.24);
    hanging_thread(cr, 64, 30);
    cairo_move_to(cr, 64, 28);
    cairo_curve_to(cr, 84, 30, 94, 78, 86, 100);
    cairo_curve_to(cr, 80, 116, 48, 116, 42, 100);
    cairo_curve_to(cr, 34, 78, 44, 30, 64, 28);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(38, 0, 90, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.70, 0.66, 0.56);
    cairo_pattern_add_color_stop_rgb(p, 0.4, 0.98, 0.96, 0.88);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.66, 0.62, 0.52);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgb(cr, 0.45, 0.42, 0.34);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    for (int k = 0; k < 8; ++k) {
        cairo_move_to(cr, 44, 40 + k * 9);
        cairo_curve_to(cr, 56, 44 + k * 9, 72, 46 + k * 9, 86, 52 + k * 9);
    }
    cairo_stroke(cr);
}

// Icon 1: the grub hanging head down on a long thread, with an arrow pointing down.
void draw_thread_icon(cairo_t* cr)
{
    plate(cr, 0.22, 0.26, 0.34);
    hanging_thread(cr, 54, 50);
    const double radii[4] = {9, 12, 12, 15};
    for (int k = 0; k < 4; ++k) {
        cairo_arc(cr, 54, 58 + k * 16, radii[k], 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.82, 0.90, 0.42);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.36, 0.44, 0.12);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 50, 108, 2.5, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.98, 0.86, 0.40);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 90, 40);
    cairo_line_to(cr, 90, 92);
    cairo_stroke(cr);
    cairo_move_to(cr, 78, 80);
    cairo_line_to(cr, 90, 96);
    cairo_line_to(cr, 102, 80);
    cairo_stroke(cr);
}

// Icon 2: the seed wheel, five rings of coloured seeds on eight spokes.
void draw_wheel_icon(cairo_t* cr)
{
    plate(cr, 0.36, 0.24, 0.14);
    const double colours[5][3] = {
        {0.95, 0.76, 0.20}, {0.85, 0.16, 0.14}, {0.22, 0.42, 0.90}, {0.30, 0.72, 0.26}, {0.58, 0.26, 0.72}};
    cairo_set_source_rgb(cr, 0.55, 0.38, 0.20);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 8; ++i) {
        const double a = i * pi / 4;
        cairo_move_to(cr, 64 + 14 * std::sin(a), 64 - 14 * std::cos(a));
        cairo_line_to(cr, 64 + 52 * std::sin(a), 64 - 52 * std::cos(a));
    }
    cairo_stroke(cr);
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 8; ++i) {
            const double a = i * pi / 4 + (j % 2 ? pi / 8 : 0);
            const double r = 20 + 8 * j;
            cairo_arc(cr, 64 + r * std::sin(a), 64 - r * std::cos(a), 3.2, 0, 2 * pi);
            cairo_set_source_rgb(cr, colours[j][0], colours[j][1], colours[j][2]);
            cairo_fill(cr);
        }
}
}

void make_chapter_1_textures(const c_data_folder& folder)
{
    make_thread(folder);
    make_thread_head(folder);
    make_collectibles(folder);
    make_icon(folder, "textures/c1/p0/icon.bmp", draw_cocoon_icon);
    make_icon(folder, "textures/c1/p1/icon.bmp", draw_thread_icon);
    make_icon(folder, "textures/c1/p2/icon.bmp", draw_wheel_icon);
    make_hint(folder, "textures/c1/p0/hint.bmp", [](cairo_t* cr) {
        cairo_translate(cr, 24, 20);
        draw_silk(cr, 80);
    });
    make_hint(folder, "textures/c1/p1/hint.bmp", [](cairo_t* cr) {
        cairo_translate(cr, 38, 10);
        draw_sprout(cr, 52, 104);
    });
    make_hint(folder, "textures/c1/p2/hint.bmp", [](cairo_t* cr) {
        cairo_translate(cr, 24, 24);
        draw_seed_head(cr, 80);
    });
}
