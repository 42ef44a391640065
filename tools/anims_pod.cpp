// The seed pods of the third chapter, "anims/3poda.xml" and "anims/3podb.xml": a brown husk of
// two halves hanging from a curved stalk, large enough to hide what lies in it. The first graph
// sways it gently shut; "open" splits the halves apart, and "blank" holds them open on the
// empty husk. The two differ only in the husk's shade.

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

#include <string>

namespace
{
// The atlas, 256 x 256: the two halves side by side, the stalk below them.
constexpr double atlas_width = 256;
constexpr double atlas_height = 256;

constexpr atlas_cell left_cell{0, 0, 96, 192};
constexpr atlas_cell right_cell{96, 0, 96, 192};
constexpr atlas_cell stalk_cell{192, 0, 48, 256};

// One half of the husk, its straight edge along the middle (at the cell's `seam` side), ribbed.
void draw_half(cairo_t* cr, const atlas_cell& c, bool seam_right, const double (&lit)[3], const double (&dark)[3])
{
    cairo_save(cr);
    cairo_translate(cr, c.x + (seam_right ? c.w : 0), c.y);
    cairo_scale(cr, seam_right ? -1 : 1, 1);
    cairo_move_to(cr, 0, 6);
    cairo_curve_to(cr, 70, 20, 96, 100, 86, 140);
    cairo_curve_to(cr, 74, 180, 20, 190, 0, 186);
    cairo_close_path(cr);
    fill_radial_preserve(cr, 30, 60, 4, 20, 96, 110, lit, dark);
    cairo_set_source_rgb(cr, 0.20, 0.11, 0.04);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0.24, 0.13, 0.05, 0.6);
    cairo_set_line_width(cr, 2);
    for (double f : {0.3, 0.6}) {
        cairo_move_to(cr, 2, 10);
        cairo_curve_to(cr, 80 * f, 40, 90 * f, 140, 4, 182);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_stalk(cairo_t* cr)
{
    const atlas_cell& c = stalk_cell;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, c.x + 24, c.y + 252);
    cairo_curve_to(cr, c.x + 10, c.y + 180, c.x + 40, c.y + 80, c.x + 24, c.y + 4);
    cairo_set_source_rgb(cr, 0.30, 0.40, 0.14);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
}

void make_pod(const c_data_folder& folder, const std::string& name, const double (&lit)[3], const double (&dark)[3])
{
    c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
    draw_half(canvas.cr(), left_cell, true, lit, dark);
    draw_half(canvas.cr(), right_cell, false, lit, dark);
    draw_stalk(canvas.cr());
    canvas.save(folder.file("textures/anims/" + name + ".bmp"), bmp_kind::rgba);

    c_anim_builder b("anims/" + name + ".bmp", atlas_width, atlas_height);
    // The husk 560 wide and 740 high around the pod's position; each half hinges at the top.
    const uint16_t stalk = b.add_cell("stalk", -60, 60, 1000, 0, stalk_cell);
    const uint16_t left = b.add_cell("left_half", -280, 0, 0, -740, left_cell);
    const uint16_t right = b.add_cell("right_half", 0, 280, 0, -740, right_cell);

    enum : uint16_t { n_top, n_stalk, n_left, n_right };
    const transform rest_top = place(0, 370, 0, 0);
    b.add_node("top", b.add_empty_graphic("top"), -1, rest_top, {n_stalk, n_left, n_right});
    b.add_node("stalk", stalk, n_top, place(0, -10, -1, 0), {});
    b.add_node("left_half", left, n_top, place(0, 0, 1, 0), {});
    b.add_node("right_half", right, n_top, place(0, 0, 1, 0), {});
    b.add_pose_of_nodes("default");

    c_anim_graph* sway = b.add_graph("sway");
    c_anim_builder::add_sway_track(sway, n_top, rest_top, place(0, 370, 0, 0.04f), place(0, 370, 0, -0.04f));

    const float apart = 1.15f;
    c_anim_graph* open = b.add_graph("open");
    c_anim_builder::add_track(open, n_left, {{0, place(0, 0, 1, 0)}, {65535, place(-30, 0, 1, -apart)}});
    c_anim_builder::add_track(open, n_right, {{0, place(0, 0, 1, 0)}, {65535, place(30, 0, 1, apart)}});

    c_anim_graph* blank = b.add_graph("blank");
    c_anim_builder::add_track(blank, n_left, {{0, place(-30, 0, 1, -apart)}, {65535, place(-30, 0, 1, -apart)}});
    c_anim_builder::add_track(blank, n_right, {{0, place(30, 0, 1, apart)}, {65535, place(30, 0, 1, apart)}});

    b.write(folder, "anims/" + name + ".xml");
}
}

void make_pod_animations(const c_data_folder& folder)
{
    make_pod(folder, "3poda", {0.78, 0.52, 0.26}, {0.42, 0.24, 0.08});
    make_pod(folder, "3podb", {0.70, 0.46, 0.28}, {0.36, 0.20, 0.10});
}
