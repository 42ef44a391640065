// The third chapter's small pictures: the things to collect (seeds, dragonfly wings, leaves,
// bee legs and an antenna, pollen), the petals of the tall flower, and the puzzle bar's icon
// (the goal) and hint (what to collect) of its puzzles: the balance, the dragonfly, the pairs
// of leaves, the bee; the fifth hint is the pollen.

#include "canvas.h"
#include "generator.h"
#include "icon_plate.h"

#include <cmath>
#include <string>

namespace
{
// Pictures below are drawn in a box of their own units, scaled to the canvas.
template <typename F> void make_picture(const c_data_folder& folder, const std::string& name, int w, int h, double unit_w,
                                        double unit_h, F draw)
{
    c_canvas canvas(w, h);
    cairo_scale(canvas.cr(), w / unit_w, h / unit_h);
    draw(canvas.cr());
    canvas.save(folder.file("textures/" + name), bmp_kind::rgba);
}

// A plump seed, pointed at its top, in a box of 64: brown and plain, or grey with dark stripes.
void seed_outline(cairo_t* cr)
{
    cairo_move_to(cr, 32, 4);
    cairo_curve_to(cr, 52, 16, 56, 48, 32, 60);
    cairo_curve_to(cr, 8, 48, 12, 16, 32, 4);
    cairo_close_path(cr);
}

void draw_seed(cairo_t* cr, bool striped)
{
    seed_outline(cr);
    if (striped)
        fill_radial_preserve(cr, 26, 24, 2, 32, 34, 30, {0.86, 0.84, 0.78}, {0.46, 0.44, 0.40});
    else
        fill_radial_preserve(cr, 26, 24, 2, 32, 34, 30, {0.86, 0.62, 0.34}, {0.44, 0.26, 0.10});
    cairo_save(cr);
    cairo_clip(cr);
    if (striped) {
        cairo_set_source_rgb(cr, 0.14, 0.13, 0.12);
        cairo_set_line_width(cr, 4);
        for (double x : {20.0, 32.0, 44.0}) {
            cairo_move_to(cr, x, 0);
            cairo_curve_to(cr, x + (x - 32) * 0.4, 30, x + (x - 32) * 0.4, 40, x, 64);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    seed_outline(cr);
    cairo_set_source_rgb(cr, 0.22, 0.14, 0.06);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    oval_path(cr, 26, 20, 4, 7, -0.3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
}

// A clear dragonfly wing from its base (left) to a rounded tip, veined, with a dark spot; in a
// box of 128 x 64.
void wing_outline(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 4, 30);
    cairo_curve_to(cr, 30, 8, 100, 6, 122, 20);
    cairo_curve_to(cr, 128, 30, 122, 44, 110, 46);
    cairo_curve_to(cr, 80, 54, 30, 50, 4, 34);
    cairo_close_path(cr);
}

void draw_wing(cairo_t* cr)
{
    wing_outline(cr);
    cairo_set_source_rgba(cr, 0.80, 0.92, 1.0, 0.75);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 0.20, 0.30, 0.40, 0.8);
    cairo_set_line_width(cr, 1.2);
    for (double f : {16.0, 26.0, 36.0, 44.0}) {
        cairo_move_to(cr, 4, 32);
        cairo_curve_to(cr, 40, f, 90, f, 124, f * 0.9 + 4);
    }
    for (double x = 14; x < 120; x += 9) {
        cairo_move_to(cr, x, 4);
        cairo_line_to(cr, x + 4, 60);
    }
    cairo_stroke(cr);
    cairo_rectangle(cr, 100, 10, 12, 12);
    cairo_set_source_rgba(cr, 0.15, 0.10, 0.08, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
    wing_outline(cr);
    cairo_set_source_rgb(cr, 0.15, 0.25, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A leaf on a short stalk, its tip up, veined; in a box of 64 x 96. Green, or autumn orange.
void draw_small_leaf(cairo_t* cr, const double (&light)[3], const double (&dark)[3])
{
    cairo_new_path(cr);
    cairo_move_to(cr, 32, 4);
    cairo_curve_to(cr, 58, 24, 60, 60, 32, 82);
    cairo_curve_to(cr, 4, 60, 6, 24, 32, 4);
    cairo_close_path(cr);
    fill_radial_preserve(cr, 26, 30, 4, 32, 44, 44, light, dark);
    cairo_set_source_rgb(cr, dark[0] * 0.6, dark[1] * 0.6, dark[2] * 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, 32, 94);
    cairo_line_to(cr, 32, 10);
    for (int k = 0; k < 4; ++k) {
        const double y = 24 + 14 * k;
        cairo_move_to(cr, 32, y + 8);
        cairo_line_to(cr, 18, y);
        cairo_move_to(cr, 32, y + 8);
        cairo_line_to(cr, 46, y);
    }
    cairo_stroke(cr);
}

// A bee's leg: a hairy black-and-gold thigh bent at the knee, the foot to the right; in a box
// of 96 x 48.
void draw_leg(cairo_t* cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 8, 38);
    cairo_line_to(cr, 40, 10);
    cairo_line_to(cr, 86, 36);
    cairo_set_source_rgb(cr, 0.10, 0.08, 0.06);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // The golden pollen basket on the shin, and hairs.
    oval_path(cr, 62, 23, 14, 6, 0.52);
    cairo_set_source_rgb(cr, 0.92, 0.70, 0.18);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.30, 0.24, 0.14);
    cairo_set_line_width(cr, 1.2);
    for (int k = 0; k < 8; ++k) {
        const double x = 14 + 9 * k;
        const double y = k < 4 ? 34 - 7 * k : 14 + 5 * (k - 4);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 2, y + 8);
    }
    cairo_stroke(cr);
    cairo_move_to(cr, 86, 36);
    cairo_line_to(cr, 92, 42);
    cairo_move_to(cr, 86, 36);
    cairo_line_to(cr, 94, 34);
    cairo_set_source_rgb(cr, 0.10, 0.08, 0.06);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A bee's antenna: a black feeler with an elbow, thicker towards its club; in a box of 96 x 32.
void draw_antenna(cairo_t* cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 6, 26);
    cairo_line_to(cr, 30, 22);
    cairo_curve_to(cr, 50, 18, 70, 8, 88, 8);
    cairo_set_source_rgb(cr, 0.08, 0.07, 0.06);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    oval_path(cr, 86, 9, 8, 5, -0.2);
    cairo_fill(cr);
    cairo_arc(cr, 30, 22, 4, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.40, 0.30, 0.18);
    cairo_fill(cr);
}

// A ball of golden pollen, grainy, in a box of 64.
void draw_pollen(cairo_t* cr, uint32_t seed)
{
    cairo_arc(cr, 32, 32, 26, 0, 2 * pi);
    fill_radial_preserve(cr, 24, 22, 2, 32, 32, 28, {1.0, 0.92, 0.45}, {0.86, 0.56, 0.08});
    cairo_set_source_rgb(cr, 0.55, 0.30, 0.02);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    c_random random(seed);
    for (int k = 0; k < 40; ++k) {
        const double a = random.between(0, 2 * pi);
        const double r = random.between(0, 23);
        cairo_arc(cr, 32 + r * std::cos(a), 32 + r * std::sin(a), random.between(1.2, 2.6), 0, 2 * pi);
        cairo_set_source_rgba(cr, 1, 0.98, 0.70, 0.8);
        cairo_fill(cr);
    }
}

// A long white petal flushed pink at its base (left), its tip to the right; 256 x 128.
void draw_petal(cairo_t* cr)
{
    cairo_move_to(cr, 4, 64);
    cairo_curve_to(cr, 60, 6, 220, 0, 252, 56);
    cairo_curve_to(cr, 254, 66, 252, 72, 246, 78);
    cairo_curve_to(cr, 210, 126, 60, 122, 4, 64);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 256, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.92, 0.50, 0.66);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 0.99, 0.88, 0.92);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.98, 0.98);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgb(cr, 0.78, 0.56, 0.64);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0.86, 0.62, 0.72, 0.7);
    cairo_set_line_width(cr, 1.5);
    for (double f : {-0.5, 0.0, 0.5}) {
        cairo_move_to(cr, 10, 64);
        cairo_curve_to(cr, 80, 64 + f * 60, 170, 64 + f * 60, 236, 64 + f * 20);
    }
    cairo_stroke(cr);
}

// Icon 0: a twig balanced on a pebble.
void draw_balance_icon(cairo_t* cr)
{
    plate(cr, 0.26, 0.30, 0.22);
    oval_path(cr, 64, 88, 22, 16);
    fill_radial_preserve(cr, 58, 80, 2, 64, 88, 24, {0.80, 0.78, 0.72}, {0.42, 0.40, 0.36});
    cairo_new_path(cr);
    cairo_move_to(cr, 18, 80);
    cairo_line_to(cr, 110, 62);
    cairo_set_source_rgb(cr, 0.46, 0.30, 0.14);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Icon 1: a dragonfly seen from above, flying left.
void draw_dragonfly_icon(cairo_t* cr)
{
    plate(cr, 0.20, 0.30, 0.36);
    cairo_set_source_rgba(cr, 0.85, 0.95, 1.0, 0.8);
    for (double side : {-1.0, 1.0})
        for (double dx : {0.0, 14.0}) {
            oval_path(cr, 50 + dx, 64 + side * 22, 8, 22, side * (0.25 - dx * 0.02));
            cairo_fill(cr);
        }
    cairo_move_to(cr, 48, 64);
    cairo_line_to(cr, 112, 64);
    cairo_set_source_rgb(cr, 0.16, 0.42, 0.86);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    oval_path(cr, 50, 64, 10, 8);
    cairo_set_source_rgb(cr, 0.26, 0.62, 0.34);
    cairo_fill(cr);
    for (double y : {58.0, 70.0}) {
        cairo_arc(cr, 36, y, 6, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.20, 0.80, 0.80);
        cairo_fill(cr);
    }
}

// Icon 2: two leaves turned up, each showing a beetle.
void draw_pairs_icon(cairo_t* cr)
{
    plate(cr, 0.22, 0.34, 0.20);
    for (double x : {42.0, 86.0}) {
        oval_path(cr, x, 64, 18, 34);
        cairo_set_source_rgb(cr, 0.88, 0.92, 0.74);
        cairo_fill(cr);
        oval_path(cr, x, 66, 9, 12);
        cairo_set_source_rgb(cr, 0.82, 0.18, 0.12);
        cairo_fill(cr);
        cairo_arc(cr, x, 52, 5, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.10, 0.08, 0.06);
        cairo_fill(cr);
    }
}

// Icon 3: a bee, striped, with its wings up.
void draw_bee_icon(cairo_t* cr)
{
    plate(cr, 0.34, 0.28, 0.16);
    oval_path(cr, 60, 42, 14, 22, -0.5);
    oval_path(cr, 80, 42, 14, 22, 0.5);
    cairo_set_source_rgba(cr, 0.88, 0.95, 1.0, 0.8);
    cairo_fill(cr);
    oval_path(cr, 70, 72, 30, 20);
    cairo_set_source_rgb(cr, 0.96, 0.76, 0.16);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.10, 0.08, 0.06);
    for (double x : {60.0, 78.0, 96.0})
        cairo_rectangle(cr, x - 4, 40, 8, 60);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_arc(cr, 36, 70, 12, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.12, 0.10, 0.08);
    cairo_fill(cr);
}
}

void make_chapter_3_textures(const c_data_folder& folder)
{
    make_picture(folder, "c3/p0/seed1.bmp", 48, 48, 64, 64, [](cairo_t* cr) { draw_seed(cr, false); });
    make_picture(folder, "c3/p0/seed2.bmp", 48, 48, 64, 64, [](cairo_t* cr) { draw_seed(cr, true); });
    make_picture(folder, "c3/p1/wing1.bmp", 64, 32, 128, 64, draw_wing);
    make_picture(folder, "c3/p1/wing2.bmp", 64, 32, 128, 64, [](cairo_t* cr) {
        cairo_translate(cr, 128, 0);
        cairo_scale(cr, -1, 1);
        draw_wing(cr);
    });
    make_picture(folder, "c3/p2/leaf1.bmp", 40, 60, 64, 96,
                 [](cairo_t* cr) { draw_small_leaf(cr, {0.56, 0.84, 0.32}, {0.22, 0.48, 0.14}); });
    make_picture(folder, "c3/p2/leaf2.bmp", 40, 60, 64, 96,
                 [](cairo_t* cr) { draw_small_leaf(cr, {0.98, 0.70, 0.24}, {0.72, 0.30, 0.08}); });
    for (const char* leg : {"c3/p3/leg2a.bmp", "c3/p3/leg3a.bmp", "c3/p3/leg3b.bmp"})
        make_picture(folder, leg, 48, 24, 96, 48, draw_leg);
    make_picture(folder, "c3/p3/antennaa.bmp", 48, 16, 96, 32, draw_antenna);
    make_picture(folder, "c3/p4/pollen1.bmp", 64, 64, 64, 64, [](cairo_t* cr) { draw_pollen(cr, 3); });
    make_picture(folder, "c3/p4/pollen2.bmp", 64, 64, 64, 64, [](cairo_t* cr) { draw_pollen(cr, 8); });
    make_picture(folder, "c3/petal.bmp", 128, 64, 256, 128, draw_petal);

    make_icon(folder, "textures/c3/p0/icon.bmp", draw_balance_icon);
    make_icon(folder, "textures/c3/p1/icon.bmp", draw_dragonfly_icon);
    make_icon(folder, "textures/c3/p2/icon.bmp", draw_pairs_icon);
    make_icon(folder, "textures/c3/p3/icon.bmp", draw_bee_icon);
    make_hint(folder, "textures/c3/p0/hint.bmp", [](cairo_t* cr) {
        for (double x : {22.0, 62.0}) {
            cairo_save(cr);
            cairo_translate(cr, x, 34);
            cairo_scale(cr, 0.7, 0.9);
            draw_seed(cr, x > 40);
            cairo_restore(cr);
        }
    });
    make_hint(folder, "textures/c3/p1/hint.bmp", [](cairo_t* cr) {
        cairo_translate(cr, 14, 24);
        cairo_scale(cr, 0.78, 0.78);
        draw_wing(cr);
        cairo_translate(cr, 0, 56);
        draw_wing(cr);
    });
    make_hint(folder, "textures/c3/p2/hint.bmp", [](cairo_t* cr) {
        cairo_translate(cr, 24, 24);
        cairo_scale(cr, 0.8, 0.8);
        draw_small_leaf(cr, {0.56, 0.84, 0.32}, {0.22, 0.48, 0.14});
        cairo_translate(cr, 40, 4);
        draw_small_leaf(cr, {0.98, 0.70, 0.24}, {0.72, 0.30, 0.08});
    });
    make_hint(folder, "textures/c3/p3/hint.bmp", [](cairo_t* cr) {
        cairo_translate(cr, 18, 22);
        cairo_scale(cr, 0.95, 0.95);
        for (int k = 0; k < 3; ++k) {
            draw_leg(cr);
            cairo_translate(cr, 0, 20);
        }
        draw_antenna(cr);
    });
    make_hint(folder, "textures/c3/p4/hint.bmp", [](cairo_t* cr) {
        cairo_translate(cr, 18, 32);
        cairo_scale(cr, 0.75, 0.75);
        draw_pollen(cr, 3);
        cairo_translate(cr, 58, 20);
        draw_pollen(cr, 8);
    });
}
