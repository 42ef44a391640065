// The fourth chapter's small pictures: the things to collect (poppy seed capsules, the bark mask,
// grass twine, berries, dew drops, bark chips, fireflies), the red petals that hide the poppies,
// the peg board's piece, hole and reset leaf, and the puzzle bar's icons and hints.

#include "canvas.h"
#include "generator.h"
#include "icon_plate.h"

#include <cmath>
#include <string>

namespace
{
// Each drawing fills a 64-unit box at the origin; callers scale it.

// A poppy seed capsule: a grey-green urn with a flat ribbed crown.
void draw_capsule(cairo_t* cr)
{
    // The urn body runs from its top at y = 16 to a rounded base near y = 60, and it is mirrored
    // about x = 32.
    cairo_move_to(cr, 32, 16);
    cairo_curve_to(cr, 54, 16, 58, 40, 48, 54);
    cairo_curve_to(cr, 42, 62, 22, 62, 16, 54);
    cairo_curve_to(cr, 6, 40, 10, 16, 32, 16);
    cairo_close_path(cr);
    // The light gradient centre at (24, 28) sits up and left on the body. The dark stroke then
    // outlines the same body path.
    fill_radial_preserve(cr, 24, 28, 2, 32, 38, 28, {0.78, 0.84, 0.62}, {0.36, 0.46, 0.30});
    cairo_set_source_rgb(cr, 0.20, 0.26, 0.16);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The crown oval is filled and then outlined, still at width 2, on top of the urn.
    oval_path(cr, 32, 14, 16, 5);
    cairo_set_source_rgb(cr, 0.46, 0.40, 0.52);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.24, 0.20, 0.28);
    cairo_stroke(cr);
    // Seven ribs fan out from the crown centre to x = 17 through 47. k % 2 is non-zero for every
    // odd k, including negative ones (-3 % 2 is -1), so the rib ends alternate between y = 10 and
    // y = 18, giving a jagged rim.
    for (int k = -3; k <= 3; ++k) {
        cairo_move_to(cr, 32, 14);
        cairo_line_to(cr, 32 + k * 5, k % 2 ? 10 : 18);
    }
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A bark mask: an oval of ridged bark with two eye holes and a cord.
void draw_mask(cairo_t* cr)
{
    // The mask oval is filled with a gradient lit from the upper left and then outlined.
    oval_path(cr, 32, 34, 24, 26);
    fill_radial_preserve(cr, 24, 24, 2, 32, 34, 28, {0.66, 0.48, 0.28}, {0.32, 0.21, 0.11});
    cairo_set_source_rgb(cr, 0.16, 0.10, 0.05);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    // Four ridges at x = 18, 27, 36 and 45 wander down the face. They are stroked thin in the
    // outline's dark brown.
    for (int k = 0; k < 4; ++k) {
        cairo_move_to(cr, 18 + k * 9, 12);
        cairo_curve_to(cr, 16 + k * 9, 30, 21 + k * 9, 44, 18 + k * 9, 58);
    }
    cairo_stroke(cr);
    // The two eye holes sit level at x = 23 and 41 and are nearly black.
    for (const double x : {23.0, 41.0}) {
        oval_path(cr, x, 30, 6, 4);
        cairo_set_source_rgb(cr, 0.02, 0.01, 0.0);
        cairo_fill(cr);
    }
    // The cord leaves the mask's left side at (8, 30) and curls up to (14, 6) in a straw colour.
    cairo_move_to(cr, 8, 30);
    cairo_curve_to(cr, 2, 20, 6, 8, 14, 6);
    cairo_set_source_rgb(cr, 0.76, 0.70, 0.44);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A coil of plaited grass twine.
void draw_twine(cairo_t* cr)
{
    // The same path is stroked twice: 6 wide in dark green, then 3 wide in light green on top.
    // This leaves a dark edge along both sides of the cord.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        // The radius grows 1.45 per radian from 6. The last point is at a = 16.3, where r = 6 +
        // 23.6 = 29.6, and y is squashed by 0.8, so the coil stays inside the 64 box. After
        // new_path, the first line_to has no current point and acts as a move_to.
        for (double a = 0; a < 5.2 * pi; a += 0.1) {
            const double r = 6 + a * 1.45;
            cairo_line_to(cr, 32 + r * std::cos(a), 32 + r * std::sin(a) * 0.8);
        }
        // The loose end runs out to the lower right at (60, 58).
        cairo_line_to(cr, 60, 58);
        if (pass == 0) {
            cairo_set_source_rgb(cr, 0.34, 0.40, 0.14);
            cairo_set_line_width(cr, 6);
        } else {
            cairo_set_source_rgb(cr, 0.72, 0.80, 0.36);
            cairo_set_line_width(cr, 3);
        }
        cairo_stroke(cr);
    }
}

// Three red berries on a stalk.
void draw_berries(cairo_t* cr)
{
    // There are two stalks: one curves down to the left berry, and a branch from (34, 16) reaches
    // the right one.
    cairo_move_to(cr, 36, 6);
    cairo_curve_to(cr, 34, 18, 26, 24, 22, 34);
    cairo_move_to(cr, 34, 16);
    cairo_line_to(cr, 44, 36);
    cairo_set_source_rgb(cr, 0.30, 0.40, 0.16);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // These are the berry centres. The third, at (32, 52), hangs below the other two and overlaps
    // both.
    const double at[3][2] = {{22, 40}, {44, 42}, {32, 52}};
    for (const auto& p : at) {
        cairo_arc(cr, p[0], p[1], 11, 0, 2 * pi);
        fill_radial_preserve(cr, p[0] - 4, p[1] - 4, 1, p[0], p[1], 11, {1.0, 0.46, 0.40}, {0.62, 0.06, 0.08});
        // The berry outline is left behind by the preserving fill. Clearing it means the white
        // fill covers only the small glint circle.
        cairo_new_path(cr);
        cairo_arc(cr, p[0] - 4, p[1] - 4, 2.5, 0, 2 * pi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_fill(cr);
    }
}

// A clear drop of dew with a bright highlight.
void draw_dew(cairo_t* cr)
{
    cairo_move_to(cr, 32, 6);
    cairo_curve_to(cr, 40, 22, 54, 32, 54, 42);
    cairo_curve_to(cr, 54, 54, 44, 60, 32, 60);
    cairo_curve_to(cr, 20, 60, 10, 54, 10, 42);
    cairo_curve_to(cr, 10, 32, 24, 22, 32, 6);
    cairo_close_path(cr);
    // Both gradient stops have alpha below 1 (0.95 and 0.85), so the drop lets a little of what is
    // behind it show through.
    cairo_pattern_t* p = cairo_pattern_create_radial(26, 36, 2, 32, 42, 26);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.92, 0.98, 1.0, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.36, 0.62, 0.86, 0.85);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgb(cr, 0.20, 0.40, 0.62);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A tilted white oval left of centre gives the highlight.
    oval_path(cr, 24, 40, 4, 7, 0.4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
}

// A curved chip of bark, carved on its face.
void draw_chip(cairo_t* cr)
{
    // The chip is a four-sided shape with corners at (8, 20), (46, 8), (58, 40) and (20, 58).
    cairo_move_to(cr, 8, 20);
    cairo_line_to(cr, 46, 8);
    cairo_line_to(cr, 58, 40);
    cairo_line_to(cr, 20, 58);
    cairo_close_path(cr);
    fill_radial_preserve(cr, 24, 20, 2, 32, 32, 34, {0.70, 0.52, 0.32}, {0.36, 0.24, 0.12});
    cairo_set_source_rgb(cr, 0.18, 0.11, 0.05);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // With y pointing down, angles 0.3 to 2.6 lie below the centre, so the carving is a curved
    // groove under the middle. It keeps the outline's colour and width.
    cairo_arc(cr, 32, 32, 8, 0.3, 2.6);
    cairo_stroke(cr);
}

// A firefly glowing green-gold at its tail.
void draw_firefly(cairo_t* cr)
{
    // The glow is painted first so the body and wing sit on it. It fades to zero alpha at radius
    // 24.
    cairo_pattern_t* glow = cairo_pattern_create_radial(40, 38, 0, 40, 38, 24);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.9, 1.0, 0.4, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.6, 1.0, 0.2, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 40, 38, 24, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    oval_path(cr, 28, 30, 14, 7, 0.5);
    cairo_set_source_rgb(cr, 0.18, 0.14, 0.10);
    cairo_fill(cr);
    // The pale yellow tail is placed at the glow's centre, (40, 38).
    oval_path(cr, 40, 38, 8, 6, 0.5);
    cairo_set_source_rgb(cr, 1.0, 1.0, 0.6);
    cairo_fill(cr);
    // The translucent wing is drawn last, over the body's back.
    oval_path(cr, 26, 22, 10, 5, -0.3);
    cairo_set_source_rgba(cr, 0.9, 0.95, 1.0, 0.6);
    cairo_fill(cr);
}

// A crumpled red poppy petal with a dark blotch at its base.
void draw_petal(cairo_t* cr)
{
    // The petal narrows to its base at (32, 60) and widens to a rounded top.
    cairo_move_to(cr, 32, 60);
    cairo_curve_to(cr, 4, 50, 0, 16, 14, 6);
    cairo_curve_to(cr, 24, 0, 40, 0, 50, 6);
    cairo_curve_to(cr, 64, 16, 60, 50, 32, 60);
    cairo_close_path(cr);
    fill_radial_preserve(cr, 30, 22, 2, 32, 34, 34, {1.0, 0.30, 0.20}, {0.70, 0.06, 0.06});
    cairo_set_source_rgb(cr, 0.50, 0.04, 0.04);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    oval_path(cr, 32, 52, 8, 6);
    cairo_set_source_rgb(cr, 0.12, 0.04, 0.06);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.55, 0.05, 0.05, 0.6);
    // Five veins fan out from (32, 50) to x = 12, 22, 32, 42 and 52 at y = 10, and they are
    // stroked together in translucent red.
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, 32, 50);
        cairo_line_to(cr, 32 + k * 10, 10);
    }
    cairo_stroke(cr);
}

// A dark round hole in the earth, for the peg board.
void draw_hole(cairo_t* cr)
{
    cairo_arc(cr, 32, 32, 28, 0, 2 * pi);
    // The gradient runs dark to light: near black at the inner circle, which is offset to (36,
    // 38), and earth-coloured at the rim. The hole therefore reads as dark inside and lighter at
    // its edge.
    fill_radial_preserve(cr, 36, 38, 2, 32, 32, 28, {0.04, 0.03, 0.02}, {0.30, 0.22, 0.14});
    cairo_set_source_rgba(cr, 0.50, 0.40, 0.26, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A leaf curled round into an arrow: start again.
void draw_reset_leaf(cairo_t* cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The arc runs from 0.6 rad to 2 pi - 0.3, which leaves a 0.9 rad gap on the right.
    // stroke_preserve keeps the arc, so it is drawn 10 wide in dark green and then 4 wide in light
    // green inside it.
    cairo_arc(cr, 32, 34, 18, 0.6, 2 * pi - 0.3);
    cairo_set_source_rgb(cr, 0.24, 0.50, 0.18);
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0.50, 0.80, 0.34);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The arrowhead triangle sits by the arc's end, at about (49, 29). That point is 18 cos(-0.3)
    // ≈ 17.2 right and 18 sin(-0.3) ≈ -5.3 down from the centre.
    cairo_move_to(cr, 52, 22);
    cairo_line_to(cr, 60, 40);
    cairo_line_to(cr, 40, 38);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.30, 0.60, 0.22);
    cairo_fill(cr);
}

// Every drawing here fills the 64-unit box, so the scale is size / 64. That is 1 for most pictures
// and 2 for the 128-pixel piece and reset leaf.
template <typename F> void save_picture(const c_data_folder& folder, const std::string& name, int size, F draw)
{
    c_canvas canvas(size, size);
    cairo_scale(canvas.cr(), size / 64.0, size / 64.0);
    draw(canvas.cr());
    canvas.save(folder.file("textures/" + name), bmp_kind::rgba);
}

// A hint: the thing to collect, large on its plate.
template <typename F> void hint_of(const c_data_folder& folder, const char* name, F draw)
{
    // The 64 box is scaled by 1.25 to 80 units and moved to (24, 24). It then spans 24 to 104 and
    // is centred on 64.
    make_hint(folder, name, [&](cairo_t* cr) {
        cairo_translate(cr, 24, 24);
        cairo_scale(cr, 80.0 / 64.0, 80.0 / 64.0);
        draw(cr);
    });
}

// An icon: the goal, drawn in a 64 box in the middle of a coloured plate.
template <typename F> void icon_of(const c_data_folder& folder, const char* name, double r, double g, double b, F draw)
{
    // The plate is painted before the transform. Then the 64 box is scaled by 1.375 to 88 and
    // placed at (20, 20), spanning 20 to 108 around the centre 64.
    make_icon(folder, name, [&](cairo_t* cr) {
        plate(cr, r, g, b);
        cairo_translate(cr, 20, 20);
        cairo_scale(cr, 88.0 / 64.0, 88.0 / 64.0);
        draw(cr);
    });
}

// Icon 1: the twig lying across a gap as a bridge.
void draw_bridge_icon(cairo_t* cr)
{
    // Two earth banks at x 0 to 18 and x 46 to 64 leave a gap between them. The twig crosses
    // almost the whole box just above the banks.
    cairo_rectangle(cr, 0, 40, 18, 24);
    cairo_rectangle(cr, 46, 40, 18, 24);
    cairo_set_source_rgb(cr, 0.36, 0.26, 0.14);
    cairo_fill(cr);
    cairo_move_to(cr, 2, 38);
    cairo_line_to(cr, 62, 36);
    cairo_set_source_rgb(cr, 0.54, 0.38, 0.20);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
}

// Icon 3: the peg board, a diamond of holes and capsules.
void draw_board_icon(cairo_t* cr)
{
    // Only cells within Manhattan distance 2 of the middle cell (2, 2) are drawn. That is 1 + 4 +
    // 8 = 13 of the 25, forming a diamond.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            if (std::abs(row - 2) + std::abs(column - 2) > 2)
                continue;
            // Cells are 12 apart starting at 8, so the centres run from 8 to 56.
            const double x = 8 + column * 12, y = 8 + row * 12;
            cairo_arc(cr, x, y, 5, 0, 2 * pi);
            // The middle cell is dark, as the empty hole. All the others are capsule green.
            if (row == 2 && column == 2)
                cairo_set_source_rgb(cr, 0.05, 0.04, 0.03);
            else
                cairo_set_source_rgb(cr, 0.66, 0.74, 0.50);
            cairo_fill(cr);
        }
}

// Icon 4: the maggot curled up in a ring.
void draw_curled_icon(cairo_t* cr)
{
    // Seven segments of radius 9 sit on a ring of radius 20. Neighbours are 40 sin(pi / 7) ≈ 17.4
    // apart, which is less than 18, so they overlap. Each segment is filled and outlined before
    // the next, so later segments cover earlier outlines.
    for (int k = 0; k < 7; ++k) {
        const double a = k * 2 * pi / 7;
        cairo_arc(cr, 32 + 20 * std::cos(a), 32 + 20 * std::sin(a), 9, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.98, 0.94, 0.84);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.56, 0.50, 0.38);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

// Icon 5: the carved bark face made whole.
void draw_face_icon(cairo_t* cr)
{
    // The face is a rounded rectangle in the same bark gradient as a chip.
    rounded_rect(cr, 4, 10, 56, 44, 6);
    fill_radial_preserve(cr, 24, 20, 2, 32, 32, 36, {0.70, 0.52, 0.32}, {0.36, 0.24, 0.12});
    cairo_set_source_rgb(cr, 0.18, 0.11, 0.05);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The eyes are filled with the dark brown source set for the outline.
    for (const double x : {22.0, 42.0}) {
        oval_path(cr, x, 26, 6, 4);
        cairo_fill(cr);
    }
    // Angles 0.4 to pi - 0.4 lie below the centre when y points down, so this arc is a smile.
    cairo_arc(cr, 32, 36, 12, 0.4, pi - 0.4);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Icon 7: a lantern flower glowing.
void draw_lantern_icon(cairo_t* cr)
{
    cairo_pattern_t* glow = cairo_pattern_create_radial(32, 38, 0, 32, 38, 30);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.9, 0.4, 1);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.7, 0.2, 0);
    cairo_set_source(cr, glow);
    // paint covers the whole clip, not just a path. Past radius 30 the gradient pads with its last
    // stop, which has zero alpha, so only a round glow shows over the plate.
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // A stem runs from the top edge down to y = 16, and the lantern shape hangs from that point.
    cairo_move_to(cr, 32, 0);
    cairo_line_to(cr, 32, 16);
    cairo_set_source_rgb(cr, 0.24, 0.44, 0.18);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 32, 16);
    cairo_curve_to(cr, 54, 20, 54, 50, 32, 58);
    cairo_curve_to(cr, 10, 50, 10, 20, 32, 16);
    cairo_set_source_rgba(cr, 1.0, 0.66, 0.22, 0.9);
    cairo_fill(cr);
}
}

// This writes every chapter 4 texture: the collectibles, the petal and the peg board parts, then
// icons for puzzles 1, 2, 3, 4, 5 and 7 and hints for puzzles 0, 1, 2, 3, 4, 5 and 7.
void make_chapter_4_textures(const c_data_folder& folder)
{
    // This makes three capsule files, poppy1 to poppy3, all from the same drawing.
    for (int k = 1; k <= 3; ++k)
        save_picture(folder, "c4/p3/poppy" + std::to_string(k) + ".bmp", 64, draw_capsule);
    save_picture(folder, "c4/p2/mask1.bmp", 64, draw_mask);
    // Each of these collectibles gets two identical files, one ending in 1.bmp and one in 2.bmp.
    for (int k = 1; k <= 2; ++k) {
        const std::string n = std::to_string(k) + ".bmp";
        save_picture(folder, "c4/p1/twine" + n, 64, draw_twine);
        save_picture(folder, "c4/p4/berry" + n, 64, draw_berries);
        save_picture(folder, "c4/p0/dew" + n, 64, draw_dew);
        save_picture(folder, "c4/p5/chip" + n, 64, draw_chip);
        save_picture(folder, "c4/p7/firefly" + n, 64, draw_firefly);
    }
    save_picture(folder, "c4/petal.bmp", 64, draw_petal);
    // The peg piece reuses the capsule drawing at 128 pixels. The reset leaf is also 128 pixels.
    save_picture(folder, "c4/p3/piece.bmp", 128, draw_capsule);
    save_picture(folder, "c4/p3/hole.bmp", 64, draw_hole);
    save_picture(folder, "c4/p3/reset.bmp", 128, draw_reset_leaf);

    icon_of(folder, "textures/c4/p1/icon.bmp", 0.22, 0.30, 0.20, draw_bridge_icon);
    // The mask drawing is used as the collectible, the icon and the hint.
    icon_of(folder, "textures/c4/p2/icon.bmp", 0.30, 0.24, 0.18, draw_mask);
    icon_of(folder, "textures/c4/p3/icon.bmp", 0.30, 0.22, 0.14, draw_board_icon);
    icon_of(folder, "textures/c4/p4/icon.bmp", 0.20, 0.26, 0.30, draw_curled_icon);
    icon_of(folder, "textures/c4/p5/icon.bmp", 0.22, 0.18, 0.14, draw_face_icon);
    icon_of(folder, "textures/c4/p7/icon.bmp", 0.12, 0.14, 0.24, draw_lantern_icon);
    hint_of(folder, "textures/c4/p0/hint.bmp", draw_dew);
    hint_of(folder, "textures/c4/p1/hint.bmp", draw_twine);
    hint_of(folder, "textures/c4/p2/hint.bmp", draw_mask);
    hint_of(folder, "textures/c4/p3/hint.bmp", draw_capsule);
    hint_of(folder, "textures/c4/p4/hint.bmp", draw_berries);
    hint_of(folder, "textures/c4/p5/hint.bmp", draw_chip);
    hint_of(folder, "textures/c4/p7/hint.bmp", draw_firefly);
}
