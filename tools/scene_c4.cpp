// The fourth chapter's scene "c4.xml": a garden border at dusk, seen whole in one view. A trodden
// earth way runs from the left edge to a gap in the hedge on the right; the bee walks it. Red
// poppies grow in a bed on the left, their seed heads under fallen petals. A stag beetle stands
// on the way at node "26"; further on a ditch cuts the way (a twig can be laid across it), a
// maggot lies across it, and a sleeping beetle blocks the last stretch. A carved face on a tree
// trunk is broken, and a lantern flower hangs dark above the way. Written through the scene's
// own serializer, with the pictures drawn in Cairo and cut into 512-pixel tiles; what the
// chapter relies on is checked after the document is read back.

#include "kiln2/kiln_geometry.h"

#include "canvas.h"
#include "generator.h"
#include "scene_writer.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr float scene_width = 4096.0f; // camera "camera1" at the origin: x +-4096, y +-2048
constexpr float sky_scale = 8.0f;      // the sky: 1536 x 512 pixels, wider for wide windows
constexpr float pi_f = 3.14159265f;

struct node_def
{
    const char* name;
    point at;
};
// The way from left to right; consecutive nodes are joined both ways except across the gates.
constexpr node_def way[] = {
    {"start", {-3000, -1000}}, {"1", {-2500, -1000}}, {"2", {-2000, -980}}, {"10", {-1600, -960}},
    {"25", {-1300, -950}},     {"26", {-1000, -950}}, {"27", {-600, -950}}, {"14", {-300, -950}},
    {"15", {0, -950}},         {"4", {560, -950}},    {"31", {900, -900}},  {"32", {1250, -880}},
    {"33", {1800, -880}},      {"41", {2150, -860}},  {"42", {2450, -850}}, {"43", {2850, -850}},
    {"90", {3200, -850}},      {"91", {3700, -850}},
};
// One-way gates, each shut by the chapter until its set is used (the exit stays open).
const std::set<std::string> gate_starts = {"26", "15", "32", "42", "90"};

struct marker_def
{
    uint16_t index;
    point at;
};
constexpr marker_def markers[] = {
    {1, {280, -600}},   // the stick
    {2, {-2950, -250}}, // above "start"; its hint hand clear of the bar's resting icons on the left
    {3, {-2100, 150}},  // the poppy bed
    {4, {1525, -600}},  // the maggot
    {5, {2650, -450}},  // the sleeping beetle
    {6, {700, 500}},    // the broken carving
    {7, {2000, 700}},   // the dark lantern flower
};

constexpr point poppies[3] = {{-2650, -790}, {-2050, -760}, {-1450, -740}};
// Petals around each poppy, as offsets.
constexpr point petal_offsets[3] = {{-80, 40}, {70, 50}, {0, -70}};
constexpr point mask_at = {-1500, 300};

struct collectible_def
{
    const char* texture;
    uint16_t index;
    point at;
};
constexpr collectible_def open_collectibles[] = {
    {"c4/p1/twine1.bmp", 1, {-2900, 900}},   {"c4/p1/twine2.bmp", 1, {1300, 1300}},
    {"c4/p4/berry1.bmp", 4, {-600, 1100}},   {"c4/p4/berry2.bmp", 4, {3300, 1000}},
    {"c4/p0/dew1.bmp", 5, {2300, 1400}},     {"c4/p0/dew2.bmp", 5, {-2500, 1300}},
    {"c4/p5/chip1.bmp", 6, {-1200, -300}},   {"c4/p5/chip2.bmp", 6, {3400, -200}},
    {"c4/p7/firefly1.bmp", 7, {-300, 300}},  {"c4/p7/firefly2.bmp", 7, {1000, -250}},
};

constexpr point stag_at = {-820, -980};
constexpr point stick_upright = {60, -980};
constexpr point stick_laid = {40, -960};
constexpr point maggot_at = {1525, -900};
constexpr point carving_at = {700, 500};
constexpr point lantern_at = {2000, 700};
constexpr point beetle_at = {2650, -560};

// Dusk: a deep blue sky fading to amber at the horizon, a few early stars.
void draw_sky(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    vertical_gradient(cr, 0, 512, {{0, 0.08, 0.10, 0.24}, {0.5, 0.30, 0.26, 0.40}, {0.8, 0.78, 0.52, 0.36},
                                   {1, 0.40, 0.28, 0.20}});
    cairo_paint(cr);
    c_random random(21);
    for (int i = 0; i < 50; ++i) {
        cairo_arc(cr, random.between(0, canvas.width()), random.between(0, 200), random.between(0.6, 1.6), 0, 2 * pi);
        cairo_set_source_rgba(cr, 1, 1, 0.9, random.between(0.3, 0.8));
        cairo_fill(cr);
    }
    // Far hedges along the horizon.
    cairo_move_to(cr, 0, 512);
    for (int x = 0; x <= canvas.width(); x += 12)
        cairo_line_to(cr, x, 380 + 18 * std::sin(x * 0.02) + random.between(-6, 6));
    cairo_line_to(cr, canvas.width(), 512);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.10, 0.16, 0.12);
    cairo_fill(cr);
}

// The border's earth with grass along its top edge.
void draw_ground(cairo_t* cr, c_random& random)
{
    const double top = band_py(-700);
    cairo_move_to(cr, 0, 1024);
    for (int x = 0; x <= 2048; x += 8)
        cairo_line_to(cr, x, top + 10 * std::sin(x * 0.013));
    cairo_line_to(cr, 2048, 1024);
    cairo_close_path(cr);
    vertical_gradient(cr, top, 1024, {{0, 0.22, 0.30, 0.12}, {0.15, 0.24, 0.18, 0.10}, {1, 0.10, 0.07, 0.04}});
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 900; ++i) {
        const double x = random.between(0, 2048);
        const double y = top + 10 * std::sin(x * 0.013) + 3;
        const double h = random.between(8, 30);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + random.between(-6, 6), y - h);
        const double s = random.between(0.8, 1.2);
        cairo_set_source_rgb(cr, 0.18 * s, 0.36 * s, 0.14 * s);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
}

// The trodden way: a pale band through the nodes, broken by the ditch between "15" and "4".
void draw_way(cairo_t* cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        for (const node_def& n : way)
            cairo_line_to(cr, band_px(n.at.x), band_py(n.at.y - 40));
        cairo_set_source_rgb(cr, pass ? 0.52 : 0.36, pass ? 0.42 : 0.28, pass ? 0.28 : 0.18);
        cairo_set_line_width(cr, pass ? 40 : 52);
        cairo_stroke(cr);
    }
    // The ditch, dark and deep.
    const double x0 = band_px(80), x1 = band_px(500), y = band_py(-990);
    cairo_move_to(cr, x0, y - 20);
    cairo_curve_to(cr, x0 + 20, y + 80, x1 - 20, y + 80, x1, y - 20);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.06, 0.04, 0.03);
    cairo_fill(cr);
}

// A poppy on a hairy stem, its four red petals open round a dark heart.
void draw_poppy(cairo_t* cr, double x, double y, double size)
{
    cairo_move_to(cr, x, band_py(-800));
    cairo_curve_to(cr, x + 4, y + 80, x - 6, y + 30, x, y);
    cairo_set_source_rgb(cr, 0.28, 0.42, 0.20);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k) {
        const double a = k * pi / 2 + 0.4;
        oval_path(cr, x + size * 0.6 * std::cos(a), y + size * 0.5 * std::sin(a), size * 0.75, size * 0.6, a);
        cairo_set_source_rgb(cr, 0.86 - k * 0.04, 0.10, 0.08);
        cairo_fill(cr);
    }
    cairo_arc(cr, x, y, size * 0.3, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.10, 0.06, 0.10);
    cairo_fill(cr);
}

// The poppy bed behind the first stretch of the way.
void draw_poppy_bed(cairo_t* cr, c_random& random)
{
    for (int i = 0; i < 14; ++i) {
        const double x = band_px(random.between(-3200, -1200));
        const double y = band_py(random.between(-200, 500));
        draw_poppy(cr, x, y, random.between(18, 30));
    }
}

// A tree trunk on the right of the middle, a carved face on it broken away, leaving a rough
// hollow; the mended face is drawn over it by the chapter.
void draw_trunk(cairo_t* cr)
{
    const double x = band_px(carving_at.x), top = 0, bottom = band_py(-760);
    cairo_move_to(cr, x - 90, bottom);
    cairo_curve_to(cr, x - 70, 600, x - 80, 300, x - 70, top);
    cairo_line_to(cr, x + 70, top);
    cairo_curve_to(cr, x + 80, 300, x + 70, 600, x + 95, bottom);
    cairo_close_path(cr);
    cairo_pattern_t* bark = cairo_pattern_create_linear(x - 90, 0, x + 90, 0);
    cairo_pattern_add_color_stop_rgb(bark, 0, 0.14, 0.09, 0.05);
    cairo_pattern_add_color_stop_rgb(bark, 0.4, 0.36, 0.26, 0.16);
    cairo_pattern_add_color_stop_rgb(bark, 1, 0.12, 0.08, 0.05);
    cairo_set_source(cr, bark);
    cairo_fill(cr);
    cairo_pattern_destroy(bark);
    // The broken hollow where the face was.
    const double cy = band_py(carving_at.y);
    cairo_move_to(cr, x - 80, cy - 50);
    cairo_line_to(cr, x - 30, cy - 64);
    cairo_line_to(cr, x + 10, cy - 40);
    cairo_line_to(cr, x + 78, cy - 58);
    cairo_line_to(cr, x + 70, cy + 20);
    cairo_line_to(cr, x + 84, cy + 58);
    cairo_line_to(cr, x - 20, cy + 64);
    cairo_line_to(cr, x - 84, cy + 40);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.07, 0.04, 0.02);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.56, 0.40, 0.22);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A shard of the old face still in place: one eye.
    oval_path(cr, x - 40, cy - 20, 12, 8);
    cairo_set_source_rgb(cr, 0.46, 0.32, 0.18);
    cairo_fill(cr);
}

// A lantern flower hanging dark from an arching stem.
void draw_lantern(cairo_t* cr)
{
    const double x = band_px(lantern_at.x), y = band_py(lantern_at.y);
    cairo_move_to(cr, x + 260, band_py(-760));
    cairo_curve_to(cr, x + 240, y - 100, x + 60, y - 140, x, y - 40);
    cairo_set_source_rgb(cr, 0.20, 0.32, 0.16);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_move_to(cr, x, y - 40);
    cairo_curve_to(cr, x + 44, y - 30, x + 44, y + 40, x, y + 52);
    cairo_curve_to(cr, x - 44, y + 40, x - 44, y - 30, x, y - 40);
    cairo_set_source_rgb(cr, 0.30, 0.20, 0.12);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.14, 0.08, 0.05);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (const double dx : {-18.0, 0.0, 18.0}) {
        cairo_move_to(cr, x + dx * 0.4, y - 36);
        cairo_curve_to(cr, x + dx * 1.4, y, x + dx * 1.3, y + 30, x + dx * 0.5, y + 50);
    }
    cairo_stroke(cr);
}

// The beetle asleep across the last stretch: a domed dark shell, legs tucked.
void draw_beetle(cairo_t* cr)
{
    const double x = band_px(beetle_at.x), y = band_py(beetle_at.y);
    oval_path(cr, x, y, 70, 48);
    fill_radial_preserve(cr, x - 20, y - 24, 4, x, y, 72, {0.26, 0.34, 0.28}, {0.04, 0.06, 0.05});
    cairo_set_source_rgb(cr, 0.02, 0.03, 0.02);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, x, y - 46);
    cairo_line_to(cr, x, y + 46);
    cairo_stroke(cr);
    oval_path(cr, x - 78, y + 8, 20, 16);
    cairo_set_source_rgb(cr, 0.06, 0.08, 0.06);
    cairo_fill(cr);
}

// The hedge at the right edge with its gap where the way leaves.
void draw_hedge(cairo_t* cr, c_random& random)
{
    for (int i = 0; i < 260; ++i) {
        const double x = band_px(random.between(3500, 4200));
        const double y = band_py(random.between(-1100, 1900));
        if (y > band_py(-500) && y < band_py(-1050) && x < band_px(3950))
            continue; // the gap
        oval_path(cr, x, y, random.between(10, 22), random.between(6, 12), random.between(0, pi));
        const double s = random.between(0.7, 1.2);
        cairo_set_source_rgb(cr, 0.10 * s, 0.24 * s, 0.10 * s);
        cairo_fill(cr);
    }
}

void draw_garden(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    c_random random(8);
    draw_poppy_bed(cr, random);
    draw_trunk(cr);
    draw_lantern(cr);
    draw_ground(cr, random);
    draw_way(cr);
    draw_beetle(cr);
    draw_hedge(cr, random);
}

// Tall grass and a few leaves along the bottom edge, in front of everything.
void draw_front(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    c_random random(77);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 300; ++i) {
        const double x = random.between(0, 2048);
        const double h = random.between(30, 110);
        const double lean = random.between(-20, 20);
        cairo_move_to(cr, x, 1024);
        cairo_curve_to(cr, x, 1024 - h * 0.5, x + lean * 0.5, 1024 - h * 0.8, x + lean, 1024 - h);
        const double s = random.between(0.6, 1.0);
        cairo_set_source_rgb(cr, 0.10 * s, 0.26 * s, 0.08 * s);
        cairo_set_line_width(cr, random.between(2, 4));
        cairo_stroke(cr);
    }
}

std::vector<tile_cut> save_tiles(const c_canvas& picture, const c_data_folder& folder, const std::string& stem,
                                 bmp_kind kind)
{
    return cut_tiles(picture, folder, kind, true, [&](int column, int row) {
        return "c4/" + stem + "_" + std::to_string(column) + "_" + std::to_string(row) + ".bmp";
    });
}

void require(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error("c4.xml: " + what);
}

// Reads the document back as the chapter does: every node of the way, and the gates' paths
// (the tests check the way further).
void check_scene()
{
    c_scene scene;
    scene.load(nullptr, "c4.xml");
    for (const node_def& n : way)
        require(scene.find_path_node(n.name) != nullptr, std::string("node ") + n.name);
    for (std::size_t k = 0; k + 1 < std::size(way); ++k)
        if (gate_starts.count(way[k].name))
            require(scene.find_path(way[k].name, way[k + 1].name) != nullptr, std::string("the gate at ") + way[k].name);
}

transform place_at(const point& p, float rotation)
{
    transform t;
    t.position = vec3(p.x, p.y, 0.0f);
    t.set_rotation(rotation);
    return t;
}

void add_scene_objects(c_scene& scene)
{
    for (const char* name : {"back", "focus_1", "focus_0", "focus_3"})
        scene.levels.add(KILN_NEW c_scene_level(name));

    for (const marker_def& m : markers)
        scene.puzzles.add(KILN_NEW c_object_puzzle(nullptr, m.at.x, m.at.y, "", m.index, "focus_0"));

    for (int k = 0; k < 3; ++k)
        scene.collectibles.add(KILN_NEW c_object_collectible(nullptr, poppies[k].x, poppies[k].y,
                                                             "c4/p3/poppy" + std::to_string(k + 1) + ".bmp",
                                                             "c4/p3/poppy" + std::to_string(k + 1) + ".bmp", 3, "focus_1"));
    scene.collectibles.add(
        KILN_NEW c_object_collectible(nullptr, mask_at.x, mask_at.y, "c4/p2/mask1.bmp", "c4/p2/mask1.bmp", 2, "focus_0"));
    for (const collectible_def& c : open_collectibles)
        scene.collectibles.add(
            KILN_NEW c_object_collectible(nullptr, c.at.x, c.at.y, c.texture, c.texture, c.index, "focus_0"));

    // The petals lie over the poppies, turned every way.
    int turn = 0;
    for (const point& p : poppies)
        for (const point& o : petal_offsets) {
            c_scene_graphic* g = scene.graphics.add(
                KILN_NEW c_scene_graphic(nullptr, p.x + o.x, p.y + o.y, 150.0f, 150.0f, "petal", "c4/petal.bmp", "focus_1"));
            g->transform.set_rotation(static_cast<float>(turn++) * 2.1f);
        }
    scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, carving_at.x, carving_at.y, 360.0f, 240.0f, "front",
                                                "c4/front.bmp", "focus_1"));
    scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, beetle_at.x, beetle_at.y, 300.0f, 300.0f, "beetle_glow",
                                                "glow.bmp", "focus_1"));

    scene.anims.add(KILN_NEW c_scene_anim(nullptr, stag_at.x, stag_at.y, "anims/4stag.xml", "focus_0", 0, 0));
    c_scene_anim* stick = scene.anims.add(
        KILN_NEW c_scene_anim(nullptr, stick_upright.x, stick_upright.y, "anims/4stick.xml", "focus_0", 0, 0));
    stick->anim_speed = 256;
    stick->set_transform_key(0, place_at(stick_upright, 0.0f));
    stick->set_transform_key(32000, place_at(stick_laid, -pi_f / 2.0f));
    c_scene_anim* maggot =
        scene.anims.add(KILN_NEW c_scene_anim(nullptr, maggot_at.x, maggot_at.y, "anims/4maggotb.xml", "focus_0", 0, 0));
    maggot->anim_speed = 300;

    std::map<std::string, c_scene_path_node*> nodes;
    for (const node_def& def : way) {
        c_scene_path_node* node = scene.path_nodes.add(KILN_NEW c_scene_path_node(def.name));
        node->transform.position = vec3(def.at.x, def.at.y, 0.0f);
        nodes[def.name] = node;
    }
    for (std::size_t k = 0; k + 1 < std::size(way); ++k) {
        c_scene_path_node* from = nodes[way[k].name];
        c_scene_path_node* to = nodes[way[k + 1].name];
        if (gate_starts.count(from->name))
            from->paths.add(KILN_NEW c_scene_path_node::path(to));
        else
            connect_path_nodes(from, to, scene.cameras, "", 0);
    }
    scene.store_path_indices();

    c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
    camera->position = vec3();
    camera->scene_width = scene_width;
    camera->name = "camera1";
}
}

void make_chapter_4_scene(const c_data_folder& folder)
{
    c_canvas sky(3 * tile_pixels, tile_pixels), garden(4 * tile_pixels, 2 * tile_pixels),
        front(4 * tile_pixels, 2 * tile_pixels);
    draw_sky(sky);
    draw_garden(garden);
    draw_front(front);
    const std::vector<tile_cut> sky_tiles = save_tiles(sky, folder, "sky", bmp_kind::rgb);
    const std::vector<tile_cut> garden_tiles = save_tiles(garden, folder, "garden", bmp_kind::rgba);
    const std::vector<tile_cut> front_tiles = save_tiles(front, folder, "front", bmp_kind::rgba);

    write_scene(folder, "c4.xml", [&](c_scene& scene) {
        add_scene_objects(scene);
        const float band_tile = tile_pixels * band_scale / 2.0f;
        const float sky_x = -6144.0f + tile_pixels * sky_scale / 2.0f;
        const float band_x = -4096.0f + band_tile, band_y = 2048.0f - band_tile;
        add_tiled_layers(scene, {{"layers/c4_sky.xml", &sky_tiles, sky_scale, sky_x, 0.0f, 1.0f, "back"},
                                 {"layers/c4_garden.xml", &garden_tiles, band_scale, band_x, band_y, 0.0f, "back"},
                                 {"layers/c4_front.xml", &front_tiles, band_scale, band_x, band_y, 0.0f, "focus_3"}});
    }, check_scene);
}
