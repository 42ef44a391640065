// Chapter 4's bee, "anims/4bee.xml": a striped bumblebee about 500 units long, drawn facing -x,
// standing on its legs with its origin at its feet. Its head carries a bark mask and two fangs,
// hidden until the chapter gives it the mask. Graphs: "walk" (a bobbing stride, wings folded and
// twitching), "turn", "idle" (wings shivering), "action" (a buzz: wings blur, the bee lifts a
// little) and "jump" (thrown back by the stag: an arc through the air, tumbling).

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

#include <cmath>

namespace
{
constexpr double atlas_width = 512;
constexpr double atlas_height = 256;
// Cells of the atlas, pixels.
constexpr atlas_cell abdomen_cell{0, 0, 256, 160};
constexpr atlas_cell thorax_cell{256, 0, 160, 160};
constexpr atlas_cell head_cell{416, 0, 96, 96};
constexpr atlas_cell wing_cell{0, 160, 192, 96};
constexpr atlas_cell mask_cell{192, 160, 96, 96};
constexpr atlas_cell tooth_cell{416, 96, 32, 64};

void draw_abdomen(cairo_t* cr)
{
    const atlas_cell& c = abdomen_cell;
    oval_path(cr, c.x + 124, c.y + 80, 118, 72);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fill_radial_preserve(cr, c.x + 100, c.y + 50, 6, c.x + 124, c.y + 80, 120, {1.0, 0.86, 0.32}, {0.80, 0.58, 0.08});
    cairo_new_path(cr);
    // Black bands across, and a dark tail.
    for (int k = 0; k < 3; ++k) {
        const double x = c.x + 60 + k * 56;
        cairo_move_to(cr, x, c.y);
        cairo_curve_to(cr, x - 14, c.y + 50, x - 14, c.y + 110, x, c.y + 160);
        cairo_line_to(cr, x + 26, c.y + 160);
        cairo_curve_to(cr, x + 12, c.y + 110, x + 12, c.y + 50, x + 26, c.y);
        cairo_close_path(cr);
    }
    cairo_rectangle(cr, c.x + 222, c.y, 40, 160);
    cairo_set_source_rgb(cr, 0.10, 0.08, 0.06);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.12, 0.09, 0.05);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Fuzz along its back.
    c_random random(4);
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 60; ++i) {
        const double a = random.between(pi * 1.05, pi * 1.95);
        const double x = c.x + 124 + 118 * std::cos(a), y = c.y + 80 + 72 * std::sin(a);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 6 * std::cos(a), y + 6 * std::sin(a));
    }
    cairo_set_source_rgba(cr, 1, 0.9, 0.5, 0.7);
    cairo_stroke(cr);
}

// The furry thorax with six jointed legs under it.
void draw_thorax(cairo_t* cr)
{
    const atlas_cell& c = thorax_cell;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.12, 0.09, 0.06);
    cairo_set_line_width(cr, 7);
    for (int k = 0; k < 3; ++k) {
        const double x = c.x + 50 + k * 30;
        cairo_move_to(cr, x, c.y + 90);
        cairo_line_to(cr, x - 18 + k * 10, c.y + 128);
        cairo_line_to(cr, x - 26 + k * 18, c.y + 156);
    }
    cairo_stroke(cr);
    oval_path(cr, c.x + 80, c.y + 76, 66, 58);
    fill_radial_preserve(cr, c.x + 66, c.y + 52, 4, c.x + 80, c.y + 76, 66, {0.42, 0.32, 0.18}, {0.10, 0.08, 0.05});
    cairo_set_source_rgb(cr, 0.06, 0.05, 0.03);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A yellow collar of fur.
    oval_path(cr, c.x + 80, c.y + 40, 52, 20);
    cairo_set_source_rgb(cr, 0.96, 0.80, 0.24);
    cairo_fill(cr);
}

// The round black head facing left: a large eye and two antennae.
void draw_head(cairo_t* cr)
{
    const atlas_cell& c = head_cell;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.08, 0.06, 0.04);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, c.x + 40, c.y + 26);
    cairo_curve_to(cr, c.x + 30, c.y + 10, c.x + 18, c.y + 6, c.x + 8, c.y + 4);
    cairo_move_to(cr, c.x + 50, c.y + 24);
    cairo_curve_to(cr, c.x + 46, c.y + 8, c.x + 36, c.y + 4, c.x + 26, c.y + 2);
    cairo_stroke(cr);
    oval_path(cr, c.x + 50, c.y + 56, 38, 34);
    fill_radial_preserve(cr, c.x + 40, c.y + 44, 3, c.x + 50, c.y + 56, 38, {0.34, 0.28, 0.20}, {0.08, 0.06, 0.04});
    cairo_new_path(cr);
    oval_path(cr, c.x + 34, c.y + 52, 14, 18);
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.02);
    cairo_fill(cr);
    cairo_arc(cr, c.x + 30, c.y + 46, 4, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_fill(cr);
}

// A translucent wing, its root at the cell's left.
void draw_wing(cairo_t* cr)
{
    const atlas_cell& c = wing_cell;
    cairo_move_to(cr, c.x + 8, c.y + 60);
    cairo_curve_to(cr, c.x + 60, c.y + 4, c.x + 170, c.y + 6, c.x + 186, c.y + 40);
    cairo_curve_to(cr, c.x + 190, c.y + 70, c.x + 80, c.y + 90, c.x + 8, c.y + 60);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.82, 0.92, 1.0, 0.55);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.30, 0.36, 0.44, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, c.x + 10, c.y + 60);
    cairo_line_to(cr, c.x + 150, c.y + 30);
    cairo_move_to(cr, c.x + 60, c.y + 48);
    cairo_line_to(cr, c.x + 120, c.y + 66);
    cairo_stroke(cr);
}

// A mask of bark over the face: ridged, two eye holes.
void draw_mask(cairo_t* cr)
{
    const atlas_cell& c = mask_cell;
    oval_path(cr, c.x + 48, c.y + 50, 42, 40);
    fill_radial_preserve(cr, c.x + 36, c.y + 36, 4, c.x + 48, c.y + 50, 44, {0.62, 0.44, 0.26}, {0.30, 0.20, 0.10});
    cairo_set_source_rgb(cr, 0.16, 0.10, 0.05);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    for (int k = 0; k < 5; ++k) {
        cairo_move_to(cr, c.x + 20 + k * 14, c.y + 14);
        cairo_curve_to(cr, c.x + 16 + k * 14, c.y + 40, c.x + 24 + k * 14, c.y + 60, c.x + 20 + k * 14, c.y + 86);
    }
    cairo_stroke(cr);
    for (const double x : {30.0, 62.0}) {
        oval_path(cr, c.x + x, c.y + 46, 9, 7);
        cairo_set_source_rgb(cr, 0.02, 0.01, 0.0);
        cairo_fill(cr);
    }
}

// A curved white fang, pointing down.
void draw_tooth(cairo_t* cr)
{
    const atlas_cell& c = tooth_cell;
    cairo_move_to(cr, c.x + 4, c.y + 2);
    cairo_line_to(cr, c.x + 28, c.y + 2);
    cairo_curve_to(cr, c.x + 26, c.y + 30, c.x + 18, c.y + 50, c.x + 6, c.y + 62);
    cairo_curve_to(cr, c.x + 10, c.y + 40, c.x + 6, c.y + 20, c.x + 4, c.y + 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.98, 0.96, 0.88);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.40, 0.34, 0.26);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}
}

void make_chapter_4_bee_animation(const c_data_folder& folder)
{
    c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
    cairo_t* cr = canvas.cr();
    draw_abdomen(cr);
    draw_thorax(cr);
    draw_head(cr);
    draw_wing(cr);
    draw_mask(cr);
    draw_tooth(cr);
    canvas.save(folder.file("textures/anims/4bee.bmp"), bmp_kind::rgba);

    c_anim_builder b("anims/4bee.bmp", atlas_width, atlas_height);
    const uint16_t thorax = b.add_cell("thorax", -80, 80, 160, 0, thorax_cell);
    const uint16_t abdomen = b.add_cell("abdomen", -30, 226, 64, -64, abdomen_cell);
    const uint16_t head = b.add_cell("head", -60, 60, 60, -60, head_cell);
    const uint16_t wing = b.add_cell("wing", 0, 220, 110, 0, wing_cell);
    const uint16_t mask = b.add_cell("mask", -64, 64, 64, -64, mask_cell);
    const uint16_t tooth1 = b.add_cell("tooth1", -10, 10, 0, -40, tooth_cell);
    const uint16_t tooth2 = b.add_cell("tooth2", -10, 10, 0, -40, tooth_cell);

    // Nodes: 0 body (the thorax, at the feet), 1 abdomen, 2 head, 3 mask, 4 and 5 fangs, 6 the far
    // wing, 7 the near wing. Drawing order follows z.
    const transform body_rest = place(0, 0, 0, 0);
    const transform abdomen_rest = place(40, 110, -1, 0.12f);
    const transform head_rest = place(-110, 110, 1, 0);
    const transform far_wing_rest = place(10, 140, -2, 0.5f);
    const transform near_wing_rest = place(0, 140, 3, 0.35f);
    b.add_node("body", thorax, -1, body_rest, {1, 2, 6, 7});
    b.add_node("abdomen", abdomen, 0, abdomen_rest, {});
    b.add_node("head", head, 0, head_rest, {3, 4, 5});
    b.add_node("mask", mask, 2, place(-6, 0, 1, 0), {});
    b.add_node("tooth1", tooth1, 2, place(-40, -44, 1, 0.2f), {});
    b.add_node("tooth2", tooth2, 2, place(-16, -50, 1, -0.1f), {});
    b.add_node("wing_far", wing, 0, far_wing_rest, {});
    b.add_node("wing_near", wing, 0, near_wing_rest, {});
    b.add_pose_of_nodes("default");

    // A stride: the body bobs twice, the head nods, the wings twitch.
    c_anim_graph* walk = b.add_graph("walk");
    c_anim_builder::add_track(walk, 0, {{0, body_rest}, {16384, place(0, 14, 0, -0.03f)}, {32768, body_rest},
                                        {49152, place(0, 14, 0, 0.03f)}, {65535, body_rest}});
    c_anim_builder::add_sway_track(walk, 2, head_rest, place(-112, 104, 1, 0.08f), place(-108, 114, 1, -0.05f));
    c_anim_builder::add_sway_track(walk, 7, near_wing_rest, place(0, 140, 3, 0.55f), place(0, 140, 3, 0.25f));

    c_anim_graph* turn = b.add_graph("turn");
    c_anim_builder::add_track(turn, 0, {{0, body_rest}, {32768, place(0, 30, 0, 0)}, {65535, body_rest}});

    c_anim_graph* idle = b.add_graph("idle");
    c_anim_builder::add_sway_track(idle, 7, near_wing_rest, place(0, 140, 3, 0.45f), place(0, 140, 3, 0.3f));
    c_anim_builder::add_sway_track(idle, 6, far_wing_rest, place(10, 140, -2, 0.6f), place(10, 140, -2, 0.45f));
    c_anim_builder::add_sway_track(idle, 1, abdomen_rest, place(40, 106, -1, 0.16f), place(40, 112, -1, 0.10f));

    // A buzz: the wings beat fast and the bee lifts and settles.
    c_anim_graph* action = b.add_graph("action");
    c_anim_builder::add_alternating_track(action, 7, 24, place(0, 140, 3, 1.1f), place(0, 140, 3, -0.2f));
    c_anim_builder::add_alternating_track(action, 6, 24, place(10, 140, -2, 1.2f), place(10, 140, -2, -0.1f));
    c_anim_builder::add_track(action, 0, {{0, body_rest}, {20000, place(0, 60, 0, 0)}, {50000, place(0, 60, 0, 0)},
                                          {65535, body_rest}});

    // Thrown: up in an arc, tumbling backwards once, and down on its feet.
    c_anim_graph* jump = b.add_graph("jump");
    c_anim_builder::add_track(jump, 0, {{0, body_rest}, {16384, place(0, 300, 0, -1.6f)}, {32768, place(0, 420, 0, -3.1f)},
                                        {49152, place(0, 300, 0, -4.7f)}, {65535, place(0, 0, 0, -6.2832f)}});
    c_anim_builder::add_alternating_track(jump, 7, 16, place(0, 140, 3, 1.1f), place(0, 140, 3, -0.2f));

    b.write(folder, "anims/4bee.xml");
}
