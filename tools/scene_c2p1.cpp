// The glow-worm chimes of the second chapter: "c2p1.xml". A mossy log lies across a dark wood
// at night; nine glow-worms rest on it and on the ferns around it, each drawn in the picture
// with its tail under one of the nine light graphics "c2/p1/light.bmp" (a warm halo), which the
// puzzle lights as they chime. A large glow-worm ("anims/glowbig.xml") watches from below and
// celebrates every round repeated. The lights are the document's only graphics, 800 units apart
// inside the band of the camera "camera1".

#include "anim_builder.h"
#include "canvas.h"
#include "generator.h"
#include "scene_writer.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr double scale = 4.0; // world units a pixel: 2048 x 1024 pixels cover the band
constexpr int light_count = 9;
constexpr float light_half_size = 320.0f;
constexpr float big_worm_x = 0.0f, big_worm_y = -1450.0f;

// Left to right along the log, rising and falling with it.
point light_at(int i)
{
    return {-3200.0f + 800.0f * static_cast<float>(i), 150.0f + 520.0f * std::sin(static_cast<float>(i) * 1.1f)};
}

double px(double x) { return (x + 4096.0) / scale; }
double py(double y) { return (2048.0 - y) / scale; }

// A soft warm halo, brightest in the middle: what a glow-worm's tail gives off.
void make_light(const c_data_folder& folder)
{
    c_canvas canvas(128, 128);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(64, 64, 0, 64, 64, 64);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1.0, 1.0, 0.85, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.12, 0.95, 1.0, 0.55, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.4, 0.70, 0.95, 0.30, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0.40, 0.80, 0.20, 0.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    canvas.save(folder.file("textures/c2/p1/light.bmp"), bmp_kind::rgba);
}

// A glow-worm lying along the log: segmented dark body, its pale tail at (x, y) in pixels.
void draw_worm(cairo_t* cr, double x, double y, double turn)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    for (int k = 5; k >= 0; --k) {
        const double r = 9 - k * 0.6;
        oval_path(cr, -k * 13.0, 0, r + 2, r);
        fill_radial_preserve(cr, -k * 13.0 - 3, -3, 1, -k * 13.0, 0, r + 2, {0.42, 0.36, 0.24}, {0.14, 0.11, 0.07});
        cairo_new_path(cr);
    }
    oval_path(cr, 6, 0, 9, 7);
    cairo_set_source_rgb(cr, 0.88, 0.95, 0.60);
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_night(cairo_t* cr)
{
    vertical_gradient(cr, 0, 1024, {{0, 0.02, 0.03, 0.08}, {0.6, 0.04, 0.08, 0.10}, {1, 0.03, 0.05, 0.04}});
    cairo_paint(cr);
    c_random random(41);
    // Dark trunks far back, and stars between the leaves.
    for (int i = 0; i < 14; ++i) {
        const double x = random.between(0, 2048), w = random.between(30, 80);
        cairo_rectangle(cr, x, 0, w, 1024);
        cairo_set_source_rgba(cr, 0.05, 0.07, 0.09, 0.8);
        cairo_fill(cr);
    }
    for (int i = 0; i < 120; ++i) {
        cairo_arc(cr, random.between(0, 2048), random.between(0, 300), random.between(0.6, 1.8), 0, 2 * pi);
        cairo_set_source_rgba(cr, 0.9, 0.92, 1.0, random.between(0.3, 0.8));
        cairo_fill(cr);
    }
    // The log: a long bark band through the lights, moss on its top.
    cairo_new_path(cr);
    for (int x = -40; x <= 2088; x += 16) {
        const double wx = x * scale - 4096.0;
        const double wy = 150.0 + 520.0 * std::sin((wx + 3200.0) / 800.0 * 1.1) - 60.0;
        cairo_line_to(cr, x, py(wy));
    }
    for (int x = 2088; x >= -40; x -= 16) {
        const double wx = x * scale - 4096.0;
        const double wy = 150.0 + 520.0 * std::sin((wx + 3200.0) / 800.0 * 1.1) - 330.0;
        cairo_line_to(cr, x, py(wy));
    }
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.20, 0.14, 0.09);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.10, 0.18, 0.08);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // Ferns along the ground.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 40; ++i) {
        const double x = random.between(0, 2048), h = random.between(60, 150), lean = random.between(-60, 60);
        cairo_move_to(cr, x, 1024);
        cairo_curve_to(cr, x, 1024 - h * 0.6, x + lean * 0.5, 1024 - h, x + lean, 1024 - h);
        cairo_set_source_rgba(cr, 0.06, 0.16, 0.07, 0.9);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    for (int i = 0; i < light_count; ++i) {
        const point p = light_at(i);
        draw_worm(cr, px(p.x), py(p.y), i % 2 ? 0.2 : -0.2);
    }
}

// The big glow-worm: body segments, a head with two eyes, and its glowing tail.
void make_big_worm(const c_data_folder& folder)
{
    c_canvas canvas(256, 128);
    cairo_t* cr = canvas.cr();
    shaded_oval(cr, 56, 56, 44, 40, {0.56, 0.48, 0.30}, {0.20, 0.15, 0.09}); // segment
    shaded_oval(cr, 160, 56, 40, 38, {0.62, 0.54, 0.36}, {0.24, 0.18, 0.10}); // head
    for (double ex : {148.0, 176.0}) {
        cairo_arc(cr, ex, 48, 8, 0, 2 * pi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        cairo_arc(cr, ex + 2, 48, 4, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
        cairo_fill(cr);
    }
    cairo_arc(cr, 162, 72, 10, 0.1 * pi, 0.9 * pi);
    cairo_set_source_rgb(cr, 0.15, 0.10, 0.05);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    oval_path(cr, 232, 100, 22, 22); // tail glow
    fill_radial_preserve(cr, 232, 100, 2, 232, 100, 22, {1.0, 1.0, 0.75}, {0.70, 0.95, 0.35});
    cairo_new_path(cr);
    canvas.save(folder.file("textures/anims/glowbig.bmp"), bmp_kind::rgba);

    c_anim_builder b("anims/glowbig.bmp", 256, 128);
    const uint16_t segment = b.add_graphic("segment", -130, 130, 120, -120, 8, 12, 96, 92);
    const uint16_t head = b.add_graphic("head", -120, 120, 116, -116, 116, 14, 88, 86);
    const uint16_t tail = b.add_graphic("tail", -80, 80, 80, -80, 208, 76, 48, 48);
    const transform rest_body = place(0, 0, 0, 0), rest_head = place(200, 60, 1, 0.1f),
                    rest_back = place(-210, -20, -1, 0), rest_tail = place(-380, -40, 2, 0);
    b.add_node("body", segment, -1, rest_body, {1, 2});
    b.add_node("head", head, 0, rest_head, {});
    b.add_node("back", segment, 0, rest_back, {3});
    b.add_node("tail", tail, 2, rest_tail, {});
    b.add_pose_of_nodes("default");

    c_anim_graph* idle = b.add_graph("idle");
    b.add_sway_track(idle, 0, rest_body, place(0, 10, 0, 0.02f), place(0, 4, 0, -0.02f));
    b.add_sway_track(idle, 1, rest_head, place(204, 70, 1, 0.16f), place(198, 56, 1, 0.04f));
    // Up on its tail, head thrown back, and down again.
    c_anim_graph* celebrate = b.add_graph("celebrate");
    c_anim_builder::add_track(celebrate, 0, {{0, rest_body}, {16000, place(0, 120, 0, 0.3f)},
                                             {40000, place(0, 120, 0, -0.1f)}, {65535, rest_body}});
    c_anim_builder::add_track(celebrate, 1, {{0, rest_head}, {20000, place(190, 90, 1, 0.6f)},
                                             {44000, place(200, 80, 1, -0.2f)}, {65535, rest_head}});
    c_anim_builder::add_track(celebrate, 3, {{0, rest_tail}, {24000, place(-390, -20, 2, 0.4f)}, {65535, rest_tail}});
    b.write(folder, "anims/glowbig.xml");
}
}

void make_chime_scene(const c_data_folder& folder)
{
    make_light(folder);
    make_big_worm(folder);
    c_canvas picture(4 * tile_pixels, 2 * tile_pixels);
    draw_night(picture.cr());
    const std::vector<tile_cut> tiles = cut_tiles(picture, folder, bmp_kind::rgb, false, [](int column, int row) {
        return "c2p1/night_" + std::to_string(column) + "_" + std::to_string(row) + ".bmp";
    });

    write_scene(folder, "c2p1.xml", [&](c_scene& scene) {
        scene.levels.add(KILN_NEW c_scene_level("back"));
        scene.levels.add(KILN_NEW c_scene_level("focus_0"));
        const float half_tile = static_cast<float>(tile_pixels * scale / 2);
        add_tiled_layers(scene, {{"layers/c2p1_night.xml", &tiles, static_cast<float>(scale), -4096.0f + half_tile,
                                  2048.0f - half_tile, 0.0f, "back"}});
        for (int i = 0; i < light_count; ++i) {
            const point p = light_at(i);
            scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, p.x, p.y, light_half_size, light_half_size,
                                                        "light" + std::to_string(i), "c2/p1/light.bmp", "focus_0"));
        }
        scene.anims.add(KILN_NEW c_scene_anim(nullptr, big_worm_x, big_worm_y, "anims/glowbig.xml", "focus_0", 0, 0));
        c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
        camera->name = "camera1";
        camera->scene_width = 4096.0f;
    }, [] {
        c_scene scene;
        scene.load(nullptr, "c2p1.xml");
        if (scene.graphics.size() != light_count || !scene.find_anim("anims/glowbig.xml"))
            throw std::runtime_error("c2p1.xml: nine lights and the big glow-worm");
    });
}
