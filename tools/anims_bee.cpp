// The bee of the third chapter, seen from the side and facing -x, sitting across the cricket's
// way: a fuzzy striped body, a dark head with a large eye, two clear wings. "anims/3bee.xml" is
// the bee that has lost its legs and antennae: it slumps on the ground, its wings twitching now
// and then. "anims/3beea.xml" is the bee made whole, standing on three legs with both antennae,
// its wings buzzing. Each has one graph, "idle"; both share one atlas drawing.

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
constexpr double atlas_width = 512;
constexpr double atlas_height = 256;

constexpr atlas_cell abdomen_cell{0, 0, 224, 160};
constexpr atlas_cell thorax_cell{224, 0, 144, 144};
constexpr atlas_cell head_cell{368, 0, 112, 112};
constexpr atlas_cell wing_cell{0, 160, 224, 80};
constexpr atlas_cell leg_cell{224, 160, 96, 48};
constexpr atlas_cell antenna_cell{320, 160, 96, 32};

void fuzz(cairo_t* cr, double cx, double cy, double rx, double ry, uint32_t seed)
{
    c_random random(seed);
    cairo_set_line_width(cr, 1.5);
    for (int k = 0; k < 120; ++k) {
        const double a = random.between(0, 2 * pi);
        const double x = cx + rx * std::cos(a) * random.between(0.9, 1.02);
        const double y = cy + ry * std::sin(a) * random.between(0.9, 1.02);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 5 * std::cos(a), y + 5 * std::sin(a));
    }
    cairo_set_source_rgba(cr, 0.98, 0.86, 0.46, 0.8);
    cairo_stroke(cr);
}

void draw_abdomen(cairo_t* cr)
{
    const atlas_cell& c = abdomen_cell;
    const double cx = c.x + 112, cy = c.y + 80;
    fuzz(cr, cx, cy, 100, 68, 4);
    oval_path(cr, cx, cy, 100, 68);
    fill_radial_preserve(cr, cx - 30, cy - 30, 6, cx, cy, 104, {1.0, 0.86, 0.30}, {0.78, 0.50, 0.06});
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.10, 0.08, 0.05);
    for (double x : {cx - 20, cx + 24, cx + 68})
        cairo_rectangle(cr, x - 13, c.y, 26, c.h);
    cairo_fill(cr);
    cairo_restore(cr);
    // The sting at the back (right).
    cairo_move_to(cr, cx + 98, cy - 6);
    cairo_line_to(cr, cx + 110, cy);
    cairo_line_to(cr, cx + 98, cy + 6);
    cairo_set_source_rgb(cr, 0.10, 0.08, 0.05);
    cairo_fill(cr);
}

void draw_thorax(cairo_t* cr)
{
    const atlas_cell& c = thorax_cell;
    const double cx = c.x + 72, cy = c.y + 72;
    fuzz(cr, cx, cy, 60, 58, 9);
    oval_path(cr, cx, cy, 60, 58);
    fill_radial_preserve(cr, cx - 20, cy - 24, 4, cx, cy, 62, {0.96, 0.80, 0.34}, {0.46, 0.30, 0.08});
}

void draw_head(cairo_t* cr)
{
    const atlas_cell& c = head_cell;
    const double cx = c.x + 56, cy = c.y + 56;
    oval_path(cr, cx, cy, 46, 50);
    fill_radial_preserve(cr, cx - 14, cy - 18, 4, cx, cy, 52, {0.34, 0.28, 0.20}, {0.08, 0.06, 0.04});
    oval_path(cr, cx + 6, cy - 8, 18, 26, 0.2);
    cairo_set_source_rgb(cr, 0.04, 0.04, 0.06);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy - 20, 5, 0, 2 * pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
}

void draw_wing(cairo_t* cr)
{
    const atlas_cell& c = wing_cell;
    cairo_move_to(cr, c.x + 4, c.y + 60);
    cairo_curve_to(cr, c.x + 40, c.y + 4, c.x + 200, c.y + 4, c.x + 220, c.y + 36);
    cairo_curve_to(cr, c.x + 220, c.y + 64, c.x + 100, c.y + 76, c.x + 4, c.y + 60);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.86, 0.94, 1.0, 0.55);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.30, 0.34, 0.40, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    for (double f : {30.0, 44.0}) {
        cairo_move_to(cr, c.x + 10, c.y + 58);
        cairo_curve_to(cr, c.x + 80, c.y + f, c.x + 160, c.y + f - 8, c.x + 214, c.y + 36);
    }
    cairo_stroke(cr);
}

// A bent black leg, its foot at the cell's right, and the elbowed antenna.
void draw_leg(cairo_t* cr)
{
    const atlas_cell& c = leg_cell;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, c.x + 6, c.y + 24);
    cairo_line_to(cr, c.x + 44, c.y + 8);
    cairo_line_to(cr, c.x + 90, c.y + 40);
    cairo_set_source_rgb(cr, 0.10, 0.08, 0.06);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    oval_path(cr, c.x + 66, c.y + 24, 12, 5, 0.6);
    cairo_set_source_rgb(cr, 0.92, 0.70, 0.18);
    cairo_fill(cr);
}

void draw_antenna(cairo_t* cr)
{
    const atlas_cell& c = antenna_cell;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, c.x + 6, c.y + 26);
    cairo_line_to(cr, c.x + 36, c.y + 22);
    cairo_curve_to(cr, c.x + 56, c.y + 18, c.x + 72, c.y + 8, c.x + 88, c.y + 8);
    cairo_set_source_rgb(cr, 0.08, 0.07, 0.06);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void make_bee(const c_data_folder& folder, const std::string& name, bool whole)
{
    c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
    cairo_t* cr = canvas.cr();
    draw_abdomen(cr);
    draw_thorax(cr);
    draw_head(cr);
    draw_wing(cr);
    draw_leg(cr);
    draw_antenna(cr);
    canvas.save(folder.file("textures/anims/" + name + ".bmp"), bmp_kind::rgba);

    c_anim_builder b("anims/" + name + ".bmp", atlas_width, atlas_height);
    // Two units a pixel: the bee about 900 long. Facing -x: the head, drawn facing +x, is mirrored
    // left to right.
    const uint16_t abdomen = b.add_cell("abdomen", -224, 224, 160, -160, abdomen_cell);
    const uint16_t thorax = b.add_cell("thorax", 144, -144, 144, -144, thorax_cell);
    const uint16_t head = b.add_cell("head", 112, -112, 112, -112, head_cell);
    const uint16_t wing = b.add_cell("wing", 0, 448, 80, -80, wing_cell);
    const uint16_t leg = b.add_cell("leg", 0, 192, 48, -48, leg_cell);
    const uint16_t antenna = b.add_cell("antenna", 0, 192, 32, -32, antenna_cell);
    const uint16_t nothing = b.add_empty_graphic("nothing");

    enum : uint16_t { n_thorax, n_abdomen, n_head, n_wing, n_front_leg, n_middle_leg, n_hind_leg, n_antenna };
    // Whole, it stands on its legs; without them it lies low, tipped forward.
    const transform rest_thorax = whole ? place(0, 230, 0, 0) : place(0, 140, 0, 0.12f);
    const transform rest_wing = place(40, 100, 3, 1.1f);
    b.add_node("thorax", thorax, -1, rest_thorax,
               {n_abdomen, n_head, n_wing, n_front_leg, n_middle_leg, n_hind_leg, n_antenna});
    b.add_node("abdomen", abdomen, n_thorax, place(290, -30, -1, -0.15f), {});
    b.add_node("head", head, n_thorax, place(-210, 10, 1, 0), {});
    b.add_node("wing", wing, n_thorax, rest_wing, {});
    b.add_node("front_leg", whole ? leg : nothing, n_thorax, place(-80, -90, 2, -2.0f), {});
    b.add_node("middle_leg", whole ? leg : nothing, n_thorax, place(0, -100, 2, -1.7f), {});
    b.add_node("hind_leg", whole ? leg : nothing, n_thorax, place(80, -90, 2, -1.2f), {});
    b.add_node("antenna", whole ? antenna : nothing, n_thorax, place(-250, 80, 2, 1.9f), {});
    b.add_pose_of_nodes("default");

    c_anim_graph* idle = b.add_graph("idle");
    auto wing_at = [](float a) { return place(40, 100, 3, a); };
    if (whole) {
        // A steady buzz, and the body bobbing with it.
        c_anim_builder::add_alternating_track(idle, n_wing, 32, wing_at(0.8f), wing_at(1.5f));
        c_anim_builder::add_sway_track(idle, n_thorax, rest_thorax, place(0, 240, 0, 0.01f), place(0, 224, 0, -0.01f));
    } else {
        // Still, then two weak twitches.
        c_anim_builder::add_track(idle, n_wing, {{0, rest_wing}, {40000, rest_wing}, {44000, wing_at(0.7f)},
                                                 {48000, rest_wing}, {52000, wing_at(0.7f)}, {56000, rest_wing},
                                                 {65535, rest_wing}});
    }
    b.write(folder, "anims/" + name + ".xml");
}
}

void make_bee_animations(const c_data_folder& folder)
{
    make_bee(folder, "3bee", false);
    make_bee(folder, "3beea", true);
}
