// The fifth chapter's walker: a round shield bug seen from the side, facing -x, a green-bronze
// shield over its back, a small dark head and three legs on the near side, and a tail that glows
// yellow-green in the dark. About 500 units long; its pose "default" and the graphs "walk",
// "turn", "idle" and "action" (it rears and its tail flares), written through the engine's own
// animation set, with its atlas drawn in Cairo.

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

#include <cmath>

namespace
{
// The atlas, 256 x 128: the shield across the left, the head, the tail glow and a leg on the right.
constexpr double atlas_width = 256;
constexpr double atlas_height = 128;

constexpr atlas_cell shield_cell{0, 0, 160, 96};
constexpr atlas_cell head_cell{160, 0, 48, 48};
constexpr atlas_cell glow_cell{208, 0, 48, 48};
constexpr atlas_cell leg_cell{160, 56, 96, 16};

// A dome from front (left) to back, rounded over the top and flat underneath, with the
// shield's triangle and a few punctures.
void draw_shield(cairo_t* cr)
{
    const atlas_cell& c = shield_cell;
    cairo_new_path(cr);
    cairo_move_to(cr, c.x + 6, c.y + 84);
    cairo_curve_to(cr, c.x + 8, c.y + 10, c.x + 152, c.y + 6, c.x + 154, c.y + 84);
    cairo_close_path(cr);
    fill_radial_preserve(cr, c.x + 56, c.y + 24, 4, c.x + 80, c.y + 60, 84, {0.56, 0.66, 0.34}, {0.16, 0.24, 0.12});
    cairo_set_source_rgb(cr, 0.08, 0.12, 0.06);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The scutellum, a paler triangle along the back.
    cairo_move_to(cr, c.x + 62, c.y + 20);
    cairo_line_to(cr, c.x + 122, c.y + 30);
    cairo_line_to(cr, c.x + 140, c.y + 70);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.80, 0.74, 0.42, 0.45);
    cairo_fill(cr);
    c_random random(12);
    for (int i = 0; i < 40; ++i) {
        cairo_arc(cr, c.x + random.between(24, 136), c.y + random.between(30, 78), 1.3, 0, 2 * pi);
        cairo_set_source_rgba(cr, 0.10, 0.14, 0.06, 0.6);
        cairo_fill(cr);
    }
    // The underside.
    cairo_rectangle(cr, c.x + 14, c.y + 82, 134, 8);
    cairo_set_source_rgb(cr, 0.30, 0.26, 0.14);
    cairo_fill(cr);
}

// A small dark head with a round eye and a feeler.
void draw_head(cairo_t* cr)
{
    const atlas_cell& c = head_cell;
    oval_path(cr, c.x + 26, c.y + 28, 18, 14);
    fill_radial_preserve(cr, c.x + 20, c.y + 22, 1, c.x + 26, c.y + 28, 18, {0.40, 0.44, 0.26}, {0.10, 0.12, 0.06});
    cairo_new_path(cr);
    cairo_arc(cr, c.x + 16, c.y + 24, 4.5, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.85, 0.20, 0.12);
    cairo_fill(cr);
    cairo_move_to(cr, c.x + 12, c.y + 18);
    cairo_curve_to(cr, c.x + 6, c.y + 6, c.x + 2, c.y + 4, c.x + 2, c.y + 2);
    cairo_set_source_rgb(cr, 0.10, 0.10, 0.06);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The tail's light: a soft yellow-green glow.
void draw_glow(cairo_t* cr)
{
    const atlas_cell& c = glow_cell;
    cairo_pattern_t* p = cairo_pattern_create_radial(c.x + 24, c.y + 24, 2, c.x + 24, c.y + 24, 23);
    cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 1.0, 0.70, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 0.85, 1.0, 0.35, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.60, 0.95, 0.20, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, c.x, c.y, c.w, c.h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A jointed leg from its hip (left) to the foot.
void draw_leg(cairo_t* cr)
{
    const atlas_cell& c = leg_cell;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, c.x + 6, c.y + 8);
    cairo_line_to(cr, c.x + 48, c.y + 6);
    cairo_line_to(cr, c.x + 90, c.y + 9);
    cairo_set_source_rgb(cr, 0.14, 0.16, 0.08);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void make_atlas(const c_data_folder& folder)
{
    c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
    cairo_t* cr = canvas.cr();
    draw_shield(cr);
    draw_head(cr);
    draw_glow(cr);
    draw_leg(cr);
    canvas.save(folder.file("textures/anims/5bug.bmp"), bmp_kind::rgba);
}
}

void make_bug_animation(const c_data_folder& folder)
{
    make_atlas(folder);
    c_anim_builder b("anims/5bug.bmp", atlas_width, atlas_height);

    const uint16_t shield = b.add_cell("shield", -250, 250, 150, -150, shield_cell);
    const uint16_t head = b.add_cell("head", -70, 70, 70, -70, head_cell);
    const uint16_t glow = b.add_cell("glow", -130, 130, 130, -130, glow_cell);
    const uint16_t leg = b.add_cell("leg", 0, 120, 14, -14, leg_cell);

    // The shield is the root, standing on its legs above the path; the legs hang under it, the
    // glow lies behind the tail.
    enum : uint16_t { n_shield, n_glow, n_head, n_leg_front, n_leg_middle, n_leg_back };
    const transform rest_shield = place(0, 190, 0, 0);
    const transform rest_glow = place(235, -70, -1, 0);
    const transform rest_head = place(-260, -70, 1, 0);
    const transform rest_legs[3] = {place(-150, -120, -2, -2.10f), place(-20, -125, -2, -1.70f),
                                    place(110, -120, -2, -1.20f)};
    b.add_node("shield", shield, -1, rest_shield, {n_glow, n_head, n_leg_front, n_leg_middle, n_leg_back});
    b.add_node("glow", glow, n_shield, rest_glow, {});
    b.add_node("head", head, n_shield, rest_head, {});
    b.add_node("leg_front", leg, n_shield, rest_legs[0], {});
    b.add_node("leg_middle", leg, n_shield, rest_legs[1], {});
    b.add_node("leg_back", leg, n_shield, rest_legs[2], {});
    b.add_pose_of_nodes("default");

    auto swung = [&](int k, float by) {
        const transform& r = rest_legs[k];
        return place(r.position.x, r.position.y, r.position.z, r.rotation + by);
    };

    // Walking: the front and back legs swing together, the middle one against them, twice a
    // cycle; the shield bobs a little with each step.
    c_anim_graph* walk = b.add_graph("walk");
    for (int k = 0; k < 3; ++k) {
        const float s = k == 1 ? -0.30f : 0.30f;
        c_anim_builder::add_track(walk, static_cast<uint16_t>(n_leg_front + k),
                                  {{0, swung(k, s)}, {16384, swung(k, -s)}, {32768, swung(k, s)},
                                   {49152, swung(k, -s)}, {65535, swung(k, s)}});
    }
    c_anim_builder::add_track(walk, n_shield, {{0, rest_shield}, {8192, place(0, 202, 0, 0.02f)}, {16384, rest_shield},
                                               {24576, place(0, 202, 0, -0.02f)}, {32768, rest_shield},
                                               {40960, place(0, 202, 0, 0.02f)}, {49152, rest_shield},
                                               {57344, place(0, 202, 0, -0.02f)}, {65535, rest_shield}});

    // Turning about: it crouches and tips its head down.
    c_anim_graph* turn = b.add_graph("turn");
    c_anim_builder::add_track(turn, n_shield, {{0, rest_shield}, {32768, place(0, 160, 0, 0)}, {65535, rest_shield}});
    c_anim_builder::add_track(turn, n_head, {{0, rest_head}, {32768, place(-250, -90, 1, 0.3f)}, {65535, rest_head}});

    // Idle: breathing, the head looking about, the glow swelling.
    c_anim_graph* idle = b.add_graph("idle");
    c_anim_builder::add_sway_track(idle, n_shield, rest_shield, place(0, 196, 0, 0.01f), place(0, 186, 0, -0.01f));
    c_anim_builder::add_sway_track(idle, n_head, rest_head, place(-262, -62, 1, -0.15f), place(-258, -76, 1, 0.12f));
    c_anim_builder::add_sway_track(idle, n_glow, rest_glow, place(240, -70, -1, 0.2f), place(232, -72, -1, -0.2f));

    // Tapped: it rears up on its back legs and its tail flares.
    c_anim_graph* action = b.add_graph("action");
    c_anim_builder::add_track(action, n_shield,
                              {{0, rest_shield}, {20000, place(10, 230, 0, -0.25f)}, {45000, place(10, 230, 0, -0.25f)},
                               {65535, rest_shield}});
    c_anim_builder::add_track(action, n_glow,
                              {{0, rest_glow}, {20000, place(270, -80, -1, 0.6f)}, {45000, place(270, -60, -1, -0.6f)},
                               {65535, rest_glow}});
    c_anim_builder::add_track(action, n_leg_front,
                              {{0, rest_legs[0]}, {20000, swung(0, 0.7f)}, {45000, swung(0, 0.4f)}, {65535, rest_legs[0]}});

    b.write(folder, "anims/5bug.xml");
}
