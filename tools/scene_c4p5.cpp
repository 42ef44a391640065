// Chapter 4's jigsaw, "c4p5.xml": a face carved in bark, broken into six square pieces, 3 wide
// and 2 high. Its place shows on the left of a bark wall (a layer), cut to pale wood; each piece is
// written twice under its own texture, first at its place in the picture, then where it waits on
// the right. The whole face is also "c4/front.bmp", the mended carving the chapter shows.

#include "kiln2/kiln_geometry.h"

#include "canvas.h"
#include "generator.h"
#include "scene_writer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr float view_width = 3000.0f; // camera "camera1": x +-3000, y +-1500
constexpr float piece_size = 600.0f;
constexpr int columns = 3;
constexpr int rows = 2;
constexpr int piece_pixels = 128;
constexpr float picture_left = -2700.0f; // the picture spans x -2700..-900, y -600..600
constexpr float picture_top = 600.0f;
constexpr float scale = 3.0f; // world units a pixel of the wall

struct point
{
    float x, y;
};
// Where each piece waits, in piece order.
constexpr point starts[columns * rows] = {{500, 750}, {1450, 850}, {2400, 700},
                                          {700, -700}, {1650, -800}, {2450, -650}};

point home(int piece)
{
    const int column = piece % columns, row = piece / columns;
    return {picture_left + piece_size * (column + 0.5f), picture_top - piece_size * (row + 0.5f)};
}

// The carved face over a w x h box: warm bark, furrowed, with deep-cut eyes, brows, a nose and a
// smile, ringed with a carved border.
void draw_face(cairo_t* cr, double w, double h)
{
    cairo_save(cr);
    cairo_scale(cr, w / 384.0, h / 256.0);
    cairo_rectangle(cr, 0, 0, 384, 256);
    fill_radial_preserve(cr, 150, 90, 10, 192, 128, 240, {0.78, 0.58, 0.36}, {0.42, 0.28, 0.14});
    cairo_new_path(cr);
    c_random random(12);
    cairo_set_line_width(cr, 2);
    for (int k = 0; k < 26; ++k) {
        const double x = k * 15 + random.between(-4, 4);
        cairo_move_to(cr, x, 0);
        cairo_curve_to(cr, x + random.between(-8, 8), 80, x + random.between(-8, 8), 170, x, 256);
    }
    cairo_set_source_rgba(cr, 0.30, 0.18, 0.08, 0.5);
    cairo_stroke(cr);
    rounded_rect(cr, 10, 10, 364, 236, 20);
    cairo_set_source_rgb(cr, 0.24, 0.14, 0.06);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    for (const double x : {120.0, 264.0}) {
        oval_path(cr, x, 96, 34, 22);
        cairo_set_source_rgb(cr, 0.10, 0.05, 0.02);
        cairo_fill(cr);
        oval_path(cr, x + 6, 92, 10, 8);
        cairo_set_source_rgb(cr, 0.95, 0.80, 0.40);
        cairo_fill(cr);
        cairo_move_to(cr, x - 44, 62);
        cairo_curve_to(cr, x - 20, 44, x + 20, 44, x + 44, 62);
        cairo_set_source_rgb(cr, 0.20, 0.11, 0.04);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 192, 100);
    cairo_line_to(cr, 176, 160);
    cairo_line_to(cr, 208, 160);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.30, 0.17, 0.07);
    cairo_fill(cr);
    cairo_arc(cr, 192, 150, 70, 0.35, pi - 0.35);
    cairo_set_source_rgb(cr, 0.14, 0.07, 0.02);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The wall behind, 2048 x 1024 pixels: sunlit bark, mid brown, so that the black loose pieces
// stand out on it at once; ridges run down it between dark furrows. On its left the bark is
// cut away to pale wood where the picture goes, showing a faint ghost of the face and the
// grooves where the pieces meet.
void draw_wall(c_canvas& canvas)
{
    const c_cells plates(canvas.width(), canvas.height(), 60, 200, 5);
    paint_opaque_pixels(canvas, [&](int x, int y) -> std::array<double, 3> {
        // The furrows wander as they run down; those running down are deep and wide, the breaks
        // across the plates thin.
        const double xw = x + 10 * std::sin(y / 70.0 + x / 300.0) + 4 * std::sin(y / 23.0 + x / 57.0);
        const c_cells::hit h = plates.at(xw, y);
        const double width = 2.0 + 10.0 * h.upright * h.upright;
        const double t = std::fmin(h.inside / width, 1.0);
        const double plate = t * t * (3 - 2 * t);
        const double ridge = std::fmin(h.inside / 16.0, 1.0);
        const double fibre = hash01(static_cast<int>(xw / 4), static_cast<int>(y / 50) + 97 * h.cell) - 0.5;
        const double tone = (0.88 + 0.22 * hash01(h.cell, 1)) * (0.88 + 0.12 * ridge) * (1.04 - 0.12 * y / 1024.0) +
                            0.12 * fibre;
        const double furrow[3] = {0.17, 0.11, 0.07}, bark[3] = {0.62, 0.51, 0.39};
        return {furrow[0] + (bark[0] * tone - furrow[0]) * plate, furrow[1] + (bark[1] * tone - furrow[1]) * plate,
                furrow[2] + (bark[2] * tone - furrow[2]) * plate};
    });
    cairo_t* cr = canvas.cr();
    c_random random(5);
    // Short splits across the plates.
    for (int k = 0; k < 220; ++k) {
        const double x = random.between(0, 2048), y = random.between(0, 1024), w = random.between(6, 18);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + w, y + random.between(-3, 3));
        cairo_set_line_width(cr, 1.5);
        cairo_set_source_rgba(cr, 0.24, 0.16, 0.10, 0.55);
        cairo_stroke(cr);
    }

    const double x0 = 1024 + picture_left / scale, y0 = 512 - picture_top / scale;
    const double w = columns * piece_size / scale, h = rows * piece_size / scale;
    // The cut: a rim of dark inner bark round smooth pale wood, a little larger than the picture.
    rounded_rect(cr, x0 - 16, y0 - 16, w + 32, h + 32, 18);
    cairo_set_source_rgb(cr, 0.30, 0.19, 0.10);
    cairo_fill(cr);
    rounded_rect(cr, x0 - 10, y0 - 10, w + 20, h + 20, 12);
    fill_radial_preserve(cr, x0 + w * 0.4, y0 + h * 0.35, 20, x0 + w / 2, y0 + h / 2, w * 0.7, {0.90, 0.79, 0.60},
                         {0.78, 0.64, 0.45});
    cairo_new_path(cr);
    for (int k = 0; k < 40; ++k) {
        const double x = x0 - 10 + random.between(0, w + 20);
        cairo_move_to(cr, x, y0 - 8);
        cairo_curve_to(cr, x + random.between(-6, 6), y0 + h / 3, x + random.between(-6, 6), y0 + 2 * h / 3, x,
                       y0 + h + 8);
    }
    cairo_set_source_rgba(cr, 0.62, 0.48, 0.32, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    c_canvas ghost(static_cast<int>(w), static_cast<int>(h));
    draw_face(ghost.cr(), w, h);
    cairo_set_source_surface(cr, cairo_get_target(ghost.cr()), x0, y0);
    cairo_paint_with_alpha(cr, 0.25);
    cairo_set_source_rgba(cr, 0.32, 0.20, 0.10, 0.85);
    cairo_set_line_width(cr, 6);
    for (int c = 0; c <= columns; ++c) {
        cairo_move_to(cr, x0 + c * w / columns, y0);
        cairo_line_to(cr, x0 + c * w / columns, y0 + h);
    }
    for (int r = 0; r <= rows; ++r) {
        cairo_move_to(cr, x0, y0 + r * h / rows);
        cairo_line_to(cr, x0 + w, y0 + r * h / rows);
    }
    cairo_stroke(cr);
}

std::string piece_name(int piece) { return "c4/p5/piece" + std::to_string(piece + 1) + ".bmp"; }

// The face, whole and cut into its pieces, row by row.
void make_face_pictures(const c_data_folder& folder)
{
    c_canvas face(columns * piece_pixels, rows * piece_pixels);
    draw_face(face.cr(), face.width(), face.height());
    face.save(folder.file("textures/c4/front.bmp"), bmp_kind::rgba);
    for (int piece = 0; piece < columns * rows; ++piece) {
        c_canvas cut(piece_pixels, piece_pixels);
        cairo_set_source_surface(cut.cr(), cairo_get_target(face.cr()), -piece_pixels * (piece % columns),
                                 -piece_pixels * (piece / columns));
        cairo_paint(cut.cr());
        cut.save(folder.file("textures/" + piece_name(piece)), bmp_kind::rgba);
    }
}

void require(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error("c4p5.xml: " + what);
}

void check_scene()
{
    c_scene scene;
    scene.load(nullptr, "c4p5.xml");
    require(scene.cameras.size() == 1 && scene.cameras.front()->name == "camera1" &&
                scene.cameras.front()->scene_width == view_width,
            "the camera");
    require(scene.graphics.size() == 2 * columns * rows, "each piece twice and nothing else");
    auto it = scene.graphics.begin();
    for (int piece = 0; piece < columns * rows; ++piece, ++it)
        require((*it)->file_name == piece_name(piece), "pieces at home first");
    for (; it != scene.graphics.end(); ++it)
        for (int piece = 0; piece < columns * rows; ++piece) {
            const vec3 h(home(piece).x, home(piece).y, 0.0f);
            require(distance_squared_2d((*it)->transform.position, h) >= 300.0f * 300.0f, "starts clear of every home");
        }
}
}

void make_jigsaw_scene(const c_data_folder& folder)
{
    make_face_pictures(folder);
    c_canvas wall(4 * tile_pixels, 2 * tile_pixels);
    draw_wall(wall);
    const std::vector<tile_cut> tiles = cut_tiles(wall, folder, bmp_kind::rgb, false, [](int column, int row) {
        return "c4/p5/wall_" + std::to_string(column) + "_" + std::to_string(row) + ".bmp";
    });

    write_scene(folder, "c4p5.xml", [&](c_scene& scene) {
        for (const char* name : {"back", "pieces"})
            scene.levels.add(KILN_NEW c_scene_level(name));
        const float half_tile = tile_pixels * scale / 2.0f;
        add_tiled_layers(scene, {{"layers/c4p5_wall.xml", &tiles, scale, -1024 * scale + half_tile,
                                  512 * scale - half_tile, 0.0f, "back"}});
        const float half = piece_size / 2.0f;
        for (int piece = 0; piece < columns * rows; ++piece)
            scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, home(piece).x, home(piece).y, half, half, "piece",
                                                        piece_name(piece), "pieces"));
        for (int piece = 0; piece < columns * rows; ++piece)
            scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, starts[piece].x, starts[piece].y, half, half, "piece",
                                                        piece_name(piece), "pieces"));
        c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
        camera->name = "camera1";
        camera->scene_width = view_width;
    }, check_scene);
}
