// The catcher of the second chapter: a green praying insect asleep in the grass between the path
// nodes "as" and "ax". Its first graph "sleep" is its sleeping loop (folded low, breathing);
// "wake" lifts it onto its legs with its hooked forelegs raised, "wake_idle" sways there
// watching, and "eat" snaps the forelegs forward at something passing.

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

namespace
{
constexpr double atlas_width = 256, atlas_height = 128;
constexpr atlas_cell body_cell{0, 0, 160, 48}, head_cell{160, 0, 64, 64}, foreleg_cell{0, 64, 96, 32},
    leg_cell{224, 0, 16, 96};

void make_atlas(const c_data_folder& folder)
{
    c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
    cairo_t* cr = canvas.cr();
    // A long slim abdomen and thorax.
    shaded_oval(cr, 80, 24, 76, 18, {0.62, 0.86, 0.36}, {0.22, 0.44, 0.12});
    // A triangular head with big eyes.
    cairo_move_to(cr, 168, 12);
    cairo_line_to(cr, 218, 14);
    cairo_line_to(cr, 196, 58);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.50, 0.78, 0.28);
    cairo_fill(cr);
    for (double x : {176.0, 208.0}) {
        cairo_arc(cr, x, 18, 8, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.85, 0.90, 0.40);
        cairo_fill(cr);
        cairo_arc(cr, x, 18, 3, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.05, 0.10, 0.02);
        cairo_fill(cr);
    }
    // A hooked, spined foreleg.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.34, 0.60, 0.18);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, 4, 16);
    cairo_line_to(cr, 60, 16);
    cairo_line_to(cr, 90, 28);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    for (int k = 0; k < 5; ++k) {
        cairo_move_to(cr, 14 + k * 10, 20);
        cairo_line_to(cr, 16 + k * 10, 28);
    }
    cairo_stroke(cr);
    // A thin walking leg.
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 232, 4);
    cairo_line_to(cr, 226, 50);
    cairo_line_to(cr, 234, 92);
    cairo_stroke(cr);
    canvas.save(folder.file("textures/anims/2bugcatcher.bmp"), bmp_kind::rgba);
}

enum : uint16_t
{
    node_body,
    node_head,
    node_foreleg,
    node_leg_front,
    node_leg_back,
};

// Asleep: folded low on the ground, head resting.
const transform low_body = place(0, -70, 0, 0);
const transform low_head = place(250, -10, 1, 0.5f);
const transform low_foreleg = place(170, -30, 2, 0.1f);
// Awake: raised on its legs, front end up, forelegs held high.
const transform up_body = place(0, 0, 0, 0.35f);
const transform up_head = place(260, 30, 1, -0.2f);
const transform up_foreleg = place(190, 20, 2, 1.1f);
const transform rest_front = place(80, -30, -1, 0.2f);
const transform rest_back = place(-80, -30, -1, -0.2f);
}

void make_catcher_animation(const c_data_folder& folder)
{
    make_atlas(folder);
    c_anim_builder b("anims/2bugcatcher.bmp", atlas_width, atlas_height);
    const uint16_t body = b.add_cell("body", -240, 240, 70, -70, body_cell);
    const uint16_t head = b.add_cell("head", -80, 80, 80, -80, head_cell);
    const uint16_t foreleg = b.add_cell("foreleg", 0, 220, 40, -40, foreleg_cell);
    const uint16_t leg = b.add_cell("leg", -12, 12, 10, -160, leg_cell);
    b.add_node("body", body, -1, up_body, {node_head, node_foreleg, node_leg_front, node_leg_back});
    b.add_node("head", head, node_body, up_head, {});
    b.add_node("foreleg", foreleg, node_body, up_foreleg, {});
    b.add_node("leg_front", leg, node_body, rest_front, {});
    b.add_node("leg_back", leg, node_body, rest_back, {});
    b.add_pose_of_nodes("default");

    c_anim_graph* sleep = b.add_graph("sleep");
    b.add_sway_track(sleep, node_body, low_body, place(0, -64, 0, 0.01f), place(0, -68, 0, 0));
    c_anim_builder::add_track(sleep, node_head, {{0, low_head}});
    c_anim_builder::add_track(sleep, node_foreleg, {{0, low_foreleg}});

    c_anim_graph* wake = b.add_graph("wake");
    c_anim_builder::add_track(wake, node_body, {{0, low_body}, {40000, place(0, -20, 0, 0.2f)}, {65535, up_body}});
    c_anim_builder::add_track(wake, node_head, {{0, low_head}, {30000, place(255, 20, 1, 0.6f)}, {65535, up_head}});
    c_anim_builder::add_track(wake, node_foreleg, {{0, low_foreleg}, {65535, up_foreleg}});

    c_anim_graph* watch = b.add_graph("wake_idle");
    b.add_sway_track(watch, node_body, up_body, place(0, 6, 0, 0.38f), place(0, 2, 0, 0.32f));
    b.add_sway_track(watch, node_head, up_head, place(262, 30, 1, -0.35f), place(258, 30, 1, -0.05f));
    c_anim_builder::add_track(watch, node_foreleg, {{0, up_foreleg}});

    c_anim_graph* eat = b.add_graph("eat");
    c_anim_builder::add_track(eat, node_body, {{0, up_body}, {16000, place(40, 0, 0, 0.15f)}, {65535, up_body}});
    c_anim_builder::add_track(eat, node_foreleg, {{0, up_foreleg}, {12000, place(230, 0, 2, -0.2f)},
                                                  {30000, place(200, 30, 2, 1.4f)}, {65535, up_foreleg}});
    c_anim_builder::add_track(eat, node_head, {{0, up_head}, {20000, place(280, 10, 1, 0.2f)},
                                               {40000, place(270, 20, 1, -0.1f)}, {65535, up_head}});
    b.write(folder, "anims/2bugcatcher.xml");
}
