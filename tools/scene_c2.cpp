// The second chapter's scene "c2.xml": a wood floor at night. A mossy root runs along the
// ground from the aphid's start "p" past a sleeping catcher (between "as" and "ax") to "e", and
// climbs to a twig gate on a branch, where a weevil stands guard ("weavel_gate"); beyond it the
// branch leads on ("g", "k") and, once the cricket glows, out of the view to the right, where the
// second camera area shows the way out ("meta1", "meta2"). Up to the left of the start a mushroom
// is a dead end with two jelly drops beside it, each holding a rolled-leaf tube. A glow-worm log,
// the legless cricket on its leaf and a picture stone stand higher up. Written through the
// scene's own serializer, the pictures drawn in Cairo and cut into 512-pixel tiles; what the
// chapter relies on is checked after the document is read back.

#include "h/cstategame2.h"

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
constexpr float scene_width = 4096.0f;
constexpr float exit_x = 8192.0f;     // the second camera area's middle
constexpr float marker_radius = 512.0f;
// Inside the chapter's drain reach, with a margin for a pointer let go a little short.
constexpr float drain_reach_squared = c_state_game_2::drop_reach_squared * 0.8f;

struct node_def
{
    const char* name;
    point at;
};

// The path nodes; "p" first, its first path leading along the root.
const node_def nodes[] = {
    {"p", {-2300, -1100}},       {"as", {-1500, -1100}},   {"ax", {-700, -1100}},     {"h", {100, -1100}},
    {"e", {900, -1100}},         {"w", {1500, -400}},      {"weavel_gate", {2100, 300}}, {"g", {2600, 300}},
    {"k", {3000, 300}},          {"meta1", {5200, 300}},   {"meta2", {6800, 300}},    {"d", {-2750, 150}},
};

// Paths by node name; two-way unless one-way.
struct link_def
{
    const char* from;
    const char* to;
    bool one_way;
};
const link_def links[] = {
    {"p", "as", false},  {"p", "d", false},      {"as", "ax", false},          {"ax", "h", false},
    {"h", "e", false},   {"e", "w", false},      {"w", "weavel_gate", false}, {"weavel_gate", "g", false},
    {"g", "k", false},   {"k", "meta1", true},   {"meta1", "meta2", true},
};

constexpr point marker_at[] = {{-600, 1250}, {-2200, 1000}, {2500, 500}, {1900, 1200}, {0, 0}, {500, 1250}};
// Led by a pointer let go on the mushroom, the aphid stops a reach short of it (closer pointers
// leave it standing) more than half way along its path, so a tap drains the drops when they hang
// within the chapter's reach of that spot as well as of the mushroom itself.
constexpr point jelly_at[2] = {{-2520, -40}, {-2800, -140}};
constexpr point weevil_at = {2500, 380}; // its feet on the branch's top
constexpr point catcher_at = {-1100, -1000};

struct collectible_def
{
    const char* texture;
    uint16_t set;
    point at;
};
const collectible_def collectibles[] = {
    {"c2/p0/leg2abc.bmp", 0, {-1500, 700}}, {"c2/p0/leg1ab.bmp", 0, {2700, 1300}}, {"c2/p0/leg3.bmp", 0, {1500, -1500}},
    {"c2/p1/dew.bmp", 1, {-2000, -1450}},   {"c2/p1/dew.bmp", 1, {300, -500}},     {"c2/p1/dew.bmp", 1, {1150, 500}},
    {"c2/p2/berries.bmp", 2, {-400, -1450}}, {"c2/p2/berries.bmp", 2, {2800, -700}},
    {"c2/p3/tube1.bmp", 3, {jelly_at[0].x, jelly_at[0].y - 20}}, {"c2/p3/tube2.bmp", 3, {jelly_at[1].x, jelly_at[1].y - 20}},
    {"c2/p5/spore.bmp", 5, {-1300, 150}},   {"c2/p5/spore.bmp", 5, {2000, -1450}},
};

point node_at(const char* name)
{
    for (const node_def& n : nodes)
        if (std::string(n.name) == name)
            return n.at;
    throw std::runtime_error(std::string("c2.xml: no node ") + name);
}

// Pixels of the picture of the area centred at cx.
double px(double x, double cx = 0) { return (x - cx + 4096.0) / band_scale; }
double py(double y) { return (2048.0 - y) / band_scale; }

// A thick mossy root through world points, in the picture of the area centred at cx.
void draw_root(cairo_t* cr, const std::vector<point>& way, double width, double cx = 0)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int pass = 0; pass < 3; ++pass) {
        cairo_new_path(cr);
        for (const point& p : way)
            cairo_line_to(cr, px(p.x, cx), py(p.y - 40) + pass * 3);
        const double shade[3][3] = {{0.16, 0.10, 0.06}, {0.36, 0.25, 0.15}, {0.24, 0.40, 0.14}};
        cairo_set_source_rgb(cr, shade[pass][0], shade[pass][1], shade[pass][2]);
        cairo_set_line_width(cr, pass == 0 ? width : pass == 1 ? width * 0.75 : width * 0.25);
        cairo_stroke(cr);
    }
}

// Across the whole picture, however wide; a 2048-pixel band gets 10 tree trunks, 80 stars and 500
// blades of grass, a wider one more in proportion.
void draw_night(cairo_t* cr, uint32_t seed)
{
    const int width = cairo_image_surface_get_width(cairo_get_target(cr));
    auto in_proportion = [width](int count) { return count * width / 2048; };
    vertical_gradient(cr, 0, 1024, {{0, 0.03, 0.05, 0.12}, {0.55, 0.08, 0.14, 0.18}, {0.75, 0.12, 0.16, 0.12},
                                    {1, 0.05, 0.06, 0.04}});
    cairo_paint(cr);
    c_random random(seed);
    for (int i = 0; i < in_proportion(10); ++i) {
        const double x = random.between(0, width), w = random.between(40, 110);
        cairo_rectangle(cr, x, 0, w, 1024);
        cairo_set_source_rgba(cr, 0.04, 0.06, 0.08, 0.7);
        cairo_fill(cr);
    }
    for (int i = 0; i < in_proportion(80); ++i) {
        cairo_arc(cr, random.between(0, width), random.between(0, 500), random.between(1, 3), 0, 2 * pi);
        cairo_set_source_rgba(cr, 0.75, 0.95, 0.70, random.between(0.15, 0.5));
        cairo_fill(cr);
    }
    // The ground: dark earth with grass along its top.
    const double top = py(-1160);
    cairo_rectangle(cr, 0, top, width, 1024 - top);
    vertical_gradient(cr, top, 1024, {{0, 0.14, 0.20, 0.08}, {0.3, 0.10, 0.09, 0.05}, {1, 0.05, 0.04, 0.03}});
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < in_proportion(500); ++i) {
        const double x = random.between(0, width), h = random.between(8, 30);
        cairo_move_to(cr, x, top + 4);
        cairo_line_to(cr, x + random.between(-6, 6), top + 4 - h);
        cairo_set_source_rgb(cr, 0.10, 0.24 * random.between(0.8, 1.2), 0.08);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void draw_log(cairo_t* cr, point at)
{
    cairo_save(cr);
    cairo_translate(cr, px(at.x), py(at.y - 120));
    rounded_rect(cr, -170, -30, 340, 60, 26);
    cairo_set_source_rgb(cr, 0.30, 0.20, 0.12);
    cairo_fill(cr);
    oval_path(cr, 170, 0, 18, 30);
    cairo_set_source_rgb(cr, 0.62, 0.48, 0.30);
    cairo_fill(cr);
    for (int k = 0; k < 5; ++k) {
        oval_path(cr, -120 + k * 60, -28, 8, 4);
        cairo_set_source_rgb(cr, 0.85, 0.98, 0.55);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void draw_stone(cairo_t* cr, point at)
{
    cairo_save(cr);
    cairo_translate(cr, px(at.x), py(at.y));
    rounded_rect(cr, -90, -75, 180, 150, 12);
    cairo_set_source_rgb(cr, 0.46, 0.48, 0.42);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.22, 0.24, 0.20);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    for (int k = 1; k < 5; ++k) {
        cairo_move_to(cr, -90 + k * 36, -75);
        cairo_line_to(cr, -90 + k * 36, 75);
    }
    for (int k = 1; k < 4; ++k) {
        cairo_move_to(cr, -90, -75 + k * 37.5);
        cairo_line_to(cr, 90, -75 + k * 37.5);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A broad leaf the cricket lies on, and a pale flower bud by it where marker 5 waits.
void draw_cricket_leaf(cairo_t* cr, point cricket, point bud)
{
    cairo_save(cr);
    cairo_translate(cr, px(cricket.x), py(cricket.y - 110));
    cairo_move_to(cr, -200, 0);
    cairo_curve_to(cr, -120, -40, 120, -40, 200, 0);
    cairo_curve_to(cr, 120, 30, -120, 30, -200, 0);
    cairo_set_source_rgb(cr, 0.16, 0.36, 0.14);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_move_to(cr, px(bud.x), py(-1150));
    cairo_curve_to(cr, px(bud.x) + 20, py(0), px(bud.x) - 20, py(600), px(bud.x), py(bud.y));
    cairo_set_source_rgb(cr, 0.18, 0.34, 0.12);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    oval_path(cr, px(bud.x), py(bud.y), 22, 34);
    cairo_set_source_rgb(cr, 0.80, 0.86, 0.70);
    cairo_fill(cr);
    cairo_move_to(cr, px(cricket.x) + 200, py(cricket.y - 110));
    cairo_curve_to(cr, px(cricket.x) + 260, py(0), px(cricket.x) + 200, py(-600), px(cricket.x) + 240, py(-1150));
    cairo_set_source_rgb(cr, 0.18, 0.34, 0.12);
    cairo_stroke(cr);
}

// A pale mushroom whose cap the dead end "d" stands on.
void draw_mushroom(cairo_t* cr, point at)
{
    cairo_rectangle(cr, px(at.x) - 22, py(at.y - 40), 44, py(-1150) - py(at.y - 40));
    cairo_set_source_rgb(cr, 0.80, 0.76, 0.66);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, px(at.x), py(at.y - 40));
    cairo_move_to(cr, -110, 0);
    cairo_curve_to(cr, -100, -70, 100, -70, 110, 0);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.72, 0.34, 0.22);
    cairo_fill(cr);
    for (int k = 0; k < 4; ++k) {
        cairo_arc(cr, -60 + k * 38, -26 - (k % 2) * 12, 7, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.95, 0.90, 0.80);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A gate of two bent twigs over the branch.
void draw_gate(cairo_t* cr, point at)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.34, 0.22, 0.12);
    cairo_set_line_width(cr, 10);
    cairo_arc(cr, px(at.x), py(at.y - 40), 90, pi, 2 * pi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 5);
    cairo_arc(cr, px(at.x), py(at.y - 40), 74, pi * 1.05, pi * 1.95);
    cairo_stroke(cr);
}

void draw_area1(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    draw_night(cr, 23);
    draw_mushroom(cr, node_at("d"));
    draw_log(cr, marker_at[1]);
    draw_stone(cr, marker_at[3]);
    draw_cricket_leaf(cr, marker_at[0], marker_at[5]);
    // The root along the ground, up to the gate and on along the branch off to the right.
    draw_root(cr, {node_at("p"), node_at("as"), node_at("ax"), node_at("h"), node_at("e")}, 70);
    draw_root(cr, {{node_at("p").x - 200, node_at("p").y}, node_at("p"), node_at("d")}, 50);
    draw_root(cr, {node_at("e"), node_at("w"), node_at("weavel_gate"), node_at("g"), node_at("k"), {4300, 300}}, 60);
    draw_gate(cr, node_at("weavel_gate"));
}

// The way out: the branch runs on into a clearing lit by the moon. The picture reaches a tile
// column past the area's right edge (see make_chapter_2_scene).
void draw_area2(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    draw_night(cr, 57);
    cairo_arc(cr, px(9800, exit_x), py(1300), 90, 0, 2 * pi);
    cairo_pattern_t* moon = cairo_pattern_create_radial(px(9800, exit_x), py(1300), 10, px(9800, exit_x), py(1300), 260);
    cairo_pattern_add_color_stop_rgba(moon, 0, 1, 1, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(moon, 0.35, 0.9, 0.95, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(moon, 1, 0.5, 0.6, 0.8, 0);
    cairo_set_source(cr, moon);
    cairo_arc(cr, px(9800, exit_x), py(1300), 260, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(moon);
    draw_root(cr, {{3900, 300}, node_at("meta1"), node_at("meta2"), {9500, -300}}, 60, exit_x);
}

std::vector<tile_cut> save_tiles(const c_canvas& picture, const c_data_folder& folder, const std::string& stem)
{
    return cut_tiles(picture, folder, bmp_kind::rgb, false, [&](int column, int row) {
        return "c2/" + stem + "_" + std::to_string(column) + "_" + std::to_string(row) + ".bmp";
    });
}

void add_scene_objects(c_scene& scene)
{
    for (const char* name : {"back", "focus_0", "focus_1", "focus_2", "focus_3"})
        scene.levels.add(KILN_NEW c_scene_level(name));
    for (uint16_t index : {0, 1, 2, 3, 5}) {
        c_object_puzzle* marker = scene.puzzles.add(
            KILN_NEW c_object_puzzle(nullptr, marker_at[index].x, marker_at[index].y, "", index, "focus_0"));
        marker->click_radius = marker_radius;
    }
    for (const collectible_def& c : collectibles)
        scene.collectibles.add(KILN_NEW c_object_collectible(nullptr, c.at.x, c.at.y, c.texture, c.texture, c.set, "focus_0"));
    for (const point& j : jelly_at)
        scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, j.x, j.y, 256.0f, 256.0f, "jelly", "c2/jelly.bmp", "focus_1"));
    scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, marker_at[0].x, marker_at[0].y, 1800.0f, 1800.0f,
                                                "cricket_glow", "glow.bmp", "focus_0"));

    auto add_anim = [&](const char* file, point at, uint16_t speed) {
        scene.anims.add(KILN_NEW c_scene_anim(nullptr, at.x, at.y, file, "focus_0", 0, 0))->anim_speed = speed;
    };
    add_anim("anims/2cricketb.xml", marker_at[0], 256);
    add_anim("anims/2cricket.xml", marker_at[0], 1024);
    add_anim("anims/weavel.xml", weevil_at, 256);
    add_anim("anims/2bugcatcher.xml", catcher_at, 200);

    for (const node_def& def : nodes) {
        c_scene_path_node* node = scene.path_nodes.add(KILN_NEW c_scene_path_node(def.name));
        node->transform.position = vec3(def.at.x, def.at.y, 0.0f);
    }
    auto index_of = [&](const char* name) {
        uint16_t i = 0;
        for (const c_scene_path_node* n : scene.path_nodes) {
            if (n->name == name)
                return i;
            ++i;
        }
        throw std::runtime_error(std::string("c2.xml: no node ") + name);
    };
    auto node = [&](const char* name) { return *std::next(scene.path_nodes.begin(), index_of(name)); };
    for (const link_def& l : links) {
        node(l.from)->paths.add(KILN_NEW c_scene_path_node::path(node(l.to)))->target_index = index_of(l.to);
        if (!l.one_way)
            node(l.to)->paths.add(KILN_NEW c_scene_path_node::path(node(l.from)))->target_index = index_of(l.from);
    }

    for (float x : {0.0f, exit_x}) {
        c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
        camera->position = vec3(x, 0.0f, 0.0f);
        camera->scene_width = scene_width;
        camera->name = x == 0.0f ? "camera1" : "camera2";
    }
}

void require(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error("c2.xml: " + what);
}

// Reads the document back as the chapter does and checks what it relies on.
void check_scene()
{
    c_scene scene;
    scene.load(nullptr, "c2.xml");
    const c_scene_path_node* p = scene.find_path_node("p");
    require(p && !p->paths.empty() && p->paths.front()->target->name == "as", "\"p\" leads along the root first");
    for (const char* a : {"k", "meta1"})
        require(scene.find_path(a, a == std::string("k") ? "meta1" : "meta2") != nullptr, "the way out");
    require(!scene.find_path("meta1", "k") && !scene.find_path("meta2", "meta1"), "the way out is one-way");
    require(scene.find_path("weavel_gate", "g") && scene.find_path("weavel_gate", "w"), "the gate's paths");
    for (const c_scene_path_node* a : scene.path_nodes)
        for (const c_scene_path_node* b : scene.path_nodes)
            require(a == b || !(a->transform.position == b->transform.position), "nodes apart");
    const c_scene_path_node* d = scene.find_path_node("d");
    const c_scene_path_node::path* dead_end = scene.find_path("p", "d");
    require(dead_end != nullptr, "the dead end's path");
    // Where the aphid stands led by a pointer let go on "d": a reach short of it, past the middle.
    const float reach = c_scene_character::follow_reach(scene_width);
    const vec3 stop = d->transform.position - vec3(dead_end->direction.x, dead_end->direction.y, 0.0f) * reach;
    require(reach < dead_end->length * 0.4f, "the dead end longer than two reaches and a half");
    int near_dead_end = 0;
    for (const c_object_collectible* c : scene.collectibles) {
        const vec3 at = c->get_position();
        require(std::fabs(at.x) <= 3000.0f && std::fabs(at.y) <= 1800.0f, c->texture_file_name + ": in view");
        if (c->texture_file_name.find("c2/p3/tube") != std::string::npos)
            near_dead_end += distance_squared_2d(at, d->transform.position) < drain_reach_squared &&
                                     distance_squared_2d(at, stop) < drain_reach_squared
                                 ? 1
                                 : 0;
        else
            require(distance_squared_2d(at, d->transform.position) > 600.0f * 600.0f, "the dead end clear");
    }
    require(near_dead_end == 2, "both tubes by the dead end");
    for (uint16_t index : {0, 1, 2, 3, 5}) {
        const c_object_puzzle* m = scene.find_puzzle(index);
        require(m && m->click_radius == marker_radius && m->anim_file_name.empty(), "markers 0, 1, 2, 3, 5");
    }
    const float apart = std::sqrt(distance_squared_2d(scene.find_puzzle(0)->get_position(), scene.find_puzzle(5)->get_position()));
    require(std::fabs(apart - 1100.0f) < 1.0f, "markers 0 and 5 1100 apart");
    for (const char* anim : {"anims/2cricketb.xml", "anims/2cricket.xml", "anims/weavel.xml", "anims/2bugcatcher.xml"})
        require(scene.find_anim(anim) != nullptr, anim);
    require(scene.find_graphic("cricket_glow") != nullptr, "cricket_glow");
}
}

void make_chapter_2_scene(const c_data_folder& folder)
{
    // The path out moves the camera from the first area to the second as a spring, which runs
    // some 230 units past the second area's middle before it settles back: the exit's picture
    // goes on a tile column (2048 units) beyond the area, so the view never runs off its edge.
    c_canvas area1(4 * tile_pixels, 2 * tile_pixels), area2(5 * tile_pixels, 2 * tile_pixels);
    draw_area1(area1);
    draw_area2(area2);
    const std::vector<tile_cut> tiles1 = save_tiles(area1, folder, "wood");
    const std::vector<tile_cut> tiles2 = save_tiles(area2, folder, "exit");
    write_scene(folder, "c2.xml", [&](c_scene& scene) {
        add_scene_objects(scene);
        const float half_tile = static_cast<float>(tile_pixels * band_scale / 2);
        const float scale = static_cast<float>(band_scale);
        add_tiled_layers(scene, {{"layers/c2_wood.xml", &tiles1, scale, -4096.0f + half_tile, 2048.0f - half_tile, 0.0f, "back"},
                                 {"layers/c2_exit.xml", &tiles2, scale, exit_x - 4096.0f + half_tile, 2048.0f - half_tile,
                                  0.0f, "back"}});
    }, check_scene);
}
