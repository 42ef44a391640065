// The picture stone of the second chapter: "c2p3.xml", twenty square tiles "c2/p3/tile00.bmp" ..
// "tile19.bmp" in a 5 x 4 grid, in scene order row by row from the top left. Put right, they
// show one vine on mossy stone: it grows out of the ground at the bottom left, runs right along
// the bottom row, up the right column, back left through the second row, up and along the top
// and climbs out at the right; a small shoot stands in the bottom right corner. Four tiles of
// the third row hold only a stone flower, alike every way; the straight pieces and the tiles
// with two curls look alike after a half turn.
//
// Each tile is saved turned back by the first orientation the puzzle accepts for it, so that
// turning it by that many quarter turns shows it upright.

#include "h/cgamepuzzlec2p3.h"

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
constexpr int tile_size = 128;
constexpr float tile_half_size = 400.0f;
constexpr int columns = 5;

enum edge : uint8_t
{
    top,
    right,
    bottom,
    left,
};

enum class look : uint8_t
{
    one_way,  // the pieces as listed, a leaf on one side
    half_turn, // the first piece and its copy turned by a half turn
    flower,   // no vine: a stone flower
};

// A piece of vine from one edge's middle to another's.
struct piece
{
    edge from, to;
};

struct tile_def
{
    look kind;
    std::vector<piece> pieces;
};

const tile_def tiles[c_game_puzzle_c2_p3::tile_count] = {
    {look::one_way, {{right, bottom}}},           // 0
    {look::one_way, {{left, right}}},             // 1
    {look::one_way, {{left, right}}},             // 2
    {look::one_way, {{left, right}}},             // 3
    {look::one_way, {{left, bottom}}},            // 4
    {look::one_way, {{top, right}}},              // 5
    {look::one_way, {{left, right}}},             // 6
    {look::half_turn, {{left, right}}},           // 7
    {look::half_turn, {{left, right}}},           // 8
    {look::half_turn, {{left, bottom}}},          // 9: and top to right
    {look::flower, {}},                           // 10
    {look::flower, {}},                           // 11
    {look::flower, {}},                           // 12
    {look::flower, {}},                           // 13
    {look::one_way, {{top, bottom}}},             // 14
    {look::one_way, {{bottom, right}}},           // 15: out of the ground
    {look::half_turn, {{left, right}}},           // 16
    {look::half_turn, {{left, right}}},           // 17
    {look::half_turn, {{left, right}}},           // 18
    {look::half_turn, {{left, top}}},             // 19: and right to bottom
};

void edge_point(edge e, double& x, double& y)
{
    const double m = tile_size / 2.0;
    x = e == left ? 0 : e == right ? tile_size : m;
    y = e == top ? 0 : e == bottom ? tile_size : m;
}

// Mossy stone, darker towards the rim on every side alike.
void draw_stone(cairo_t* cr)
{
    const double m = tile_size / 2.0;
    cairo_rectangle(cr, 0, 0, tile_size, tile_size);
    cairo_pattern_t* p = cairo_pattern_create_radial(m, m, 8, m, m, m * 1.45);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.56, 0.58, 0.50);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.30, 0.33, 0.27);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_rectangle(cr, 1.5, 1.5, tile_size - 3, tile_size - 3);
    cairo_set_source_rgb(cr, 0.18, 0.20, 0.16);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A stem between the middles of two edges (round the shared corner when they meet there) and a
// leaf on its left-hand side halfway along.
void draw_piece(cairo_t* cr, const piece& p)
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    edge_point(p.from, x0, y0);
    edge_point(p.to, x1, y1);
    const bool straight = (p.from + 2) % 4 == p.to;
    const double cx = straight ? 0 : (x0 == 64 ? x1 : x0), cy = straight ? 0 : (y0 == 64 ? y1 : y0);
    auto stem = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y0);
        if (straight)
            cairo_line_to(cr, x1, y1);
        else
            cairo_curve_to(cr, (x0 + cx) / 2 + (cx - x0) * 0.05, (y0 + cy) / 2, (x1 + cx) / 2, (y1 + cy) / 2, x1, y1);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    stem();
    cairo_set_source_rgb(cr, 0.10, 0.22, 0.06);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    stem();
    cairo_set_source_rgb(cr, 0.36, 0.62, 0.20);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);

    // The leaf, at the stem's middle, on the left of the way from `from` to `to`.
    const double mx = straight ? (x0 + x1) / 2 : (x0 + x1) / 2 + (64 - cx) * 0.3;
    const double my = straight ? (y0 + y1) / 2 : (y0 + y1) / 2 + (64 - cy) * 0.3;
    const double dx = x1 - x0, dy = y1 - y0;
    const double a = std::atan2(dy, dx) - pi / 3;
    cairo_save(cr);
    cairo_translate(cr, mx, my);
    cairo_rotate(cr, a);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 10, -12, 30, -12, 40, 0);
    cairo_curve_to(cr, 30, 12, 10, 12, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.46, 0.76, 0.26);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.12, 0.30, 0.08);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Eight petals round a yellow heart, carved in the stone.
void draw_flower(cairo_t* cr)
{
    for (int k = 0; k < 8; ++k) {
        cairo_save(cr);
        cairo_translate(cr, 64, 64);
        cairo_rotate(cr, k * pi / 4);
        oval_path(cr, 0, -22, 9, 17);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, k % 2 ? 0.80 : 0.90, k % 2 ? 0.78 : 0.88, k % 2 ? 0.86 : 0.95);
        cairo_fill(cr);
    }
    cairo_arc(cr, 64, 64, 11, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.95, 0.78, 0.22);
    cairo_fill(cr);
}

void draw_upright(cairo_t* cr, const tile_def& t)
{
    draw_stone(cr);
    switch (t.kind) {
    case look::flower:
        draw_flower(cr);
        break;
    case look::half_turn:
        for (int turn = 0; turn < 2; ++turn) {
            cairo_save(cr);
            cairo_translate(cr, 64, 64);
            cairo_rotate(cr, turn * pi);
            cairo_translate(cr, -64, -64);
            draw_piece(cr, t.pieces.front());
            cairo_restore(cr);
        }
        break;
    default:
        for (const piece& p : t.pieces)
            draw_piece(cr, p);
        break;
    }
}
}

void make_tile_scene(const c_data_folder& folder)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < c_game_puzzle_c2_p3::tile_count; ++i) {
        c_canvas canvas(tile_size, tile_size);
        cairo_t* cr = canvas.cr();
        // Turned back by the accepted quarter turns: the game turns it forward by as many.
        const int turns = c_game_puzzle_c2_p3::start_table[i].accepted[0];
        cairo_translate(cr, 64, 64);
        cairo_rotate(cr, turns * pi / 2);
        cairo_translate(cr, -64, -64);
        draw_upright(cr, tiles[i]);
        const std::string name = std::string("c2/p3/tile") + (i < 10 ? "0" : "") + std::to_string(i) + ".bmp";
        canvas.save(folder.file("textures/" + name), bmp_kind::rgb);
        names.push_back(name);
    }

    write_scene(folder, "c2p3.xml", [&](c_scene& scene) {
        scene.levels.add(KILN_NEW c_scene_level("focus_0"));
        for (std::size_t i = 0; i < names.size(); ++i) {
            const float x = -1600.0f + 800.0f * static_cast<float>(i % columns);
            const float y = 1200.0f - 800.0f * static_cast<float>(i / columns);
            scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, x, y, tile_half_size, tile_half_size,
                                                        "tile" + std::to_string(i), names[i], "focus_0"));
        }
        c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
        camera->name = "camera1";
        camera->scene_width = 4096.0f;
    }, [] {
        c_scene scene;
        scene.load(nullptr, "c2p3.xml");
        if (scene.graphics.size() != c_game_puzzle_c2_p3::tile_count)
            throw std::runtime_error("c2p3.xml: twenty tiles");
    });
}
