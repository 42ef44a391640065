// The moth carving of the fifth chapter: "c5p1.xml", a jigsaw of six square pieces (three
// across, two down) that make a picture of a great moth painted on stone, and the faint
// outline on the bare stone where they belong. Each piece is written twice with the same
// texture: first where it belongs in the picture, then where it waits, scattered round it.

#include "canvas.h"
#include "generator.h"
#include "scene_writer.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr int columns = 3;
constexpr int rows = 2;
constexpr int piece_pixels = 256;
constexpr float piece_half = 400.0f; // world units: the picture is 2400 x 1600
constexpr float picture_x = 0.0f, picture_y = 300.0f;
constexpr float outline_scale = 4.0f; // the outline's 1024 x 512 pixels over 4096 x 2048

// Where the pieces wait, in piece order: round the picture, inside the view at 800 x 600.
constexpr point starts[columns * rows] = {{-2350, 1400}, {2350, 1400}, {-2350, -400},
                                          {2350, -400},  {-1300, -1500}, {1300, -1500}};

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

// The bare stone's outline of the picture: a faint frame and the pieces' seams.
void draw_outline(cairo_t* cr)
{
    const double x0 = (picture_x - columns * piece_half + 2048) / outline_scale;
    const double y0 = (1324 - (picture_y + rows * piece_half)) / outline_scale;
    const double w = columns * 2 * piece_half / outline_scale, h = rows * 2 * piece_half / outline_scale;
    rounded_rect(cr, x0, y0, w, h, 8);
    cairo_set_source_rgba(cr, 0.20, 0.18, 0.16, 0.8);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.85, 0.78, 0.60, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    for (int c = 1; c < columns; ++c) {
        cairo_move_to(cr, x0 + w * c / columns, y0);
        cairo_line_to(cr, x0 + w * c / columns, y0 + h);
    }
    cairo_move_to(cr, x0, y0 + h / 2);
    cairo_line_to(cr, x0 + w, y0 + h / 2);
    cairo_set_source_rgba(cr, 0.85, 0.78, 0.60, 0.4);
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
    c_canvas outline(2 * tile_pixels, tile_pixels);
    draw_outline(outline.cr());
    const std::vector<tile_cut> tiles = cut_tiles(outline, folder, bmp_kind::rgba, true, [](int column, int row) {
        return "c5p1/outline_" + std::to_string(column) + "_" + std::to_string(row) + ".bmp";
    });

    write_scene(folder, "c5p1.xml", [&](c_scene& scene) {
        scene.levels.add(KILN_NEW c_scene_level("back"));
        scene.levels.add(KILN_NEW c_scene_level("focus_1"));
        const float half_tile = tile_pixels * outline_scale / 2.0f;
        add_tiled_layers(scene, {{"layers/c5p1_outline.xml", &tiles, outline_scale, -2048.0f + half_tile,
                                  1324.0f - half_tile, 0.0f, "back"}});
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
