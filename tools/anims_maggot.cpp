// Chapter 4's maggot, "anims/4maggotb.xml": a pale, plump grub of seven segments lying across the
// way, head to the left, its origin under its middle. Graphs: "idle" (first: a slow ripple along
// its body), "curl" (it rolls up into a ring and lifts off the path) and "curl_idle" (curled up,
// breathing).

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

#include <string>
#include <vector>

namespace
{
constexpr int segments = 7;
constexpr float segment_step = 80.0f; // world units from one segment to the next
constexpr atlas_cell segment_cell{0, 0, 96, 96};
constexpr atlas_cell head_cell{96, 0, 96, 96};

void draw_segment(cairo_t* cr, const atlas_cell& c, bool head)
{
    oval_path(cr, c.x + 48, c.y + 48, 44, 40);
    fill_radial_preserve(cr, c.x + 36, c.y + 32, 3, c.x + 48, c.y + 48, 46, {1.0, 0.98, 0.90}, {0.80, 0.74, 0.60});
    cairo_set_source_rgb(cr, 0.56, 0.50, 0.38);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    if (!head) {
        cairo_move_to(cr, c.x + 30, c.y + 12);
        cairo_curve_to(cr, c.x + 24, c.y + 40, c.x + 24, c.y + 60, c.x + 30, c.y + 84);
        cairo_set_source_rgba(cr, 0.6, 0.54, 0.40, 0.7);
        cairo_stroke(cr);
        return;
    }
    cairo_arc(cr, c.x + 22, c.y + 40, 6, 0, 2 * pi);
    cairo_arc(cr, c.x + 30, c.y + 62, 4, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.25, 0.16, 0.08);
    cairo_fill(cr);
}
}

void make_maggot_animation(const c_data_folder& folder)
{
    c_canvas canvas(192, 96);
    draw_segment(canvas.cr(), segment_cell, false);
    draw_segment(canvas.cr(), head_cell, true);
    canvas.save(folder.file("textures/anims/4maggotb.bmp"), bmp_kind::rgba);

    c_anim_builder b("anims/4maggotb.bmp", 192, 96);
    const uint16_t body = b.add_cell("segment", -56, 56, 56, -56, segment_cell);
    const uint16_t head = b.add_cell("head", -60, 60, 60, -60, head_cell);

    // A chain from the tail (the root, right) to the head (left): each segment a child of the one
    // behind it, so turning every joint a little rolls the body up.
    const float half = segment_step * (segments - 1) / 2.0f;
    std::vector<transform> rest;
    for (int k = 0; k < segments; ++k) {
        const transform t = k == 0 ? place(half, 56, 0, 0) : place(-segment_step, 0, 0.1f, 0);
        rest.push_back(t);
        const std::string name = k + 1 == segments ? "head" : "segment" + std::to_string(k + 1);
        b.add_node(name.c_str(), k + 1 == segments ? head : body, static_cast<int16_t>(k - 1), t,
                   k + 1 == segments ? std::vector<unsigned short>{} : std::vector<unsigned short>{static_cast<unsigned short>(k + 1)});
    }
    b.add_pose_of_nodes("default");

    c_anim_graph* idle = b.add_graph("idle");
    for (int k = 1; k < segments; ++k) {
        const transform& r = rest[static_cast<std::size_t>(k)];
        transform up = r, down = r;
        up.set_rotation(0.06f);
        down.set_rotation(-0.06f);
        c_anim_builder::add_sway_track(idle, static_cast<uint16_t>(k), r, k % 2 ? up : down, k % 2 ? down : up);
    }

    // Every joint turns by a seventh of a turn: a ring, lifted up the bank above the way.
    const float ring_turn = -2.0f * 3.14159265f / segments;
    const transform lifted = place(half, 360, 0, 0.3f);
    c_anim_graph* curl = b.add_graph("curl");
    c_anim_graph* curled = b.add_graph("curl_idle");
    c_anim_builder::add_track(curl, 0, {{0, rest[0]}, {65535, lifted}});
    c_anim_builder::add_sway_track(curled, 0, lifted, place(half, 370, 0, 0.3f), lifted);
    for (int k = 1; k < segments; ++k) {
        transform ring = rest[static_cast<std::size_t>(k)];
        ring.set_rotation(ring_turn);
        c_anim_builder::add_track(curl, static_cast<uint16_t>(k), {{0, rest[static_cast<std::size_t>(k)]}, {65535, ring}});
        c_anim_builder::add_track(curled, static_cast<uint16_t>(k), {{0, ring}});
    }
    b.write(folder, "anims/4maggotb.xml");
}
