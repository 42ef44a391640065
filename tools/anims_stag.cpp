// Chapter 4's stag beetle, "anims/4stag.xml": a large dark beetle drawn facing -x, its origin at
// its feet, with two great antler jaws reaching forward from its head. Graphs: "idle" (first: the
// jaws slowly part and close), "snap" (it lunges and the jaws clap shut), "retreat" (it backs up
// the bank, out of the way) and "retreat_idle" (resting up there).

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

namespace
{
// The 512 by 256 atlas holds three cells without overlap: the body fills 320 by 224 at the corner,
// the head sits to its right in the top 128 rows, and the jaw lies under the head, where 320 + 192
// reaches the atlas's right edge exactly.
constexpr double atlas_width = 512;
constexpr double atlas_height = 256;
constexpr atlas_cell body_cell{0, 0, 320, 224};
constexpr atlas_cell head_cell{320, 0, 160, 128};
constexpr atlas_cell jaw_cell{320, 128, 192, 96};

// The wing cases over a body on six legs, dark brown with a sheen.
void draw_body(cairo_t* cr)
{
    const atlas_cell& c = body_cell;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.10, 0.05, 0.03);
    cairo_set_line_width(cr, 9);
    // The legs are stroked before the body oval, so the oval covers their tops. Their x values are
    // 90, 160 and 230, and each leg runs down from row 150 to row 220, just inside the cell's 224
    // rows.
    for (int k = 0; k < 3; ++k) {
        const double x = c.x + 90 + k * 70;
        cairo_move_to(cr, x, c.y + 150);
        cairo_line_to(cr, x - 30 + k * 20, c.y + 186);
        cairo_line_to(cr, x - 44 + k * 30, c.y + 220);
    }
    // One stroke draws all three legs, because each move_to starts a new sub-path.
    cairo_stroke(cr);
    // This oval spans x 44 to 316 and y 32 to 188, inside the 320 by 224 cell.
    oval_path(cr, c.x + 180, c.y + 110, 136, 78);
    // The path is kept after the fill, so the stroke below outlines the same oval.
    fill_radial_preserve(cr, c.x + 140, c.y + 70, 6, c.x + 180, c.y + 110, 140, {0.52, 0.26, 0.14}, {0.16, 0.07, 0.04});
    cairo_set_source_rgb(cr, 0.05, 0.02, 0.01);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // This curve reuses the dark source and line width set for the outline.
    cairo_move_to(cr, c.x + 70, c.y + 96);
    cairo_curve_to(cr, c.x + 150, c.y + 80, c.x + 240, c.y + 84, c.x + 312, c.y + 108);
    cairo_stroke(cr);
    // The sheen oval is centred on the radial light's inner circle at (140, 70), tilted slightly,
    // and filled translucent.
    oval_path(cr, c.x + 140, c.y + 70, 60, 14, -0.1);
    cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.25);
    cairo_fill(cr);
}

void draw_head(cairo_t* cr)
{
    const atlas_cell& c = head_cell;
    // The head oval spans x 14 to 154 and y 14 to 118 of its 160 by 128 cell.
    oval_path(cr, c.x + 84, c.y + 66, 70, 52);
    fill_radial_preserve(cr, c.x + 64, c.y + 44, 4, c.x + 84, c.y + 66, 72, {0.44, 0.22, 0.12}, {0.12, 0.05, 0.03});
    cairo_set_source_rgb(cr, 0.05, 0.02, 0.01);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_arc(cr, c.x + 40, c.y + 54, 9, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.02);
    cairo_fill(cr);
    // The small pale dot sits up and to the left of the eye's centre, as a glint.
    cairo_arc(cr, c.x + 37, c.y + 50, 3, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.9, 0.8, 0.6);
    cairo_fill(cr);
}

// One antler jaw, its root at the cell's right, branching tines along its inner edge.
void draw_jaw(cairo_t* cr)
{
    const atlas_cell& c = jaw_cell;
    cairo_move_to(cr, c.x + 186, c.y + 40);
    // Two curves from the root at x 186 meet at the tip near x 6, enclosing a crescent.
    cairo_curve_to(cr, c.x + 120, c.y + 10, c.x + 50, c.y + 8, c.x + 6, c.y + 60);
    cairo_curve_to(cr, c.x + 40, c.y + 34, c.x + 110, c.y + 40, c.x + 186, c.y + 70);
    cairo_close_path(cr);
    // The horizontal gradient runs from dark at the tip to lighter at the root.
    cairo_pattern_t* p = cairo_pattern_create_linear(c.x, 0, c.x + 190, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.30, 0.12, 0.06);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.56, 0.28, 0.12);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // Releasing the pattern once the fill is done is fine, because Cairo keeps its own reference
    // while the pattern is the source.
    cairo_pattern_destroy(p);
    cairo_set_source_rgb(cr, 0.06, 0.02, 0.01);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (const double x : {60.0, 100.0, 140.0}) {
        // Each tine sits 0.05 of its x lower, so the tines at 60, 100 and 140 drop 3, 5 and 7
        // pixels, following the edge as it slopes toward the root.
        cairo_move_to(cr, c.x + x, c.y + 34 + x * 0.05);
        cairo_line_to(cr, c.x + x - 6, c.y + 60 + x * 0.05);
        cairo_line_to(cr, c.x + x + 10, c.y + 38 + x * 0.05);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.40, 0.18, 0.08);
        cairo_fill(cr);
    }
}
}

void make_stag_animation(const c_data_folder& folder)
{
    c_canvas canvas(static_cast<int>(atlas_width), static_cast<int>(atlas_height));
    draw_body(canvas.cr());
    draw_head(canvas.cr());
    draw_jaw(canvas.cr());
    canvas.save(folder.file("textures/anims/4stag.bmp"), bmp_kind::rgba);

    c_anim_builder b("anims/4stag.bmp", atlas_width, atlas_height);
    const uint16_t body = b.add_cell("body", -200, 440, 448, 0, body_cell);
    const uint16_t head = b.add_cell("head", -160, 160, 128, -128, head_cell);
    const uint16_t jaw_upper = b.add_cell("jaw_upper", -380, 0, 96, -96, jaw_cell);
    // This cell reuses the jaw pixels with its last two numbers swapped.
    const uint16_t jaw_lower = b.add_cell("jaw_lower", -380, 0, -96, 96, jaw_cell); // mirrored

    const transform body_rest = place(0, 0, 0, 0);
    const transform head_rest = place(-200, 230, 1, 0);
    // The two rest jaws mirror each other in y and angle.
    const transform upper_rest = place(-100, 40, 2, -0.15f);
    const transform lower_rest = place(-100, -40, 2, 0.15f);
    // Nodes are numbered in the order they are added: body 0, head 1, jaws 2 and 3. The child
    // lists and every track below use these numbers, so reordering these calls breaks them.
    b.add_node("body", body, -1, body_rest, {1});
    b.add_node("head", head, 0, head_rest, {2, 3});
    b.add_node("jaw_upper", jaw_upper, 1, upper_rest, {});
    b.add_node("jaw_lower", jaw_lower, 1, lower_rest, {});
    b.add_pose_of_nodes("default");

    const transform upper_open = place(-100, 40, 2, -0.45f);
    const transform lower_open = place(-100, -40, 2, 0.45f);
    // In the shut pose the jaw angles cross to opposite signs and the roots move 10 closer, so the
    // tips meet.
    const transform upper_shut = place(-100, 30, 2, 0.05f);
    const transform lower_shut = place(-100, -30, 2, -0.05f);

    c_anim_graph* idle = b.add_graph("idle");
    // The idle jaws part only to ±0.3, halfway between rest and open.
    c_anim_builder::add_sway_track(idle, 2, upper_rest, place(-100, 40, 2, -0.3f), upper_rest);
    c_anim_builder::add_sway_track(idle, 3, lower_rest, place(-100, -40, 2, 0.3f), lower_rest);
    c_anim_builder::add_sway_track(idle, 0, body_rest, place(0, 6, 0, 0), body_rest);

    // Jaws wide, a lunge forward, a clap, and back.
    c_anim_graph* snap = b.add_graph("snap");
    c_anim_builder::add_track(snap, 2, {{0, upper_rest}, {20000, upper_open}, {36000, upper_shut}, {65535, upper_rest}});
    c_anim_builder::add_track(snap, 3, {{0, lower_rest}, {20000, lower_open}, {36000, lower_shut}, {65535, lower_rest}});
    // The body first pulls back 40 toward +x while the jaws open. At 36000, the same key as the
    // clap, it has lunged 120 toward -x, the way the beetle faces.
    c_anim_builder::add_track(snap, 0, {{0, body_rest}, {20000, place(40, 0, 0, 0.05f)}, {36000, place(-120, 0, 0, -0.04f)},
                                        {65535, body_rest}});

    // Up the bank to the right, turning away, out of the bee's way.
    const transform up_the_bank = place(380, 520, 0, -0.5f);
    c_anim_graph* retreat = b.add_graph("retreat");
    c_anim_builder::add_track(retreat, 0, {{0, body_rest}, {30000, place(200, 200, 0, -0.3f)}, {65535, up_the_bank}});
    // The jaws close across the whole retreat and end shut, which matches the pose retreat_idle
    // holds.
    c_anim_builder::add_track(retreat, 2, {{0, upper_rest}, {65535, upper_shut}});
    c_anim_builder::add_track(retreat, 3, {{0, lower_rest}, {65535, lower_shut}});

    c_anim_graph* resting = b.add_graph("retreat_idle");
    // This sway starts and ends at the retreat's last key, so the switch to it does not jump.
    c_anim_builder::add_sway_track(resting, 0, up_the_bank, place(380, 526, 0, -0.48f), up_the_bank);
    // A single key holds the jaws shut for the whole graph.
    c_anim_builder::add_track(resting, 2, {{0, upper_shut}});
    c_anim_builder::add_track(resting, 3, {{0, lower_shut}});

    b.write(folder, "anims/4stag.xml");
}
