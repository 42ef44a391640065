// The cricket of the second chapter, in two animations on one atlas: "anims/2cricketb.xml", lying
// low without its long hind legs and breathing sadly, and "anims/2cricket.xml", standing on all
// its legs again and chirping (its wings rubbing). Each has one loop, "idle", and faces -x.

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

namespace
{
constexpr double atlas_width = 256, atlas_height = 128;
constexpr atlas_cell body_cell{0, 0, 160, 64}, head_cell{160, 0, 64, 64}, wing_cell{0, 64, 128, 32},
    leg_cell{128, 64, 96, 64}, feeler_cell{224, 0, 32, 128};

void make_atlas(const c_data_folder& folder)
{
    c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
    cairo_t* cr = canvas.cr();
    shaded_oval(cr, 80, 34, 74, 26, {0.50, 0.36, 0.18}, {0.18, 0.11, 0.05});
    shaded_oval(cr, 192, 32, 28, 26, {0.54, 0.40, 0.20}, {0.20, 0.12, 0.05});
    cairo_arc(cr, 180, 26, 6, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.05, 0.03, 0.02);
    cairo_fill(cr);
    cairo_arc(cr, 178, 24, 2, 0, 2 * pi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    // A folded wing with veins.
    oval_path(cr, 64, 80, 60, 12);
    cairo_set_source_rgba(cr, 0.36, 0.26, 0.14, 0.9);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.70, 0.55, 0.30, 0.7);
    cairo_set_line_width(cr, 1.2);
    for (int k = 0; k < 6; ++k) {
        cairo_move_to(cr, 10 + k * 18, 80);
        cairo_line_to(cr, 24 + k * 18, 72);
    }
    cairo_stroke(cr);
    // A long hind leg: thick thigh up to the knee, thin shin down.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.30, 0.20, 0.09);
    cairo_set_line_width(cr, 10);
    cairo_move_to(cr, 214, 116);
    cairo_line_to(cr, 150, 74);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 150, 74);
    cairo_line_to(cr, 136, 124);
    cairo_stroke(cr);
    // A long feeler.
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 240, 124);
    cairo_curve_to(cr, 236, 80, 248, 40, 236, 4);
    cairo_stroke(cr);
    canvas.save(folder.file("textures/anims/2cricket.bmp"), bmp_kind::rgba);
}

enum : uint16_t
{
    node_body,
    node_head,
    node_feeler,
    node_wing,
    node_leg,
};

const transform rest_body = place(0, 0, 0, 0);
const transform rest_head = place(-200, 20, 1, 0);
const transform rest_feeler = place(-20, 40, -1, 0.6f);
const transform rest_wing = place(30, 30, 1, 0.05f);

// The parts both animations show; the body is graphic 0.
void add_common(c_anim_builder& b, uint16_t* head, uint16_t* feeler, uint16_t* wing)
{
    b.add_cell("body", -200, 200, 80, -80, body_cell);
    *head = b.add_cell("head", -80, 80, 80, -80, head_cell);
    *wing = b.add_cell("wing", -170, 170, 45, -45, wing_cell);
    *feeler = b.add_cell("feeler", -30, 30, 360, 0, feeler_cell);
}
}

void make_chapter_2_cricket_animations(const c_data_folder& folder)
{
    make_atlas(folder);
    uint16_t head = 0, feeler = 0, wing = 0;

    // Without its legs: lying flat, the body sinking and rising slowly, feeler drooping.
    c_anim_builder lying("anims/2cricket.bmp", atlas_width, atlas_height);
    add_common(lying, &head, &feeler, &wing);
    lying.add_node("body", 0, -1, place(0, -40, 0, 0), {node_head, node_wing});
    lying.add_node("head", head, node_body, place(-200, 0, 1, 0.15f), {node_feeler});
    lying.add_node("feeler", feeler, node_head, place(-20, 30, -1, 1.3f), {});
    lying.add_node("wing", wing, node_body, rest_wing, {});
    lying.add_pose_of_nodes("default");
    c_anim_graph* sad = lying.add_graph("idle");
    lying.add_sway_track(sad, node_body, place(0, -40, 0, 0), place(0, -34, 0, 0), place(0, -42, 0, 0));
    lying.add_sway_track(sad, node_feeler, place(-20, 30, -1, 1.3f), place(-20, 30, -1, 1.4f),
                         place(-20, 30, -1, 1.2f));
    lying.write(folder, "anims/2cricketb.xml");

    // Standing on its legs, chirping: the wing rubs quickly, the feeler waves.
    c_anim_builder standing("anims/2cricket.bmp", atlas_width, atlas_height);
    add_common(standing, &head, &feeler, &wing);
    const uint16_t leg = standing.add_cell("leg", -150, 150, 100, -100, leg_cell);
    standing.add_node("body", 0, -1, rest_body, {node_head, node_wing, node_leg});
    standing.add_node("head", head, node_body, rest_head, {node_feeler});
    standing.add_node("feeler", feeler, node_head, rest_feeler, {});
    standing.add_node("wing", wing, node_body, rest_wing, {});
    standing.add_node("leg", leg, node_body, place(40, -60, 2, 0), {});
    standing.add_pose_of_nodes("default");
    c_anim_graph* chirp = standing.add_graph("idle");
    c_anim_builder::add_alternating_track(chirp, node_wing, 16, rest_wing, place(34, 34, 1, 0.12f));
    standing.add_sway_track(chirp, node_feeler, rest_feeler, place(-20, 40, -1, 0.3f), place(-20, 40, -1, 0.8f));
    standing.write(folder, "anims/2cricket.xml");
}
