// The aphid the player leads through the second chapter: a round green body, a head with a dark
// eye and two feelers, and three legs, facing +x (it walks unmirrored along paths that lead to
// +x). Its pose "default" and the graphs "walk", "turn", "idle", "action" and "drop" (tumbling
// head over heels when the weevil flicks it off the gate) are written through the engine's own
// animation set, at about the grub's size in the scene.

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

namespace
{
constexpr double atlas_width = 256, atlas_height = 128;
constexpr atlas_cell body_cell{0, 0, 128, 96}, head_cell{128, 0, 64, 64}, leg_cell{192, 0, 16, 64},
    feeler_cell{208, 0, 16, 64};

void make_atlas(const c_data_folder& folder)
{
    c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
    cairo_t* cr = canvas.cr();
    // Body: a pale green pear with two little cornicles on its back.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.36, 0.56, 0.18);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, 34, 30);
    cairo_line_to(cr, 22, 14);
    cairo_move_to(cr, 46, 26);
    cairo_line_to(cr, 40, 10);
    cairo_stroke(cr);
    shaded_oval(cr, 64, 54, 58, 38, {0.80, 0.96, 0.52}, {0.40, 0.66, 0.20});
    cairo_set_source_rgba(cr, 0.35, 0.55, 0.15, 0.5);
    cairo_set_line_width(cr, 2);
    for (int k = 0; k < 3; ++k) {
        cairo_arc(cr, 64 - 14 * k, 54, 30, -0.9, 0.9);
        cairo_stroke(cr);
    }
    // Head: a rounder green with a dark eye.
    shaded_oval(cr, 160, 34, 28, 26, {0.78, 0.94, 0.50}, {0.38, 0.62, 0.18});
    cairo_arc(cr, 170, 28, 7, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.10, 0.05, 0.08);
    cairo_fill(cr);
    cairo_arc(cr, 172, 25, 2, 0, 2 * pi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    // A leg and a feeler, thin dark strokes down their strips.
    cairo_set_source_rgb(cr, 0.28, 0.42, 0.12);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, 200, 4);
    cairo_line_to(cr, 200, 34);
    cairo_line_to(cr, 204, 60);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, 216, 62);
    cairo_curve_to(cr, 214, 40, 220, 20, 214, 4);
    cairo_stroke(cr);
    canvas.save(folder.file("textures/anims/aphida.bmp"), bmp_kind::rgba);
}

enum : uint16_t
{
    node_body,
    node_head,
    node_feeler,
    node_leg_front,
    node_leg_middle,
    node_leg_back,
};

const transform rest_body = place(0, 0, 0, 0);
const transform rest_head = place(105, 20, 1, 0);
const transform rest_feeler = place(15, 40, -1, -0.5f);
const transform rest_front = place(50, -45, -1, 0.1f);
const transform rest_middle = place(0, -50, -1, 0);
const transform rest_back = place(-50, -45, -1, -0.1f);
}

void make_aphid_animation(const c_data_folder& folder)
{
    make_atlas(folder);
    c_anim_builder b("anims/aphida.bmp", atlas_width, atlas_height);
    const uint16_t body = b.add_cell("body", -128, 128, 96, -96, body_cell);
    const uint16_t head = b.add_cell("head", -64, 64, 64, -64, head_cell);
    const uint16_t leg = b.add_cell("leg", -12, 12, 10, -70, leg_cell);
    const uint16_t feeler = b.add_cell("feeler", -10, 10, 120, 0, feeler_cell);
    b.add_node("body", body, -1, rest_body, {node_head, node_leg_front, node_leg_middle, node_leg_back});
    b.add_node("head", head, node_body, rest_head, {node_feeler});
    b.add_node("feeler", feeler, node_head, rest_feeler, {});
    b.add_node("leg_front", leg, node_body, rest_front, {});
    b.add_node("leg_middle", leg, node_body, rest_middle, {});
    b.add_node("leg_back", leg, node_body, rest_back, {});
    b.add_pose_of_nodes("default");

    // Legs swinging in turn, the body bobbing on them.
    c_anim_graph* walk = b.add_graph("walk");
    b.add_sway_track(walk, node_body, rest_body, place(0, 8, 0, 0.02f), place(0, 8, 0, -0.02f));
    b.add_sway_track(walk, node_leg_front, rest_front, place(62, -45, -1, 0.5f), place(38, -45, -1, -0.3f));
    b.add_sway_track(walk, node_leg_middle, rest_middle, place(-10, -50, -1, -0.4f), place(10, -50, -1, 0.4f));
    b.add_sway_track(walk, node_leg_back, rest_back, place(-38, -45, -1, 0.3f), place(-62, -45, -1, -0.5f));

    // The head ducks while it turns about.
    c_anim_graph* turn = b.add_graph("turn");
    c_anim_builder::add_track(turn, node_head, {{0, rest_head}, {32768, place(80, 0, 1, -0.4f)}, {65535, rest_head}});

    c_anim_graph* idle = b.add_graph("idle");
    b.add_sway_track(idle, node_body, rest_body, place(0, 4, 0, 0), place(0, 2, 0, 0));
    b.add_sway_track(idle, node_feeler, rest_feeler, place(15, 40, -1, -0.3f), place(15, 40, -1, -0.7f));

    // A little hop, feelers up.
    c_anim_graph* action = b.add_graph("action");
    c_anim_builder::add_track(action, node_body, {{0, rest_body}, {20000, place(0, 60, 0, 0.1f)},
                                                  {40000, place(0, 0, 0, 0)}, {65535, rest_body}});
    c_anim_builder::add_track(action, node_feeler, {{0, rest_feeler}, {20000, place(15, 40, -1, 0.2f)},
                                                    {65535, rest_feeler}});

    // Flicked off the gate: head over heels once, legs flailing.
    c_anim_graph* drop = b.add_graph("drop");
    c_anim_builder::add_track(drop, node_body, {{0, rest_body}, {16384, place(0, 40, 0, 1.57f)},
                                                {32768, place(0, 40, 0, 3.14f)}, {49152, place(0, 20, 0, 4.71f)},
                                                {65535, place(0, 0, 0, 6.283f)}});
    c_anim_builder::add_alternating_track(drop, node_leg_front, 8, rest_front, place(50, -45, -1, 0.7f));
    c_anim_builder::add_alternating_track(drop, node_leg_back, 8, rest_back, place(-50, -45, -1, -0.7f));
    b.write(folder, "anims/aphida.xml");
}
