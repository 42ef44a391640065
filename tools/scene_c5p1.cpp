// The moth carving of the fifth chapter: "c5p1.xml", a jigsaw of six square pieces (three
// across, two down) that make a picture of a great moth painted on stone, and the outline on
// the bare rock face where they belong. Each piece is written twice with the same texture:
// first where it belongs in the picture, then where it waits, three on either side of it.

#include "canvas.h"
#include "generator.h"
#include "scene_writer.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr int columns = 3;
constexpr int rows = 2;
constexpr int piece_pixels = 256;
constexpr float piece_half = 400.0f; // world units: the picture is 2400 x 1600
constexpr float picture_x = 0.0f, picture_y = 0.0f;
constexpr float rock_scale = 4.0f; // the rock's 2048 x 1024 pixels over x +-4096, y +-2048

// Where the pieces wait, in piece order: beside the picture, whole and clear of each other and
// of the letterbox in the view's band (x +-3000, y +-1500).
constexpr point starts[columns * rows] = {{-2150, 920}, {2150, 920}, {-2150, 0},
                                          {2150, 0},    {-2150, -920}, {2150, -920}};

point home(int k)
{
    const int column = k % columns, row = k / columns;
    return {picture_x + (static_cast<float>(column) - 1.0f) * 2.0f * piece_half,
            picture_y + (0.5f - static_cast<float>(row)) * 2.0f * piece_half};
}

// A great moth spread over warm stone: brown and gold wings with blue-ringed eye spots, a furry
// body and feathered feelers.
void draw_moth_picture(cairo_t* cr, double w, double h)
{
    rounded_rect(cr, 0, 0, w, h, 20);
    fill_radial_preserve(cr, w * 0.4, h * 0.3, 20, w / 2, h / 2, w * 0.6, {0.80, 0.72, 0.58}, {0.46, 0.40, 0.32});
    cairo_new_path(cr);
    const double cx = w / 2, cy = h / 2;
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, side, 1);
        // Forewing, then hindwing.
        cairo_move_to(cr, 10, -30);
        cairo_curve_to(cr, 80, -230, 330, -250, 350, -150);
        cairo_curve_to(cr, 360, -60, 250, 0, 10, 10);
        cairo_close_path(cr);
        fill_radial_preserve(cr, 120, -120, 10, 150, -100, 260, {0.86, 0.62, 0.30}, {0.42, 0.24, 0.12});
        cairo_set_source_rgb(cr, 0.20, 0.12, 0.06);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_move_to(cr, 10, 20);
        cairo_curve_to(cr, 220, 20, 300, 160, 220, 220);
        cairo_curve_to(cr, 150, 250, 60, 200, 10, 80);
        cairo_close_path(cr);
        fill_radial_preserve(cr, 100, 100, 10, 130, 110, 200, {0.92, 0.72, 0.36}, {0.56, 0.32, 0.14});
        cairo_set_source_rgb(cr, 0.20, 0.12, 0.06);
        cairo_stroke(cr);
        const double spots[2][3] = {{200, -130, 44}, {160, 120, 36}};
        for (const auto& s : spots) {
            const double rings[4][4] = {{1.0, 0.10, 0.06, 0.04}, {0.78, 0.30, 0.55, 0.85}, {0.5, 0.96, 0.90, 0.70},
                                        {0.28, 0.08, 0.05, 0.04}};
            for (const auto& r : rings) {
                cairo_arc(cr, s[0], s[1], s[2] * r[0], 0, 2 * pi);
                cairo_set_source_rgb(cr, r[1], r[2], r[3]);
                cairo_fill(cr);
            }
        }
        cairo_set_source_rgb(cr, 0.30, 0.18, 0.10);
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, 8, -120);
        cairo_curve_to(cr, 30, -200, 70, -230, 110, -240);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    oval_path(cr, cx, cy + 20, 26, 130);
    fill_radial_preserve(cr, cx - 8, cy - 20, 2, cx, cy + 20, 130, {0.72, 0.56, 0.38}, {0.32, 0.22, 0.12});
    cairo_new_path(cr);
    oval_path(cr, cx, cy - 110, 30, 26);
    cairo_set_source_rgb(cr, 0.34, 0.24, 0.14);
    cairo_fill(cr);
}

// The bare rock face behind, 2048 x 1024 pixels: pale grey stone in rounded slabs parted by
// dark cracks and flecked with grain, light enough that a black piece stands out on it at once.
void draw_rock(c_canvas& canvas)
{
    const c_cells slabs(canvas.width(), canvas.height(), 150, 105, 21);
    paint_opaque_pixels(canvas, [&](int x, int y) -> std::array<double, 3> {
        const c_cells::hit h = slabs.at(x + 6 * std::sin(y / 37.0), y + 5 * std::sin(x / 29.0));
        const double t = std::fmin(h.inside / 3.0, 1.0);
        const double whole = t * t * (3 - 2 * t);
        const double dome = std::fmin(h.inside / 30.0, 1.0);
        const double mottle = 0.04 * std::sin(x / 61.0 + std::sin(y / 43.0) * 2) * std::sin(y / 53.0 + x / 97.0);
        const double grain = hash01(x / 2, y / 2);
        const double fleck = grain < 0.06 ? -0.16 : grain > 0.95 ? 0.08 : 0.0;
        const double tone = (0.90 + 0.16 * hash01(h.cell, 7)) * (0.84 + 0.16 * dome) + mottle + fleck;
        const double crack[3] = {0.22, 0.21, 0.19}, stone[3] = {0.64, 0.62, 0.57};
        return {crack[0] + (stone[0] * tone - crack[0]) * whole, crack[1] + (stone[1] * tone - crack[1]) * whole,
                crack[2] + (stone[2] * tone - crack[2]) * whole};
    });
}

// Where the picture goes: the rock dressed smooth and pale, ringed by a cut groove, with grooves
// where the pieces meet.
void draw_outline(cairo_t* cr)
{
    const double x0 = (picture_x - columns * piece_half) / rock_scale + 1024;
    const double y0 = 512 - (picture_y + rows * piece_half) / rock_scale;
    const double w = columns * 2 * piece_half / rock_scale, h = rows * 2 * piece_half / rock_scale;
    rounded_rect(cr, x0 - 14, y0 - 14, w + 28, h + 28, 14);
    cairo_set_source_rgb(cr, 0.34, 0.32, 0.29);
    cairo_fill(cr);
    rounded_rect(cr, x0 - 9, y0 - 9, w + 18, h + 18, 10);
    fill_radial_preserve(cr, x0 + w * 0.35, y0 + h * 0.3, 10, x0 + w / 2, y0 + h / 2, w * 0.7, {0.86, 0.83, 0.76},
                         {0.74, 0.71, 0.64});
    cairo_new_path(cr);
    cairo_set_source_rgba(cr, 0.36, 0.33, 0.29, 0.9);
    cairo_set_line_width(cr, 5);
    rounded_rect(cr, x0, y0, w, h, 15); // the picture's own corners
    for (int c = 1; c < columns; ++c) {
        cairo_move_to(cr, x0 + w * c / columns, y0);
        cairo_line_to(cr, x0 + w * c / columns, y0 + h);
    }
    cairo_move_to(cr, x0, y0 + h / 2);
    cairo_line_to(cr, x0 + w, y0 + h / 2);
    cairo_stroke(cr);
}
}

void make_moth_jigsaw_scene(const c_data_folder& folder)
{
    c_canvas whole(columns * piece_pixels, rows * piece_pixels);
    draw_moth_picture(whole.cr(), whole.width(), whole.height());
    for (int k = 0; k < columns * rows; ++k) {
        c_canvas piece(piece_pixels, piece_pixels);
        cairo_set_source_surface(piece.cr(), cairo_get_target(whole.cr()), -piece_pixels * (k % columns),
                                 -piece_pixels * (k / columns));
        cairo_paint(piece.cr());
        piece.save(folder.file("textures/c5/p1/piece" + std::to_string(k + 1) + ".bmp"), bmp_kind::rgba);
    }
    c_canvas rock(4 * tile_pixels, 2 * tile_pixels);
    draw_rock(rock);
    draw_outline(rock.cr());
    const std::vector<tile_cut> tiles = cut_tiles(rock, folder, bmp_kind::rgb, false, [](int column, int row) {
        return "c5p1/rock_" + std::to_string(column) + "_" + std::to_string(row) + ".bmp";
    });

    write_scene(folder, "c5p1.xml", [&](c_scene& scene) {
        scene.levels.add(KILN_NEW c_scene_level("back"));
        scene.levels.add(KILN_NEW c_scene_level("focus_1"));
        const float half_tile = tile_pixels * rock_scale / 2.0f;
        add_tiled_layers(scene, {{"layers/c5p1_rock.xml", &tiles, rock_scale, -4096.0f + half_tile,
                                  2048.0f - half_tile, 0.0f, "back"}});
        for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < columns * rows; ++k) {
                const point at = pass == 0 ? home(k) : starts[k];
                scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, at.x, at.y, piece_half, piece_half, "",
                                                            "c5/p1/piece" + std::to_string(k + 1) + ".bmp", "focus_1"));
            }
        c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
        camera->name = "camera1";
        camera->position = vec3();
        camera->scene_width = 3000.0f;
    }, [] {});
}
