// The fifth chapter's moths, seen from above as they rest on the way: a furry body and two
// dusty wings, each with a ringed eye spot, drawn spread or raised. Two of them, alike but for
// the colour of their dust ("anims/moth1.xml" and "anims/moth2.xml"), about 420 units across;
// their graphs "idle" (resting, the wings stirring; the first graph, which a scene plays until
// told otherwise), "flutter" (a few quick beats where they sit), "takeoff" and "fly".

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

#include <string>

namespace
{
// The atlas, 256 x 128: the spread wing and the raised wing on the left, the body on the right.
constexpr double atlas_width = 256;
constexpr double atlas_height = 128;

constexpr atlas_cell wing_cell{0, 0, 128, 96};
constexpr atlas_cell wing_raised_cell{128, 0, 64, 96};
constexpr atlas_cell body_cell{192, 0, 32, 96};

struct dust
{
    double light[3];
    double dark[3];
};

// A right fore- and hind wing from the body (left edge of the cell) outwards, in `w` pixels of
// width: a rounded triangle, a darker band and a ringed eye spot.
void draw_wing(cairo_t* cr, const atlas_cell& c, double w, const dust& d)
{
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, w / 128.0, 1);
    cairo_move_to(cr, 2, 36);
    cairo_curve_to(cr, 30, 2, 110, 2, 124, 18);
    cairo_curve_to(cr, 126, 44, 100, 56, 70, 58);
    cairo_curve_to(cr, 90, 70, 84, 92, 54, 92);
    cairo_curve_to(cr, 30, 92, 8, 70, 2, 54);
    cairo_close_path(cr);
    fill_radial_preserve(cr, 20, 40, 4, 40, 44, 110, d.light, d.dark);
    cairo_set_source_rgba(cr, 0.18, 0.12, 0.08, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 40, 14);
    cairo_curve_to(cr, 60, 30, 64, 44, 56, 58);
    cairo_set_source_rgba(cr, d.dark[0] * 0.6, d.dark[1] * 0.6, d.dark[2] * 0.6, 0.7);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    const double rings[3][4] = {{12, 0.12, 0.08, 0.06}, {8, 0.95, 0.78, 0.35}, {4, 0.08, 0.06, 0.05}};
    for (const auto& r : rings) {
        oval_path(cr, 88, 30, r[0], r[0]);
        cairo_set_source_rgb(cr, r[1], r[2], r[3]);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A furry body with a broad head and feathered feelers, head up.
void draw_body(cairo_t* cr, const atlas_cell& c, const dust& d)
{
    oval_path(cr, c.x + 16, c.y + 56, 10, 36);
    fill_radial_preserve(cr, c.x + 12, c.y + 40, 1, c.x + 16, c.y + 56, 36, d.light, d.dark);
    cairo_new_path(cr);
    oval_path(cr, c.x + 16, c.y + 18, 9, 8);
    cairo_set_source_rgb(cr, d.dark[0], d.dark[1], d.dark[2]);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.30, 0.22, 0.14);
    cairo_set_line_width(cr, 1.5);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, c.x + 16 + side * 3, c.y + 12);
        cairo_curve_to(cr, c.x + 16 + side * 8, c.y + 4, c.x + 16 + side * 13, c.y + 2, c.x + 16 + side * 15, c.y + 1);
    }
    cairo_stroke(cr);
}

void make_moth(const c_data_folder& folder, const std::string& name, const dust& d)
{
    {
        c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
        cairo_t* cr = canvas.cr();
        draw_wing(cr, wing_cell, 128, d);
        draw_wing(cr, wing_raised_cell, 64, d);
        draw_body(cr, body_cell, d);
        canvas.save(folder.file("textures/anims/" + name + ".bmp"), bmp_kind::rgba);
    }
    c_anim_builder b("anims/" + name + ".bmp", atlas_width, atlas_height);
    // The left wing is the right one mirrored.
    const uint16_t wing_right = b.add_cell("wing_right", 0, 200, 75, -75, wing_cell);
    const uint16_t raised_right = b.add_cell("raised_right", 0, 100, 75, -75, wing_raised_cell);
    const uint16_t wing_left = b.add_cell("wing_left", -200, 0, 75, -75, {wing_cell.x + wing_cell.w, 0, -wing_cell.w, 96});
    const uint16_t raised_left =
        b.add_cell("raised_left", -100, 0, 75, -75, {wing_raised_cell.x + wing_raised_cell.w, 0, -wing_raised_cell.w, 96});
    const uint16_t body = b.add_cell("body", -25, 25, 75, -75, body_cell);

    enum : uint16_t { n_body, n_wing_right, n_wing_left };
    const transform rest_body = place(0, 0, 1, 0);
    const transform rest_right = place(8, 10, -1, 0);
    const transform rest_left = place(-8, 10, -1, 0);
    b.add_node("body", body, -1, rest_body, {n_wing_right, n_wing_left});
    b.add_node("wing_right", wing_right, n_body, rest_right, {});
    b.add_node("wing_left", wing_left, n_body, rest_left, {});
    b.add_pose_of_nodes("default");

    // Resting: the wings stir now and then.
    c_anim_graph* idle = b.add_graph("idle");
    c_anim_builder::add_sway_track(idle, n_wing_right, rest_right, place(8, 10, -1, 0.05f), place(8, 10, -1, -0.03f));
    c_anim_builder::add_sway_track(idle, n_wing_left, rest_left, place(-8, 10, -1, -0.05f), place(-8, 10, -1, 0.03f));

    // Beats: spread and raised in turn, the body lifting a little on each.
    auto beats = [&](c_anim_graph* graph, int steps, float lift) {
        c_anim_builder::add_alternating_graphic_track(graph, n_wing_right, steps, wing_right, raised_right);
        c_anim_builder::add_alternating_graphic_track(graph, n_wing_left, steps, wing_left, raised_left);
        c_anim_builder::add_alternating_track(graph, n_body, steps, rest_body, place(0, lift, 1, 0));
    };
    beats(b.add_graph("flutter"), 8, 6.0f);
    beats(b.add_graph("takeoff"), 12, 24.0f);
    beats(b.add_graph("fly"), 8, 12.0f);

    b.write(folder, "anims/" + name + ".xml");
}
}

void make_moth_animations(const c_data_folder& folder)
{
    make_moth(folder, "moth1", {{0.86, 0.76, 0.60}, {0.46, 0.36, 0.26}});
    make_moth(folder, "moth2", {{0.78, 0.74, 0.70}, {0.36, 0.34, 0.36}});
}
