// The grub: a small creature of six nodes (a body of three segments, a head, a tail and the
// silk thread it hangs from), its pose "default" and the graphs "walk", "turn", "idle", "action",
// "thread" (it swings down from under a branch to hang by its tail) and "hang", written through the engine's own animation set and serializer, with its
// texture atlas drawn in Cairo.

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

#include <algorithm>
#include <cmath>

namespace
{
// The atlas, 256 x 128: head and blinking head in 96-pixel cells along the top left, a body
// segment and the tail in 64-pixel cells on the right, the thread in a 16 x 32 strip below.
constexpr double atlas_width = 256;
constexpr double atlas_height = 128;

void fill_radial(cairo_t* cr, double cx, double cy, double r, double inner_r, double inner_g, double inner_b,
                 double outer_r, double outer_g, double outer_b)
{
    fill_radial_preserve(cr, cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r, {inner_r, inner_g, inner_b},
                         {outer_r, outer_g, outer_b});
    cairo_set_source_rgb(cr, 0.30, 0.36, 0.10);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A plump head facing right: a mandible at the front and one eye, open or shut.
void draw_head(cairo_t* cr, double x, double y, bool blink)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_move_to(cr, 78, 62);
    cairo_curve_to(cr, 94, 64, 94, 78, 80, 78);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.45, 0.28, 0.12);
    cairo_fill(cr);
    cairo_arc(cr, 46, 50, 40, 0, 2 * pi);
    fill_radial(cr, 46, 50, 40, 0.98, 0.95, 0.62, 0.72, 0.78, 0.28);
    if (blink) {
        cairo_set_source_rgb(cr, 0.15, 0.12, 0.05);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_arc(cr, 62, 38, 9, 0.15 * pi, 0.85 * pi);
        cairo_stroke(cr);
    } else {
        cairo_arc(cr, 62, 38, 11, 0, 2 * pi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        cairo_arc(cr, 65, 38, 6, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.08, 0.06, 0.04);
        cairo_fill(cr);
        cairo_arc(cr, 67, 35, 2, 0, 2 * pi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    // Cheek.
    cairo_arc(cr, 54, 62, 7, 0, 2 * pi);
    cairo_set_source_rgba(cr, 0.95, 0.55, 0.45, 0.5);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A round segment with a darker band and two stubby legs.
void draw_segment(cairo_t* cr, double x, double y, double r)
{
    cairo_save(cr);
    cairo_translate(cr, x + 32, y + 32);
    cairo_set_source_rgb(cr, 0.40, 0.45, 0.15);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -r * 0.45, r * 0.6);
    cairo_line_to(cr, -r * 0.5, r * 0.95);
    cairo_move_to(cr, r * 0.45, r * 0.6);
    cairo_line_to(cr, r * 0.5, r * 0.95);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * pi);
    fill_radial(cr, 0, 0, r, 0.93, 0.96, 0.55, 0.58, 0.70, 0.22);
    cairo_arc(cr, 0, 0, r * 0.7, 1.15 * pi, 1.85 * pi);
    cairo_set_source_rgba(cr, 0.45, 0.55, 0.15, 0.7);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A silk thread running the strip's whole height, soft at its sides.
void draw_thread(cairo_t* cr, double x, double y)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + 16, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0);
    cairo_rectangle(cr, x, y, 16, 32);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void make_atlas(const c_data_folder& folder)
{
    c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
    cairo_t* cr = canvas.cr();
    // Drawn facing right into a mirrored atlas: the grub faces left (see scale_to_world).
    cairo_translate(cr, atlas_width, 0);
    cairo_scale(cr, -1, 1);
    draw_head(cr, 0, 0, false);
    draw_head(cr, 96, 0, true);
    draw_segment(cr, 192, 0, 27);
    draw_segment(cr, 192, 64, 21);
    draw_thread(cr, 0, 96);
    canvas.save(folder.file("textures/anims/grub.bmp"), bmp_kind::rgba);
}

// The grub's parts, as graphic indices.
enum : uint16_t
{
    graphic_head,
    graphic_head_blink,
    graphic_segment,
    graphic_tail,
    graphic_thread,
    graphic_none,
};

// Its nodes, as node indices.
enum : uint16_t
{
    node_body,
    node_front,
    node_head,
    node_back,
    node_tail,
    node_thread,
};

// A placement given in the world frame (three times larger, mirrored) as the atlas frame holds it.
transform from_world(float x, float y, float z, float rotation)
{
    return place(x / -3.0f + 0.0f, y / 3.0f, z, -rotation + 0.0f);
}

// The resting placements, which the nodes carry and the pose "default" restores.
const transform rest_body = place(0, 0, 0, 0);
const transform rest_front = place(36, 4, 1, 0);
const transform rest_head = place(34, 10, 2, 0);
const transform rest_back = place(-36, -2, -1, 0);
const transform rest_tail = place(-30, -4, -2, 0);
const transform rest_thread = place(0, 20, -3, 0);

void build_grub(c_anim_builder& b)
{
    b.add_graphic("head", -30, 30, 30, -30, 0, 0, 96, 96);
    b.add_graphic("head_blink", -30, 30, 30, -30, 96, 0, 96, 96);
    b.add_graphic("segment", -26, 26, 26, -26, 192, 0, 64, 64);
    b.add_graphic("tail", -20, 20, 20, -20, 192, 64, 64, 64);
    // A short strand from the tail tip up to where it is fixed.
    b.add_graphic("thread", -3, 3, 80.0f / 3.0f, 0, 0, 96, 16, 32);
    b.add_empty_graphic("none");

    // The body is the root; the thread hangs above it, behind everything.
    b.add_node("body", graphic_segment, -1, rest_body, {node_front, node_back, node_thread});
    b.add_node("front", graphic_segment, node_body, rest_front, {node_head});
    b.add_node("head", graphic_head, node_front, rest_head, {});
    b.add_node("back", graphic_segment, node_body, rest_back, {node_tail});
    b.add_node("tail", graphic_tail, node_back, rest_tail, {});
    b.add_node("thread", graphic_none, node_body, rest_thread, {});
    b.add_pose_of_nodes("default");

    // Crawling like an inchworm: the body bobs twice, the front and back segments hump up.
    c_anim_graph* walk = b.add_graph("walk");
    b.add_sway_track(walk, node_body, rest_body, place(0, 6, 0, 0), place(0, 6, 0, 0));
    b.add_track(walk, node_front, {{0, rest_front}, {32768, place(40, 8, 1, 0.15f)}, {65535, rest_front}});
    b.add_track(walk, node_head, {{0, rest_head}, {32768, place(38, 12, 2, 0)}, {65535, rest_head}});
    b.add_track(walk, node_back, {{0, rest_back}, {32768, place(-32, 2, -1, -0.15f)}, {65535, rest_back}});
    b.add_graphic_track(walk, node_head, {{0, graphic_head}});
    b.add_graphic_track(walk, node_thread, {{0, graphic_none}});

    // Looking back over its shoulder and round again.
    c_anim_graph* turn = b.add_graph("turn");
    b.add_track(turn, node_front, {{0, rest_front}, {32768, place(34, 10, 1, 0.5f)}, {65535, rest_front}});
    b.add_track(turn, node_head, {{0, rest_head}, {32768, place(30, 18, 2, 1.2f)}, {65535, rest_head}});
    b.add_graphic_track(turn, node_head, {{0, graphic_head}});
    b.add_graphic_track(turn, node_thread, {{0, graphic_none}});

    // Breathing, with one blink.
    c_anim_graph* idle = b.add_graph("idle");
    b.add_track(idle, node_body, {{0, rest_body}, {32768, place(0, 3, 0, 0)}, {65535, rest_body}});
    b.add_graphic_track(idle, node_head, {{0, graphic_head}, {40000, graphic_head_blink}, {44000, graphic_head}});
    b.add_graphic_track(idle, node_thread, {{0, graphic_none}});

    // A lunge and a bite, eyes shut while it holds.
    c_anim_graph* action = b.add_graph("action");
    b.add_track(action, node_front, {{0, rest_front}, {20000, place(42, 2, 1, -0.2f)}, {40000, place(42, 2, 1, -0.2f)},
                                     {65535, rest_front}});
    b.add_track(action, node_head, {{0, rest_head}, {20000, place(50, 6, 2, -0.4f)}, {40000, place(50, 6, 2, -0.4f)},
                                    {65535, rest_head}});
    b.add_graphic_track(action, node_head, {{0, graphic_head}, {20000, graphic_head_blink}, {40000, graphic_head}});
    b.add_graphic_track(action, node_thread, {{0, graphic_none}});

    // At the end of its walk the grub clings upside down under a branch (the chapter's last path
    // node is turned by pi, and so is the grub). It lets its front drop and swings down until it
    // hangs head first, tail up, from a short silk thread fixed at its tail tip; "hang" swings it
    // gently about that point. These keys are given in the world frame of a grub facing left
    // (see scale_to_world) and converted back to the atlas frame.
    const float hang_depth = 280.0f; // the body's centre below the clinging grub's
    const float tail_tip_x = 258.0f; // the tail's far end on the body's axis
    const float tail_tip_y = -18.0f;
    const float quarter = 1.5707963f;
    const transform silk = from_world(tail_tip_x, tail_tip_y, -3, -quarter);

    c_anim_graph* thread = b.add_graph("thread");
    b.add_track(thread, node_body, {{0, rest_body}, {20000, from_world(0, 30, 0, -0.35f)},
                                    {65535, from_world(0, hang_depth, 0, -quarter)}});
    b.add_track(thread, node_head, {{0, place(34, 10, 2, 0.3f)}, {65535, rest_head}});
    b.add_track(thread, node_thread, {{0, silk}});
    b.add_graphic_track(thread, node_head, {{0, graphic_head}});
    b.add_graphic_track(thread, node_thread, {{0, graphic_thread}});

    // Swinging on the thread: the body turns about the tail tip, the tail flicks.
    c_anim_graph* hang = b.add_graph("hang");
    const float pivot_x = tail_tip_y; // the tail tip when hanging, in the clinging grub's frame
    const float pivot_y = hang_depth - tail_tip_x;
    auto swung = [&](float d) {
        const float x = -pivot_x, y = hang_depth - pivot_y; // the body's centre from the pivot
        return from_world(pivot_x + x * std::cos(d) - y * std::sin(d), pivot_y + x * std::sin(d) + y * std::cos(d), 0,
                          -quarter + d);
    };
    b.add_sway_track(hang, node_body, swung(0), swung(0.1f), swung(-0.1f));
    b.add_track(hang, node_tail, {{0, rest_tail}, {32768, place(-30, -4, -2, -0.4f)}, {65535, rest_tail}});
    b.add_track(hang, node_thread, {{0, silk}});
    b.add_graphic_track(hang, node_head, {{0, graphic_head}});
    b.add_graphic_track(hang, node_thread, {{0, graphic_thread}});
}

// The parts above are laid out at the atlas's size, head to the right. The game's world is
// three times larger (the grub must read inside its 960-unit glow and its 512-unit touch
// radius), and a character is drawn unmirrored when it faces left, where its paths lead to -x.
// So every place, key and pose is scaled by 3 and mirrored across the y axis (x and turns
// negated), and every quad scaled by 3 shows its cell of the mirrored atlas: its u moves to
// the mirrored cell, its corners keep their order. The quads are symmetric about x = 0, so
// each part shows its own mirror image where the mirrored placement puts it. Depths stay.
void scale_to_world(c_anim_set& set)
{
    // Adding 0 turns a mirrored 0 into 0 rather than -0, which the document would show.
    auto scaled = [](float v, float s) { return v * s + 0.0f; };
    auto scale = [&](transform& t) {
        t.position.x = scaled(t.position.x, -3.0f);
        t.position.y = scaled(t.position.y, 3.0f);
        t.set_rotation(scaled(t.rotation, -1.0f));
    };
    for (c_anim_graphic* graphic : set.m_graphics) {
        c_vertex_buffer_quad& quad = graphic->m_quad;
        float u_min = quad.m_p_uvs[0].x, u_max = quad.m_p_uvs[0].x;
        for (uint16_t i = 0; i < quad.m_count; ++i) {
            quad.m_p_positions[i].x *= 3.0f;
            quad.m_p_positions[i].y *= 3.0f;
            u_min = std::min(u_min, quad.m_p_uvs[i].x);
            u_max = std::max(u_max, quad.m_p_uvs[i].x);
        }
        // The cell [u_min, u_max] lies at [1 - u_max, 1 - u_min] in the mirrored atlas.
        if (u_max > u_min)
            for (uint16_t i = 0; i < quad.m_count; ++i)
                quad.m_p_uvs[i].x += 1.0f - u_min - u_max;
    }
    for (c_anim_node* node : set.m_nodes)
        scale(node->m_local);
    for (c_anim_pose* pose : set.m_poses)
        for (c_anim_pose::node_transform* entry : pose->m_transforms)
            scale(entry->m_transform);
    for (c_anim_graph* graph : set.m_graphs)
        for (c_anim_graph::graph_transform* track : graph->m_transforms)
            for (auto& key : track->m_values)
                scale(key.second);
}
}

void make_grub_animation(const c_data_folder& folder)
{
    make_atlas(folder);
    c_anim_builder b("anims/grub.bmp", atlas_width, atlas_height);
    build_grub(b);
    scale_to_world(b.set);
    b.write(folder, "anims/grub.xml");
}
