// The weevil that guards the gate in the second chapter: a dark plum beetle with a long curved
// snout, facing -x (towards the gate on its left). "idle" breathes, "tongue" darts its long
// tongue out at the gate, "retreat" walks it off along the branch and "retreat_idle" rests there.
// Its origin lies under its feet, so a scene stands it where its feet touch the ground, and its
// feet stay at that height in every graph (breathing only lifts it).

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr double atlas_width = 256, atlas_height = 128;
constexpr atlas_cell body_cell{0, 0, 128, 96}, head_cell{128, 0, 96, 64}, tongue_cell{128, 64, 96, 16},
    leg_cell{224, 0, 16, 64};

void make_atlas(const c_data_folder& folder)
{
    c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
    cairo_t* cr = canvas.cr();
    // A domed wing case with fine grooves.
    shaded_oval(cr, 64, 52, 60, 42, {0.50, 0.34, 0.52}, {0.16, 0.08, 0.18});
    cairo_set_source_rgba(cr, 0.08, 0.03, 0.10, 0.6);
    cairo_set_line_width(cr, 2);
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, 20, 52 + k * 9);
        cairo_curve_to(cr, 50, 40 + k * 11, 90, 40 + k * 11, 118, 52 + k * 9);
    }
    cairo_stroke(cr);
    // The head and its snout, curving down to the left; a small eye.
    shaded_oval(cr, 196, 28, 24, 22, {0.48, 0.32, 0.50}, {0.16, 0.08, 0.18});
    cairo_move_to(cr, 182, 22);
    cairo_curve_to(cr, 160, 18, 140, 26, 132, 50);
    cairo_set_source_rgb(cr, 0.26, 0.14, 0.28);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_arc(cr, 190, 22, 5, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.95, 0.85, 0.30);
    cairo_fill(cr);
    // The tongue, pink, tipped round.
    cairo_move_to(cr, 222, 72);
    cairo_line_to(cr, 138, 72);
    cairo_set_source_rgb(cr, 0.90, 0.42, 0.52);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_arc(cr, 136, 72, 6, 0, 2 * pi);
    cairo_fill(cr);
    // A jointed leg.
    cairo_move_to(cr, 232, 4);
    cairo_line_to(cr, 228, 30);
    cairo_line_to(cr, 234, 60);
    cairo_set_source_rgb(cr, 0.14, 0.06, 0.16);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    canvas.save(folder.file("textures/anims/weavel.bmp"), bmp_kind::rgba);
}

enum : uint16_t
{
    node_body,
    node_head,
    node_tongue,
    node_leg_front,
    node_leg_back,
};

// The body's centre over the lowest point of the feet: the legs hang 60 below it and draw 83 long.
constexpr float stand = 143.0f;
const transform rest_body = place(0, stand, 0, 0);
const transform rest_head = place(-150, 30, 1, 0);
const transform rest_tongue = place(-120, -40, -1, 0);
const transform rest_front = place(-50, -60, -1, 0.1f);
const transform rest_back = place(50, -60, -1, -0.1f);

// The legs stepping in turn over `steps` even steps: the front one swings on the odd steps, the
// back one on the even steps between. Both stand at rest at the start and the end, so a walk
// takes them from the stance they stood in and leaves them as the rest loop holds them.
void add_stepping_legs(c_anim_graph* graph, int steps)
{
    std::vector<anim_key> front, back;
    for (int i = 0; i <= steps; ++i) {
        const uint16_t t = loop_step_time(i, steps);
        front.push_back({t, i % 2 == 1 ? place(-50, -60, -1, -0.5f) : rest_front});
        back.push_back({t, i % 2 == 0 && i > 0 && i < steps ? place(50, -60, -1, 0.5f) : rest_back});
    }
    c_anim_builder::add_track(graph, node_leg_front, front);
    c_anim_builder::add_track(graph, node_leg_back, back);
}
}

void make_weevil_animation(const c_data_folder& folder)
{
    make_atlas(folder);
    c_anim_builder b("anims/weavel.bmp", atlas_width, atlas_height);
    const uint16_t body = b.add_cell("body", -160, 160, 120, -120, body_cell);
    const uint16_t head = b.add_cell("head", -120, 120, 80, -80, head_cell);
    const uint16_t tongue = b.add_cell("tongue", -120, 120, 20, -20, tongue_cell);
    const uint16_t leg = b.add_cell("leg", -14, 14, 20, -90, leg_cell);
    const uint16_t none = b.add_empty_graphic("none");
    b.add_node("body", body, -1, rest_body, {node_head, node_leg_front, node_leg_back});
    b.add_node("head", head, node_body, rest_head, {node_tongue});
    b.add_node("tongue", none, node_head, rest_tongue, {});
    b.add_node("leg_front", leg, node_body, rest_front, {});
    b.add_node("leg_back", leg, node_body, rest_back, {});
    b.add_pose_of_nodes("default");

    c_anim_graph* idle = b.add_graph("idle");
    b.add_sway_track(idle, node_body, rest_body, place(0, stand + 6, 0, 0.01f), place(0, stand + 3, 0, -0.01f));
    b.add_sway_track(idle, node_head, rest_head, place(-152, 26, 1, -0.06f), place(-150, 32, 1, 0.04f));
    c_anim_builder::add_graphic_track(idle, node_tongue, {{0, none}});

    // The head dips towards the gate and the tongue shoots out and back.
    c_anim_graph* flick = b.add_graph("tongue");
    c_anim_builder::add_track(flick, node_head, {{0, rest_head}, {12000, place(-170, 10, 1, 0.25f)},
                                                 {50000, place(-170, 10, 1, 0.25f)}, {65535, rest_head}});
    c_anim_builder::add_track(flick, node_tongue, {{0, place(-40, -40, -1, 0.3f)}, {24000, place(-260, -60, -1, 0.3f)},
                                                   {44000, place(-260, -60, -1, 0.3f)}, {60000, place(-40, -40, -1, 0.3f)}});
    c_anim_builder::add_graphic_track(flick, node_tongue, {{0, none}, {8000, tongue}, {60000, none}});

    // Off along the branch (level beyond the gate), legs stepping, to rest out of the way.
    const transform away = place(620, stand, 0, 0);
    c_anim_graph* retreat = b.add_graph("retreat");
    c_anim_builder::add_track(retreat, node_body, {{0, rest_body}, {65535, away}});
    add_stepping_legs(retreat, 8);
    c_anim_builder::add_graphic_track(retreat, node_tongue, {{0, none}});

    // The legs keyed too: where the retreat's last drawn frame left them is not the stance.
    c_anim_graph* retreat_idle = b.add_graph("retreat_idle");
    b.add_sway_track(retreat_idle, node_body, away, place(620, stand + 6, 0, 0.01f), place(620, stand + 3, 0, -0.01f));
    c_anim_builder::add_track(retreat_idle, node_leg_front, {{0, rest_front}});
    c_anim_builder::add_track(retreat_idle, node_leg_back, {{0, rest_back}});
    c_anim_builder::add_graphic_track(retreat_idle, node_tongue, {{0, none}});
    b.write(folder, "anims/weavel.xml");
}
