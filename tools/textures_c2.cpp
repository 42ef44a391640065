// The second chapter's small pictures: what is collected (the cricket's three lost legs, dew
// drops for the glow-worms, berries that lure the weevil away, two rolled-leaf tubes caught in
// jelly drops, glowing spores for the cricket), the translucent jelly drop, and the puzzle bar's
// icon (the goal) and hint (what to collect) of its five puzzles.

#include "canvas.h"
#include "generator.h"
#include "icon_plate.h"

#include <string>

namespace
{
// A cricket's hind leg in a w x h box: a thick thigh and a thin spined shin, bent at the knee.
void draw_leg(cairo_t* cr, double w, double h)
{
    // Everything inside is drawn in a 32 x 64 design box. The scale maps that box onto w x h. The
    // save/restore pair then undoes the scale and the round cap, so the caller's state comes back
    // unchanged.
    cairo_save(cr);
    cairo_scale(cr, w / 32.0, h / 64.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The thigh is a thick curve from the hip at (10, 6) to the knee at (22, 34). The shin below
    // starts from that same knee point, so the two strokes meet.
    cairo_move_to(cr, 10, 6);
    cairo_curve_to(cr, 18, 14, 24, 24, 22, 34);
    cairo_set_source_rgb(cr, 0.30, 0.20, 0.10);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_move_to(cr, 22, 34);
    cairo_line_to(cr, 10, 60);
    // The shin keeps the thigh's brown source and only narrows the line.
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k) {
        // Each spine starts on the shin, which falls 12 units left over 26 down, about 0.46 per
        // unit. For k = 0, y = 40 and x = 22 - 6 * 0.46 = 19.24, and the spine reaches 4 right and
        // 1 down. All four spines are stroked together below.
        const double y = 40 + k * 5, x = 22 - (y - 34) * 0.46;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 4, y + 1);
    }
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // A narrow, translucent tan stroke just inside the thigh curve lays a highlight along it.
    cairo_move_to(cr, 12, 8);
    cairo_curve_to(cr, 18, 14, 21, 22, 20, 30);
    cairo_set_source_rgba(cr, 0.75, 0.58, 0.36, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A clear drop of dew with a bright glint.
void draw_dew(cairo_t* cr, double s)
{
    cairo_save(cr);
    // This uses a 40-unit square box scaled to s. The drop's tip is at (20, 3) and its round
    // bottom spans x 5 to 35.
    cairo_scale(cr, s / 40.0, s / 40.0);
    cairo_move_to(cr, 20, 3);
    cairo_curve_to(cr, 28, 14, 35, 20, 35, 26);
    cairo_curve_to(cr, 35, 34, 28, 38, 20, 38);
    cairo_curve_to(cr, 12, 38, 5, 34, 5, 26);
    cairo_curve_to(cr, 5, 20, 12, 14, 20, 3);
    cairo_close_path(cr);
    // The gradient's small bright circle sits up and left of the drop's centre (16, 22 against 20,
    // 26), so that side looks lit. The stroke that follows outlines the same drop path.
    fill_radial_preserve(cr, 16, 22, 2, 20, 26, 18, {0.85, 0.95, 1.0}, {0.35, 0.60, 0.85});
    cairo_set_source_rgb(cr, 0.20, 0.38, 0.62);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The glint oval is built after the stroke has cleared the outline, so it is filled alone in
    // near-opaque white.
    oval_path(cr, 14, 24, 3, 5, 0.4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Two dark red berries on a stalk.
void draw_berries(cairo_t* cr, double s)
{
    cairo_save(cr);
    // This uses a 48-unit box scaled to s. Both stalks start at (24, 4) and fork to the two berry
    // tops, and they are stroked in one go.
    cairo_scale(cr, s / 48.0, s / 48.0);
    cairo_move_to(cr, 24, 4);
    cairo_curve_to(cr, 22, 12, 16, 18, 15, 24);
    cairo_move_to(cr, 24, 4);
    cairo_curve_to(cr, 28, 14, 32, 20, 33, 26);
    cairo_set_source_rgb(cr, 0.25, 0.40, 0.15);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The berry centres are at x = 15 and 33, each with radius 11, so the two overlap by 4 units
    // and the right berry is painted over the left.
    for (double x : {15.0, 33.0}) {
        cairo_arc(cr, x, 32, 11, 0, 2 * pi);
        fill_radial_preserve(cr, x - 4, 28, 1, x, 32, 11, {0.95, 0.35, 0.40}, {0.45, 0.05, 0.12});
        // After the gradient fill the berry outline is still the current path. Clearing it keeps
        // the white glint fill from also covering the whole berry, and stops the next arc from
        // joining onto the outline.
        cairo_new_path(cr);
        // The glint sits at the gradient's bright centre, 4 left and 4 up from the berry's middle.
        cairo_arc(cr, x - 4, 28, 2.5, 0, 2 * pi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A leaf rolled into a tube, its spiral end showing at the top.
void draw_tube(cairo_t* cr, double w, double h, double shade)
{
    cairo_save(cr);
    // This uses a 24 x 56 box scaled to w x h. The tube body runs from x 3 to 21 and from y 6 to
    // 52.
    cairo_scale(cr, w / 24.0, h / 56.0);
    rounded_rect(cr, 3, 6, 18, 46, 6);
    // The horizontal gradient across the body is dark at both edges and brightest at 0.4, which
    // shades the tube as a cylinder lit from the left.
    cairo_pattern_t* p = cairo_pattern_create_linear(3, 0, 21, 0);
    // shade scales only red and green while blue stays fixed, so 0.8 gives a duller, darker tube.
    // That is how tube2 is told apart from tube1.
    cairo_pattern_add_color_stop_rgb(p, 0, 0.20 * shade, 0.42 * shade, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 0.4, 0.55 * shade, 0.85 * shade, 0.30);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.18 * shade, 0.36 * shade, 0.10);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Three seams rise 4 units from left to right, starting at y = 18, 30 and 42 on the left edge.
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, 3, 18 + k * 12);
        cairo_line_to(cr, 21, 14 + k * 12);
    }
    cairo_set_source_rgba(cr, 0.10, 0.25, 0.05, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The dark oval is the open end. The light partial arc from 0 to 1.6 pi draws the curl inside
    // it.
    oval_path(cr, 12, 7, 9, 4);
    cairo_set_source_rgb(cr, 0.12, 0.26, 0.06);
    cairo_fill(cr);
    cairo_arc(cr, 12, 7, 2.5, 0, 1.6 * pi);
    cairo_set_source_rgb(cr, 0.55, 0.80, 0.30);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A glowing green spore, soft at its edge.
void draw_spore(cairo_t* cr, double s)
{
    // There is no scale here. The circle and gradient use s directly, centred at s / 2 with radius
    // s / 2, so the spore fills the whole square.
    cairo_arc(cr, s / 2, s / 2, s / 2, 0, 2 * pi);
    cairo_pattern_t* p = cairo_pattern_create_radial(s / 2, s / 2, 0, s / 2, s / 2, s / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.95, 1.0, 0.80, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 0.45, 1.0, 0.50, 0.95);
    // The last stop has zero alpha, so the spore fades out at its rim with no hard edge.
    cairo_pattern_add_color_stop_rgba(p, 1, 0.10, 0.70, 0.30, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A drop of clear jelly, a little blue, lighter at its upper left.
void make_jelly(const c_data_folder& folder)
{
    // The jelly is drawn at a fixed 128 x 128 and saved under its own name, not through
    // save_picture.
    c_canvas canvas(128, 128);
    cairo_t* cr = canvas.cr();
    cairo_arc(cr, 64, 66, 58, 0, 2 * pi);
    // The inner circle at (44, 44) lies up and left of the centre (64, 66), which makes that side
    // light. Alpha runs 0.55 at the centre, 0.35 at stop 0.7 and 0.65 at the rim, so the edge
    // reads denser than the middle.
    cairo_pattern_t* p = cairo_pattern_create_radial(44, 44, 4, 64, 66, 60);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.90, 0.97, 1.0, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 0.55, 0.75, 0.90, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.35, 0.55, 0.80, 0.65);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    oval_path(cr, 42, 38, 14, 8, -0.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
    // The drop is saved as rgba, so its partial transparency is kept.
    canvas.save(folder.file("textures/c2/jelly.bmp"), bmp_kind::rgba);
}

// This makes a w x h canvas, lets draw paint on it in pixel units, and saves it under "textures/"
// plus name. The draw functions do their own scaling, so each caller passes the canvas size to
// them again.
template <typename F> void save_picture(const c_data_folder& folder, const std::string& name, int w, int h, F draw)
{
    c_canvas canvas(w, h);
    draw(canvas.cr());
    canvas.save(folder.file("textures/" + name), bmp_kind::rgba);
}

// Icon 0: a cricket standing on its long legs again.
void draw_cricket_icon(cairo_t* cr)
{
    // The icon coordinates reach about 120. The body and head are two shaded ovals, with the head
    // on the right.
    plate(cr, 0.26, 0.30, 0.18);
    shaded_oval(cr, 58, 66, 30, 16, {0.45, 0.32, 0.16}, {0.20, 0.12, 0.05});
    shaded_oval(cr, 92, 60, 13, 12, {0.50, 0.36, 0.18}, {0.22, 0.14, 0.06});
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.22, 0.14, 0.06);
    cairo_set_line_width(cr, 5);
    // The hind leg rises from the body to a high knee at (30, 40) and then drops to (22, 96),
    // echoing the collected legs.
    cairo_move_to(cr, 44, 70);
    cairo_line_to(cr, 30, 40);
    cairo_line_to(cr, 22, 96);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    // The two front legs and the antenna share one width-3 stroke in the dark brown set above.
    for (double x : {58.0, 74.0}) {
        cairo_move_to(cr, x, 78);
        cairo_line_to(cr, x - 6, 98);
    }
    cairo_move_to(cr, 100, 52);
    cairo_curve_to(cr, 110, 30, 116, 24, 120, 22);
    cairo_stroke(cr);
}

// Icon 1: a glow-worm on a log, its tail alight.
void draw_glowworm_icon(cairo_t* cr)
{
    plate(cr, 0.10, 0.12, 0.22);
    // The log is drawn first, then the glow, then the body, so each layer sits on the one before
    // it.
    cairo_rectangle(cr, 14, 80, 100, 18);
    cairo_set_source_rgb(cr, 0.30, 0.20, 0.12);
    cairo_fill(cr);
    cairo_arc(cr, 86, 72, 26, 0, 2 * pi);
    // The glow fades to zero alpha at radius 26 around (86, 72), where the tail is placed.
    cairo_pattern_t* p = cairo_pattern_create_radial(86, 72, 2, 86, 72, 26);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.7, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.95, 0.3, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Five body segments, 10 apart from x 36 to 76, lead to the bright tail at x 86.
    for (int k = 0; k < 5; ++k)
        shaded_oval(cr, 36 + k * 10, 74, 7, 6, {0.50, 0.42, 0.26}, {0.18, 0.13, 0.08});
    shaded_oval(cr, 86, 74, 8, 6, {1.0, 1.0, 0.75}, {0.75, 0.95, 0.40});
}

// Icon 2: the gate open, the weevil walking off.
void draw_gate_icon(cairo_t* cr)
{
    plate(cr, 0.30, 0.24, 0.16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.50, 0.34, 0.18);
    cairo_set_line_width(cr, 7);
    // In cairo's downward y axis, going from pi to 2 pi passes through straight up, so this draws
    // the upper half circle: the open arch.
    cairo_arc(cr, 52, 84, 30, pi, 2 * pi);
    cairo_stroke(cr);
    shaded_oval(cr, 96, 70, 16, 12, {0.42, 0.30, 0.50}, {0.14, 0.08, 0.20});
    cairo_set_source_rgb(cr, 0.14, 0.08, 0.20);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 110, 64);
    cairo_line_to(cr, 120, 76);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.98, 0.86, 0.40);
    cairo_set_line_width(cr, 4);
    // A yellow arrow points right: its shaft runs along y = 104 and its head tip is at x = 72.
    cairo_move_to(cr, 40, 104);
    cairo_line_to(cr, 70, 104);
    cairo_move_to(cr, 62, 96);
    cairo_line_to(cr, 72, 104);
    cairo_line_to(cr, 62, 112);
    cairo_stroke(cr);
}

// Icon 3: the picture stone, its tiles showing the vine.
void draw_stone_icon(cairo_t* cr)
{
    plate(cr, 0.34, 0.36, 0.30);
    // The stone is 80 x 64 at (24, 32) and cut into 16-unit tiles. Six vertical and five
    // horizontal lines give 5 columns and 4 rows, all stroked at once.
    cairo_rectangle(cr, 24, 32, 80, 64);
    cairo_set_source_rgb(cr, 0.58, 0.60, 0.52);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.22, 0.24, 0.20);
    cairo_set_line_width(cr, 1.5);
    for (int k = 0; k <= 5; ++k) {
        cairo_move_to(cr, 24 + k * 16, 32);
        cairo_line_to(cr, 24 + k * 16, 96);
    }
    for (int k = 0; k <= 4; ++k) {
        cairo_move_to(cr, 24, 32 + k * 16);
        cairo_line_to(cr, 104, 32 + k * 16);
    }
    cairo_stroke(cr);
    // The vine winds through the tiles in an S shape and ends at the top right, (104, 40).
    cairo_move_to(cr, 32, 96);
    cairo_curve_to(cr, 40, 80, 96, 90, 96, 72);
    cairo_curve_to(cr, 96, 56, 32, 64, 32, 48);
    cairo_line_to(cr, 104, 40);
    cairo_set_source_rgb(cr, 0.30, 0.62, 0.20);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// Icon 5: the cricket aglow, lighting the way.
void draw_glow_icon(cairo_t* cr)
{
    plate(cr, 0.08, 0.14, 0.12);
    // A green glow fading to zero alpha at radius 48 surrounds the cricket, which uses the same
    // body colours as icon 0.
    cairo_arc(cr, 64, 64, 48, 0, 2 * pi);
    cairo_pattern_t* p = cairo_pattern_create_radial(64, 64, 4, 64, 64, 48);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.4, 1.0, 0.6, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.0, 1.0, 0.4, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    shaded_oval(cr, 58, 68, 24, 13, {0.45, 0.32, 0.16}, {0.20, 0.12, 0.05});
    shaded_oval(cr, 86, 62, 11, 10, {0.50, 0.36, 0.18}, {0.22, 0.14, 0.06});
}
}

// This writes every chapter 2 texture: the jelly, then the collectibles, then an icon and a hint
// for each of puzzles 0, 1, 2, 3 and 5.
void make_chapter_2_textures(const c_data_folder& folder)
{
    make_jelly(folder);
    // A collectible is drawn four world units a pixel: these are 200 to 500 units across.
    for (const char* leg : {"c2/p0/leg1ab.bmp", "c2/p0/leg2abc.bmp", "c2/p0/leg3.bmp"})
        save_picture(folder, leg, 64, 128, [](cairo_t* cr) { draw_leg(cr, 64, 128); });
    // Each of these draw functions takes the canvas size, so the drawing fills its picture
    // exactly.
    save_picture(folder, "c2/p1/dew.bmp", 72, 72, [](cairo_t* cr) { draw_dew(cr, 72); });
    save_picture(folder, "c2/p2/berries.bmp", 80, 80, [](cairo_t* cr) { draw_berries(cr, 80); });
    // The two tubes differ only in shade: 1.0 for the first and the darker 0.8 for the second.
    save_picture(folder, "c2/p3/tube1.bmp", 48, 112, [](cairo_t* cr) { draw_tube(cr, 48, 112, 1.0); });
    save_picture(folder, "c2/p3/tube2.bmp", 48, 112, [](cairo_t* cr) { draw_tube(cr, 48, 112, 0.8); });
    save_picture(folder, "c2/p5/spore.bmp", 72, 72, [](cairo_t* cr) { draw_spore(cr, 72); });

    make_icon(folder, "textures/c2/p0/icon.bmp", draw_cricket_icon);
    make_icon(folder, "textures/c2/p1/icon.bmp", draw_glowworm_icon);
    make_icon(folder, "textures/c2/p2/icon.bmp", draw_gate_icon);
    make_icon(folder, "textures/c2/p3/icon.bmp", draw_stone_icon);
    make_icon(folder, "textures/c2/p5/icon.bmp", draw_glow_icon);
    // Each hint is shifted so it is centred on (64, 64). The leg is 48 x 96 at (40, 16), so it
    // spans x 40 to 88 and y 16 to 112.
    make_hint(folder, "textures/c2/p0/hint.bmp", [](cairo_t* cr) {
        cairo_translate(cr, 40, 16);
        draw_leg(cr, 48, 96);
    });
    make_hint(folder, "textures/c2/p1/hint.bmp", [](cairo_t* cr) {
        // Dew, berries and spore are drawn 80 across from (24, 24), so they span 24 to 104 in both
        // directions.
        cairo_translate(cr, 24, 24);
        draw_dew(cr, 80);
    });
    make_hint(folder, "textures/c2/p2/hint.bmp", [](cairo_t* cr) {
        cairo_translate(cr, 24, 24);
        draw_berries(cr, 80);
    });
    make_hint(folder, "textures/c2/p3/hint.bmp", [](cairo_t* cr) {
        // The tube is 40 x 100 at (44, 14), so it spans x 44 to 84 and y 14 to 114, again centred
        // on 64.
        cairo_translate(cr, 44, 14);
        draw_tube(cr, 40, 100, 1.0);
    });
    make_hint(folder, "textures/c2/p5/hint.bmp", [](cairo_t* cr) {
        cairo_translate(cr, 24, 24);
        draw_spore(cr, 80);
    });
}
