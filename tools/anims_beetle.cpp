// The editor's sample: a beetle seen from the side, its parts drawn apart on one texture to be cut
// out with the corner tools, a leaf on a texture of its own, and "beetle.xml", the beetle put
// together from them: six graphics, six nodes, the pose "default" and the graphs "walk" and
// "idle". Its graphics are cut as the editor cuts them: four units per pixel, corners bottom-left,
// bottom-right, top-right, top-left, texture v 0 at the image's top.

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

#include <cmath>
#include <utility>

namespace
{
// The beetle's texture, 256 x 256, in cells (pixels, y down):
//   shell      0,   0, 128, 128     wing case  128,   0, 128, 128
//   head       0, 128,  64,  64     head_blink  64, 128,  64,  64
//   leg      128, 128,  32,  96     antenna    160, 128,  32,  96
// The rest is empty.
constexpr int beetle_size = 256;
constexpr int leaf_size = 128;

constexpr atlas_cell shell_cell{0, 0, 128, 128};
constexpr atlas_cell wing_case_cell{128, 0, 128, 128};
constexpr atlas_cell head_cell{0, 128, 64, 64};
constexpr atlas_cell head_blink_cell{64, 128, 64, 64};
constexpr atlas_cell leg_cell{128, 128, 32, 96};
constexpr atlas_cell antenna_cell{160, 128, 32, 96};

void set_rgb(cairo_t* cr, double r, double g, double b) { cairo_set_source_rgb(cr, r, g, b); }

// A gradient from a light upper left to a dark lower right over the current path, kept.
void fill_glossy(cairo_t* cr, double x0, double y0, double x1, double y1, double lr, double lg, double lb,
                 double dr, double dg, double db)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(p, 0.0, lr, lg, lb);
    cairo_pattern_add_color_stop_rgb(p, 1.0, dr, dg, db);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// A domed shell, front to the right: dark glossy green with a seam, spots and a highlight.
void draw_shell(cairo_t* cr, const atlas_cell& c)
{
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    // The dome: the upper half of an ellipse over a flattened belly.
    cairo_save(cr);
    cairo_translate(cr, 64, 84);
    cairo_scale(cr, 60, 58);
    cairo_arc(cr, 0, 0, 1, pi, 2 * pi);
    cairo_restore(cr);
    cairo_curve_to(cr, 124, 100, 100, 112, 64, 112);
    cairo_curve_to(cr, 28, 112, 4, 100, 4, 84);
    cairo_close_path(cr);
    fill_glossy(cr, 30, 26, 110, 112, 0.25, 0.62, 0.38, 0.05, 0.22, 0.16);
    set_rgb(cr, 0.03, 0.12, 0.08);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The seam between the wing cases, and the belly line.
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, 64, 27);
    cairo_curve_to(cr, 70, 50, 70, 80, 64, 110);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0.02, 0.10, 0.06, 0.6);
    cairo_move_to(cr, 10, 92);
    cairo_curve_to(cr, 40, 100, 88, 100, 118, 92);
    cairo_stroke(cr);
    // Spots.
    for (const auto& s : {std::pair<double, double>{38, 58}, {90, 54}, {48, 84}, {84, 86}}) {
        cairo_arc(cr, s.first, s.second, 6, 0, 2 * pi);
        set_rgb(cr, 0.06, 0.25, 0.15);
        cairo_fill(cr);
    }
    // The highlight.
    oval_path(cr, 44, 44, 22, 9, -0.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
}

// One wing case, bronze, to be cut and placed by hand.
void draw_wing_case(cairo_t* cr, const atlas_cell& c)
{
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_move_to(cr, 16, 24);
    cairo_curve_to(cr, 70, 6, 118, 30, 114, 70);
    cairo_curve_to(cr, 110, 104, 60, 122, 20, 104);
    cairo_curve_to(cr, 8, 80, 8, 40, 16, 24);
    cairo_close_path(cr);
    fill_glossy(cr, 20, 10, 110, 120, 0.86, 0.62, 0.30, 0.42, 0.24, 0.08);
    set_rgb(cr, 0.25, 0.13, 0.04);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 24 + i * 4, 36 + i * 16);
        cairo_curve_to(cr, 50, 30 + i * 18, 80, 34 + i * 16, 106, 54 + i * 8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The head, facing right: dark and round with a mandible, its eye open or shut.
void draw_head(cairo_t* cr, const atlas_cell& c, bool blink)
{
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_move_to(cr, 48, 40);
    cairo_curve_to(cr, 62, 42, 62, 54, 50, 54);
    cairo_close_path(cr);
    set_rgb(cr, 0.30, 0.18, 0.08);
    cairo_fill(cr);
    cairo_arc(cr, 30, 32, 24, 0, 2 * pi);
    fill_glossy(cr, 12, 12, 50, 56, 0.22, 0.30, 0.24, 0.04, 0.08, 0.06);
    set_rgb(cr, 0.02, 0.05, 0.03);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    if (blink) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 3);
        set_rgb(cr, 0.9, 0.85, 0.5);
        cairo_arc(cr, 40, 24, 6, 0.15 * pi, 0.85 * pi);
        cairo_stroke(cr);
    } else {
        cairo_arc(cr, 40, 25, 7, 0, 2 * pi);
        set_rgb(cr, 1.0, 0.95, 0.6);
        cairo_fill(cr);
        cairo_arc(cr, 42, 25, 4, 0, 2 * pi);
        set_rgb(cr, 0.05, 0.03, 0.02);
        cairo_fill(cr);
        cairo_arc(cr, 43, 23, 1.5, 0, 2 * pi);
        set_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A leg hanging from its hip at the top: thigh, knee, shin and a small foot pointing forward.
void draw_leg(cairo_t* cr, const atlas_cell& c)
{
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const auto& pass : {std::pair<double, double>{9, 0.02}, {5, 0.28}}) {
        cairo_set_line_width(cr, pass.first);
        set_rgb(cr, pass.second, pass.second * 0.7, pass.second * 0.4);
        cairo_move_to(cr, 16, 6);
        cairo_line_to(cr, 12, 44);
        cairo_line_to(cr, 17, 82);
        cairo_line_to(cr, 27, 88);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 12, 44, 4, 0, 2 * pi);
    set_rgb(cr, 0.35, 0.22, 0.10);
    cairo_fill(cr);
    cairo_restore(cr);
}

// An antenna rising from its base at the bottom, curving forward to a clubbed tip.
void draw_antenna(cairo_t* cr, const atlas_cell& c)
{
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const auto& pass : {std::pair<double, double>{6, 0.02}, {3, 0.30}}) {
        cairo_set_line_width(cr, pass.first);
        set_rgb(cr, pass.second, pass.second * 0.8, pass.second * 0.5);
        cairo_move_to(cr, 8, 92);
        cairo_curve_to(cr, 8, 60, 14, 30, 24, 14);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 24, 12, 6, 0, 2 * pi);
    fill_glossy(cr, 18, 6, 30, 18, 0.55, 0.40, 0.20, 0.12, 0.08, 0.04);
    set_rgb(cr, 0.02, 0.02, 0.01);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void make_beetle_texture(const c_data_folder& folder)
{
    c_canvas canvas(beetle_size, beetle_size);
    cairo_t* cr = canvas.cr();
    draw_shell(cr, shell_cell);
    draw_wing_case(cr, wing_case_cell);
    draw_head(cr, head_cell, false);
    draw_head(cr, head_blink_cell, true);
    draw_leg(cr, leg_cell);
    draw_antenna(cr, antenna_cell);
    canvas.save(folder.file("textures/beetle.bmp"), bmp_kind::rgba);
}

// A green leaf lying diagonally, stalk at the lower left, with its midrib and veins.
void make_leaf_texture(const c_data_folder& folder)
{
    c_canvas canvas(leaf_size, leaf_size);
    cairo_t* cr = canvas.cr();
    cairo_translate(cr, 64, 64);
    cairo_rotate(cr, -pi / 4);
    cairo_move_to(cr, -54, 0);
    cairo_curve_to(cr, -30, -34, 28, -36, 52, 0);
    cairo_curve_to(cr, 28, 36, -30, 34, -54, 0);
    cairo_close_path(cr);
    fill_glossy(cr, -40, -30, 40, 30, 0.55, 0.82, 0.30, 0.16, 0.45, 0.12);
    set_rgb(cr, 0.08, 0.28, 0.06);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0.85, 0.95, 0.55, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, -60, 0);
    cairo_line_to(cr, 46, 0);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 5; ++i) {
        const double x = -36 + i * 18;
        for (const double side : {-1.0, 1.0}) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x + 12, side * (22 - std::abs(i - 1.5) * 4));
        }
    }
    cairo_stroke(cr);
    canvas.save(folder.file("textures/leaf.bmp"), bmp_kind::rgba);
}

// Graphic and node indices.
enum : uint16_t
{
    graphic_shell,
    graphic_head,
    graphic_head_blink,
    graphic_leg,
    graphic_antenna,
    graphic_leaf,
};

enum : uint16_t
{
    node_body,
    node_head,
    node_antenna,
    node_leg_front,
    node_leg_back,
    node_leaf,
};

// The cell as the editor cuts it, at four units per pixel, with the pixel (pivot_x, pivot_y) of
// the cell on the graphic's origin.
void add_cut(c_anim_builder& b, const char* name, uint16_t material, const atlas_cell& c, double pivot_x,
             double pivot_y)
{
    const auto units = [](double pixels) { return static_cast<float>(4.0 * pixels); };
    b.add_cell(name, units(-pivot_x), units(c.w - pivot_x), units(pivot_y), units(pivot_y - c.h), c, material);
}

// Resting placements in set units: the shell's dome centred on the origin, the head at its
// front, the legs under the belly behind the shell, the leaf carried on the back.
const transform rest_body = place(0, 0, 0, 0);
const transform rest_head = place(236, -56, 1, 0);
const transform rest_antenna = place(48, 64, -0.5f, 0);
const transform rest_leg_front = place(128, -72, -1, 0);
const transform rest_leg_back = place(-128, -72, -1, 0);
const transform rest_leaf = place(-40, 190, 2, 0.3f);

void build_beetle(c_anim_builder& b)
{
    const uint16_t leaf_material = b.add_material("leaf.bmp", leaf_size, leaf_size);

    add_cut(b, "shell", 0, shell_cell, 64, 84);
    add_cut(b, "head", 0, head_cell, 24, 32);
    add_cut(b, "head_blink", 0, head_blink_cell, 24, 32);
    add_cut(b, "leg", 0, leg_cell, 16, 6);
    add_cut(b, "antenna", 0, antenna_cell, 8, 92);
    add_cut(b, "leaf", leaf_material, atlas_cell{0, 0, leaf_size, leaf_size}, 24, 104);

    b.add_node("body", graphic_shell, -1, rest_body, {node_head, node_leg_front, node_leg_back, node_leaf});
    b.add_node("head", graphic_head, node_body, rest_head, {node_antenna});
    b.add_node("antenna", graphic_antenna, node_head, rest_antenna, {});
    b.add_node("leg_front", graphic_leg, node_body, rest_leg_front, {});
    b.add_node("leg_back", graphic_leg, node_body, rest_leg_back, {});
    b.add_node("leaf", graphic_leaf, node_body, rest_leaf, {});
    b.add_pose_of_nodes("default");

    // The legs swing against each other while the body bobs twice a stride; the eye stays open.
    c_anim_graph* walk = b.add_graph("walk");
    b.add_sway_track(walk, node_body, rest_body, place(0, 24, 0, 0), place(0, 24, 0, 0));
    b.add_track(walk, node_leg_front, {{0, place(128, -72, -1, -0.4f)}, {32768, place(128, -72, -1, 0.4f)},
                                       {65535, place(128, -72, -1, -0.4f)}});
    b.add_track(walk, node_leg_back, {{0, place(-128, -72, -1, 0.4f)}, {32768, place(-128, -72, -1, -0.4f)},
                                      {65535, place(-128, -72, -1, 0.4f)}});
    b.add_graphic_track(walk, node_head, {{0, graphic_head}});

    // Standing still: the antenna sways and the eye blinks once.
    c_anim_graph* idle = b.add_graph("idle");
    b.add_track(idle, node_antenna, {{0, rest_antenna}, {32768, place(48, 64, -0.5f, -0.35f)}, {65535, rest_antenna}});
    b.add_graphic_track(idle, node_head, {{0, graphic_head}, {40000, graphic_head_blink}, {44000, graphic_head}});
}
}

void make_beetle_animation(const c_data_folder& folder)
{
    make_beetle_texture(folder);
    make_leaf_texture(folder);
    c_anim_builder b("beetle.bmp", beetle_size, beetle_size);
    build_beetle(b);
    b.write(folder, "beetle.xml");
}
