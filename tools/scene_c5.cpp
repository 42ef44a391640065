// The fifth chapter's scene "c5.xml": the forest floor at night under a full moon. The shield
// bug's way runs from the left edge to an old tree on the right: up a rock face where mushroom
// steps will grow (beside a ring of toadstools), past a standing stone carved with a moth where
// two moths rest on the way, over a gap where a fern will unroll into a bridge, and through a door
// in the tree's bark (a ring lock carved above it, a knot-hole high up) out to the right. Fireflies,
// spores, dew, wing scales and carved stones lie about. Written through the scene's own
// serializer, with the pictures drawn in Cairo and cut into 512-pixel tiles; what the chapter
// relies on is checked after the document is read back.

#include "kiln2/kiln_geometry.h"

#include "canvas.h"
#include "generator.h"
#include "scene_writer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr float scene_width = 4096.0f; // the camera "camera1" at the origin: x +-4096, y +-2048
constexpr float sky_scale = 8.0f;      // the sky: 1536 x 512 pixels, wider than the band

// The way, left to right. Gates (one way) are the paths from a node to the next marked `gate`.
struct way_node
{
    const char* name;
    point at;
    bool gate; // the path on to the next node is a gate
};
constexpr way_node way[] = {
    {"start", {-3100, -1400}, false}, {"1a", {-2600, -1400}, false}, {"1g", {-2150, -1300}, true},
    {"1h", {-1700, -950}, false},     {"1n", {-1250, -850}, true},   {"1o", {-650, -850}, false},
    {"2b", {-150, -900}, true},       {"2n", {650, -900}, false},    {"4d", {1250, -1000}, true},
    {"4e", {1850, -1000}, false},     {"4g", {2450, -1000}, false},  {"end", {3100, -1000}, false}};

struct marker_def
{
    uint16_t index;
    point at;
};
constexpr marker_def markers[] = {
    {0, {-2500, -700}}, {1, {-950, -200}}, {2, {250, -250}}, {4, {1750, 1100}}, {7, {1550, 0}}};

struct item_def
{
    uint16_t set;
    const char* texture;
    point at;
};
constexpr item_def items[] = {
    {0, "c5/p0/spore1.bmp", {-2900, 300}},   {0, "c5/p0/spore2.bmp", {-1500, 1200}},
    {1, "c5/p1/scale1.bmp", {-300, 1300}},   {1, "c5/p1/scale2.bmp", {600, -1450}},
    {2, "c5/p2/dew1.bmp", {-1700, 400}},     {2, "c5/p2/dew2.bmp", {2800, 900}},
    {4, "c5/p4/firefly1.bmp", {400, 1600}},  {4, "c5/p4/firefly2.bmp", {2900, -300}},
    {7, "c5/p7/stone1.bmp", {-600, -1450}}, {7, "c5/p7/stone2.bmp", {2600, -1450}}};

constexpr point door_at = {1550, -620};
constexpr float door_half_width = 260.0f, door_half_height = 450.0f;
constexpr point fern_root = {-180, -930};
constexpr point moths_at[2] = {{-1080, -790}, {-800, -800}};
constexpr float tree_left = 1150.0f, tree_right = 2050.0f;

point lerp(const point& a, const point& b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

const way_node& node_named(const char* name)
{
    for (const way_node& n : way)
        if (std::string(n.name) == name)
            return n;
    throw std::runtime_error(std::string("no way node ") + name);
}

// The mushroom steps, along the climb from "1g" to "1h" just under it.
point mushroom_at(int k)
{
    const point p = lerp(node_named("1g").at, node_named("1h").at, 0.2f + 0.3f * static_cast<float>(k));
    return {p.x, p.y - 70};
}

std::vector<tile_cut> save_tiles(const c_canvas& picture, const c_data_folder& folder, const std::string& stem,
                                 bmp_kind kind)
{
    return cut_tiles(picture, folder, kind, true, [&](int column, int row) {
        return "c5/" + stem + "_" + std::to_string(column) + "_" + std::to_string(row) + ".bmp";
    });
}

// Night: deep blue over far black trunks, stars, and a full moon with its halo.
void draw_sky(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    vertical_gradient(cr, 0, 512, {{0.0, 0.02, 0.03, 0.10}, {0.6, 0.06, 0.10, 0.22}, {1.0, 0.10, 0.16, 0.22}});
    cairo_paint(cr);
    c_random random(505);
    for (int i = 0; i < 260; ++i) {
        cairo_arc(cr, random.between(0, canvas.width()), random.between(0, 300), random.between(0.4, 1.3), 0, 2 * pi);
        cairo_set_source_rgba(cr, 1, 1, 0.9, random.between(0.3, 0.9));
        cairo_fill(cr);
    }
    const double mx = 1000, my = 90;
    cairo_pattern_t* halo = cairo_pattern_create_radial(mx, my, 20, mx, my, 120);
    cairo_pattern_add_color_stop_rgba(halo, 0, 0.9, 0.95, 1.0, 0.45);
    cairo_pattern_add_color_stop_rgba(halo, 1, 0.9, 0.95, 1.0, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    cairo_arc(cr, mx, my, 34, 0, 2 * pi);
    fill_radial_preserve(cr, mx - 8, my - 8, 2, mx, my, 34, {1.0, 1.0, 0.92}, {0.85, 0.86, 0.78});
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, mx - 10 + 12 * i, my + 6 - 5 * (i % 2), 4 + i % 3, 0, 2 * pi);
        cairo_set_source_rgba(cr, 0.70, 0.72, 0.66, 0.5);
        cairo_fill(cr);
    }
    for (int layer = 0; layer < 2; ++layer)
        for (int i = 0; i < 16; ++i) {
            const double x = random.between(0, canvas.width());
            const double w = random.between(14, 30) + 10 * layer;
            cairo_rectangle(cr, x - w / 2, 160 + 60 * layer, w, 512);
            cairo_set_source_rgba(cr, 0.02, 0.04, 0.06, 0.55 + 0.25 * layer);
            cairo_fill(cr);
        }
}

// The ground line under the way: through every node, with the gap between "2b" and "2n".
void ground_path(cairo_t* cr, double from_x, double to_x, const std::vector<point>& line)
{
    cairo_new_path(cr);
    cairo_move_to(cr, band_px(from_x), band_py(-2048));
    for (const point& p : line)
        cairo_line_to(cr, band_px(p.x), band_py(p.y - 20));
    cairo_line_to(cr, band_px(to_x), band_py(-2048));
    cairo_close_path(cr);
}

void fill_soil(cairo_t* cr)
{
    vertical_gradient(cr, band_py(-850), 1024,
                      {{0, 0.16, 0.22, 0.12}, {0.1, 0.12, 0.14, 0.08}, {0.4, 0.10, 0.08, 0.06}, {1, 0.04, 0.03, 0.02}});
    cairo_fill(cr);
}

// The forest floor: soil under the way on either side of the gap, the rock face of the climb,
// a dark gap under the fern, moss and grass along the top.
void draw_ground(cairo_t* cr)
{
    std::vector<point> left{{-4200, -1400}}, right;
    for (const way_node& n : way) {
        if (n.at.x <= node_named("2b").at.x)
            left.push_back(n.at);
        else
            right.push_back(n.at);
    }
    left.push_back({-60, -1400});
    right.insert(right.begin(), {560, -1400});
    right.push_back({4200, -1000});
    // The gap: darkness going down.
    cairo_rectangle(cr, band_px(-200), band_py(-900), band_px(700) - band_px(-200), 1024);
    vertical_gradient(cr, band_py(-900), 1024, {{0, 0.05, 0.06, 0.06}, {1, 0.0, 0.0, 0.0}});
    cairo_fill(cr);
    ground_path(cr, -4200, -60, left);
    fill_soil(cr);
    ground_path(cr, 560, 4200, right);
    fill_soil(cr);
    // The rock face of the climb.
    const point g = node_named("1g").at, h = node_named("1h").at;
    cairo_move_to(cr, band_px(g.x - 80), band_py(g.y - 20));
    cairo_line_to(cr, band_px(h.x - 40), band_py(h.y - 20));
    cairo_line_to(cr, band_px(h.x + 120), band_py(h.y - 20));
    cairo_line_to(cr, band_px(h.x + 100), band_py(g.y - 200));
    cairo_line_to(cr, band_px(g.x - 80), band_py(g.y - 200));
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.24, 0.24, 0.26);
    cairo_fill(cr);
    // Moss and grass along the way.
    c_random random(5050);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (std::size_t k = 0; k + 1 < std::size(way); ++k) {
        if (way[k].gate && std::string(way[k].name) == "2b")
            continue;
        for (int i = 0; i < 40; ++i) {
            const point p = lerp(way[k].at, way[k + 1].at, static_cast<float>(random.next()));
            const double x = band_px(p.x), y = band_py(p.y - 20);
            const double hgt = random.between(4, 14);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + random.between(-4, 4), y - hgt);
            cairo_set_source_rgb(cr, 0.18, 0.36 + random.between(0, 0.1), 0.16);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
    }
}

// A small toadstool: a pale stem and a red cap with white spots; x, y its foot in pixels.
void toadstool(cairo_t* cr, double x, double y, double s)
{
    cairo_rectangle(cr, x - 2.5 * s, y - 12 * s, 5 * s, 12 * s);
    cairo_set_source_rgb(cr, 0.90, 0.86, 0.76);
    cairo_fill(cr);
    cairo_arc(cr, x, y - 12 * s, 9 * s, pi, 2 * pi);
    cairo_set_source_rgb(cr, 0.80, 0.18, 0.14);
    cairo_fill(cr);
    for (double dx : {-4.0, 1.0, 5.0}) {
        cairo_arc(cr, x + dx * s, y - 16 * s + std::fabs(dx) * 0.6 * s, 1.3 * s, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.98, 0.96, 0.90);
        cairo_fill(cr);
    }
}

// A mossy ledge behind the climb with a ring of toadstools on it (marker 0).
void draw_toadstool_ring(cairo_t* cr)
{
    const double x = band_px(markers[0].at.x), y = band_py(markers[0].at.y);
    oval_path(cr, x, y + 30, 130, 40);
    fill_radial_preserve(cr, x - 30, y + 10, 5, x, y + 30, 130, {0.32, 0.44, 0.22}, {0.14, 0.20, 0.10});
    cairo_new_path(cr);
    cairo_rectangle(cr, x - 110, y + 40, 220, 400);
    cairo_set_source_rgb(cr, 0.20, 0.20, 0.22);
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        const double a = pi + pi * i / 8;
        toadstool(cr, x + 90 * std::cos(a), y + 30 - 24 * std::sin(a) + (i % 2) * 4, 1.6 + 0.2 * (i % 3));
    }
}

// A standing stone behind the resting moths, a moth carved into it, unfinished (marker 1).
void draw_moth_stone(cairo_t* cr)
{
    const double x = band_px(markers[1].at.x), y = band_py(markers[1].at.y);
    cairo_move_to(cr, x - 100, band_py(-870));
    cairo_curve_to(cr, x - 110, y - 40, x - 70, y - 130, x, y - 140);
    cairo_curve_to(cr, x + 70, y - 130, x + 110, y - 40, x + 100, band_py(-870));
    cairo_close_path(cr);
    fill_radial_preserve(cr, x - 40, y - 90, 10, x, y, 180, {0.52, 0.52, 0.50}, {0.22, 0.22, 0.24});
    cairo_set_source_rgb(cr, 0.10, 0.10, 0.12);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0.12, 0.12, 0.14, 0.8);
    cairo_set_line_width(cr, 4);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, x, y - 20);
        cairo_curve_to(cr, x + side * 30, y - 90, x + side * 80, y - 80, x + side * 70, y - 20);
        cairo_curve_to(cr, x + side * 64, y + 10, x + side * 30, y + 20, x, y);
    }
    cairo_stroke(cr);
    oval_path(cr, x, y - 10, 8, 40);
    cairo_stroke(cr);
}

// Ferns on the far lip of the gap, leaning out over it, where the dew is wanted (marker 2).
void draw_fern_clump(cairo_t* cr)
{
    const double x = band_px(node_named("2n").at.x), base = band_py(node_named("2n").at.y);
    const double toward = std::atan2(band_py(markers[2].at.y) - base, band_px(markers[2].at.x) - x);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int f = 0; f < 5; ++f) {
        const double a = toward + (f - 2) * 0.22;
        const double len = 200 - std::abs(f - 2) * 25;
        cairo_move_to(cr, x, base);
        cairo_line_to(cr, x + len * std::cos(a), base + len * std::sin(a));
        cairo_set_source_rgb(cr, 0.22, 0.42, 0.16);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        for (int i = 1; i < 12; ++i) {
            const double t = i / 12.0;
            const double lx = x + len * t * std::cos(a), ly = base + len * t * std::sin(a);
            const double leaf = 34 * (1 - t) + 6;
            for (int side : {-1, 1}) {
                const double b = a + side * 1.1;
                cairo_move_to(cr, lx, ly);
                cairo_line_to(cr, lx + leaf * std::cos(b), ly + leaf * std::sin(b));
            }
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
    }
}

// The old tree: a broad trunk from the ground up out of the picture, its doorway dark behind
// the door, a ring lock carved above (marker 7, the last) and a knot-hole with the night in it
// (marker 4, the one before).
void draw_tree(cairo_t* cr)
{
    const double l = band_px(tree_left), r = band_px(tree_right), ground = band_py(-1000);
    cairo_move_to(cr, l - 60, ground + 20);
    cairo_curve_to(cr, l, ground - 100, l + 10, 200, l - 10, 0);
    cairo_line_to(cr, r + 10, 0);
    cairo_curve_to(cr, r - 10, 200, r, ground - 100, r + 70, ground + 20);
    cairo_close_path(cr);
    cairo_pattern_t* bark = cairo_pattern_create_linear(l, 0, r, 0);
    cairo_pattern_add_color_stop_rgb(bark, 0, 0.14, 0.10, 0.07);
    cairo_pattern_add_color_stop_rgb(bark, 0.4, 0.30, 0.22, 0.15);
    cairo_pattern_add_color_stop_rgb(bark, 1, 0.12, 0.09, 0.06);
    cairo_set_source(cr, bark);
    cairo_fill(cr);
    cairo_pattern_destroy(bark);
    c_random random(707);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 30; ++i) {
        const double x = random.between(l + 10, r - 10);
        cairo_move_to(cr, x, 0);
        for (double y = 0; y <= ground; y += 40)
            cairo_line_to(cr, x + 6 * std::sin(y * 0.02 + i), y);
        cairo_set_source_rgba(cr, 0.06, 0.04, 0.03, 0.5);
        cairo_stroke(cr);
    }
    // The doorway, an arch of darkness the door covers.
    const double dx = band_px(door_at.x);
    rounded_rect(cr, dx - door_half_width / band_scale, band_py(door_at.y + door_half_height),
                 2 * door_half_width / band_scale, 2 * door_half_height / band_scale, 50);
    cairo_set_source_rgb(cr, 0.03, 0.02, 0.02);
    cairo_fill(cr);
    // The ring lock above it: three carved rings.
    const double lock_x = band_px(markers[4].at.x), lock_y = band_py(markers[4].at.y);
    for (double rr : {70.0, 52.0, 34.0}) {
        cairo_arc(cr, lock_x, lock_y, rr, 0, 2 * pi);
        cairo_set_source_rgba(cr, 0.55, 0.50, 0.42, 0.8);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    // The knot-hole high up: a ring of swollen bark round the night sky.
    const double lx = band_px(markers[3].at.x), ly = band_py(markers[3].at.y);
    oval_path(cr, lx, ly, 80, 100);
    cairo_set_source_rgb(cr, 0.36, 0.26, 0.16);
    cairo_fill(cr);
    oval_path(cr, lx, ly, 56, 74);
    vertical_gradient(cr, ly - 74, ly + 74, {{0, 0.03, 0.05, 0.16}, {1, 0.08, 0.12, 0.26}});
    cairo_fill(cr);
    cairo_arc(cr, lx + 14, ly - 20, 14, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.98, 0.96, 0.84);
    cairo_fill(cr);
}

void draw_floor(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    draw_tree(cr);
    draw_toadstool_ring(cr);
    draw_moth_stone(cr);
    draw_fern_clump(cr);
    draw_ground(cr);
}

void require(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error("c5.xml: " + what);
}

float distance(const vec3& a, const vec3& b) { return std::sqrt(distance_squared_2d(a, b)); }

// Reads the document back as the chapter does and checks what it relies on.
void check_scene()
{
    c_scene scene;
    scene.load(nullptr, "c5.xml");
    for (const char* level : {"back", "focus_1", "focus_3"})
        require(scene.find_level(level) != nullptr, std::string("level ") + level);
    require(scene.cameras.size() == 1 && scene.cameras.front()->name == "camera1", "one camera \"camera1\"");
    for (const c_scene_path_node* node : scene.path_nodes)
        require(find_camera_area(node->transform.position, scene.cameras) != nullptr, node->name + ": in the area");
    for (std::size_t k = 0; k + 1 < std::size(way); ++k) {
        const c_scene_path_node::path* on = scene.find_path(way[k].name, way[k + 1].name);
        const c_scene_path_node::path* back = scene.find_path(way[k + 1].name, way[k].name);
        require(on != nullptr, std::string(way[k].name) + ": a path on");
        require((back == nullptr) == (way[k].gate || k + 2 == std::size(way)),
                std::string(way[k].name) + ": two-way unless a gate or the exit");
    }
    for (const marker_def& m : markers) {
        const c_object_puzzle* marker = scene.find_puzzle(m.index);
        require(marker && marker->click_radius == 512.0f && marker->anim_file_name.empty(), "the markers");
        for (const c_object_collectible* c : scene.collectibles)
            require(distance(c->get_position(), marker->get_position()) >= 600.0f, c->texture_file_name + ": clear");
    }
    require(scene.collectibles.size() == 10, "two collectibles a set");
    require(scene.find_anim("anims/fern.xml") && scene.find_anim("anims/moth1.xml") && scene.find_anim("anims/moth2.xml"),
            "the fern and the moths");
    require(scene.find_graphic("door") && scene.find_graphic("mushroom1") && scene.find_graphic("mushroom3"),
            "the door and the mushrooms");
}

void add_scene_objects(c_scene& scene)
{
    for (const char* name : {"back", "focus_1", "focus_3"})
        scene.levels.add(KILN_NEW c_scene_level(name));

    for (const marker_def& m : markers)
        scene.puzzles.add(KILN_NEW c_object_puzzle(nullptr, m.at.x, m.at.y, "", m.index, "focus_1"));
    for (const item_def& it : items)
        scene.collectibles.add(
            KILN_NEW c_object_collectible(nullptr, it.at.x, it.at.y, it.texture, it.texture, it.set, "focus_1"));

    for (int k = 0; k < 3; ++k) {
        const point p = mushroom_at(k);
        scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, p.x, p.y, 180.0f, 90.0f, "mushroom" + std::to_string(k + 1),
                                                    "c5/mushroom.bmp", "back"));
    }
    scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, door_at.x, door_at.y, door_half_width, door_half_height, "door",
                                                "c5/door.bmp", "focus_3"));

    c_scene_anim* fern = scene.anims.add(KILN_NEW c_scene_anim(nullptr, fern_root.x, fern_root.y, "anims/fern.xml", "back", 0, 0));
    fern->anim_speed = 256;
    for (int k = 0; k < 2; ++k) {
        c_scene_anim* moth = scene.anims.add(KILN_NEW c_scene_anim(
            nullptr, moths_at[k].x, moths_at[k].y, "anims/moth" + std::to_string(k + 1) + ".xml", "focus_3", 0, 0));
        moth->anim_speed = 128;
        moth->anim_set.m_base_transform.set_rotation(k == 0 ? 0.3f : -0.25f);
    }

    std::vector<c_scene_path_node*> nodes;
    for (const way_node& def : way) {
        c_scene_path_node* node = scene.path_nodes.add(KILN_NEW c_scene_path_node(def.name));
        node->transform.position = vec3(def.at.x, def.at.y, 0.0f);
        nodes.push_back(node);
    }
    auto link = [&](std::size_t from, std::size_t to) {
        c_scene_path_node::path* p = nodes[from]->paths.add(KILN_NEW c_scene_path_node::path(nodes[to]));
        p->target_index = static_cast<uint16_t>(to);
    };
    for (std::size_t k = 0; k + 1 < nodes.size(); ++k) {
        link(k, k + 1);
        if (!way[k].gate && k + 2 < nodes.size())
            link(k + 1, k);
    }

    c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
    camera->position = vec3();
    camera->scene_width = scene_width;
    camera->name = "camera1";
}
}

void make_chapter_5_scene(const c_data_folder& folder)
{
    c_canvas sky(3 * tile_pixels, tile_pixels), floor(4 * tile_pixels, 2 * tile_pixels);
    draw_sky(sky);
    draw_floor(floor);
    const std::vector<tile_cut> sky_tiles = save_tiles(sky, folder, "sky", bmp_kind::rgb);
    const std::vector<tile_cut> floor_tiles = save_tiles(floor, folder, "floor", bmp_kind::rgba);

    write_scene(folder, "c5.xml", [&](c_scene& scene) {
        add_scene_objects(scene);
        const float band_tile = tile_pixels * band_scale / 2.0f;
        const float sky_x = -6144.0f + tile_pixels * sky_scale / 2.0f;
        const float band_x = -4096.0f + band_tile, band_y = 2048.0f - band_tile;
        add_tiled_layers(scene, {{"layers/c5_sky.xml", &sky_tiles, sky_scale, sky_x, 0.0f, 1.0f, "back"},
                                 {"layers/c5_floor.xml", &floor_tiles, band_scale, band_x, band_y, 0.0f, "back"}});
    }, check_scene);
}
