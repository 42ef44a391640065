// The first chapter's scene "c1.xml": a woodland clearing at dusk. A long branch reaches in from
// the upper left; the grub crawls along its underside from path node "4" to "end", where it lets
// itself down. Another branch on the upper right carries a second cocoon. On the mossy ground
// below, six sprouts wait for the hoverfly, whose route crosses the clearing from the left edge
// to the right, pausing beside a tall foxglove. Seed heads and thistle silk lie about, and large
// leaves frame the view. Written through the scene's own serializer, with the pictures drawn in
// Cairo and cut into 512-pixel tiles; the numbers the chapter relies on are checked after the
// document is read back.

#include "kiln2/kiln_geometry.h"

#include "canvas.h"
#include "generator.h"
#include "scene_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr float scene_width = 4096.0f; // the camera "default" at the origin: x +-4096, y +-2048

// The branches and the leaf frame are drawn on the band (scene_writer.h).
// The sky: 1536 x 512 pixels at 8 units a pixel, wider than the band for wide windows.
constexpr float sky_scale = 8.0f;

// The grub's way, a one-way chain under the main branch; the last node is turned by pi, so its
// y axis points down (the thread and the grub go down from it). Every node is turned alike, so
// the grub crawls upside down along the whole branch without turning.
constexpr path_node_def grub_way[] = {
    {"4", {-2700, 1280}}, {"5", {-2050, 1300}}, {"6", {-1400, 1290}}, {"end", {-700, 1260}}};
constexpr float pi_f = 3.14159265f;
constexpr float grub_clearance = 40.0f; // the branch's underside above the grub's way
constexpr float thread_full = 1700.0f;  // how far the chapter lowers the grub

// The hoverfly's route: keys by route time. It passes low over the sprouts as they are to grow,
// waits at 23000 beside the foxglove (marker 2) and leaves off the right edge by 65000.
struct route_key
{
    uint16_t time;
    point at;
};
constexpr route_key hover_route[] = {
    {0, {-4700, 700}},     {8000, {-2500, -850}}, {11600, {-1600, -800}}, {17000, {-300, 100}},
    {23000, {1000, 450}},  {28000, {700, -300}},  {34300, {300, -850}},   {38300, {1100, -850}},
    {42600, {1900, -850}}, {49500, {2700, -850}}, {56000, {3500, 0}},     {65000, {4700, 700}}};
constexpr uint16_t hover_pause = 23000;

// The sprouts, in scene order, under the route at the times the chapter starts them.
constexpr uint16_t sprout_times[6] = {49500, 38300, 42600, 8000, 34300, 11600};
constexpr float ground_y = -1450.0f;
constexpr float sprout_y = -1350.0f;

constexpr point seed_heads[3] = {{-2300, 150}, {2300, -300}, {200, 1150}}; // set 2
constexpr point silk_tufts[2] = {{-1700, 500}, {2500, 800}};               // set 0
constexpr point marker1_at = {-700, 1100};
constexpr point cocoon_b_at = {2600, 1480};
constexpr point foxglove_root = {1350, ground_y};

point route_at(uint16_t t)
{
    for (std::size_t k = 1; k < std::size(hover_route); ++k)
        if (t <= hover_route[k].time) {
            const route_key& a = hover_route[k - 1];
            const route_key& b = hover_route[k];
            const float f = static_cast<float>(t - a.time) / static_cast<float>(b.time - a.time);
            return {a.at.x + (b.at.x - a.at.x) * f, a.at.y + (b.at.y - a.at.y) * f};
        }
    return hover_route[std::size(hover_route) - 1].at;
}

point end_node() { return grub_way[std::size(grub_way) - 1].at; }

// Dusk under the trees: deep blue-green above, warm light low down between distant trunks,
// soft specks of light. Covers x +-6144 at 8 units a pixel.
void draw_sky(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    vertical_gradient(cr, 0, 512,
                      {{0.0, 0.05, 0.12, 0.14}, {0.35, 0.12, 0.26, 0.27}, {0.62, 0.46, 0.48, 0.34},
                       {0.78, 0.78, 0.62, 0.36}, {1.0, 0.34, 0.30, 0.18}});
    cairo_paint(cr);

    c_random random(5);
    // Far trunks in the haze, darker the nearer.
    for (int layer = 0; layer < 3; ++layer) {
        const double shade = 0.30 - layer * 0.08;
        for (int i = 0; i < 9; ++i) {
            const double x = random.between(0, canvas.width());
            const double w = random.between(10, 22) + layer * 8;
            cairo_rectangle(cr, x - w / 2, 0, w, 512);
            cairo_set_source_rgba(cr, shade * 0.5, shade * 0.8, shade * 0.7, 0.35 + layer * 0.15);
            cairo_fill(cr);
        }
    }
    for (int i = 0; i < 60; ++i) {
        const double x = random.between(0, canvas.width());
        const double y = random.between(200, 420);
        const double r = random.between(2, 7);
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.92, 0.65, random.between(0.3, 0.7));
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.92, 0.65, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, x, y, r, 0, 2 * pi);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // The canopy far above: a dark fringe of leaves along the top.
    for (int i = 0; i < 160; ++i) {
        const double x = random.between(-20, canvas.width() + 20);
        const double y = random.between(-10, 40);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, random.between(-1, 1));
        cairo_scale(cr, random.between(12, 24), random.between(5, 9));
        cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.03, 0.08, 0.06, 0.85);
        cairo_fill(cr);
    }
}

// A branch as a band between its underside and its top, narrowing towards its tip; bark
// shading, furrows, and a few leaves on top. Points are world units along its underside, from
// its thick end to its tip; widths in pixels at the two ends.
void draw_branch(cairo_t* cr, const std::vector<point>& underside, double thick, double thin, uint32_t seed)
{
    const std::size_t n = underside.size();
    std::vector<std::array<double, 3>> edge; // px, py of the underside, and the width there
    for (std::size_t i = 0; i < n; ++i) {
        const double f = static_cast<double>(i) / static_cast<double>(n - 1);
        edge.push_back({band_px(underside[i].x), band_py(underside[i].y), thick + (thin - thick) * f});
    }
    cairo_new_path(cr);
    cairo_move_to(cr, edge[0][0], edge[0][1]);
    for (std::size_t i = 1; i < n; ++i)
        cairo_line_to(cr, edge[i][0], edge[i][1]);
    // The rounded tip.
    const auto& tip = edge.back();
    cairo_curve_to(cr, tip[0] + (tip[0] > edge[0][0] ? 12 : -12), tip[1], tip[0] + (tip[0] > edge[0][0] ? 12 : -12),
                   tip[1] - tip[2], tip[0], tip[1] - tip[2]);
    for (std::size_t i = n; i-- > 0;)
        cairo_line_to(cr, edge[i][0], edge[i][1] - edge[i][2]);
    cairo_close_path(cr);
    cairo_pattern_t* bark = cairo_pattern_create_linear(0, edge[0][1] - edge[0][2], 0, edge[0][1]);
    cairo_pattern_add_color_stop_rgb(bark, 0, 0.46, 0.34, 0.22);
    cairo_pattern_add_color_stop_rgb(bark, 0.45, 0.34, 0.24, 0.15);
    cairo_pattern_add_color_stop_rgb(bark, 1, 0.16, 0.11, 0.07);
    cairo_set_source(cr, bark);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bark);
    cairo_set_source_rgb(cr, 0.10, 0.07, 0.04);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);

    // Furrows running along it.
    c_random random(seed);
    cairo_set_line_width(cr, 1.4);
    for (int k = 0; k < 5; ++k) {
        const double share = 0.2 + 0.15 * k;
        cairo_new_path(cr);
        for (std::size_t i = 0; i < n; ++i)
            cairo_line_to(cr, edge[i][0], edge[i][1] - edge[i][2] * share + random.between(-2, 2));
        cairo_set_source_rgba(cr, 0.12, 0.08, 0.05, 0.5);
        cairo_stroke(cr);
    }
    // Leaves on short stalks along its top.
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (int k = 0; k < 3; ++k) {
            const double f = random.next();
            const double x = edge[i][0] + (edge[i + 1][0] - edge[i][0]) * f;
            const double y = edge[i][1] - edge[i][2] + (edge[i + 1][1] - edge[i + 1][2] - edge[i][1] + edge[i][2]) * f;
            const double a = random.between(-2.4, -0.7);
            const double l = random.between(26, 44);
            cairo_save(cr);
            cairo_translate(cr, x, y + 2);
            cairo_rotate(cr, a);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, l * 0.3, -l * 0.3, l * 0.8, -l * 0.25, l, 0);
            cairo_curve_to(cr, l * 0.8, l * 0.25, l * 0.3, l * 0.3, 0, 0);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.20 + random.between(0, 0.1), 0.42 + random.between(0, 0.12), 0.16);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.08, 0.20, 0.06);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
}

// Moss and dark soil across the bottom, with pebbles, grass and a few small mushrooms.
void draw_ground(cairo_t* cr)
{
    const double top = band_py(ground_y);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 1024);
    for (int x = 0; x <= 2048; x += 8)
        cairo_line_to(cr, x, top + 6 * std::sin(x * 0.011) + 4 * std::sin(x * 0.037 + 1));
    cairo_line_to(cr, 2048, 1024);
    cairo_close_path(cr);
    vertical_gradient(cr, top - 10, 1024, {{0, 0.24, 0.36, 0.14}, {0.12, 0.20, 0.26, 0.10}, {0.3, 0.17, 0.13, 0.08},
                                           {1, 0.08, 0.06, 0.04}});
    cairo_fill(cr);

    c_random random(17);
    for (int i = 0; i < 70; ++i) {
        const double x = random.between(0, 2048);
        const double y = random.between(top + 25, 1015);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, random.between(4, 10), random.between(3, 6));
        cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
        cairo_restore(cr);
        const double g = random.between(0.25, 0.45);
        cairo_set_source_rgb(cr, g, g * 0.95, g * 0.85);
        cairo_fill(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 700; ++i) {
        const double x = random.between(0, 2048);
        const double y = top + 6 * std::sin(x * 0.011) + 4 * std::sin(x * 0.037 + 1) + 4;
        const double h = random.between(6, 22);
        const double lean = random.between(-6, 6);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x, y - h * 0.5, x + lean * 0.5, y - h * 0.8, x + lean, y - h);
        const double s = random.between(0.8, 1.25);
        cairo_set_source_rgb(cr, 0.16 * s, 0.34 * s, 0.12 * s);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 5; ++i) {
        const double x = random.between(60, 1990);
        const double y = top + 8;
        cairo_rectangle(cr, x - 2, y - 14, 4, 14);
        cairo_set_source_rgb(cr, 0.90, 0.86, 0.76);
        cairo_fill(cr);
        cairo_arc(cr, x, y - 14, 9, pi, 2 * pi);
        cairo_set_source_rgb(cr, 0.72, 0.30, 0.18);
        cairo_fill(cr);
    }
}

// A foxglove: a tall stem rising from the ground, purple bells hanging along its upper part.
void draw_foxglove(cairo_t* cr)
{
    const double x0 = band_px(foxglove_root.x), y0 = band_py(foxglove_root.y);
    const double x1 = band_px(foxglove_root.x - 60), y1 = band_py(780);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + 8, y0 - 200, x1 + 10, y1 + 150, x1, y1);
    cairo_set_source_rgb(cr, 0.22, 0.40, 0.16);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // Leaves at its foot.
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, x0, y0 - 6);
        cairo_scale(cr, side, 1);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 20, -30, 60, -40, 84, -24);
        cairo_curve_to(cr, 60, -6, 24, 4, 0, 0);
        cairo_close_path(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.20, 0.44, 0.18);
        cairo_fill(cr);
    }
    // Bells, smaller towards the top.
    for (int k = 0; k < 9; ++k) {
        const double t = 0.35 + 0.07 * k;
        const double y = y0 + (y1 - y0) * t;
        const double x = x0 + (x1 - x0) * t + 6;
        const double s = 1.2 - 0.08 * k;
        cairo_save(cr);
        cairo_translate(cr, x + 4, y);
        cairo_rotate(cr, 0.5);
        cairo_scale(cr, s, s);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 10, -4, 22, 0, 26, 18);
        cairo_curve_to(cr, 20, 24, 8, 26, 0, 22);
        cairo_curve_to(cr, 2, 14, -2, 6, 0, 0);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 26, 22);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.30, 0.62);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.86, 0.52, 0.82);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_arc(cr, 16, 16, 2, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.98, 0.92, 0.96);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void draw_branches(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    draw_ground(cr);
    draw_foxglove(cr);
    // The main branch: from the left edge along the grub's way, ending a little past "end".
    std::vector<point> main{{-4160, 1330}};
    for (const path_node_def& node : grub_way)
        main.push_back({node.at.x, node.at.y + grub_clearance});
    main.push_back({end_node().x + 380, end_node().y + grub_clearance + 8});
    draw_branch(cr, main, 56, 20, 3);
    // The branch of the other cocoon, in from the right edge.
    draw_branch(cr, {{4160, 1580}, {cocoon_b_at.x + 300, 1520}, {cocoon_b_at.x, cocoon_b_at.y + 10}, {1650, 1540}}, 48,
                14, 9);
}

// A large leaf from a corner of the view inwards: its midrib from (x0, y0) to (x1, y1), pixels.
void leaf(cairo_t* cr, double x0, double y0, double x1, double y1, double width, double light)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    cairo_save(cr);
    cairo_translate(cr, x0, y0);
    cairo_rotate(cr, std::atan2(dy, dx));
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, length * 0.25, -width, length * 0.75, -width * 0.8, length, 0);
    cairo_curve_to(cr, length * 0.75, width * 0.8, length * 0.25, width, 0, 0);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -width, 0, width);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.06 * light, 0.20 * light, 0.08 * light);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.12 * light, 0.32 * light, 0.12 * light);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.04 * light, 0.14 * light, 0.05 * light);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.30 * light, 0.50 * light, 0.24 * light, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, length * 0.96, 0);
    cairo_stroke(cr);
    for (int k = 1; k < 8; ++k) {
        const double x = length * k / 8.5;
        for (int side : {-1, 1}) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x + length * 0.08, side * width * 0.55 * std::sin(pi * k / 8.5));
        }
    }
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Dark leaves in the four corners, clear of everything the player plays with.
void draw_leaves(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    leaf(cr, -20, 1040, 230, 820, 60, 0.8);
    leaf(cr, -30, 960, 180, 900, 40, 1.0);
    leaf(cr, 40, 1060, 120, 840, 36, 0.7);
    leaf(cr, 2068, 1040, 1830, 830, 62, 0.8);
    leaf(cr, 2070, 950, 1880, 900, 40, 1.0);
    leaf(cr, 2000, 1060, 1930, 850, 34, 0.7);
    leaf(cr, -20, -20, 190, 90, 46, 0.7);
    leaf(cr, 2068, -20, 1860, 100, 50, 0.7);
}

void require(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error("c1.xml: " + what);
}

float distance(const vec3& a, const vec3& b) { return std::sqrt(distance_squared_2d(a, b)); }

// Reads the document back as the chapter does and checks what it relies on.
void check_scene()
{
    c_scene scene;
    scene.load(nullptr, "c1.xml");
    std::vector<std::string> names;
    for (const c_scene_level* level : scene.levels)
        names.push_back(level->name);
    require(names == std::vector<std::string>{"back", "focus_0", "focus_1", "focus_2", "focus_3"}, "levels");
    const c_scene_camera_node* camera = scene.cameras.empty() ? nullptr : scene.cameras.front();
    require(camera && camera->name == "default" && camera->position == vec3() && camera->scene_width == scene_width,
            "the camera \"default\"");

    // The grub's way: one way from "4" to "end", no branch, "end" a dead end turned by pi.
    const c_scene_path_node* node = scene.find_path_node("4");
    const c_scene_path_node* end = scene.find_path_node("end");
    require(node && end, "the nodes \"4\" and \"end\"");
    float length = 0.0f;
    while (node != end) {
        require(node->paths.size() == 1 && node->paths.front()->target, node->name + ": one path on");
        require(std::fabs(node->transform.rotation - pi_f) < 1e-6f, node->name + ": turned by pi");
        length += node->paths.front()->length;
        node = node->paths.front()->target;
    }
    require(end->paths.empty() && std::fabs(end->transform.rotation - pi_f) < 1e-6f, "end: a dead end turned by pi");
    require(length > 1900.0f && length < 2200.0f, "the grub's way is about 2000 long");
    require(end->transform.position.y >= 1200.0f, "end: high enough to be lowered 1700 in view");

    const c_object_puzzle* markers[3] = {scene.find_puzzle(0), scene.find_puzzle(1), scene.find_puzzle(2)};
    for (const c_object_puzzle* marker : markers)
        require(marker && marker->anim_file_name.empty() && marker->click_radius == 512.0f, "markers 0 to 2");
    require(distance(markers[1]->get_position(), end->transform.position) < 300.0f, "marker 1 by the hanging grub");
    require(distance(markers[0]->get_position(), end->transform.position - vec3(0, thread_full, 0)) < 1.0f,
            "marker 0 where the grub is lowered to");

    const c_scene_anim* hover = scene.find_anim("anims/1hover.xml");
    require(hover && hover->m_transforms.count(0) && hover->m_transforms.count(hover_pause) &&
                hover->m_transforms.rbegin()->first <= 65000,
            "the hoverfly's route");
    require(distance(markers[2]->get_position(), hover->m_transforms.at(hover_pause).position) < 1.0f,
            "marker 2 where the hoverfly waits");
    const c_scene_anim* cocoon_a = scene.find_anim("anims/cacoona.xml");
    require(cocoon_a && distance(cocoon_a->anim_set.m_base_transform.position, markers[0]->get_position()) < 1.0f,
            "cocoon A where the grub is lowered to");
    require(scene.find_anim("anims/cacoonb.xml") != nullptr, "cocoon B");

    int sprouts = 0;
    for (const c_object_collectible* c : scene.collectibles) {
        const vec3 p = c->get_position();
        require(std::fabs(p.x) <= 3000.0f && std::fabs(p.y) <= 1800.0f, c->texture_file_name + ": in view");
        for (const c_object_puzzle* marker : markers)
            require(distance(p, marker->get_position()) >= 600.0f, c->texture_file_name + ": clear of the markers");
        if (c->puzzle_index == 1) {
            require(sprouts < 6 && std::fabs(p.x - route_at(sprout_times[sprouts]).x) < 1.0f,
                    c->texture_file_name + ": under the hoverfly's route when it grows");
            ++sprouts;
        }
    }
    require(sprouts == 6, "six sprouts");
    for (const c_object_puzzle* marker : markers)
        require(std::fabs(marker->get_position().x) <= 3000.0f && std::fabs(marker->get_position().y) <= 1800.0f,
                "markers in view");
    for (const path_node_def& n : grub_way)
        require(std::fabs(n.at.x) <= 3000.0f - 300.0f && std::fabs(n.at.y) <= 1800.0f, "the grub's way in view");
}

// The heading of a creature drawn facing -x that moves along d, turned to lie within pi of
// the previous one.
float heading(float dx, float dy, float previous)
{
    float a = std::atan2(-dy, -dx);
    while (a - previous > pi_f)
        a -= 2.0f * pi_f;
    while (a - previous < -pi_f)
        a += 2.0f * pi_f;
    return a;
}

void add_scene_objects(c_scene& scene)
{
    for (const char* name : {"back", "focus_0", "focus_1", "focus_2", "focus_3"})
        scene.levels.add(KILN_NEW c_scene_level(name));

    // Markers: none has a picture of its own.
    const point end = end_node();
    scene.puzzles.add(KILN_NEW c_object_puzzle(nullptr, marker1_at.x, marker1_at.y, "", 1, "focus_0"));
    const point pause = route_at(hover_pause);
    scene.puzzles.add(KILN_NEW c_object_puzzle(nullptr, pause.x, pause.y, "", 2, "focus_0"));
    scene.puzzles.add(KILN_NEW c_object_puzzle(nullptr, end.x, end.y - thread_full, "", 0, "focus_0"));

    for (uint16_t t : sprout_times)
        scene.collectibles.add(KILN_NEW c_object_collectible(nullptr, route_at(t).x, sprout_y, "c1/sprout.bmp",
                                                             "c1/sprout.bmp", 1, "focus_0"));
    for (const point& p : seed_heads)
        scene.collectibles.add(
            KILN_NEW c_object_collectible(nullptr, p.x, p.y, "c1/seed_head.bmp", "c1/seed_head.bmp", 2, "focus_0"));
    for (const point& p : silk_tufts)
        scene.collectibles.add(KILN_NEW c_object_collectible(nullptr, p.x, p.y, "c1/silk.bmp", "c1/silk.bmp", 0, "focus_0"));

    // The hoverfly flies, pauses hovering at 23000, and flies on.
    c_scene_anim* hover = scene.anims.add(
        KILN_NEW c_scene_anim(nullptr, hover_route[0].at.x, hover_route[0].at.y, "anims/1hover.xml", "focus_0", 0, 0));
    hover->anim_speed = 2048;
    float previous = pi_f;
    for (std::size_t k = 0; k < std::size(hover_route); ++k) {
        const point& a = hover_route[k == 0 ? 0 : k - 1].at;
        const point& b = hover_route[k + 1 == std::size(hover_route) ? k : k + 1].at;
        transform t;
        t.position = vec3(hover_route[k].at.x, hover_route[k].at.y, 0.0f);
        previous = heading(b.x - a.x, b.y - a.y, previous);
        t.set_rotation(previous);
        hover->m_transforms[hover_route[k].time] = t;
    }
    hover->set_change(0, c_scene_anim::change_anims_node("fly", 2048, "fly", 2048));
    hover->set_change(hover_pause, c_scene_anim::change_anims_node("hover", 2048, "hover", 2048));
    hover->set_change(hover_pause + 10, c_scene_anim::change_anims_node("fly", 2048, "fly", 2048));
    hover->anim_set.m_base_transform = hover->m_transforms.begin()->second;

    // The grub's cocoon hangs where it is lowered to, drawn over it; the other on its branch.
    scene.anims.add(
        KILN_NEW c_scene_anim(nullptr, end.x, end.y - thread_full, "anims/cacoona.xml", "focus_1", 0, 0));
    scene.anims.add(KILN_NEW c_scene_anim(nullptr, cocoon_b_at.x, cocoon_b_at.y, "anims/cacoonb.xml", "focus_0", 0, 0));

    std::vector<c_scene_path_node*> nodes;
    for (const path_node_def& def : grub_way) {
        c_scene_path_node* node = scene.path_nodes.add(KILN_NEW c_scene_path_node(def.name));
        node->transform.position = vec3(def.at.x, def.at.y, 0.0f);
        node->transform.set_rotation(pi_f);
        nodes.push_back(node);
    }
    for (std::size_t k = 0; k + 1 < nodes.size(); ++k) {
        c_scene_path_node::path* p = nodes[k]->paths.add(KILN_NEW c_scene_path_node::path(nodes[k + 1]));
        p->target_index = static_cast<uint16_t>(k + 1);
    }

    c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
    camera->position = vec3();
    camera->scene_width = scene_width;
    camera->name = "default";
}
}

void make_chapter_1_scene(const c_data_folder& folder)
{
    c_canvas sky(3 * tile_pixels, tile_pixels), branches(4 * tile_pixels, 2 * tile_pixels),
        leaves(4 * tile_pixels, 2 * tile_pixels);
    draw_sky(sky);
    draw_branches(branches);
    draw_leaves(leaves);
    const std::vector<tile_cut> sky_tiles = save_tiles(sky, folder, "c1", "sky", bmp_kind::rgb);
    const std::vector<tile_cut> branch_tiles = save_tiles(branches, folder, "c1", "branches", bmp_kind::rgba);
    const std::vector<tile_cut> leaf_tiles = save_tiles(leaves, folder, "c1", "leaves", bmp_kind::rgba);

    write_scene(folder, "c1.xml", [&](c_scene& scene) {
        add_scene_objects(scene);
        // A tile's centre lies at the layer's place plus its pixel offset times the scale (y
        // down): the picture's top-left tile is centred half a tile in from the band's corner.
        const float band_tile = tile_pixels * band_scale / 2.0f;
        const float sky_x = -6144.0f + tile_pixels * sky_scale / 2.0f;
        const float band_x = -4096.0f + band_tile, band_y = 2048.0f - band_tile;
        add_tiled_layers(scene, {{"layers/c1_sky.xml", &sky_tiles, sky_scale, sky_x, 0.0f, 1.0f, "back"},
                                 {"layers/c1_branches.xml", &branch_tiles, band_scale, band_x, band_y, 0.0f, "back"},
                                 {"layers/c1_leaves.xml", &leaf_tiles, band_scale, band_x, band_y, 0.0f, "focus_2"}});
    }, check_scene);
}
