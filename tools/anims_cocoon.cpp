// The two cocoons of the first chapter: "anims/cacoona.xml", the one the grub builds around
// itself at the end of the chapter, and "anims/cacoonb.xml", another grub's, slowly being built
// on a branch of its own. Each hangs from its origin on a short thread. "build" winds the silk
// from nothing to a closed cocoon through eight pictures, from the top down; "idle" sways it
// slowly on its thread. Pose "default" is the closed cocoon at rest.

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int stages = 8;          // pictures from the first strands to the closed cocoon
constexpr double cell_width = 128; // one picture: a cocoon hanging from the middle of its top
constexpr double cell_height = 256;

struct cocoon_look
{
    const char* name;   // the document and its atlas, under "anims/"
    float half_width;   // world units
    float height;
    double silk[3];     // lit silk
    double shade[3];    // silk in shadow
};

// The cocoon's outline in a cell: a teardrop, narrow at the thread, full below the middle.
void outline(cairo_t* cr, double x0)
{
    const double cx = x0 + cell_width / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, 18);
    cairo_curve_to(cr, cx + 40, 22, cx + 60, 120, cx + 50, 190);
    cairo_curve_to(cr, cx + 42, 236, cx + 14, 252, cx, 252);
    cairo_curve_to(cr, cx - 14, 252, cx - 42, 236, cx - 50, 190);
    cairo_curve_to(cr, cx - 60, 120, cx - 40, 22, cx, 18);
    cairo_close_path(cr);
}

// One picture: the thread, then the silk wound so far (down to the fraction done) as a shaded
// body crossed by slanted strands, loose strands hanging below it while it is unfinished.
void draw_stage(cairo_t* cr, const cocoon_look& look, int stage)
{
    const double x0 = stage * cell_width;
    const double cx = x0 + cell_width / 2;
    const double done = static_cast<double>(stage + 1) / stages;
    const double bottom = 18 + (252 - 18) * done;

    cairo_save(cr);
    cairo_rectangle(cr, x0, 0, cell_width, cell_height);
    cairo_clip(cr);

    cairo_set_source_rgba(cr, 0.95, 0.95, 0.92, 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, cx, 0);
    cairo_line_to(cr, cx, 24);
    cairo_stroke(cr);

    // The wound part of the body.
    cairo_save(cr);
    outline(cr, x0);
    cairo_clip(cr);
    cairo_rectangle(cr, x0, 0, cell_width, bottom);
    cairo_clip(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - 55, 0, cx + 55, 0);
    cairo_pattern_add_color_stop_rgb(body, 0.0, look.shade[0], look.shade[1], look.shade[2]);
    cairo_pattern_add_color_stop_rgb(body, 0.4, look.silk[0], look.silk[1], look.silk[2]);
    cairo_pattern_add_color_stop_rgb(body, 1.0, look.shade[0], look.shade[1], look.shade[2]);
    cairo_set_source(cr, body);
    cairo_paint(cr);
    cairo_pattern_destroy(body);
    // Strands wound round it, slanting across.
    cairo_set_line_width(cr, 1.6);
    for (int k = -12; k < 40; ++k) {
        const double y = k * 7.0;
        cairo_move_to(cr, cx - 64, y);
        cairo_curve_to(cr, cx - 20, y + 10, cx + 20, y + 14, cx + 64, y + 26);
        cairo_set_source_rgba(cr, 1, 1, 1, k % 3 == 0 ? 0.55 : 0.28);
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    // Its rim, as far as it is wound; the closed cocoon gets a soft highlight.
    cairo_save(cr);
    cairo_rectangle(cr, x0, 0, cell_width, bottom);
    cairo_clip(cr);
    outline(cr, x0);
    cairo_set_source_rgba(cr, look.shade[0] * 0.7, look.shade[1] * 0.7, look.shade[2] * 0.7, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (stage == stages - 1) {
        cairo_pattern_t* shine = cairo_pattern_create_radial(cx - 16, 110, 2, cx - 16, 110, 44);
        cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.45);
        cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0);
        cairo_set_source(cr, shine);
        outline(cr, x0);
        cairo_fill(cr);
        cairo_pattern_destroy(shine);
    } else {
        // Loose strands below the wound part, still to be wound.
        cairo_set_line_width(cr, 1.2);
        for (int k = 0; k < 5; ++k) {
            const double x = cx - 30 + k * 15;
            cairo_move_to(cr, x, bottom - 4);
            cairo_curve_to(cr, x + 8, bottom + 10, x - 8, bottom + 22, x + 4, bottom + 30 + k * 3);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

void make_cocoon(const c_data_folder& folder, const cocoon_look& look)
{
    const std::string atlas = std::string("anims/") + look.name + ".bmp";
    c_canvas canvas(static_cast<int>(cell_width * stages), static_cast<int>(cell_height));
    for (int k = 0; k < stages; ++k)
        draw_stage(canvas.cr(), look, k);
    canvas.save(folder.file("textures/" + atlas), bmp_kind::rgba);

    c_anim_builder b(atlas, cell_width * stages, cell_height);
    std::vector<uint16_t> pictures;
    for (int k = 0; k < stages; ++k)
        pictures.push_back(b.add_graphic(("stage" + std::to_string(k + 1)).c_str(), -look.half_width, look.half_width,
                                         0.0f, -look.height, k * cell_width, 0, cell_width, cell_height));
    const uint16_t none = b.add_empty_graphic("none");

    const transform rest = place(0, 0, 0, 0);
    b.add_node("cocoon", pictures.back(), -1, rest, {});
    b.add_pose_of_nodes("default");

    // Nothing at first, then each picture in turn; the last holds from 60000 on.
    c_anim_graph* build = b.add_graph("build");
    std::vector<anim_graphic_key> wound{{0, none}};
    for (int k = 0; k < stages; ++k)
        wound.push_back({static_cast<uint16_t>(4000 + k * 8000), pictures[static_cast<std::size_t>(k)]});
    c_anim_builder::add_graphic_track(build, 0, wound);
    // While it is wound it turns a little on its thread, and comes to rest.
    c_anim_builder::add_track(build, 0, {{0, place(0, 0, 0, 0.03f)}, {20000, place(0, 0, 0, -0.03f)},
                                         {40000, place(0, 0, 0, 0.02f)}, {65535, rest}});

    c_anim_graph* idle = b.add_graph("idle");
    c_anim_builder::add_graphic_track(idle, 0, {{0, pictures.back()}});
    c_anim_builder::add_sway_track(idle, 0, rest, place(0, 0, 0, 0.04f), place(0, 0, 0, -0.04f));

    b.write(folder, std::string("anims/") + look.name + ".xml");
}
}

void make_cocoon_animations(const c_data_folder& folder)
{
    // The grub's: large enough to close round it as it hangs, pale silk.
    make_cocoon(folder, {"cacoona", 180.0f, 640.0f, {0.96, 0.94, 0.86}, {0.66, 0.62, 0.52}});
    // The other one: smaller, its silk tinged green by the leaves it is wound with.
    make_cocoon(folder, {"cacoonb", 140.0f, 500.0f, {0.86, 0.90, 0.70}, {0.48, 0.56, 0.36}});
}
