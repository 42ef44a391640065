// Chapter 4's stick, "anims/4stick.xml": a forked twig about 560 units long standing upright on
// its foot (the origin), two leaves near its top. The scene moves and turns it along its route:
// upright at first, then lying across the gap as a bridge. Its one graph "idle" sways the leaves.

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

namespace
{
constexpr double atlas_width = 128;
constexpr double atlas_height = 512;

void draw_twig(cairo_t* cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 64, 506);
    cairo_curve_to(cr, 58, 380, 70, 200, 62, 20);
    cairo_set_source_rgb(cr, 0.30, 0.20, 0.11);
    cairo_set_line_width(cr, 22);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0.50, 0.36, 0.20);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    // A fork near the top and two leaves.
    cairo_move_to(cr, 64, 150);
    cairo_curve_to(cr, 80, 120, 96, 96, 110, 70);
    cairo_set_source_rgb(cr, 0.42, 0.30, 0.16);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    for (const double y : {90.0, 200.0}) {
        oval_path(cr, y < 100 ? 100 : 34, y, 22, 10, y < 100 ? -0.8 : 0.7);
        cairo_set_source_rgb(cr, 0.30, 0.56, 0.20);
        cairo_fill(cr);
    }
    // Knots in the bark.
    for (const double y : {300.0, 420.0}) {
        oval_path(cr, 64, y, 6, 4);
        cairo_set_source_rgb(cr, 0.22, 0.14, 0.07);
        cairo_fill(cr);
    }
}
}

void make_stick_animation(const c_data_folder& folder)
{
    c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
    draw_twig(canvas.cr());
    canvas.save(folder.file("textures/anims/4stick.bmp"), bmp_kind::rgba);

    c_anim_builder b("anims/4stick.bmp", atlas_width, atlas_height);
    const uint16_t twig = b.add_graphic("twig", -70, 70, 560, 0, 0, 0, atlas_width, atlas_height);
    const transform rest = place(0, 0, 0, 0);
    b.add_node("twig", twig, -1, rest, {});
    b.add_pose_of_nodes("default");
    c_anim_graph* idle = b.add_graph("idle");
    c_anim_builder::add_sway_track(idle, 0, rest, place(0, 0, 0, 0.02f), place(0, 0, 0, -0.02f));
    b.write(folder, "anims/4stick.xml");
}
