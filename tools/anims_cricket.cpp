// The cricket the player leads through the third chapter, seen from the side and facing +x: a
// green body under a leathery forewing, a round head with a large eye, long antennae sweeping
// back, two thin front legs and the long hind leg, its thick thigh folded high. About 500 units
// long, standing on its node. Pose "default"; graphs "walk", "turn" (a little hop), "idle" (the
// antennae feel about) and "action" (it lifts and chirps, the wing trembling).

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

#include <cmath>

namespace
{
// The atlas, 512 x 256: body and head along the top, wing and thigh below them, the thin parts
// in strips under those.
constexpr double atlas_width = 512;
constexpr double atlas_height = 256;

constexpr atlas_cell body_cell{0, 0, 320, 112};
constexpr atlas_cell head_cell{320, 0, 112, 112};
constexpr atlas_cell wing_cell{0, 112, 256, 48};
constexpr atlas_cell thigh_cell{256, 112, 192, 48};
constexpr atlas_cell shin_cell{0, 160, 224, 20};
constexpr atlas_cell leg_cell{224, 160, 128, 20};
constexpr atlas_cell antenna_cell{0, 192, 384, 24};

constexpr double green_lit[3] = {0.62, 0.86, 0.36};
constexpr double green_dark[3] = {0.18, 0.42, 0.12};

void outline(cairo_t* cr, double width)
{
    cairo_set_source_rgb(cr, 0.08, 0.20, 0.06);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The abdomen and thorax, ringed, with the saddle of the thorax at the front (right).
void draw_body(cairo_t* cr)
{
    const atlas_cell& c = body_cell;
    oval_path(cr, c.x + 150, c.y + 60, 140, 42);
    fill_radial_preserve(cr, c.x + 120, c.y + 40, 6, c.x + 150, c.y + 60, 150, green_lit, green_dark);
    outline(cr, 3);
    cairo_set_source_rgba(cr, 0.10, 0.26, 0.06, 0.6);
    cairo_set_line_width(cr, 2);
    for (int k = 0; k < 7; ++k) {
        const double x = c.x + 40 + 26 * k;
        cairo_move_to(cr, x, c.y + 26);
        cairo_curve_to(cr, x + 6, c.y + 50, x + 6, c.y + 70, x, c.y + 96);
    }
    cairo_stroke(cr);
    rounded_rect(cr, c.x + 226, c.y + 18, 86, 74, 26);
    fill_radial_preserve(cr, c.x + 250, c.y + 30, 4, c.x + 268, c.y + 55, 60, green_lit, green_dark);
    outline(cr, 3);
}

// A round head facing right with a large dark eye and the mouth parts below.
void draw_head(cairo_t* cr)
{
    const atlas_cell& c = head_cell;
    oval_path(cr, c.x + 54, c.y + 58, 44, 48);
    fill_radial_preserve(cr, c.x + 44, c.y + 40, 4, c.x + 54, c.y + 58, 50, green_lit, green_dark);
    outline(cr, 3);
    oval_path(cr, c.x + 70, c.y + 38, 14, 17);
    cairo_set_source_rgb(cr, 0.10, 0.08, 0.06);
    cairo_fill(cr);
    cairo_arc(cr, c.x + 74, c.y + 32, 4, 0, 2 * pi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_move_to(cr, c.x + 78, c.y + 88);
    cairo_line_to(cr, c.x + 92, c.y + 104);
    cairo_line_to(cr, c.x + 70, c.y + 100);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.36, 0.30, 0.10);
    cairo_fill(cr);
}

// The forewing: long, leathery, darker along its edge, with veins.
void draw_wing(cairo_t* cr)
{
    const atlas_cell& c = wing_cell;
    cairo_move_to(cr, c.x + 4, c.y + 30);
    cairo_curve_to(cr, c.x + 60, c.y + 4, c.x + 200, c.y + 4, c.x + 252, c.y + 20);
    cairo_curve_to(cr, c.x + 200, c.y + 44, c.x + 60, c.y + 46, c.x + 4, c.y + 30);
    cairo_close_path(cr);
    fill_radial_preserve(cr, c.x + 160, c.y + 14, 4, c.x + 130, c.y + 24, 130, {0.56, 0.70, 0.30}, {0.30, 0.36, 0.14});
    outline(cr, 2);
    cairo_set_source_rgba(cr, 0.16, 0.22, 0.06, 0.7);
    cairo_set_line_width(cr, 1.2);
    for (double f : {16.0, 24.0, 32.0}) {
        cairo_move_to(cr, c.x + 12, c.y + 30);
        cairo_curve_to(cr, c.x + 80, c.y + f, c.x + 180, c.y + f - 4, c.x + 246, c.y + 20);
    }
    cairo_stroke(cr);
}

// The hind thigh, thick at the hip (left), with its chevron pattern.
void draw_thigh(cairo_t* cr)
{
    const atlas_cell& c = thigh_cell;
    cairo_move_to(cr, c.x + 6, c.y + 24);
    cairo_curve_to(cr, c.x + 20, c.y + 2, c.x + 100, c.y + 4, c.x + 186, c.y + 20);
    cairo_line_to(cr, c.x + 186, c.y + 28);
    cairo_curve_to(cr, c.x + 100, c.y + 44, c.x + 20, c.y + 46, c.x + 6, c.y + 24);
    cairo_close_path(cr);
    fill_radial_preserve(cr, c.x + 50, c.y + 14, 4, c.x + 60, c.y + 24, 100, green_lit, green_dark);
    outline(cr, 2);
    cairo_set_source_rgba(cr, 0.10, 0.28, 0.06, 0.7);
    cairo_set_line_width(cr, 1.5);
    for (int k = 0; k < 8; ++k) {
        const double x = c.x + 24 + 18 * k;
        cairo_move_to(cr, x, c.y + 12);
        cairo_line_to(cr, x + 8, c.y + 24);
        cairo_line_to(cr, x, c.y + 36);
    }
    cairo_stroke(cr);
}

// A thin leg part along its cell, spines on the hind shin.
void draw_stick(cairo_t* cr, const atlas_cell& c, bool spines)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, c.x + 6, c.y + c.h / 2);
    cairo_line_to(cr, c.x + c.w - 6, c.y + c.h / 2);
    cairo_set_source_rgb(cr, 0.14, 0.32, 0.08);
    cairo_set_line_width(cr, c.h * 0.55);
    cairo_stroke(cr);
    if (spines) {
        cairo_set_line_width(cr, 1.5);
        for (double x = c.x + 30; x < c.x + c.w - 20; x += 18) {
            cairo_move_to(cr, x, c.y + c.h / 2);
            cairo_line_to(cr, x + 8, c.y + 2);
        }
        cairo_stroke(cr);
    }
}

// An antenna: a fine line curving gently up, thinning to its tip at the right.
void draw_antenna(cairo_t* cr)
{
    const atlas_cell& c = antenna_cell;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, c.x + 4, c.y + 18);
    cairo_curve_to(cr, c.x + 120, c.y + 14, c.x + 260, c.y + 6, c.x + 380, c.y + 6);
    cairo_set_source_rgb(cr, 0.14, 0.26, 0.06);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void make_atlas(const c_data_folder& folder)
{
    c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
    cairo_t* cr = canvas.cr();
    draw_body(cr);
    draw_head(cr);
    draw_wing(cr);
    draw_thigh(cr);
    draw_stick(cr, shin_cell, true);
    draw_stick(cr, leg_cell, false);
    draw_antenna(cr);
    canvas.save(folder.file("textures/anims/cricket.bmp"), bmp_kind::rgba);
}

// A part whose picture runs along +x from its joint: placed at `at` in its parent's frame, its
// direction turned by `angle` there.
transform joint(float x, float y, float z, float angle) { return place(x, y, z, angle); }
}

void make_cricket_animation(const c_data_folder& folder)
{
    make_atlas(folder);
    c_anim_builder b("anims/cricket.bmp", atlas_width, atlas_height);

    // Set units: 1.1 a pixel. Every limb runs along +x from its joint.
    const uint16_t body = b.add_cell("body", -190, 162, 62, -62, body_cell);
    const uint16_t head = b.add_cell("head", -40, 83, 62, -62, head_cell);
    const uint16_t wing = b.add_cell("wing", -250, 32, 26, -26, wing_cell);
    const uint16_t thigh = b.add_cell("thigh", 0, 211, 26, -26, thigh_cell);
    const uint16_t shin = b.add_cell("shin", 0, 246, 11, -11, shin_cell);
    const uint16_t leg = b.add_cell("leg", 0, 140, 11, -11, leg_cell);
    const uint16_t antenna = b.add_cell("antenna", 0, 422, 13, -13, antenna_cell);

    enum : uint16_t { n_body, n_head, n_antenna, n_wing, n_thigh, n_shin, n_front, n_middle, n_far_hind };
    // The body rides 130 above the node; the feet reach the node's level.
    const transform rest_body = joint(0, 130, 0, 0);
    const transform rest_head = joint(175, 10, 1, 0);
    const transform rest_antenna = joint(40, 40, 2, 2.85f); // sweeping back over the body
    const transform rest_wing = joint(150, 30, 2, 0.04f);
    const transform rest_thigh = joint(-40, -10, 3, 2.55f); // up and back
    const transform rest_shin = joint(211, 0, 0, 2.45f);    // from the knee down to the ground
    const transform rest_front = joint(130, -40, 2, -1.75f);
    const transform rest_middle = joint(60, -45, 2, -1.45f);
    const transform rest_far_hind = joint(-20, -40, -1, -1.9f);
    b.add_node("body", body, -1, rest_body, {n_head, n_antenna, n_wing, n_thigh, n_front, n_middle, n_far_hind});
    b.add_node("head", head, n_body, rest_head, {});
    b.add_node("antenna", antenna, n_head, rest_antenna, {});
    b.add_node("wing", wing, n_body, rest_wing, {});
    b.add_node("thigh", thigh, n_body, rest_thigh, {n_shin});
    b.add_node("shin", shin, n_thigh, rest_shin, {});
    b.add_node("front_leg", leg, n_body, rest_front, {});
    b.add_node("middle_leg", leg, n_body, rest_middle, {});
    b.add_node("far_hind_leg", leg, n_body, rest_far_hind, {});
    b.add_pose_of_nodes("default");

    auto turned = [](const transform& t, float by) { return place(t.position.x, t.position.y, t.position.z, t.rotation + by); };
    auto raised = [](const transform& t, float dy) { return place(t.position.x, t.position.y + dy, t.position.z, t.rotation); };

    // Walking: the legs swing in turn and the body bobs.
    c_anim_graph* walk = b.add_graph("walk");
    c_anim_builder::add_sway_track(walk, n_front, rest_front, turned(rest_front, 0.35f), turned(rest_front, -0.35f));
    c_anim_builder::add_sway_track(walk, n_middle, rest_middle, turned(rest_middle, -0.35f), turned(rest_middle, 0.35f));
    c_anim_builder::add_sway_track(walk, n_far_hind, rest_far_hind, turned(rest_far_hind, 0.3f),
                                   turned(rest_far_hind, -0.3f));
    c_anim_builder::add_sway_track(walk, n_thigh, rest_thigh, turned(rest_thigh, 0.12f), turned(rest_thigh, -0.12f));
    c_anim_builder::add_sway_track(walk, n_body, rest_body, raised(rest_body, 8), raised(rest_body, 4));

    // Turning about: a small hop.
    c_anim_graph* turn = b.add_graph("turn");
    c_anim_builder::add_track(turn, n_body, {{0, rest_body}, {32768, raised(rest_body, 60)}, {65535, rest_body}});
    c_anim_builder::add_track(turn, n_thigh,
                              {{0, rest_thigh}, {32768, turned(rest_thigh, -0.4f)}, {65535, rest_thigh}});

    // Standing: the antennae feel about, the body breathes.
    c_anim_graph* idle = b.add_graph("idle");
    c_anim_builder::add_sway_track(idle, n_antenna, rest_antenna, turned(rest_antenna, 0.12f),
                                   turned(rest_antenna, -0.08f));
    c_anim_builder::add_sway_track(idle, n_body, rest_body, raised(rest_body, 3), raised(rest_body, -2));

    // Chirping: it lifts its wing and rubs it fast.
    c_anim_graph* action = b.add_graph("action");
    c_anim_builder::add_alternating_track(action, n_wing, 32, turned(rest_wing, -0.16f), turned(rest_wing, -0.24f));
    c_anim_builder::add_track(action, n_body, {{0, rest_body}, {8000, raised(rest_body, 14)}, {57000, raised(rest_body, 14)},
                                              {65535, rest_body}});

    b.write(folder, "anims/cricket.xml");
}
