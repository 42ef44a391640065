// The balance of the third chapter, "anims/3balance.xml": a long twig resting across a round
// pebble, a curled dry leaf cupped over its left end, which lies on the ground. "idle" rocks it
// a little; "tilt" swings the left end up (seeds weigh down the right), "tilt_idle" holds it
// there, rocking.

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

namespace
{
// The atlas, 512 x 256: the twig across the top, the pebble and the curled leaf below.
constexpr double atlas_width = 512;
constexpr double atlas_height = 256;

constexpr atlas_cell twig_cell{0, 0, 512, 48};
constexpr atlas_cell pebble_cell{0, 64, 192, 160};
constexpr atlas_cell cup_cell{224, 64, 192, 128};

void draw_twig(cairo_t* cr)
{
    const atlas_cell& c = twig_cell;
    cairo_move_to(cr, c.x + 4, c.y + 20);
    cairo_line_to(cr, c.x + 508, c.y + 16);
    cairo_line_to(cr, c.x + 508, c.y + 30);
    cairo_line_to(cr, c.x + 4, c.y + 34);
    cairo_close_path(cr);
    cairo_pattern_t* bark = cairo_pattern_create_linear(0, c.y + 14, 0, c.y + 34);
    cairo_pattern_add_color_stop_rgb(bark, 0, 0.62, 0.46, 0.28);
    cairo_pattern_add_color_stop_rgb(bark, 1, 0.30, 0.20, 0.10);
    cairo_set_source(cr, bark);
    cairo_fill(cr);
    cairo_pattern_destroy(bark);
    // A side shoot with a leaf near the right end.
    cairo_move_to(cr, c.x + 420, c.y + 18);
    cairo_line_to(cr, c.x + 450, c.y + 4);
    cairo_set_source_rgb(cr, 0.36, 0.24, 0.12);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    oval_path(cr, c.x + 470, c.y + 6, 20, 6, -0.3);
    cairo_set_source_rgb(cr, 0.38, 0.58, 0.20);
    cairo_fill(cr);
}

void draw_pebble(cairo_t* cr)
{
    const atlas_cell& c = pebble_cell;
    oval_path(cr, c.x + 96, c.y + 84, 88, 70);
    fill_radial_preserve(cr, c.x + 70, c.y + 50, 6, c.x + 96, c.y + 84, 92, {0.86, 0.84, 0.78}, {0.40, 0.38, 0.34});
    cairo_set_source_rgb(cr, 0.24, 0.22, 0.20);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A dry brown leaf curled into a cup, its opening down.
void draw_cup(cairo_t* cr)
{
    const atlas_cell& c = cup_cell;
    cairo_move_to(cr, c.x + 6, c.y + 122);
    cairo_curve_to(cr, c.x + 0, c.y + 30, c.x + 80, c.y + 2, c.x + 120, c.y + 8);
    cairo_curve_to(cr, c.x + 180, c.y + 16, c.x + 192, c.y + 80, c.x + 186, c.y + 122);
    cairo_curve_to(cr, c.x + 130, c.y + 100, c.x + 60, c.y + 100, c.x + 6, c.y + 122);
    cairo_close_path(cr);
    fill_radial_preserve(cr, c.x + 80, c.y + 30, 6, c.x + 96, c.y + 64, 110, {0.80, 0.56, 0.26}, {0.46, 0.26, 0.10});
    cairo_set_source_rgb(cr, 0.30, 0.16, 0.06);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, c.x + 96, c.y + 10);
    cairo_curve_to(cr, c.x + 90, c.y + 50, c.x + 100, c.y + 80, c.x + 96, c.y + 104);
    cairo_stroke(cr);
}
}

void make_balance_animation(const c_data_folder& folder)
{
    c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
    draw_twig(canvas.cr());
    draw_pebble(canvas.cr());
    draw_cup(canvas.cr());
    canvas.save(folder.file("textures/anims/3balance.bmp"), bmp_kind::rgba);

    c_anim_builder b("anims/3balance.bmp", atlas_width, atlas_height);
    // The pebble's centre is the anim's position; the twig pivots on its top, 1500 long; the cup
    // hangs under its left end, 420 wide and 280 high.
    const uint16_t pebble = b.add_cell("pebble", -220, 220, 175, -175, pebble_cell);
    const uint16_t twig = b.add_cell("twig", -700, 800, 60, -60, twig_cell);
    const uint16_t cup = b.add_cell("cup", -210, 210, 200, -80, cup_cell);

    enum : uint16_t { n_pebble, n_twig, n_cup };
    const float down = 0.16f; // resting: the left end on the ground
    const float up = -0.34f;  // tilted: the left end raised
    b.add_node("pebble", pebble, -1, place(0, 0, 0, 0), {n_twig});
    b.add_node("twig", twig, n_pebble, place(0, 190, 1, down), {n_cup});
    b.add_node("cup", cup, n_twig, place(-650, -180, 1, -down), {});
    b.add_pose_of_nodes("default");

    auto twig_at = [](float a) { return place(0, 190, 1, a); };
    c_anim_graph* idle = b.add_graph("idle");
    c_anim_builder::add_sway_track(idle, n_twig, twig_at(down), twig_at(down - 0.01f), twig_at(down + 0.005f));
    c_anim_graph* tilt = b.add_graph("tilt");
    c_anim_builder::add_track(tilt, n_twig, {{0, twig_at(down)}, {40000, twig_at(up - 0.05f)}, {65535, twig_at(up)}});
    c_anim_graph* tilt_idle = b.add_graph("tilt_idle");
    c_anim_builder::add_sway_track(tilt_idle, n_twig, twig_at(up), twig_at(up + 0.015f), twig_at(up - 0.015f));

    b.write(folder, "anims/3balance.xml");
}
