// The third chapter's scene "c3.xml": a meadow floor on a summer afternoon, seen from the side.
// The cricket walks a trodden strip of earth from the left edge to a hole under a root at the
// right. Along its way stand two seed-pod plants, a balance (a twig across a pebble), a reed with
// a dragonfly perched on it, a heap of fallen leaves under a tall white flower, and a bee sitting
// across the way. Written through the scene's own serializer, with the pictures drawn in Cairo
// and cut into 512-pixel tiles; the numbers the chapter relies on are checked after the document
// is read back.

#include "kiln2/kiln_geometry.h"

#include "canvas.h"
#include "generator.h"
#include "scene_writer.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr float scene_width = 4096.0f; // the camera "camera1" at the origin: x +-4096, y +-2048
constexpr float sky_scale = 8.0f;      // the sky: 1536 x 512 pixels, wider than the band

// The cricket's way, left to right; the paths between neighbours go both ways, but the last one
// only leads on into the hole.
constexpr path_node_def way[] = {{"start", {-3100, -1250}}, {"aa", {-2300, -1200}}, {"ab", {-1500, -1250}},
                                 {"ac", {-700, -1200}},     {"ak", {0, -1200}},      {"al", {700, -1220}},
                                 {"am", {1400, -1250}},     {"az", {2050, -1200}},   {"ba", {2850, -1200}},
                                 {"bb", {3300, -1250}},     {"bc", {3800, -1200}}};
constexpr float ground_y = -1030.0f; // the meadow's back edge; the way runs in front of it

constexpr point pod_a = {-2800, -450};
constexpr point pod_b = {-250, -450};
constexpr point balance_at = {-1500, -850}; // the pebble's centre
constexpr point perch = {450, -700};         // the dragonfly on its reed
constexpr point heap = {1300, -950};         // the heap of leaves
constexpr point flower = {1300, 900};        // the flower's heart, under the petals
constexpr point bee_at = {2450, -1150};      // the bee's feet
constexpr point bee_middle = {2450, -900};

// The dragonfly's route: it sits until 6200, then flies off up to the left.
struct route_key
{
    uint16_t time;
    point at;
};
constexpr route_key dragonfly_route[] = {
    {0, perch}, {6200, perch}, {20000, {-300, -100}}, {40000, {-2500, 900}}, {60000, {-5800, 1700}}};

// A clear afternoon: blue above, hazy near the horizon, soft clouds and far green hills.
void draw_sky(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    vertical_gradient(cr, 0, 512, {{0, 0.36, 0.62, 0.90}, {0.55, 0.64, 0.82, 0.96}, {0.8, 0.92, 0.94, 0.86},
                                   {1, 0.80, 0.86, 0.62}});
    cairo_paint(cr);
    c_random random(12);
    for (int i = 0; i < 12; ++i) {
        const double x = random.between(0, canvas.width()), y = random.between(40, 220);
        for (int k = 0; k < 6; ++k) {
            oval_path(cr, x + random.between(-60, 60), y + random.between(-10, 10), random.between(30, 60),
                      random.between(12, 22));
            cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
            cairo_fill(cr);
        }
    }
    for (int layer = 0; layer < 2; ++layer) {
        cairo_move_to(cr, 0, 512);
        for (int x = 0; x <= canvas.width(); x += 16)
            cairo_line_to(cr, x, 360 + layer * 50 + 30 * std::sin(x * 0.006 + layer * 2) + 14 * std::sin(x * 0.017));
        cairo_line_to(cr, canvas.width(), 512);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.46 - layer * 0.1, 0.62 - layer * 0.08, 0.40 - layer * 0.1);
        cairo_fill(cr);
    }
}

// A blade of grass from (x, y) up by h pixels, leaning.
void blade(cairo_t* cr, double x, double y, double h, double lean, double shade)
{
    cairo_move_to(cr, x - 2, y);
    cairo_curve_to(cr, x, y - h * 0.5, x + lean * 0.5, y - h * 0.8, x + lean, y - h);
    cairo_curve_to(cr, x + lean * 0.4, y - h * 0.7, x + 2, y - h * 0.4, x + 3, y);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.24 * shade, 0.52 * shade, 0.16 * shade);
    cairo_fill(cr);
}

// Warm earth below the meadow's edge, the trodden way across it, pebbles and grass.
void draw_ground(cairo_t* cr)
{
    const double top = band_py(ground_y);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 1024);
    for (int x = 0; x <= 2048; x += 8)
        cairo_line_to(cr, x, top + 5 * std::sin(x * 0.013) + 3 * std::sin(x * 0.041));
    cairo_line_to(cr, 2048, 1024);
    cairo_close_path(cr);
    vertical_gradient(cr, top, 1024, {{0, 0.40, 0.52, 0.20}, {0.1, 0.46, 0.36, 0.20}, {1, 0.30, 0.20, 0.10}});
    cairo_fill(cr);
    // The way: a paler band of packed earth.
    cairo_new_path(cr);
    for (int x = 0; x <= 2048; x += 16)
        cairo_line_to(cr, x, band_py(-1150) + 6 * std::sin(x * 0.01));
    for (int x = 2048; x >= 0; x -= 16)
        cairo_line_to(cr, x, band_py(-1340) + 6 * std::sin(x * 0.012 + 1));
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.72, 0.58, 0.38, 0.8);
    cairo_fill(cr);
    c_random random(21);
    for (int i = 0; i < 90; ++i) {
        oval_path(cr, random.between(0, 2048), random.between(top + 40, 1010), random.between(3, 9),
                  random.between(2, 5));
        const double g = random.between(0.4, 0.7);
        cairo_set_source_rgb(cr, g, g * 0.9, g * 0.8);
        cairo_fill(cr);
    }
    for (int i = 0; i < 900; ++i) {
        const double x = random.between(0, 2048);
        blade(cr, x, top + 6, random.between(10, 40), random.between(-10, 10), random.between(0.8, 1.3));
    }
    for (int i = 0; i < 300; ++i) {
        const double x = random.between(0, 2048);
        blade(cr, x, 1024, random.between(20, 60), random.between(-14, 14), random.between(0.7, 1.1));
    }
}

// A stem from the ground up to (x1, y1) in world units, with a few narrow leaves.
void stem(cairo_t* cr, point from, point to, double width, uint32_t seed)
{
    const double x0 = band_px(from.x), y0 = band_py(from.y), x1 = band_px(to.x), y1 = band_py(to.y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 - 10, y0 + (y1 - y0) * 0.4, x1 + 12, y0 + (y1 - y0) * 0.7, x1, y1);
    cairo_set_source_rgb(cr, 0.28, 0.50, 0.16);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    c_random random(seed);
    for (int k = 0; k < 4; ++k) {
        const double t = 0.2 + 0.15 * k;
        const double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        const double side = k % 2 ? 1 : -1;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, side * random.between(0.5, 0.9) - pi / 2);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 20, -10, 60, -8, 80, 0);
        cairo_curve_to(cr, 60, 8, 20, 10, 0, 0);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.30, 0.58, 0.20);
        cairo_fill(cr);
    }
}

// Fallen leaves heaped on the ground, brown, ochre and a few still green.
void draw_heap(cairo_t* cr)
{
    c_random random(44);
    const double cx = band_px(heap.x), base = band_py(ground_y) + 8;
    for (int k = 0; k < 40; ++k) {
        const double f = random.between(-1, 1);
        const double x = cx + f * 80, y = base - random.between(0, 50) * (1 - std::fabs(f));
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, random.between(-1.2, 1.2));
        oval_path(cr, 0, 0, random.between(16, 26), random.between(6, 10));
        cairo_restore(cr);
        const int kind = k % 3;
        if (kind == 0)
            cairo_set_source_rgb(cr, 0.62, 0.36, 0.14);
        else if (kind == 1)
            cairo_set_source_rgb(cr, 0.82, 0.60, 0.22);
        else
            cairo_set_source_rgb(cr, 0.40, 0.56, 0.18);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.28, 0.16, 0.06);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

// The flower's golden heart, which its petals cover.
void draw_flower_heart(cairo_t* cr)
{
    const double x = band_px(flower.x), y = band_py(flower.y);
    cairo_arc(cr, x, y, 34, 0, 2 * pi);
    fill_radial_preserve(cr, x - 8, y - 8, 2, x, y, 36, {1.0, 0.90, 0.30}, {0.80, 0.56, 0.06});
    cairo_set_source_rgb(cr, 0.56, 0.38, 0.04);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The hole the way ends in, under an arching root at the right edge.
void draw_exit(cairo_t* cr)
{
    const double x = band_px(3850), y = band_py(-1200);
    oval_path(cr, x, y - 30, 60, 56);
    cairo_set_source_rgb(cr, 0.08, 0.05, 0.03);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x - 90, y + 10);
    cairo_curve_to(cr, x - 80, y - 120, x + 60, y - 130, x + 110, y - 40);
    cairo_set_source_rgb(cr, 0.40, 0.28, 0.16);
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
}

void draw_meadow(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    draw_ground(cr);
    stem(cr, {pod_a.x - 200, ground_y}, {pod_a.x, 930}, 10, 1);
    stem(cr, {pod_b.x - 200, ground_y}, {pod_b.x, 930}, 10, 2);
    stem(cr, {perch.x + 60, ground_y}, {perch.x, perch.y - 40}, 7, 3);
    stem(cr, {heap.x, ground_y}, {flower.x, flower.y}, 9, 4);
    draw_heap(cr);
    draw_flower_heart(cr);
    draw_exit(cr);
}

// The heading of a creature drawn facing -x that moves along (dx, dy).
float heading(float dx, float dy) { return std::atan2(-dy, -dx); }

void add_scene_objects(c_scene& scene)
{
    for (const char* name : {"back", "focus_1", "character_level", "focus_3"})
        scene.levels.add(KILN_NEW c_scene_level(name));

    // Markers, none with a picture of its own.
    const point marker_at[5] = {{balance_at.x + 150, balance_at.y + 200}, perch, heap, bee_middle, bee_middle};
    for (uint16_t i = 0; i < 5; ++i)
        scene.puzzles.add(KILN_NEW c_object_puzzle(nullptr, marker_at[i].x, marker_at[i].y, "", i, "focus_1"));

    struct item
    {
        point at;
        const char* file;
        uint16_t index;
    };
    const item items[] = {
        {{pod_a.x - 80, pod_a.y + 70}, "c3/p0/seed1.bmp", 0},  {{pod_a.x + 80, pod_a.y + 70}, "c3/p0/seed2.bmp", 0},
        {{pod_a.x, pod_a.y - 110}, "c3/p3/leg2a.bmp", 3},      {pod_b, "c3/p3/leg3a.bmp", 3},
        {{balance_at.x - 613, balance_at.y - 50}, "c3/p3/leg3b.bmp", 3},
        {flower, "c3/p3/antennaa.bmp", 3},                     {{-2100, 600}, "c3/p1/wing1.bmp", 1},
        {{2900, 1200}, "c3/p1/wing2.bmp", 1},                  {{-700, 1000}, "c3/p2/leaf1.bmp", 2},
        {{3300, 300}, "c3/p2/leaf2.bmp", 2},                   {{-1700, 1500}, "c3/p4/pollen1.bmp", 4},
        {{2300, 600}, "c3/p4/pollen2.bmp", 4}};
    for (const item& it : items)
        scene.collectibles.add(KILN_NEW c_object_collectible(nullptr, it.at.x, it.at.y, it.file, it.file, it.index, "focus_1"));

    auto add_anim = [&](point at, const char* file, const char* level, uint16_t speed) {
        c_scene_anim* anim = scene.anims.add(KILN_NEW c_scene_anim(nullptr, at.x, at.y, file, level, 0, 0));
        anim->anim_speed = speed;
        return anim;
    };
    add_anim(pod_a, "anims/3poda.xml", "focus_1", 300);
    add_anim(pod_b, "anims/3podb.xml", "focus_1", 300);
    add_anim(balance_at, "anims/3balance.xml", "focus_1", 400);
    add_anim(bee_at, "anims/3bee.xml", "character_level", 512);
    add_anim(bee_at, "anims/3beea.xml", "character_level", 512);

    // The dragonfly sits on its reed with its wings quivering until set 1 sends it off.
    c_scene_anim* dragonfly = add_anim(perch, "anims/3dragonfly.xml", "focus_3", 256);
    for (std::size_t k = 0; k < std::size(dragonfly_route); ++k) {
        const point& a = dragonfly_route[k == 0 ? 0 : k - 1].at;
        const point& b = dragonfly_route[k].at;
        transform t;
        t.position = vec3(b.x, b.y, 0.0f);
        t.set_rotation(k < 2 ? 0.0f : heading(b.x - a.x, b.y - a.y));
        dragonfly->set_transform_key(dragonfly_route[k].time, t);
    }
    dragonfly->set_change(6248, c_scene_anim::change_anims_node("fly", 2048, "fly", 2048));

    // The glow around the bee (the chapter sizes and colours it) and the flower's petals.
    scene.graphics.add(
        KILN_NEW c_scene_graphic(nullptr, bee_middle.x, bee_middle.y, 1800.0f, 1800.0f, "bee_glow", "glow.bmp", "focus_1"));
    for (int k = 0; k < 7; ++k) {
        const float a = static_cast<float>(k) * 2.0f * static_cast<float>(pi) / 7.0f + 0.3f;
        c_scene_graphic* petal = scene.graphics.add(KILN_NEW c_scene_graphic(
            nullptr, flower.x + 170.0f * std::cos(a), flower.y + 170.0f * std::sin(a), 290.0f, 145.0f, "petal",
            "c3/petal.bmp", "focus_1"));
        petal->transform.set_rotation(a);
    }

    std::vector<c_scene_path_node*> nodes;
    for (const path_node_def& def : way) {
        c_scene_path_node* node = scene.path_nodes.add(KILN_NEW c_scene_path_node(def.name));
        node->transform.position = vec3(def.at.x, def.at.y, 0.0f);
        nodes.push_back(node);
    }
    for (std::size_t k = 0; k + 1 < nodes.size(); ++k) {
        nodes[k]->paths.add(KILN_NEW c_scene_path_node::path(nodes[k + 1]))->target_index = static_cast<uint16_t>(k + 1);
        if (k + 2 < nodes.size())
            nodes[k + 1]->paths.add(KILN_NEW c_scene_path_node::path(nodes[k]))->target_index = static_cast<uint16_t>(k);
    }

    c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
    camera->position = vec3();
    camera->scene_width = scene_width;
    camera->name = "camera1";
}

void require(bool holds, const std::string& what)
{
    if (!holds)
        throw std::runtime_error("c3.xml: " + what);
}

// What the chapter looks up, read back as the game reads it.
void check_scene()
{
    c_scene scene;
    require(scene.load(nullptr, "c3.xml"), "cannot read it back");
    for (const char* level : {"back", "focus_1", "character_level", "focus_3"})
        require(scene.find_level(level) != nullptr, std::string("level ") + level);
    for (uint16_t i = 0; i < 5; ++i)
        require(scene.find_puzzle(i) != nullptr, "marker " + std::to_string(i));
    for (const char* anim : {"anims/3poda.xml", "anims/3podb.xml", "anims/3balance.xml", "anims/3dragonfly.xml",
                             "anims/3bee.xml", "anims/3beea.xml"})
        require(scene.find_anim(anim) != nullptr, anim);
    require(scene.find_graphic("bee_glow") != nullptr, "bee_glow");
    for (const auto& [from, to] : {std::pair{"ak", "al"}, {"az", "ba"}, {"bb", "bc"}})
        require(scene.find_path(from, to) != nullptr, std::string("path ") + from + " " + to);
    require(scene.find_path_node("start") && !scene.find_path_node("start")->paths.empty(), "start");
    require(scene.find_path_node("bc")->paths.empty(), "bc ends the way");
}
}

void make_chapter_3_scene(const c_data_folder& folder)
{
    c_canvas sky(3 * tile_pixels, tile_pixels), meadow(4 * tile_pixels, 2 * tile_pixels);
    draw_sky(sky);
    draw_meadow(meadow);
    const std::vector<tile_cut> sky_tiles = save_tiles(sky, folder, "c3", "sky", bmp_kind::rgb);
    const std::vector<tile_cut> meadow_tiles = save_tiles(meadow, folder, "c3", "meadow", bmp_kind::rgba);

    write_scene(folder, "c3.xml", [&](c_scene& scene) {
        add_scene_objects(scene);
        const float band_tile = tile_pixels * band_scale / 2.0f;
        const float sky_x = -6144.0f + tile_pixels * sky_scale / 2.0f;
        add_tiled_layers(scene, {{"layers/c3_sky.xml", &sky_tiles, sky_scale, sky_x, 0.0f, 1.0f, "back"},
                                 {"layers/c3_meadow.xml", &meadow_tiles, band_scale, -4096.0f + band_tile,
                                  2048.0f - band_tile, 0.0f, "back"}});
    }, check_scene);
}
