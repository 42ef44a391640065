// The fifth chapter's small pictures: the bark door and the mushroom step, the five things to
// collect (glowing spores, moth-wing scales, dew drops, fireflies, carved ring stones), and the
// puzzle bar's icon (the goal) and hint (what to collect) of its five puzzles: the mushroom steps,
// the moth carving, the fern bridge, the knot-hole's night view and the door's ring lock.

#include "canvas.h"
#include "generator.h"
#include "icon_plate.h"

#include <cmath>
#include <string>

namespace
{
// A puffball spore glowing pale green, its fuzzy rim catching the light; drawn in a box of s.
void draw_spore(cairo_t* cr, double s, double hue)
{
    // The save here and the restore at the end keep the caller's transform, so a caller can
    // translate before calling, as the hint pictures do. Every shape is laid out in a 64 by 64 box
    // and scaled to s, so s of 64 draws at 1:1 and s of 80 at 1.25.
    cairo_save(cr);
    cairo_scale(cr, s / 64.0, s / 64.0);
    // The halo runs from radius 4 to 31 around the box centre and is painted over the whole box;
    // its last stop has zero alpha, so it fades out before the corners.
    cairo_pattern_t* halo = cairo_pattern_create_radial(32, 32, 4, 32, 32, 31);
    cairo_pattern_add_color_stop_rgba(halo, 0, 0.80, 1.0, 0.60 + hue, 0.9);
    cairo_pattern_add_color_stop_rgba(halo, 0.55, 0.55, 0.90, 0.40 + hue, 0.6);
    cairo_pattern_add_color_stop_rgba(halo, 1, 0.30, 0.70, 0.30, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    oval_path(cr, 32, 34, 15, 14);
    // The fill keeps the oval's path because the outline stroke just below draws that same oval.
    fill_radial_preserve(cr, 27, 28, 1, 32, 34, 16, {0.95, 1.0, 0.85}, {0.50, 0.80, 0.35 + hue});
    cairo_set_source_rgba(cr, 0.30, 0.50, 0.20, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) {
        // The hue value is added to the blue stops and also turns the ring of seven dots by that
        // many radians. With hue 0.08, dot 0 sits near (39.97, 34.56) on an 8 by 7 ellipse around
        // (32, 34).
        const double a = 2 * pi * i / 7 + hue;
        cairo_arc(cr, 32 + 8 * std::cos(a), 34 + 7 * std::sin(a), 1.6, 0, 2 * pi);
        cairo_set_source_rgba(cr, 0.35, 0.55, 0.25, 0.7);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A moth-wing scale: a dusty brown leaf shape with a ringed eye spot; drawn in a box of s.
void draw_wing_scale(cairo_t* cr, double s, double turn)
{
    cairo_save(cr);
    cairo_scale(cr, s / 64.0, s / 64.0);
    // Moving the origin to the box centre makes the turn rotate the scale about its middle.
    cairo_translate(cr, 32, 32);
    cairo_rotate(cr, turn);
    cairo_move_to(cr, 0, -28);
    cairo_curve_to(cr, 20, -20, 22, 14, 0, 28);
    cairo_curve_to(cr, -22, 14, -20, -20, 0, -28);
    cairo_close_path(cr);
    fill_radial_preserve(cr, -6, -10, 2, 0, 0, 30, {0.82, 0.70, 0.52}, {0.48, 0.36, 0.24});
    cairo_set_source_rgb(cr, 0.28, 0.20, 0.12);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Each row is a radius followed by a colour. They are drawn from the largest radius down, so
    // the gold ring of 6 covers the middle of the dark 9, and the dark 3 sits on top as the pupil.
    const double rings[3][4] = {{9, 0.20, 0.14, 0.10}, {6, 0.95, 0.80, 0.40}, {3, 0.10, 0.08, 0.06}};
    for (const auto& r : rings) {
        cairo_arc(cr, 0, 4, r[0], 0, 2 * pi);
        cairo_set_source_rgb(cr, r[1], r[2], r[3]);
        cairo_fill(cr);
    }
    cairo_set_source_rgba(cr, 0.95, 0.90, 0.80, 0.35);
    // Five faint veins fan out slightly, since each top x is i*5 and each bottom x is i*6; i of 2
    // runs from (10, -20) to (12, 18). All five are stroked at once, and cairo takes the width at
    // stroke time, so it can be set after the path is built.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * 5, -20);
        cairo_line_to(cr, i * 6, 18);
    }
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A round dew drop, clear blue with a bright highlight; drawn in a box of s.
void draw_dew(cairo_t* cr, double s, double stretch)
{
    cairo_save(cr);
    cairo_scale(cr, s / 64.0, s / 64.0);
    // The stretch value lowers the drop's tip; k of 1 gives stretch 4 and a tip at y 10, and k of
    // 2 gives 8 and a tip at y 14. The first and last curves share that point, so the outline
    // closes on it.
    cairo_move_to(cr, 32, 6 + stretch);
    cairo_curve_to(cr, 44, 22, 54, 32, 54, 42);
    cairo_curve_to(cr, 54, 54, 44, 60, 32, 60);
    cairo_curve_to(cr, 20, 60, 10, 54, 10, 42);
    cairo_curve_to(cr, 10, 32, 20, 22, 32, 6 + stretch);
    cairo_close_path(cr);
    fill_radial_preserve(cr, 26, 36, 2, 32, 42, 26, {0.85, 0.95, 1.0}, {0.25, 0.55, 0.85});
    cairo_set_source_rgba(cr, 0.10, 0.30, 0.60, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    oval_path(cr, 24, 38, 4, 7, -0.4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A firefly from above: a dark body, its tail glowing yellow-green; drawn in a box of s.
void draw_firefly(cairo_t* cr, double s, double turn)
{
    cairo_save(cr);
    cairo_scale(cr, s / 64.0, s / 64.0);
    cairo_translate(cr, 32, 32);
    cairo_rotate(cr, turn);
    // The glow is centred on the tail at (0, 12) in the turned frame, so it turns with the insect.
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 12, 2, 0, 12, 30);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.95, 1.0, 0.45, 0.95);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.70, 0.95, 0.20, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    oval_path(cr, 0, 12, 8, 11);
    cairo_set_source_rgb(cr, 1.0, 1.0, 0.65);
    cairo_fill(cr);
    // The body oval spans y -19 to 7 and is drawn after the tail, which spans y 1 to 23, so it
    // hides the tail's upper part. The head and the centre line are then laid over the body.
    oval_path(cr, 0, -6, 9, 13);
    cairo_set_source_rgb(cr, 0.22, 0.18, 0.14);
    cairo_fill(cr);
    oval_path(cr, 0, -20, 6, 5);
    cairo_set_source_rgb(cr, 0.85, 0.30, 0.20);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.12, 0.10, 0.08);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 0, -19);
    cairo_line_to(cr, 0, 6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A carved stone, a short arc of a ring with a groove along it; drawn in a box of s.
void draw_ring_stone(cairo_t* cr, double s, double turn)
{
    cairo_save(cr);
    cairo_scale(cr, s / 64.0, s / 64.0);
    // The origin goes to the bottom centre at (32, 52), so the ring's upper arcs rise from there;
    // the outer radius of 44 reaches up to y 8.
    cairo_translate(cr, 32, 52);
    cairo_rotate(cr, turn);
    // Clearing the path makes sure the outer arc does not begin with a line from a leftover point.
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 44, -pi * 0.80, -pi * 0.20);
    // The reversed inner arc at radius 24 follows the outer arc at 44, and the close joins them
    // into a band of stone.
    cairo_arc_negative(cr, 0, 0, 24, -pi * 0.20, -pi * 0.80);
    cairo_close_path(cr);
    fill_radial_preserve(cr, -8, -40, 2, 0, -30, 30, {0.80, 0.78, 0.70}, {0.45, 0.43, 0.38});
    cairo_set_source_rgb(cr, 0.22, 0.20, 0.18);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // The groove at radius 34 runs midway between the band's edges and spans slightly less angle,
    // so it stops short of both ends.
    cairo_arc(cr, 0, 0, 34, -pi * 0.76, -pi * 0.24);
    cairo_set_source_rgba(cr, 0.25, 0.22, 0.18, 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The draw callable gets the context and a variant k of 1 or 2, and each result is saved as a 64
// by 64 picture. A stem of "c5/p0/spore" gives textures/c5/p0/spore1.bmp and spore2.bmp.
template <typename D> void make_pair(const c_data_folder& folder, const std::string& stem, D draw)
{
    for (int k = 1; k <= 2; ++k) {
        c_canvas canvas(64, 64);
        draw(canvas.cr(), k);
        canvas.save(folder.file("textures/" + stem + std::to_string(k) + ".bmp"), bmp_kind::rgba);
    }
}

void make_collectibles(const c_data_folder& folder)
{
    // Each lambda turns k into one drawing parameter: spore hue 0.08 or 0.16, scale turn -0.3 or
    // 0.4, dew stretch 4 or 8, firefly turn 0.5 or -0.7, stone turn 0 or 0.3.
    make_pair(folder, "c5/p0/spore", [](cairo_t* cr, int k) { draw_spore(cr, 64, 0.08 * k); });
    make_pair(folder, "c5/p1/scale", [](cairo_t* cr, int k) { draw_wing_scale(cr, 64, k == 1 ? -0.3 : 0.4); });
    make_pair(folder, "c5/p2/dew", [](cairo_t* cr, int k) { draw_dew(cr, 64, 4.0 * k); });
    make_pair(folder, "c5/p4/firefly", [](cairo_t* cr, int k) { draw_firefly(cr, 64, k == 1 ? 0.5 : -0.7); });
    make_pair(folder, "c5/p7/stone", [](cairo_t* cr, int k) { draw_ring_stone(cr, 64, k == 1 ? 0.0 : 0.3); });
}

// Red-capped mushrooms in a ring on the plate.
void draw_mushroom_icon(cairo_t* cr)
{
    plate(cr, 0.16, 0.22, 0.18);
    for (int i = 0; i < 6; ++i) {
        const double a = 2 * pi * i / 6;
        // The six mushrooms sit on a 30 by 18 ellipse around (64, 66), and mushroom 0 is at (94,
        // 66). Each stem is filled before its cap, and the cap is the upper half disc from angle
        // pi to 2 pi, since y grows downward.
        const double x = 64 + 30 * std::cos(a), y = 66 + 18 * std::sin(a);
        cairo_rectangle(cr, x - 3, y - 4, 6, 12);
        cairo_set_source_rgb(cr, 0.92, 0.88, 0.78);
        cairo_fill(cr);
        cairo_arc(cr, x, y - 4, 10, pi, 2 * pi);
        cairo_set_source_rgb(cr, 0.80, 0.22, 0.16);
        cairo_fill(cr);
    }
}

// A moth with spread wings, an eye spot on each.
void draw_moth_icon(cairo_t* cr)
{
    plate(cr, 0.18, 0.16, 0.24);
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, 64, 64);
        // A side of -1 mirrors the same wing paths into the left wing, and the save and restore
        // undo the mirror before the next side.
        cairo_scale(cr, side, 1);
        cairo_move_to(cr, 2, -6);
        cairo_curve_to(cr, 20, -40, 50, -36, 44, -6);
        cairo_curve_to(cr, 42, 8, 30, 12, 2, 4);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.70, 0.58, 0.42);
        cairo_fill(cr);
        cairo_move_to(cr, 2, 4);
        cairo_curve_to(cr, 24, 10, 32, 30, 16, 34);
        // This lower-wing path is left open; cairo's fill closes it.
        cairo_curve_to(cr, 8, 34, 4, 20, 2, 8);
        cairo_set_source_rgb(cr, 0.58, 0.46, 0.32);
        cairo_fill(cr);
        cairo_arc(cr, 26, -14, 7, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.15, 0.10, 0.08);
        cairo_fill(cr);
        cairo_arc(cr, 26, -14, 3.5, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.95, 0.82, 0.40);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The body is drawn after the loop so that it covers both wings' roots.
    oval_path(cr, 64, 66, 5, 20);
    cairo_set_source_rgb(cr, 0.40, 0.32, 0.22);
    cairo_fill(cr);
}

// A fern frond unrolling from its crozier.
void draw_fern_icon(cairo_t* cr)
{
    plate(cr, 0.16, 0.24, 0.16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.45, 0.75, 0.30);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, 30, 100);
    cairo_curve_to(cr, 50, 60, 90, 70, 92, 46);
    cairo_stroke(cr);
    cairo_arc(cr, 84, 44, 8, 0, 1.7 * pi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    // Leaflets start at i of 1 through 5 along the line from (30, 100) to (86, 52), with i of 3 at
    // (58, 76). Each gets one stroke up and to the left and one down and to the right, and all are
    // stroked together at width 3.
    for (int i = 1; i < 6; ++i) {
        const double t = i / 6.0;
        const double x = 30 + 56 * t, y = 100 - 48 * t;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 6, y - 16);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 12, y + 8);
    }
    cairo_stroke(cr);
}

// A crescent moon in a round knot-hole.
void draw_moon_icon(cairo_t* cr)
{
    plate(cr, 0.30, 0.20, 0.12);
    cairo_arc(cr, 64, 64, 38, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.06, 0.08, 0.20);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The two circles are filled with the even-odd rule, so only the area covered by exactly one
    // of them is lit. The rule is part of the context's state, so it is set back to winding
    // afterwards.
    cairo_arc(cr, 60, 60, 20, 0, 2 * pi);
    cairo_arc_negative(cr, 70, 54, 17, 2 * pi, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, 0.98, 0.94, 0.70);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Three stone rings round a keyhole.
void draw_lock_icon(cairo_t* cr)
{
    plate(cr, 0.22, 0.20, 0.18);
    const double shades[3] = {0.72, 0.62, 0.52};
    for (int k = 0; k < 3; ++k) {
        // The discs have radii 44, 32 and 20 and are drawn from largest to smallest, so each one
        // sits on the last. The outer ring is lightest, for example (0.72, 0.684, 0.612).
        cairo_arc(cr, 64, 64, 44 - 12 * k, 0, 2 * pi);
        cairo_set_source_rgb(cr, shades[k], shades[k] * 0.95, shades[k] * 0.85);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.20, 0.18, 0.16);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 64, 60, 6, 0, 2 * pi);
    // The move starts a new subpath, so the keyhole's round head and its flared slot are filled in
    // the same call.
    cairo_move_to(cr, 60, 62);
    cairo_line_to(cr, 68, 62);
    cairo_line_to(cr, 70, 78);
    cairo_line_to(cr, 58, 78);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.08, 0.06, 0.05);
    cairo_fill(cr);
}

// The door in the bark: planks of dark bark in a rounded frame, a knot for a handle. 128 x 256.
void make_door(const c_data_folder& folder)
{
    c_canvas canvas(128, 256);
    cairo_t* cr = canvas.cr();
    rounded_rect(cr, 4, 4, 120, 248, 40);
    vertical_gradient(cr, 0, 256, {{0, 0.42, 0.28, 0.16}, {1, 0.24, 0.15, 0.08}});
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.12, 0.08, 0.04);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // The fixed seed gives the bark grain its jitter. There are 14 lines at x 12 to 116, each with
    // 11 points from y 14 to 244 spaced 23 apart, and each point shifts by up to 2.5 either way.
    c_random random(55);
    cairo_set_line_width(cr, 1.6);
    for (int i = 0; i < 14; ++i) {
        const double x = 12 + 8 * i;
        cairo_move_to(cr, x, 14);
        for (int y = 14; y <= 244; y += 23)
            cairo_line_to(cr, x + random.between(-2.5, 2.5), y);
        cairo_set_source_rgba(cr, 0.10, 0.06, 0.03, 0.6);
        cairo_stroke(cr);
    }
    for (double y : {70.0, 190.0}) {
        cairo_rectangle(cr, 8, y - 6, 112, 12);
        cairo_set_source_rgb(cr, 0.30, 0.20, 0.10);
        cairo_fill(cr);
    }
    oval_path(cr, 96, 132, 9, 11);
    fill_radial_preserve(cr, 93, 128, 1, 96, 132, 11, {0.70, 0.55, 0.35}, {0.28, 0.18, 0.08});
    // The fill left the knot's path in place; it is dropped here because nothing strokes it.
    cairo_new_path(cr);
    canvas.save(folder.file("textures/c5/door.bmp"), bmp_kind::rgba);
}

// A mushroom step seen from the side: a broad brown cap with pale gills under it. 128 x 64.
void make_mushroom(const c_data_folder& folder)
{
    c_canvas canvas(128, 64);
    cairo_t* cr = canvas.cr();
    // The stem is filled first, so the cap, whose flat underside closes at y 40, covers the stem's
    // top four rows.
    cairo_rectangle(cr, 52, 36, 24, 28);
    cairo_set_source_rgb(cr, 0.88, 0.84, 0.72);
    cairo_fill(cr);
    cairo_move_to(cr, 4, 40);
    cairo_curve_to(cr, 8, 6, 120, 6, 124, 40);
    cairo_close_path(cr);
    fill_radial_preserve(cr, 50, 14, 2, 64, 30, 64, {0.86, 0.56, 0.30}, {0.50, 0.26, 0.12});
    cairo_set_source_rgb(cr, 0.30, 0.14, 0.06);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0.95, 0.90, 0.78, 0.9);
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 20; ++i) {
        cairo_move_to(cr, 10 + 5.5 * i, 40);
        // Each gill pulls toward x 64 by a factor of 0.7 as it drops from y 40 to 44; gill 0 runs
        // from (10, 40) to (26.2, 44).
        cairo_line_to(cr, 64 + (10 + 5.5 * i - 64) * 0.7, 44);
    }
    cairo_stroke(cr);
    // Seven pale flecks land at random inside the cap's area, at x 24 to 104 and y 18 to 32.
    c_random random(21);
    for (int i = 0; i < 7; ++i) {
        oval_path(cr, random.between(24, 104), random.between(18, 32), random.between(3, 6), random.between(2, 4));
        cairo_set_source_rgba(cr, 0.98, 0.92, 0.80, 0.8);
        cairo_fill(cr);
    }
    canvas.save(folder.file("textures/c5/mushroom.bmp"), bmp_kind::rgba);
}
}

void make_chapter_5_textures(const c_data_folder& folder)
{
    make_collectibles(folder);
    make_door(folder);
    make_mushroom(folder);
    make_icon(folder, "textures/c5/p0/icon.bmp", draw_mushroom_icon);
    make_icon(folder, "textures/c5/p1/icon.bmp", draw_moth_icon);
    make_icon(folder, "textures/c5/p2/icon.bmp", draw_fern_icon);
    make_icon(folder, "textures/c5/p4/icon.bmp", draw_moon_icon);
    make_icon(folder, "textures/c5/p7/icon.bmp", draw_lock_icon);
    // Each hint shifts in by 24 and then draws an 80 box, using the same parameter as that
    // collectible's first variant.
    make_hint(folder, "textures/c5/p0/hint.bmp", [](cairo_t* cr) {
        cairo_translate(cr, 24, 24);
        draw_spore(cr, 80, 0.08);
    });
    make_hint(folder, "textures/c5/p1/hint.bmp", [](cairo_t* cr) {
        cairo_translate(cr, 24, 24);
        draw_wing_scale(cr, 80, -0.3);
    });
    make_hint(folder, "textures/c5/p2/hint.bmp", [](cairo_t* cr) {
        cairo_translate(cr, 24, 24);
        draw_dew(cr, 80, 4);
    });
    make_hint(folder, "textures/c5/p4/hint.bmp", [](cairo_t* cr) {
        cairo_translate(cr, 24, 24);
        draw_firefly(cr, 80, 0.5);
    });
    make_hint(folder, "textures/c5/p7/hint.bmp", [](cairo_t* cr) {
        cairo_translate(cr, 24, 24);
        draw_ring_stone(cr, 80, 0);
    });
}
