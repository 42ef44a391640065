// The dragonfly of the title scene, seen from above and facing -x: great turquoise eyes, a green
// thorax, a long slender blue abdomen ringed in black, and four long clear wings with a dark
// spot near each tip, the fore and hind pairs beating in turn. About 1000 units long; its pose
// "default" and its graph "fly", written through the engine's own animation set, with its atlas
// drawn in Cairo.

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

#include <cmath>

namespace
{
// The atlas, 512 x 256: the abdomen across the top; the thorax, the head and the two wings at
// rest below it; the two wings foreshortened (mid-beat) in a row under those.
constexpr double atlas_width = 512;
constexpr double atlas_height = 256;

constexpr atlas_cell abdomen_cell{0, 0, 448, 40};
constexpr atlas_cell thorax_cell{0, 40, 128, 80};
constexpr atlas_cell head_cell{128, 40, 80, 96};
constexpr atlas_cell fore_wing_cell{208, 40, 256, 56};
constexpr atlas_cell hind_wing_cell{208, 96, 256, 64};
constexpr atlas_cell fore_wing_beat_cell{0, 160, 256, 32};
constexpr atlas_cell hind_wing_beat_cell{256, 160, 256, 36};

// The abdomen's outline, around its middle line: swollen at the front (left), slender after.
void abdomen_path(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 4, -13);
    cairo_curve_to(cr, 30, -15, 40, -8, 70, -8);
    cairo_line_to(cr, 420, -6);
    cairo_curve_to(cr, 432, -6, 436, -3, 436, 0);
    cairo_curve_to(cr, 436, 3, 432, 6, 420, 6);
    cairo_line_to(cr, 70, 8);
    cairo_curve_to(cr, 40, 8, 30, 15, 4, 13);
    cairo_close_path(cr);
}

// Ten segments, each with a black ring at its end and a pale shine along the top; two small
// claspers at the tip (right).
void draw_abdomen(cairo_t* cr)
{
    const atlas_cell& c = abdomen_cell;
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y + c.h / 2);
    abdomen_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -15, 0, 15);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.75, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.16, 0.42, 0.86);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.20, 0.50);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.05, 0.06, 0.10);
    for (double x : {36, 70, 110, 150, 190, 230, 270, 310, 350, 392})
        cairo_rectangle(cr, x - 3, -16, 5, 32);
    cairo_rectangle(cr, 400, -16, 50, 32);
    cairo_fill(cr);
    cairo_restore(cr);
    abdomen_path(cr);
    cairo_set_source_rgb(cr, 0.04, 0.08, 0.18);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.05, 0.06, 0.10);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 434, -2);
    cairo_line_to(cr, 443, -7);
    cairo_move_to(cr, 434, 2);
    cairo_line_to(cr, 443, 7);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A sturdy green thorax with dark shoulder stripes.
void draw_thorax(cairo_t* cr)
{
    const atlas_cell& c = thorax_cell;
    cairo_save(cr);
    cairo_translate(cr, c.x + c.w / 2, c.y + c.h / 2);
    oval_path(cr, 0, 0, 58, 34);
    fill_radial_preserve(cr, -12, -12, 4, 0, 0, 60, {0.55, 0.85, 0.45}, {0.14, 0.40, 0.22});
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 0.05, 0.12, 0.06, 0.8);
    cairo_set_line_width(cr, 6);
    for (double y : {-16.0, 16.0}) {
        cairo_move_to(cr, -50, y * 0.6);
        cairo_curve_to(cr, -20, y, 20, y, 50, y * 0.6);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    oval_path(cr, 0, 0, 58, 34);
    cairo_set_source_rgb(cr, 0.06, 0.16, 0.08);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Two great turquoise eyes that meet along the middle, a green face at the front (left).
void draw_head(cairo_t* cr)
{
    const atlas_cell& c = head_cell;
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y + c.h / 2);
    oval_path(cr, 20, 0, 16, 30);
    cairo_set_source_rgb(cr, 0.40, 0.62, 0.30);
    cairo_fill(cr);
    for (double y : {-21.0, 21.0}) {
        oval_path(cr, 44, y, 30, 24);
        fill_radial_preserve(cr, 36, y - 8, 2, 44, y, 32, {0.60, 0.98, 0.95}, {0.06, 0.45, 0.55});
        cairo_set_source_rgb(cr, 0.03, 0.22, 0.28);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, 34, y - 9, 5, 0, 2 * pi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A long clear wing from its base (left) to a rounded tip, with a net of veins and a dark spot
// near the tip on its leading edge (the top). Mid-beat it is seen foreshortened: narrower, the
// veins lost.
void wing_path(cairo_t* cr, double length, double half)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -3);
    cairo_curve_to(cr, 40, -half, length - 60, -half - 1, length - 8, -half * 0.7);
    cairo_curve_to(cr, length + 2, -half * 0.4, length + 2, half * 0.3, length - 10, half * 0.6);
    cairo_curve_to(cr, length - 80, half + 1, 60, half, 0, 3);
    cairo_close_path(cr);
}

void draw_wing(cairo_t* cr, const atlas_cell& c, double half, bool beating)
{
    const double length = c.w - 8;
    cairo_save(cr);
    cairo_translate(cr, c.x + 4, c.y + c.h / 2);
    wing_path(cr, length, half);
    cairo_set_source_rgba(cr, 0.86, 0.92, 0.98, beating ? 0.24 : 0.30);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    if (!beating) {
        cairo_set_source_rgba(cr, 0.25, 0.30, 0.34, 0.45);
        cairo_set_line_width(cr, 0.8);
        for (double f : {-0.6, -0.25, 0.1, 0.45}) {
            cairo_move_to(cr, 4, f * 4);
            cairo_curve_to(cr, 60, f * half, length - 60, f * half, length - 6, f * half * 0.6);
        }
        for (double x = 24; x < length - 10; x += 14) {
            cairo_move_to(cr, x, -half);
            cairo_line_to(cr, x + 5, half);
        }
        cairo_stroke(cr);
    }
    // The spot on the leading edge.
    cairo_rectangle(cr, length - 34, -half, 14, half * 0.5);
    cairo_set_source_rgba(cr, 0.12, 0.10, 0.08, beating ? 0.5 : 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    wing_path(cr, length, half);
    cairo_set_source_rgba(cr, 0.20, 0.26, 0.30, beating ? 0.4 : 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void make_atlas(const c_data_folder& folder)
{
    c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
    cairo_t* cr = canvas.cr();
    draw_abdomen(cr);
    draw_thorax(cr);
    draw_head(cr);
    draw_wing(cr, fore_wing_cell, 23, false);
    draw_wing(cr, hind_wing_cell, 27, false);
    draw_wing(cr, fore_wing_beat_cell, 12, true);
    draw_wing(cr, hind_wing_beat_cell, 14, true);
    canvas.save(folder.file("textures/anims/3dragonfly.bmp"), bmp_kind::rgba);
}

// The keys of one wing's beat: eight strokes a cycle, alternating between two angles, the
// foreshortened picture at the second; the key at 65535 repeats the first.
void add_wing_beat(c_anim_graph* fly, uint16_t node, float x, float y, float first, float second, uint16_t open,
                   uint16_t beating)
{
    c_anim_builder::add_alternating_track(fly, node, 16, place(x, y, 2, first), place(x, y, 2, second));
    c_anim_builder::add_alternating_graphic_track(fly, node, 16, open, beating);
}
}

void make_dragonfly_animation(const c_data_folder& folder)
{
    make_atlas(folder);
    c_anim_builder b("anims/3dragonfly.bmp", atlas_width, atlas_height);

    const uint16_t abdomen = b.add_cell("abdomen", -10, 680, 31, -31, abdomen_cell);
    const uint16_t thorax = b.add_cell("thorax", -105, 105, 65, -65, thorax_cell);
    const uint16_t head = b.add_cell("head", -135, 5, 85, -85, head_cell);
    // Right wings lie along +y once turned; the left ones are mirrored, so that every leading
    // edge faces forward.
    const uint16_t fore_right = b.add_cell("fore_wing_right", -8, 472, 52, -52, fore_wing_cell);
    const uint16_t hind_right = b.add_cell("hind_wing_right", -8, 472, 60, -60, hind_wing_cell);
    const uint16_t fore_left = b.add_cell("fore_wing_left", -8, 472, -52, 52, fore_wing_cell);
    const uint16_t hind_left = b.add_cell("hind_wing_left", -8, 472, -60, 60, hind_wing_cell);
    const uint16_t fore_right_beat = b.add_cell("fore_wing_right_beat", -8, 472, 30, -30, fore_wing_beat_cell);
    const uint16_t hind_right_beat = b.add_cell("hind_wing_right_beat", -8, 472, 34, -34, hind_wing_beat_cell);
    const uint16_t fore_left_beat = b.add_cell("fore_wing_left_beat", -8, 472, -30, 30, fore_wing_beat_cell);
    const uint16_t hind_left_beat = b.add_cell("hind_wing_left_beat", -8, 472, -34, 34, hind_wing_beat_cell);

    // The thorax is the root; facing -x, the right side is +y. Wings lie over the body.
    enum : uint16_t { n_thorax, n_abdomen, n_head, n_fore_right, n_hind_right, n_fore_left, n_hind_left };
    constexpr float quarter = static_cast<float>(pi / 2);
    const float fore_rest = quarter + 0.12f; // a little forward
    const float hind_rest = quarter - 0.15f; // a little back
    const transform rest_thorax = place(-275, 0, 0, 0);
    const transform rest_abdomen = place(95, 0, -1, 0);
    b.add_node("thorax", thorax, -1, rest_thorax, {n_abdomen, n_head, n_fore_right, n_hind_right, n_fore_left, n_hind_left});
    b.add_node("abdomen", abdomen, n_thorax, rest_abdomen, {});
    b.add_node("head", head, n_thorax, place(-90, 0, 1, 0), {});
    b.add_node("fore_wing_right", fore_right, n_thorax, place(-25, 30, 2, fore_rest), {});
    b.add_node("hind_wing_right", hind_right, n_thorax, place(45, 30, 2, hind_rest), {});
    b.add_node("fore_wing_left", fore_left, n_thorax, place(-25, -30, 2, -fore_rest), {});
    b.add_node("hind_wing_left", hind_left, n_thorax, place(45, -30, 2, -hind_rest), {});
    b.add_pose_of_nodes("default");

    // The fore pair beats against the hind pair; the body rides gently up and down.
    c_anim_graph* fly = b.add_graph("fly");
    const float swing = 0.32f;
    add_wing_beat(fly, n_fore_right, -25, 30, fore_rest + swing, fore_rest - swing, fore_right, fore_right_beat);
    add_wing_beat(fly, n_hind_right, 45, 30, hind_rest - swing, hind_rest + swing, hind_right, hind_right_beat);
    add_wing_beat(fly, n_fore_left, -25, -30, -(fore_rest + swing), -(fore_rest - swing), fore_left, fore_left_beat);
    add_wing_beat(fly, n_hind_left, 45, -30, -(hind_rest - swing), -(hind_rest + swing), hind_left, hind_left_beat);
    c_anim_builder::add_sway_track(fly, n_thorax, rest_thorax, place(-275, 10, 0, 0.015f),
                                   place(-275, -10, 0, -0.015f));
    c_anim_builder::add_sway_track(fly, n_abdomen, rest_abdomen, place(95, 0, -1, -0.03f), place(95, 0, -1, 0.03f));

    b.write(folder, "anims/3dragonfly.xml");
}
