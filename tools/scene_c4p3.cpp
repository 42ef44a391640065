// Chapter 4's peg board, "c4p3.xml": a flat stone slab in dark earth with thirteen holes in a
// diamond on a 5 by 5 grid, a poppy capsule in every hole but the centre, and a leaf curled
// into an arrow on the right that sets the board up again. The holes are listed first (they
// draw under the capsules); the capsules are "poppy1" to "poppy13" at their cells.

#include "kiln2/kiln_geometry.h"

#include "canvas.h"
#include "generator.h"
#include "scene_writer.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr float view_width = 2600.0f; // camera "camera1": x +-2600, y +-1300
constexpr float scale = 2.6f;         // world units a pixel of the background
constexpr float cell_step = 400.0f;

struct cell
{
    int row, column;
};
// "poppyN" stands at cells[N - 1].
constexpr cell cells[13] = {{2, 4}, {3, 3}, {4, 2}, {2, 3}, {3, 2}, {1, 3}, {3, 1},
                            {1, 2}, {2, 1}, {0, 2}, {1, 1}, {2, 0}, {2, 2}};

vec3 cell_position(const cell& c) { return vec3((c.column - 2) * cell_step, (2 - c.row) * cell_step, 0.0f); }

// Earth, and on it a worn stone slab in the shape of the diamond, 2048 x 1024 pixels.
void draw_board(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    vertical_gradient(cr, 0, 1024, {{0, 0.20, 0.14, 0.09}, {1, 0.09, 0.06, 0.04}});
    cairo_paint(cr);
    c_random random(43);
    for (int i = 0; i < 400; ++i) {
        oval_path(cr, random.between(0, 2048), random.between(0, 1024), random.between(2, 7), random.between(1, 4));
        const double g = random.between(0.12, 0.30);
        cairo_set_source_rgba(cr, g, g * 0.8, g * 0.6, 0.8);
        cairo_fill(cr);
    }
    // The slab: a rounded diamond around the cells, x and y 1100 world units from the centre.
    const double cx = 1024, cy = 512, r = 1150 / scale;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx + r, cy);
    cairo_line_to(cr, cx, cy + r);
    cairo_line_to(cr, cx - r, cy);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 60);
    cairo_set_source_rgb(cr, 0.46, 0.44, 0.40);
    cairo_stroke_preserve(cr);
    fill_radial_preserve(cr, cx - 80, cy - 80, 10, cx, cy, r, {0.62, 0.60, 0.54}, {0.40, 0.38, 0.34});
    cairo_set_source_rgba(cr, 0.2, 0.2, 0.18, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Moss in the cracks.
    for (int i = 0; i < 40; ++i) {
        oval_path(cr, cx + random.between(-r / 2, r / 2), cy + random.between(-r / 2, r / 2), random.between(4, 12),
                  random.between(2, 5), random.between(0, pi));
        cairo_set_source_rgba(cr, 0.30, 0.44, 0.20, 0.5);
        cairo_fill(cr);
    }
    // A bed of leaves where the reset leaf lies.
    oval_path(cr, cx + 2000 / scale, cy - 100 / scale, 300 / scale, 200 / scale);
    cairo_set_source_rgba(cr, 0.18, 0.30, 0.12, 0.8);
    cairo_fill(cr);
}

void require(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error("c4p3.xml: " + what);
}

void check_scene()
{
    c_scene scene;
    scene.load(nullptr, "c4p3.xml");
    require(scene.cameras.size() == 1 && scene.cameras.front()->name == "camera1" &&
                scene.cameras.front()->scene_width == view_width,
            "the camera");
    for (int n = 1; n <= 13; ++n) {
        const c_scene_graphic* g = scene.find_graphic("poppy" + std::to_string(n));
        require(g && g->transform.position == cell_position(cells[n - 1]), "poppy" + std::to_string(n));
    }
    require(scene.graphics.front()->name == "hole", "the holes first");
    const c_scene_graphic* reset = scene.find_graphic("reset");
    require(reset && reset->transform.position == vec3(2000, 100, 0), "the reset leaf");
    for (const cell& c : cells)
        require(std::sqrt(distance_squared_2d(cell_position(c), reset->transform.position)) > 1000.0f,
                "the reset leaf far from every cell");
}
}

void make_peg_board_scene(const c_data_folder& folder)
{
    c_canvas board(4 * tile_pixels, 2 * tile_pixels);
    draw_board(board);
    const std::vector<tile_cut> tiles = cut_tiles(board, folder, bmp_kind::rgb, false, [](int column, int row) {
        return "c4/p3/board_" + std::to_string(column) + "_" + std::to_string(row) + ".bmp";
    });

    write_scene(folder, "c4p3.xml", [&](c_scene& scene) {
        for (const char* name : {"back", "board"})
            scene.levels.add(KILN_NEW c_scene_level(name));
        const float half_tile = tile_pixels * scale / 2.0f;
        add_tiled_layers(scene, {{"layers/c4p3_board.xml", &tiles, scale, -1024 * scale + half_tile,
                                  512 * scale - half_tile, 0.0f, "back"}});
        for (const cell& c : cells) {
            const vec3 p = cell_position(c);
            scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, p.x, p.y, 150.0f, 150.0f, "hole", "c4/p3/hole.bmp", "board"));
        }
        for (int n = 1; n <= 13; ++n) {
            const vec3 p = cell_position(cells[n - 1]);
            scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, p.x, p.y, 128.0f, 128.0f, "poppy" + std::to_string(n),
                                                        "c4/p3/piece.bmp", "board"));
        }
        scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, 2000.0f, 100.0f, 200.0f, 200.0f, "reset", "c4/p3/reset.bmp", "board"));
        c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
        camera->name = "camera1";
        camera->scene_width = view_width;
    }, check_scene);
}
