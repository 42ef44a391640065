// The seed wheel of the first chapter: "c1p2.xml", a picture only (old bark, and on it a wooden
// wheel of eight spokes with five grooves at radii 840 to 1640, one for each ring of seeds),
// and the five kinds of seed the puzzle puts in the grooves, each its own colour and shape. The
// puzzle selects no camera: the scene's default view (4096 units each side of the origin) shows
// the wheel, centred.

#include "canvas.h"
#include "generator.h"
#include "scene_writer.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr double scale = 4.0;      // world units a pixel: 2048 x 1024 pixels cover the band
constexpr double centre_x = 1024;  // the wheel's hub, in pixels: world (0, 0)
constexpr double centre_y = 512;
constexpr double first_groove = 840 / scale;
constexpr double groove_step = 200 / scale;

// Dark furrowed bark filling the picture.
void draw_bark(cairo_t* cr)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 2048, 0);
    cairo_pattern_add_color_stop_rgb(p, 0.0, 0.16, 0.11, 0.07);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.27, 0.19, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 0.16, 0.11, 0.07);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    uint32_t state = 99;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    for (int k = 0; k < 90; ++k) {
        const double x = next() * 2048;
        const double w = 3 + next() * 9;
        cairo_new_path(cr);
        for (int y = 0; y <= 1024; y += 16)
            cairo_line_to(cr, x + 10 * std::sin(y * 0.01 + k) + 4 * std::sin(y * 0.05 + k * 2), y);
        cairo_set_source_rgba(cr, 0.06, 0.04, 0.02, 0.45 + next() * 0.3);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    }
}

// Polished wood with rings of grain, eight spokes cut into it and five grooves.
void draw_wheel(cairo_t* cr)
{
    const double outer = (1640 + 220) / scale;
    // A shadow, then the disc.
    cairo_arc(cr, centre_x + 10, centre_y + 14, outer, 0, 2 * pi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
    cairo_arc(cr, centre_x, centre_y, outer, 0, 2 * pi);
    cairo_pattern_t* wood = cairo_pattern_create_radial(centre_x - 60, centre_y - 80, 20, centre_x, centre_y, outer);
    cairo_pattern_add_color_stop_rgb(wood, 0, 0.78, 0.58, 0.34);
    cairo_pattern_add_color_stop_rgb(wood, 0.7, 0.62, 0.42, 0.22);
    cairo_pattern_add_color_stop_rgb(wood, 1, 0.44, 0.28, 0.14);
    cairo_set_source(cr, wood);
    cairo_fill(cr);
    cairo_pattern_destroy(wood);
    cairo_set_line_width(cr, 1.2);
    for (double r = 12; r < outer; r += 9) {
        cairo_arc(cr, centre_x + std::sin(r) * 3, centre_y + std::cos(r * 0.7) * 3, r, 0, 2 * pi);
        cairo_set_source_rgba(cr, 0.36, 0.22, 0.10, 0.25);
        cairo_stroke(cr);
    }
    cairo_arc(cr, centre_x, centre_y, outer, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.24, 0.14, 0.06);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);

    // Spokes from the hub to the rim: spoke 0 points up, the others follow clockwise.
    for (int i = 0; i < 8; ++i) {
        const double a = i * pi / 4;
        const double sx = std::sin(a), sy = -std::cos(a);
        cairo_move_to(cr, centre_x + sx * 60, centre_y + sy * 60);
        cairo_line_to(cr, centre_x + sx * (outer - 8), centre_y + sy * (outer - 8));
        cairo_set_source_rgba(cr, 0.28, 0.16, 0.07, 0.9);
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
        cairo_move_to(cr, centre_x + sx * 60 - sy * 5, centre_y + sy * 60 + sx * 5);
        cairo_line_to(cr, centre_x + sx * (outer - 8) - sy * 5, centre_y + sy * (outer - 8) + sx * 5);
        cairo_set_source_rgba(cr, 0.95, 0.80, 0.55, 0.35);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // The grooves the seeds sit in, dark with a lit lower lip.
    for (int j = 0; j < 5; ++j) {
        const double r = first_groove + groove_step * j;
        cairo_arc(cr, centre_x, centre_y, r, 0, 2 * pi);
        cairo_set_source_rgba(cr, 0.18, 0.10, 0.04, 0.85);
        cairo_set_line_width(cr, 22);
        cairo_stroke(cr);
        cairo_arc(cr, centre_x, centre_y + 2, r + 10, 0.1 * pi, 0.9 * pi);
        cairo_set_source_rgba(cr, 0.95, 0.80, 0.55, 0.3);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // The hub.
    cairo_arc(cr, centre_x, centre_y, 62, 0, 2 * pi);
    cairo_pattern_t* hub = cairo_pattern_create_radial(centre_x - 14, centre_y - 18, 4, centre_x, centre_y, 62);
    cairo_pattern_add_color_stop_rgb(hub, 0, 0.70, 0.50, 0.28);
    cairo_pattern_add_color_stop_rgb(hub, 1, 0.32, 0.20, 0.09);
    cairo_set_source(cr, hub);
    cairo_fill(cr);
    cairo_pattern_destroy(hub);
}

// The five seeds, 128 pixels each, every one of its own colour (strongest at its centre, which
// the drawing tests read) and shape.
struct seed_kind
{
    double r, g, b;
};
constexpr seed_kind kinds[5] = {
    {0.95, 0.74, 0.16}, // a golden grain
    {0.84, 0.12, 0.12}, // a red bean
    {0.18, 0.38, 0.92}, // a blue bead
    {0.26, 0.72, 0.22}, // a green teardrop
    {0.58, 0.22, 0.74}, // a purple striped almond
};

void seed_outline(cairo_t* cr, int kind)
{
    cairo_new_path(cr);
    switch (kind) {
    case 0: // an oval grain, pointed at both ends
        cairo_move_to(cr, 64, 10);
        cairo_curve_to(cr, 100, 30, 100, 98, 64, 118);
        cairo_curve_to(cr, 28, 98, 28, 30, 64, 10);
        break;
    case 1: // a kidney bean
        cairo_move_to(cr, 40, 20);
        cairo_curve_to(cr, 70, 4, 116, 30, 106, 76);
        cairo_curve_to(cr, 98, 116, 44, 124, 26, 92);
        cairo_curve_to(cr, 42, 74, 46, 56, 40, 20);
        break;
    case 2: // a round bead
        cairo_arc(cr, 64, 64, 48, 0, 2 * pi);
        break;
    case 3: // a teardrop, its point towards the top
        cairo_move_to(cr, 64, 8);
        cairo_curve_to(cr, 84, 40, 108, 64, 104, 88);
        cairo_curve_to(cr, 100, 118, 28, 118, 24, 88);
        cairo_curve_to(cr, 20, 64, 44, 40, 64, 8);
        break;
    default: // a long almond
        cairo_move_to(cr, 64, 4);
        cairo_curve_to(cr, 92, 28, 92, 100, 64, 124);
        cairo_curve_to(cr, 36, 100, 36, 28, 64, 4);
        break;
    }
    cairo_close_path(cr);
}

void draw_seed(cairo_t* cr, int kind)
{
    const seed_kind& k = kinds[kind];
    seed_outline(cr, kind);
    cairo_pattern_t* p = cairo_pattern_create_radial(54, 50, 4, 64, 64, 60);
    cairo_pattern_add_color_stop_rgb(p, 0, std::fmin(k.r + 0.08, 1), std::fmin(k.g + 0.08, 1), std::fmin(k.b + 0.08, 1));
    cairo_pattern_add_color_stop_rgb(p, 0.45, k.r, k.g, k.b);
    cairo_pattern_add_color_stop_rgb(p, 1, k.r * 0.45, k.g * 0.45, k.b * 0.45);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgb(cr, k.r * 0.3, k.g * 0.3, k.b * 0.3);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);

    // Markings away from the centre.
    cairo_save(cr);
    seed_outline(cr, kind);
    cairo_clip(cr);
    cairo_set_line_width(cr, 3);
    switch (kind) {
    case 0: // a groove along the grain
        cairo_move_to(cr, 64, 16);
        cairo_line_to(cr, 64, 44);
        cairo_move_to(cr, 64, 84);
        cairo_line_to(cr, 64, 112);
        cairo_set_source_rgba(cr, 0.45, 0.30, 0.05, 0.7);
        cairo_stroke(cr);
        break;
    case 1: // a pale eye on the inner curve
        cairo_arc(cr, 38, 72, 6, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.98, 0.90, 0.80);
        cairo_fill(cr);
        break;
    case 2: // speckles round the rim
        for (int i = 0; i < 12; ++i) {
            const double a = i * pi / 6;
            cairo_arc(cr, 64 + 36 * std::cos(a), 64 + 36 * std::sin(a), 3, 0, 2 * pi);
            cairo_set_source_rgba(cr, 0.9, 0.95, 1, 0.8);
            cairo_fill(cr);
        }
        break;
    case 3: // a light tip
        cairo_arc(cr, 64, 18, 10, 0, 2 * pi);
        cairo_set_source_rgba(cr, 0.85, 1, 0.7, 0.7);
        cairo_fill(cr);
        break;
    default: // dark stripes down its length, the middle left clear
        for (double x : {46.0, 54.0, 74.0, 82.0}) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, 128);
        }
        cairo_set_source_rgba(cr, 0.22, 0.06, 0.30, 0.8);
        cairo_stroke(cr);
        break;
    }
    cairo_restore(cr);
    // A glint.
    cairo_arc(cr, 50, 40, 6, 0, 2 * pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
}
}

void make_seed_wheel_scene(const c_data_folder& folder)
{
    for (int kind = 0; kind < 5; ++kind) {
        c_canvas seed(128, 128);
        draw_seed(seed.cr(), kind);
        seed.save(folder.file("textures/c1/p2/1aseed" + std::to_string(kind + 1) + ".bmp"), bmp_kind::rgba);
    }

    c_canvas picture(4 * tile_pixels, 2 * tile_pixels);
    draw_bark(picture.cr());
    draw_wheel(picture.cr());
    const std::vector<tile_cut> tiles = cut_tiles(picture, folder, bmp_kind::rgb, false, [](int column, int row) {
        return "c1p2/wheel_" + std::to_string(column) + "_" + std::to_string(row) + ".bmp";
    });

    write_scene(folder, "c1p2.xml", [&](c_scene& scene) {
        scene.levels.add(KILN_NEW c_scene_level("back"));
        const float half_tile = static_cast<float>(tile_pixels * scale / 2);
        add_tiled_layers(scene, {{"layers/c1p2_wheel.xml", &tiles, static_cast<float>(scale), -4096.0f + half_tile,
                                  2048.0f - half_tile, 0.0f, "back"}});
    }, [] {});
}
