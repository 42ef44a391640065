// The fifth chapter's fern at the gap in the way: a frond of eight segments, curled into a
// crozier at first, which unrolls from its base to its tip into a straight frond lying across the
// gap, a bridge for the bug. About 880 units long unrolled; its graphs "idle" (curled, the first
// graph), "unroll" and "idle_unrolled", written through the engine's own animation set.

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr double atlas_width = 128;
constexpr double atlas_height = 64;
constexpr atlas_cell segment_cell{0, 0, 128, 64};
constexpr int segments = 8;
constexpr float segment_length = 110.0f;

// A stretch of stem along the middle with a pair of leaflets on either side, its ends
// overlapping the next stretch's.
void draw_segment(cairo_t* cr)
{
    const atlas_cell& c = segment_cell;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double x : {28.0, 84.0})
        for (int side : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, c.x + x, c.y + 32);
            cairo_scale(cr, 1, side);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 6, -12, 26, -26, 36, -28);
            cairo_curve_to(cr, 30, -14, 16, -2, 0, 0);
            cairo_close_path(cr);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 0.30, 0.56, 0.22);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.14, 0.30, 0.10);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
    cairo_move_to(cr, c.x + 2, c.y + 32);
    cairo_line_to(cr, c.x + 126, c.y + 32);
    cairo_set_source_rgb(cr, 0.36, 0.48, 0.18);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
}

// Segment k's bend from its parent when curled: tighter towards the tip.
float curl(int k) { return k == 0 ? 0.9f : 0.35f + 0.1f * static_cast<float>(k); }

transform segment_rest(int k, float bend) { return place(k == 0 ? 0.0f : segment_length, 0, 0, bend); }
}

void make_fern_animation(const c_data_folder& folder)
{
    {
        c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
        draw_segment(canvas.cr());
        canvas.save(folder.file("textures/anims/fern.bmp"), bmp_kind::rgba);
    }
    c_anim_builder b("anims/fern.bmp", atlas_width, atlas_height);
    const uint16_t segment = b.add_cell("segment", -8, segment_length + 8, 40, -40, segment_cell);

    // A chain: each segment the child of the one before, at its end.
    for (int k = 0; k < segments; ++k) {
        const std::string name = "segment" + std::to_string(k);
        std::vector<unsigned short> children;
        if (k + 1 < segments)
            children.push_back(static_cast<unsigned short>(k + 1));
        b.add_node(name.c_str(), segment, static_cast<int16_t>(k - 1), segment_rest(k, curl(k)), children);
    }
    b.add_pose_of_nodes("default");

    // Curled: the crozier nods a little.
    c_anim_graph* idle = b.add_graph("idle");
    c_anim_builder::add_sway_track(idle, 0, segment_rest(0, curl(0)), segment_rest(0, curl(0) + 0.05f),
                                   segment_rest(0, curl(0) - 0.05f));

    // Unrolling from the base: each segment straightens over a third of the graph, the next one
    // starting a little later.
    c_anim_graph* unroll = b.add_graph("unroll");
    for (int k = 0; k < segments; ++k) {
        const uint16_t start = static_cast<uint16_t>(k * 5500);
        const uint16_t end = static_cast<uint16_t>(start + 22000);
        c_anim_builder::add_track(unroll, static_cast<uint16_t>(k),
                                  {{0, segment_rest(k, curl(k))}, {start, segment_rest(k, curl(k))},
                                   {end, segment_rest(k, 0)}, {65535, segment_rest(k, 0)}});
    }

    // Unrolled: lying across the gap, its tip stirring.
    c_anim_graph* unrolled = b.add_graph("idle_unrolled");
    for (int k = 0; k + 1 < segments; ++k)
        c_anim_builder::add_track(unrolled, static_cast<uint16_t>(k), {{0, segment_rest(k, 0)}});
    c_anim_builder::add_sway_track(unrolled, segments - 1, segment_rest(segments - 1, 0),
                                   segment_rest(segments - 1, 0.04f), segment_rest(segments - 1, -0.04f));

    b.write(folder, "anims/fern.xml");
}
