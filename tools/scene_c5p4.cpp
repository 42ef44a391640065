// The fifth chapter's view through the knot-hole: "c5p4.xml", a still night. The round hole in
// the bark frames a sky with a full moon over the treetops; in the middle a lantern-like glow
// of fireflies, and six moths circling it. A picture layer, the glow and the moths as graphics;
// nothing moves, as the puzzle never updates its scene.

#include "canvas.h"
#include "generator.h"
#include "scene_writer.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr double scale = 4.0; // world units a pixel: 2048 x 1024 pixels cover the band
constexpr int moth_count = 6;
constexpr float moth_ring = 650.0f;

// The sky, the moon, the treetops and the bark round the hole.
void draw_night(cairo_t* cr)
{
    vertical_gradient(cr, 0, 1024, {{0, 0.02, 0.03, 0.12}, {0.7, 0.08, 0.12, 0.28}, {1, 0.12, 0.16, 0.30}});
    cairo_paint(cr);
    c_random random(404);
    for (int i = 0; i < 300; ++i) {
        cairo_arc(cr, random.between(0, 2048), random.between(0, 700), random.between(0.5, 2), 0, 2 * pi);
        cairo_set_source_rgba(cr, 1, 1, 0.92, random.between(0.3, 0.9));
        cairo_fill(cr);
    }
    cairo_pattern_t* halo = cairo_pattern_create_radial(1500, 230, 60, 1500, 230, 300);
    cairo_pattern_add_color_stop_rgba(halo, 0, 0.9, 0.95, 1.0, 0.35);
    cairo_pattern_add_color_stop_rgba(halo, 1, 0.9, 0.95, 1.0, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    cairo_arc(cr, 1500, 230, 90, 0, 2 * pi);
    fill_radial_preserve(cr, 1480, 210, 5, 1500, 230, 90, {1.0, 1.0, 0.94}, {0.86, 0.86, 0.78});
    cairo_new_path(cr);
    // The treetops, a dark ragged line.
    cairo_move_to(cr, 0, 1024);
    for (int x = 0; x <= 2048; x += 16)
        cairo_line_to(cr, x, 860 - 60 * std::fabs(std::sin(x * 0.013)) - 30 * random.next());
    cairo_line_to(cr, 2048, 1024);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.02, 0.04, 0.05);
    cairo_fill(cr);
    // The bark round the hole.
    cairo_rectangle(cr, 0, 0, 2048, 1024);
    oval_path(cr, 1024, 512, 900, 480);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_pattern_t* bark = cairo_pattern_create_radial(1024, 512, 400, 1024, 512, 1100);
    cairo_pattern_add_color_stop_rgb(bark, 0, 0.36, 0.25, 0.15);
    cairo_pattern_add_color_stop_rgb(bark, 1, 0.12, 0.08, 0.05);
    cairo_set_source(cr, bark);
    cairo_fill(cr);
    cairo_pattern_destroy(bark);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// A warm glow of fireflies. 128 x 128.
void make_glow(const c_data_folder& folder)
{
    c_canvas canvas(128, 128);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(64, 64, 4, 64, 64, 63);
    cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 1.0, 0.75, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.3, 0.90, 1.0, 0.45, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.60, 0.90, 0.20, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    c_random random(41);
    for (int i = 0; i < 12; ++i) {
        cairo_arc(cr, random.between(36, 92), random.between(36, 92), 2.5, 0, 2 * pi);
        cairo_set_source_rgb(cr, 1, 1, 0.8);
        cairo_fill(cr);
    }
    canvas.save(folder.file("textures/c5/p4/glow.bmp"), bmp_kind::rgba);
}

// A moth in flight from above, head up, its wings spread. 128 x 128.
void make_moth(const c_data_folder& folder)
{
    c_canvas canvas(128, 128);
    cairo_t* cr = canvas.cr();
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, 64, 60);
        cairo_scale(cr, side, 1);
        cairo_move_to(cr, 2, -4);
        cairo_curve_to(cr, 22, -44, 60, -40, 58, -6);
        cairo_curve_to(cr, 56, 10, 40, 16, 2, 6);
        cairo_curve_to(cr, 30, 16, 40, 44, 18, 48);
        cairo_curve_to(cr, 8, 48, 4, 28, 2, 6);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.74, 0.66, 0.54);
        cairo_fill(cr);
        cairo_arc(cr, 34, -14, 8, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.16, 0.12, 0.08);
        cairo_fill(cr);
        cairo_arc(cr, 34, -14, 4, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.95, 0.82, 0.42);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    oval_path(cr, 64, 66, 6, 26);
    cairo_set_source_rgb(cr, 0.42, 0.34, 0.24);
    cairo_fill(cr);
    canvas.save(folder.file("textures/c5/p4/moth.bmp"), bmp_kind::rgba);
}
}

void make_night_view_scene(const c_data_folder& folder)
{
    make_glow(folder);
    make_moth(folder);
    c_canvas picture(4 * tile_pixels, 2 * tile_pixels);
    draw_night(picture.cr());
    const std::vector<tile_cut> tiles = cut_tiles(picture, folder, bmp_kind::rgb, false, [](int column, int row) {
        return "c5p4/night_" + std::to_string(column) + "_" + std::to_string(row) + ".bmp";
    });

    write_scene(folder, "c5p4.xml", [&](c_scene& scene) {
        scene.levels.add(KILN_NEW c_scene_level("back"));
        scene.levels.add(KILN_NEW c_scene_level("focus_1"));
        const float half_tile = static_cast<float>(tile_pixels * scale / 2);
        add_tiled_layers(scene, {{"layers/c5p4_night.xml", &tiles, static_cast<float>(scale), -4096.0f + half_tile,
                                  2048.0f - half_tile, 0.0f, "back"}});
        scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, 0.0f, -100.0f, 420.0f, 420.0f, "glow", "c5/p4/glow.bmp",
                                                    "focus_1"));
        // The moths round the glow, each turned to fly round it.
        const float step = 2.0f * static_cast<float>(pi) / moth_count;
        for (int k = 0; k < moth_count; ++k) {
            const float a = step * static_cast<float>(k) + 0.3f;
            c_scene_graphic* moth = scene.graphics.add(
                KILN_NEW c_scene_graphic(nullptr, moth_ring * std::cos(a), -100.0f + moth_ring * 0.8f * std::sin(a), 180.0f,
                                         180.0f, "moth" + std::to_string(k + 1), "c5/p4/moth.bmp", "focus_1"));
            moth->transform.set_rotation(a);
        }
        c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
        camera->name = "camera1";
        camera->position = vec3();
        camera->scene_width = 4096.0f;
    }, [] {});
}
