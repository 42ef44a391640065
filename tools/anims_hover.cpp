// The hoverfly of the title scene, seen from above and facing -x: a bronze thorax, a head of two
// great red eyes, a broad abdomen striped yellow and black, and two smoky wings that buzz. About
// 700 units long; its pose "default", its graph "fly" (eight wing beats per cycle) and its graph
// "hover" (standing in the air, wings a blur, swaying on the spot), written through the engine's
// own animation set, with its atlas drawn in Cairo. "fly" stays the first graph: a scene plays
// the first graph until told otherwise.

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

#include <cmath>

namespace
{
// The atlas, 256 x 256: the abdomen across the top, then the thorax, the head and the two wing
// pictures (at rest and blurred) in a row below.
constexpr double atlas_size = 256;

constexpr atlas_cell abdomen_cell{0, 0, 224, 128};
constexpr atlas_cell thorax_cell{0, 128, 96, 96};
constexpr atlas_cell head_cell{96, 128, 64, 96};
constexpr atlas_cell wing_cell{160, 128, 96, 32};
constexpr atlas_cell wing_blur_cell{160, 160, 96, 32};

// An oval filling a cell but for a margin, as the current path.
void oval(cairo_t* cr, const atlas_cell& c, double margin_x, double margin_y)
{
    cairo_new_path(cr);
    oval_path(cr, c.x + c.w / 2, c.y + c.h / 2, c.w / 2 - margin_x, c.h / 2 - margin_y);
}

void shine(cairo_t* cr, double cx, double cy, double r, double alpha)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.9, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// The abdomen's outline: broad at the front (left), rounded to its tip.
void abdomen_path(cairo_t* cr, const atlas_cell& c)
{
    cairo_new_path(cr);
    cairo_move_to(cr, c.x + 8, c.y + 40);
    cairo_curve_to(cr, c.x + 40, c.y + 4, c.x + 150, c.y + 2, c.x + 214, c.y + 64);
    cairo_curve_to(cr, c.x + 150, c.y + 126, c.x + 40, c.y + 124, c.x + 8, c.y + 88);
    cairo_close_path(cr);
}

// Black with three yellow bands, each bowed backwards a little as the segments are; a dark tip.
void draw_abdomen(cairo_t* cr)
{
    const atlas_cell& c = abdomen_cell;
    cairo_save(cr);
    abdomen_path(cr, c);
    cairo_set_source_rgb(cr, 0.10, 0.08, 0.04);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.97, 0.78, 0.16);
    const double bands[3][2] = {{30, 56}, {88, 116}, {144, 166}};
    for (const auto& b : bands) {
        cairo_move_to(cr, c.x + b[0], c.y);
        cairo_curve_to(cr, c.x + b[0] + 12, c.y + 44, c.x + b[0] + 12, c.y + 84, c.x + b[0], c.y + c.h);
        cairo_line_to(cr, c.x + b[1], c.y + c.h);
        cairo_curve_to(cr, c.x + b[1] + 12, c.y + 84, c.x + b[1] + 12, c.y + 44, c.x + b[1], c.y);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    shine(cr, c.x + 90, c.y + 40, 70, 0.35);
    cairo_reset_clip(cr);
    abdomen_path(cr, c);
    cairo_set_source_rgb(cr, 0.06, 0.05, 0.02);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A furry bronze shield with two faint stripes.
void draw_thorax(cairo_t* cr)
{
    const atlas_cell& c = thorax_cell;
    oval(cr, c, 6, 6);
    fill_radial_preserve(cr, c.x + 40, c.y + 36, 4, c.x + 48, c.y + 48, 44, {0.62, 0.52, 0.24}, {0.24, 0.19, 0.08});
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 0.85, 0.75, 0.40, 0.35);
    cairo_set_line_width(cr, 5);
    for (double y : {38.0, 58.0}) {
        cairo_move_to(cr, c.x + 10, c.y + y);
        cairo_line_to(cr, c.x + 86, c.y + y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    oval(cr, c, 6, 6);
    cairo_set_source_rgb(cr, 0.15, 0.11, 0.04);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Fuzz around the rim.
    cairo_set_source_rgba(cr, 0.80, 0.68, 0.35, 0.6);
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 36; ++i) {
        const double a = 2 * pi * i / 36;
        const double cx = c.x + 48, cy = c.y + 48;
        cairo_move_to(cr, cx + std::cos(a) * 40, cy + std::sin(a) * 40);
        cairo_line_to(cr, cx + std::cos(a) * 45, cy + std::sin(a) * 45);
    }
    cairo_stroke(cr);
}

// Two great red-brown eyes meeting on the crown, a pale face at the front (left).
void draw_head(cairo_t* cr)
{
    const atlas_cell& c = head_cell;
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_move_to(cr, 30, 8);
    cairo_curve_to(cr, 4, 20, 4, 76, 30, 88);
    cairo_curve_to(cr, 46, 88, 58, 70, 58, 48);
    cairo_curve_to(cr, 58, 26, 46, 8, 30, 8);
    cairo_set_source_rgb(cr, 0.88, 0.80, 0.45);
    cairo_fill(cr);
    for (double y : {28.0, 68.0}) {
        oval_path(cr, 36, y, 22, 24);
        fill_radial_preserve(cr, 30, y - 8, 2, 36, y, 26, {0.95, 0.40, 0.22}, {0.45, 0.10, 0.05});
        cairo_set_source_rgb(cr, 0.25, 0.06, 0.03);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, 28, y - 9, 4, 0, 2 * pi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A smoky wing from its base (left) to a rounded tip, with a few veins; blurred, it is wider and
// fainter.
void draw_wing(cairo_t* cr, const atlas_cell& c, bool blurred)
{
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y + c.h / 2);
    const double half = blurred ? 13 : 11;
    cairo_move_to(cr, 3, 0);
    cairo_curve_to(cr, 20, -half - 2, 70, -half - 3, 92, -4);
    cairo_curve_to(cr, 94, 2, 90, half, 70, half);
    cairo_curve_to(cr, 40, half + 1, 14, half / 2, 3, 0);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.82, 0.86, 0.92, blurred ? 0.22 : 0.38);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.30, 0.28, 0.25, blurred ? 0.25 : 0.7);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    if (!blurred) {
        cairo_set_line_width(cr, 0.9);
        cairo_set_source_rgba(cr, 0.30, 0.28, 0.25, 0.55);
        for (double y : {-6.0, -1.0, 4.0}) {
            cairo_move_to(cr, 6, 0);
            cairo_curve_to(cr, 30, y, 60, y * 1.2, 86, y * 0.8);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void make_atlas(const c_data_folder& folder)
{
    c_canvas canvas(static_cast<int>(atlas_size), static_cast<int>(atlas_size));
    cairo_t* cr = canvas.cr();
    draw_abdomen(cr);
    draw_thorax(cr);
    draw_head(cr);
    draw_wing(cr, wing_cell, false);
    draw_wing(cr, wing_blur_cell, true);
    canvas.save(folder.file("textures/anims/1hover.bmp"), bmp_kind::rgba);
}
}

void make_hover_animation(const c_data_folder& folder)
{
    make_atlas(folder);
    c_anim_builder b("anims/1hover.bmp", atlas_size, atlas_size);

    const uint16_t abdomen = b.add_cell("abdomen", -20, 410, 120, -120, abdomen_cell);
    const uint16_t thorax = b.add_cell("thorax", -95, 95, 95, -95, thorax_cell);
    const uint16_t head = b.add_cell("head", -120, 10, 100, -100, head_cell);
    const uint16_t wing = b.add_cell("wing", -10, 320, 55, -55, wing_cell);
    const uint16_t wing_blur = b.add_cell("wing_blur", -10, 320, 65, -65, wing_blur_cell);

    // The thorax is the root; the abdomen hangs behind it, the wings lie over everything.
    // Facing -x, its right side is +y.
    enum : uint16_t { n_thorax, n_abdomen, n_head, n_wing_right, n_wing_left };
    const transform rest_thorax = place(-125, 0, 0, 0);
    const transform rest_abdomen = place(85, 0, -1, 0);
    const transform rest_head = place(-85, 0, 1, 0);
    b.add_node("thorax", thorax, -1, rest_thorax, {n_abdomen, n_head, n_wing_right, n_wing_left});
    b.add_node("abdomen", abdomen, n_thorax, rest_abdomen, {});
    b.add_node("head", head, n_thorax, rest_head, {});
    b.add_node("wing_right", wing, n_thorax, place(15, 40, 2, 0.45f), {});
    b.add_node("wing_left", wing, n_thorax, place(15, -40, 2, -0.45f), {});
    b.add_pose_of_nodes("default");

    // Eight beats a cycle: swept back and sharp, then forward and blurred. The last key, at
    // 65535, repeats the first, so the cycle loops without a jump.
    c_anim_graph* fly = b.add_graph("fly");
    c_anim_builder::add_alternating_track(fly, n_wing_right, 16, place(15, 40, 2, 0.30f), place(15, 40, 2, 1.05f));
    c_anim_builder::add_alternating_track(fly, n_wing_left, 16, place(15, -40, 2, -0.30f), place(15, -40, 2, -1.05f));
    c_anim_builder::add_alternating_graphic_track(fly, n_wing_right, 16, wing, wing_blur);
    c_anim_builder::add_alternating_graphic_track(fly, n_wing_left, 16, wing, wing_blur);
    // Hovering: the body drifts a little up and down, the abdomen sways.
    c_anim_builder::add_sway_track(fly, n_thorax, rest_thorax, place(-125, 14, 0, 0.02f), place(-125, -14, 0, -0.02f));
    c_anim_builder::add_sway_track(fly, n_abdomen, rest_abdomen, place(85, 0, -1, -0.05f), place(85, 0, -1, 0.05f));

    // Hovering on the spot: sixteen fast, shallow beats, the wings always blurred, the body
    // turning a little to either side and the abdomen bobbing.
    c_anim_graph* hover = b.add_graph("hover");
    c_anim_builder::add_alternating_track(hover, n_wing_right, 32, place(15, 40, 2, 0.55f), place(15, 40, 2, 0.95f));
    c_anim_builder::add_alternating_track(hover, n_wing_left, 32, place(15, -40, 2, -0.55f), place(15, -40, 2, -0.95f));
    c_anim_builder::add_graphic_track(hover, n_wing_right, {{0, wing_blur}});
    c_anim_builder::add_graphic_track(hover, n_wing_left, {{0, wing_blur}});
    c_anim_builder::add_sway_track(hover, n_thorax, rest_thorax, place(-125, 6, 0, 0.08f), place(-125, -6, 0, -0.08f));
    c_anim_builder::add_track(hover, n_abdomen, {{0, rest_abdomen}, {8192, place(85, 0, -1, 0.04f)},
                                                 {24576, place(85, 0, -1, -0.04f)}, {40960, place(85, 0, -1, 0.04f)},
                                                 {57344, place(85, 0, -1, -0.04f)}, {65535, rest_abdomen}});

    b.write(folder, "anims/1hover.xml");
}
