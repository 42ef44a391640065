// The pairs puzzle of the third chapter: "c3p2.xml", a bed of damp moss and leaf litter seen from
// above, and twelve place-holder graphics in two rows of six where the leaves lie; the leaf's two
// faces (a green upper side, a pale underside) and the six beetles hidden under the leaves, each
// of its own colour and pattern, in two poses ("a" and "b"). The camera "camera1" shows the
// whole table.

#include "canvas.h"
#include "generator.h"
#include "scene_writer.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr float scene_width = 4800.0f;
constexpr double scale = 5.0; // world units a pixel: 2048 x 1024 pixels cover x +-5120, y +-2560

// Dark moss with scattered pale twigs and brown leaf fragments.
void draw_moss(cairo_t* cr)
{
    vertical_gradient(cr, 0, 1024, {{0, 0.12, 0.20, 0.10}, {0.5, 0.16, 0.26, 0.12}, {1, 0.10, 0.16, 0.08}});
    cairo_paint(cr);
    c_random random(31);
    for (int k = 0; k < 2400; ++k) {
        const double x = random.between(0, 2048), y = random.between(0, 1024);
        cairo_arc(cr, x, y, random.between(1.5, 4), 0, 2 * pi);
        const double g = random.between(0.22, 0.42);
        cairo_set_source_rgba(cr, g * 0.6, g, g * 0.4, 0.6);
        cairo_fill(cr);
    }
    for (int k = 0; k < 60; ++k) {
        const double x = random.between(0, 2048), y = random.between(0, 1024);
        oval_path(cr, x, y, random.between(14, 30), random.between(6, 12), random.between(0, pi));
        cairo_set_source_rgba(cr, 0.40, 0.26, 0.12, 0.7);
        cairo_fill(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 24; ++k) {
        const double x = random.between(0, 2048), y = random.between(0, 1024);
        const double a = random.between(0, pi), l = random.between(30, 90);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + l * std::cos(a), y + l * std::sin(a));
        cairo_set_source_rgba(cr, 0.72, 0.62, 0.46, 0.8);
        cairo_set_line_width(cr, random.between(2, 4));
        cairo_stroke(cr);
    }
}

// A leaf filling 128 x 256, tip up: green above with a light midrib, or its pale underside with
// raised veins.
void draw_leaf_face(cairo_t* cr, bool upper)
{
    cairo_move_to(cr, 64, 4);
    cairo_curve_to(cr, 126, 60, 126, 190, 64, 252);
    cairo_curve_to(cr, 2, 190, 2, 60, 64, 4);
    cairo_close_path(cr);
    if (upper)
        fill_radial_preserve(cr, 50, 90, 8, 64, 128, 130, {0.40, 0.74, 0.24}, {0.14, 0.44, 0.10});
    else
        fill_radial_preserve(cr, 54, 100, 8, 64, 128, 130, {0.92, 0.94, 0.80}, {0.70, 0.76, 0.56});
    cairo_set_source_rgb(cr, upper ? 0.08 : 0.46, upper ? 0.26 : 0.52, upper ? 0.06 : 0.32);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, upper ? 0.55 : 0.56, upper ? 0.82 : 0.62, upper ? 0.36 : 0.40, 0.9);
    cairo_set_line_width(cr, upper ? 3 : 4);
    cairo_move_to(cr, 64, 10);
    cairo_line_to(cr, 64, 246);
    for (int k = 0; k < 6; ++k) {
        const double y = 50 + 30 * k;
        for (int side : {-1, 1}) {
            cairo_move_to(cr, 64, y + 16);
            cairo_curve_to(cr, 64 + side * 20, y + 6, 64 + side * 36, y, 64 + side * 44, y - 6);
        }
    }
    cairo_stroke(cr);
}

struct beetle_kind
{
    double r, g, b; // the wing cases' colour, also at the picture's centre
    int pattern;    // 0 spots, 1 stripes along, 2 bands across, 3 dots, 4 edge stripes, 5 plain shine
};
constexpr beetle_kind beetles[6] = {{0.86, 0.12, 0.10, 0}, {0.16, 0.34, 0.90, 1}, {0.96, 0.84, 0.12, 2},
                                    {0.58, 0.20, 0.76, 3}, {0.98, 0.50, 0.08, 4}, {0.08, 0.72, 0.58, 5}};

// A beetle seen from above, head up, in 128 x 128; the centre (64, 64) lies on its wing cases
// and shows their colour. Pose 1 spreads its legs and curls its antennae.
void draw_beetle(cairo_t* cr, const beetle_kind& k, int pose)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.08, 0.06, 0.05);
    cairo_set_line_width(cr, 4);
    for (int side : {-1, 1})
        for (int leg = 0; leg < 3; ++leg) {
            const double y = 48 + 20 * leg;
            const double reach = pose == 0 ? 26 : 34;
            const double tilt = (leg - 1) * (pose == 0 ? 14 : 22);
            cairo_move_to(cr, 64 + side * 20, y);
            cairo_line_to(cr, 64 + side * (20 + reach * 0.6), y - 6 + tilt * 0.3);
            cairo_line_to(cr, 64 + side * (20 + reach), y + tilt);
        }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, 64 + side * 6, 22);
        if (pose == 0)
            cairo_curve_to(cr, 64 + side * 10, 12, 64 + side * 18, 8, 64 + side * 22, 2);
        else
            cairo_curve_to(cr, 64 + side * 18, 18, 64 + side * 30, 16, 64 + side * 26, 6);
    }
    cairo_stroke(cr);
    // Head and pronotum, dark.
    oval_path(cr, 64, 26, 12, 10);
    cairo_set_source_rgb(cr, 0.10, 0.08, 0.06);
    cairo_fill(cr);
    oval_path(cr, 64, 40, 22, 11);
    cairo_set_source_rgb(cr, k.r * 0.35, k.g * 0.35, k.b * 0.35);
    cairo_fill(cr);
    // The wing cases.
    oval_path(cr, 64, 76, 34, 38);
    cairo_set_source_rgb(cr, k.r, k.g, k.b);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.06, 0.05, 0.04);
    cairo_set_line_width(cr, 4);
    switch (k.pattern) {
    case 0:
        for (const auto& [x, y] : {std::pair{48.0, 58.0}, {80.0, 58.0}, {44.0, 86.0}, {84.0, 86.0}, {64.0, 100.0}}) {
            cairo_arc(cr, x, y, 7, 0, 2 * pi);
            cairo_fill(cr);
        }
        break;
    case 1:
        for (double x : {46.0, 82.0})
            cairo_rectangle(cr, x - 3, 36, 6, 80);
        cairo_fill(cr);
        break;
    case 2:
        for (double y : {50.0, 88.0, 106.0})
            cairo_rectangle(cr, 20, y - 4, 88, 8);
        cairo_fill(cr);
        break;
    case 3:
        cairo_set_source_rgb(cr, 0.96, 0.90, 0.98);
        for (int i = 0; i < 4; ++i)
            for (int side : {-1, 1}) {
                cairo_arc(cr, 64 + side * (18 + 4 * (i % 2)), 52 + 16 * i, 4, 0, 2 * pi);
                cairo_fill(cr);
            }
        break;
    case 4:
        oval_path(cr, 64, 76, 34, 38);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        break;
    default:
        oval_path(cr, 50, 60, 7, 16, 0.2);
        cairo_set_source_rgba(cr, 0.80, 1.0, 0.95, 0.6);
        cairo_fill(cr);
        break;
    }
    // The seam between the wing cases, short of the centre.
    cairo_set_source_rgb(cr, 0.06, 0.05, 0.04);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 64, 80);
    cairo_line_to(cr, 64, 112);
    cairo_stroke(cr);
    cairo_restore(cr);
    oval_path(cr, 64, 76, 34, 38);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Where the leaves lie: two rows of six.
std::vector<std::pair<float, float>> leaf_places()
{
    std::vector<std::pair<float, float>> places;
    for (float y : {1150.0f, -1150.0f})
        for (int i = 0; i < 6; ++i)
            places.emplace_back(-3000.0f + 1200.0f * static_cast<float>(i), y);
    return places;
}

void check_scene()
{
    c_scene scene;
    if (!scene.load(nullptr, "c3p2.xml"))
        throw std::runtime_error("c3p2.xml: cannot read it back");
    std::set<std::pair<float, float>> places;
    for (const c_scene_graphic* g : scene.graphics)
        places.insert({g->transform.position.x, g->transform.position.y});
    if (scene.graphics.size() != 12 || places.size() != 12)
        throw std::runtime_error("c3p2.xml: twelve leaf places, all different");
    if (scene.cameras.size() != 1 || scene.cameras.front()->name != "camera1")
        throw std::runtime_error("c3p2.xml: the camera camera1");
}
}

void make_pairs_scene(const c_data_folder& folder)
{
    for (bool upper : {true, false}) {
        c_canvas face(128, 256);
        draw_leaf_face(face.cr(), upper);
        face.save(folder.file(upper ? "textures/c3/p2/pair/leaf_front.bmp" : "textures/c3/p2/pair/leaf_back.bmp"),
                  bmp_kind::rgba);
    }
    for (int kind = 0; kind < 6; ++kind)
        for (int pose = 0; pose < 2; ++pose) {
            c_canvas beetle(128, 128);
            draw_beetle(beetle.cr(), beetles[kind], pose);
            beetle.save(folder.file("textures/c3/p2/pair/beetle" + std::to_string(kind + 1) + (pose ? "b" : "a") + ".bmp"),
                        bmp_kind::rgba);
        }

    c_canvas picture(4 * tile_pixels, 2 * tile_pixels);
    draw_moss(picture.cr());
    const std::vector<tile_cut> tiles = cut_tiles(picture, folder, bmp_kind::rgb, false, [](int column, int row) {
        return "c3/moss_" + std::to_string(column) + "_" + std::to_string(row) + ".bmp";
    });

    write_scene(folder, "c3p2.xml", [&](c_scene& scene) {
        scene.levels.add(KILN_NEW c_scene_level("back"));
        const float half_tile = static_cast<float>(tile_pixels * scale / 2);
        add_tiled_layers(scene, {{"layers/c3_moss.xml", &tiles, static_cast<float>(scale), -5120.0f + half_tile,
                                  2560.0f - half_tile, 0.0f, "back"}});
        for (const auto& [x, y] : leaf_places())
            scene.graphics.add(
                KILN_NEW c_scene_graphic(nullptr, x, y, 512.0f, 1024.0f, "leaf", "c3/p2/pair/leaf_front.bmp", "back"));
        c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
        camera->name = "camera1";
        camera->scene_width = scene_width;
    }, check_scene);
}
