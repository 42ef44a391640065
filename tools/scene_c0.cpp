// The title scene "c0.xml": a dusk sky fixed on screen, three strips of landscape (bluish far
// hills, green hills with clumps of trees, a dark meadow ridge with grass and flowers), a
// hoverfly and a dragonfly, and two fern fronds in the front corners. Written through the
// scene's own serializer, with the pictures drawn in Cairo and cut into 512-pixel tiles.
//
// The title menu doubles the three landscape strips and drifts them left by 9580 units a turn,
// so each strip's picture is 2048 pixels wide, seamless from its right edge to its left, and
// drawn at 9580 / 2048 units a pixel. The numbers that make the drift cover the view are
// checked here after the document is read back.

#include "canvas.h"
#include "generator.h"
#include "scene_writer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr int strip_pixels = 2048; // the landscape strips: four tiles
constexpr float drift_width = 9580.0f; // the title menu's turn
constexpr float strip_scale = drift_width / strip_pixels;
constexpr float camera_x = 3290.0f;
constexpr float scene_width = 4096.0f;

// Where each strip stands: its picture's top row lies strip_scale * 256 above y.
constexpr float far_hills_y = -500.0f;
constexpr float hills_y = -700.0f;
constexpr float meadow_y = -950.0f;

// A height that repeats every strip_pixels: whole waves only.
struct wave
{
    double amplitude, periods, phase;
};

double skyline(double x, double base, std::initializer_list<wave> waves)
{
    double y = base;
    for (const wave& w : waves)
        y += w.amplitude * std::sin(2 * pi * w.periods * x / strip_pixels + w.phase);
    return y;
}

// The area below a skyline, as the current path.
void ground_path(cairo_t* cr, double base, std::initializer_list<wave> waves)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 512);
    for (int x = 0; x <= strip_pixels; x += 4)
        cairo_line_to(cr, x, skyline(x, base, waves));
    cairo_line_to(cr, strip_pixels, 512);
    cairo_close_path(cr);
}

// Cuts a picture one tile high into 512-pixel tiles named "c0/<stem>_<n>.bmp", left to right.
std::vector<tile_cut> save_tiles(const c_canvas& picture, const c_data_folder& folder, const std::string& stem,
                                 bmp_kind kind)
{
    return cut_tiles(picture, folder, kind, false,
                     [&](int column, int) { return "c0/" + stem + "_" + std::to_string(column) + ".bmp"; });
}

// Indigo overhead to gold at the horizon, a low sun behind the hills, a few stars and wisps of
// cloud lit from below. Fixed on screen: its 512 rows span the band's 4096 units.
void draw_sky(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    vertical_gradient(cr, 0, 512,
                      {{0.0, 0.08, 0.07, 0.22}, {0.28, 0.26, 0.18, 0.42}, {0.48, 0.70, 0.40, 0.52},
                       {0.60, 0.97, 0.60, 0.40}, {0.72, 1.0, 0.80, 0.54}, {1.0, 0.96, 0.70, 0.46}});
    cairo_paint(cr);

    c_random random(11);
    for (int i = 0; i < 70; ++i) {
        const double x = random.between(0, canvas.width());
        const double y = random.between(0, 170);
        cairo_arc(cr, x, y, random.between(0.6, 1.6), 0, 2 * pi);
        cairo_set_source_rgba(cr, 1, 1, 0.95, random.between(0.25, 0.85) * (1 - y / 200));
        cairo_fill(cr);
    }

    cairo_pattern_t* glow = cairo_pattern_create_radial(1000, 300, 0, 1000, 300, 320);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.92, 0.65, 0.75);
    cairo_pattern_add_color_stop_rgba(glow, 0.3, 1, 0.78, 0.50, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.70, 0.45, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, 1000, 300, 30, 0, 2 * pi);
    cairo_set_source_rgba(cr, 1, 0.96, 0.80, 0.95);
    cairo_fill(cr);

    for (int i = 0; i < 9; ++i) {
        const double x = random.between(60, canvas.width() - 60);
        const double y = random.between(150, 245);
        const double w = random.between(90, 220);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, w, random.between(5, 11));
        cairo_pattern_t* cloud = cairo_pattern_create_radial(0, 0.4, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(cloud, 0, 1.0, 0.70, 0.68, 0.55);
        cairo_pattern_add_color_stop_rgba(cloud, 1, 0.85, 0.55, 0.65, 0);
        cairo_set_source(cr, cloud);
        cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
        cairo_fill(cr);
        cairo_pattern_destroy(cloud);
        cairo_restore(cr);
    }
}

// Draws f at x and one strip width to either side, so that what crosses an edge comes back in
// at the other.
template <typename F> void wrapped(F&& f, double x)
{
    for (double offset : {-double(strip_pixels), 0.0, double(strip_pixels)})
        f(x + offset);
}

// Far hills in the haze: bluish, lit along their crest by the sunset.
void draw_far_hills(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    const std::initializer_list<wave> waves = {{30, 1, 0.7}, {18, 3, 2.1}, {8, 7, 0.3}, {3, 17, 1.9}};
    ground_path(cr, 180, waves);
    vertical_gradient(cr, 120, 512, {{0, 0.50, 0.50, 0.68}, {0.35, 0.38, 0.40, 0.58}, {1, 0.24, 0.26, 0.42}});
    cairo_fill(cr);
    cairo_new_path(cr);
    for (int x = 0; x <= strip_pixels; x += 4)
        cairo_line_to(cr, x, skyline(x, 180, waves) + 1.5);
    cairo_set_source_rgba(cr, 0.95, 0.72, 0.62, 0.45);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Green hills with clumps of round trees, hedgerows running along their slopes.
void draw_hills(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    const std::initializer_list<wave> waves = {{22, 2, 1.3}, {12, 5, 0.4}, {4, 11, 2.6}};
    const double base = 268;

    c_random random(23);
    const int clumps = 8;
    for (int k = 0; k < clumps; ++k) {
        const double x = (k + random.between(0.1, 0.9)) * strip_pixels / clumps;
        const int trees = 3 + static_cast<int>(random.between(0, 4));
        std::vector<std::array<double, 3>> crowns;
        for (int t = 0; t < trees; ++t) {
            const double dx = random.between(-50, 50);
            const double r = random.between(16, 32);
            crowns.push_back({dx, r, random.between(-4, 6)});
        }
        wrapped(
            [&](double cx) {
                for (const auto& c : crowns) {
                    const double tx = cx + c[0];
                    const double ty = skyline(tx, base, waves) - c[1] * 0.9 + c[2];
                    cairo_arc(cr, tx, ty, c[1], 0, 2 * pi);
                    cairo_pattern_t* p = cairo_pattern_create_radial(tx - c[1] * 0.4, ty - c[1] * 0.5, 1, tx, ty, c[1]);
                    cairo_pattern_add_color_stop_rgb(p, 0, 0.42, 0.50, 0.26);
                    cairo_pattern_add_color_stop_rgb(p, 1, 0.14, 0.26, 0.14);
                    cairo_set_source(cr, p);
                    cairo_fill(cr);
                    cairo_pattern_destroy(p);
                }
            },
            x);
    }

    ground_path(cr, base, waves);
    vertical_gradient(cr, 230, 512, {{0, 0.36, 0.50, 0.26}, {0.4, 0.24, 0.38, 0.19}, {1, 0.12, 0.22, 0.11}});
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 0.10, 0.20, 0.10, 0.55);
    cairo_set_line_width(cr, 3);
    for (int h = 0; h < 4; ++h) {
        cairo_new_path(cr);
        const double drop = 40 + h * 45;
        for (int x = 0; x <= strip_pixels; x += 8)
            cairo_line_to(cr, x, skyline(x, base + drop, {{14, 2, 1.3 + h}, {8, 3, 0.2 * h}}));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The dark meadow ridge in front: blades of grass along its crest, flowers among them.
void draw_meadow(c_canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    const std::initializer_list<wave> waves = {{14, 2, 2.5}, {8, 6, 1.1}, {3, 13, 0.2}};
    const double base = 352;

    ground_path(cr, base, waves);
    vertical_gradient(cr, 320, 512, {{0, 0.12, 0.20, 0.10}, {0.5, 0.07, 0.12, 0.06}, {1, 0.03, 0.06, 0.03}});
    cairo_fill(cr);

    c_random random(37);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 900; ++i) {
        const double x = random.between(0, strip_pixels);
        const double h = random.between(8, 30);
        const double lean = random.between(-7, 7);
        const double shade = random.between(0.8, 1.2);
        wrapped(
            [&](double bx) {
                const double y = skyline(bx, base, waves) + 4;
                cairo_move_to(cr, bx, y);
                cairo_curve_to(cr, bx, y - h * 0.5, bx + lean * 0.5, y - h * 0.8, bx + lean, y - h);
                cairo_set_source_rgb(cr, 0.10 * shade, 0.20 * shade, 0.09 * shade);
                cairo_set_line_width(cr, 1.6);
                cairo_stroke(cr);
            },
            x);
    }

    const double colours[4][3] = {{0.96, 0.94, 0.88}, {0.98, 0.88, 0.40}, {0.92, 0.55, 0.70}, {0.70, 0.60, 0.95}};
    for (int i = 0; i < 90; ++i) {
        const double x = random.between(0, strip_pixels);
        const double h = random.between(10, 26);
        const double* c = colours[static_cast<int>(random.between(0, 4)) % 4];
        const double r = random.between(2.0, 3.6);
        wrapped(
            [&](double fx) {
                const double y = skyline(fx, base, waves) + 3;
                cairo_move_to(cr, fx, y);
                cairo_line_to(cr, fx + 1, y - h);
                cairo_set_source_rgb(cr, 0.12, 0.24, 0.10);
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
                for (int p = 0; p < 5; ++p) {
                    const double a = 2 * pi * p / 5;
                    cairo_arc(cr, fx + 1 + std::cos(a) * r * 0.8, y - h + std::sin(a) * r * 0.8, r * 0.7, 0, 2 * pi);
                    cairo_fill(cr);
                }
                cairo_set_source_rgb(cr, c[0], c[1], c[2]);
                for (int p = 0; p < 5; ++p) {
                    const double a = 2 * pi * p / 5;
                    cairo_arc(cr, fx + 1 + std::cos(a) * r * 0.8, y - h + std::sin(a) * r * 0.8, r * 0.6, 0, 2 * pi);
                    cairo_fill(cr);
                }
                cairo_arc(cr, fx + 1, y - h, r * 0.45, 0, 2 * pi);
                cairo_set_source_rgb(cr, 0.95, 0.75, 0.25);
                cairo_fill(cr);
            },
            x);
    }
}

// Fern fronds rising from the lower outer corner (the left one; the right is drawn mirrored),
// each a curved stem with leaflets that shorten towards its tip.
void draw_fern(c_canvas& canvas, bool right, uint32_t seed)
{
    cairo_t* cr = canvas.cr();
    if (right) {
        cairo_translate(cr, 256, 0);
        cairo_scale(cr, -1, 1);
    }
    c_random random(seed);
    struct frond
    {
        double x3, y3, c1x, c1y, c2x, c2y, size;
    };
    const frond fronds[] = {{150, 40, 10, 200, 60, 60, 1.0},
                            {236, 150, 60, 260, 170, 120, 0.9},
                            {90, 10, -10, 150, 20, 50, 0.75},
                            {250, 290, 120, 330, 200, 260, 0.7}};
    const double x0 = 14, y0 = 382;
    for (const frond& f : fronds) {
        auto point = [&](double t, double& x, double& y) {
            const double u = 1 - t;
            x = u * u * u * x0 + 3 * u * u * t * f.c1x + 3 * u * t * t * f.c2x + t * t * t * f.x3;
            y = u * u * u * y0 + 3 * u * u * t * f.c1y + 3 * u * t * t * f.c2y + t * t * t * f.y3;
        };
        const double shade = random.between(0.85, 1.1);
        const int pairs = 24;
        for (int i = 1; i < pairs; ++i) {
            const double t = 0.06 + 0.92 * i / pairs;
            double x, y, nx, ny;
            point(t, x, y);
            point(t + 0.01, nx, ny);
            double dx = nx - x, dy = ny - y;
            const double l = std::sqrt(dx * dx + dy * dy);
            dx /= l;
            dy /= l;
            const double length = ((1 - t) * 40 + 6) * f.size;
            for (int side : {-1, 1}) {
                // Each leaflet leans towards the tip and narrows to a point.
                const double lx = -dy * side * 0.8 + dx * 0.6, ly = dx * side * 0.8 + dy * 0.6;
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, std::atan2(ly, lx));
                const double w = 2.2 + (1 - t) * 2.4;
                cairo_move_to(cr, 0, -w);
                cairo_curve_to(cr, length * 0.5, -w * 1.3, length * 0.8, -w * 0.6, length, 0);
                cairo_curve_to(cr, length * 0.8, w * 0.6, length * 0.5, w * 1.3, 0, w);
                cairo_close_path(cr);
                cairo_restore(cr);
                const double light = 0.75 + 0.5 * t;
                cairo_set_source_rgb(cr, 0.10 * shade * light, 0.25 * shade * light, 0.11 * shade * light);
                cairo_fill(cr);
            }
        }
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, f.c1x, f.c1y, f.c2x, f.c2y, f.x3, f.y3);
        cairo_set_source_rgb(cr, 0.16, 0.22, 0.08);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

void require(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error("c0.xml: " + what);
}

// The menu doubles each landscape strip and drifts it left a step a tick, wrapping by the
// strip's width; at every step the strip must cover a view up to 2.3:1 (the contain view's half
// width is 2.3 times half the band's height) and the 4:3 cover view.
void check_drift(const c_scene_layer& layer, float speed)
{
    const int copy_offset = static_cast<int>(drift_width / layer.tile_scale);
    require(copy_offset == strip_pixels, layer.file_name + ": the doubled strip leaves a gap or an overlap");
    const float half_tile = static_cast<float>(layer.tile_size) * layer.tile_scale / 2.0f;
    int low = INT_MAX, high = INT_MIN;
    for (const c_scene_layer::c_tile* tile : layer.tiles) {
        low = std::min(low, tile->x);
        high = std::max(high, tile->x + copy_offset);
    }
    const float half_view = std::max(2.3f * scene_width / 2.0f, scene_width);
    float x = layer.transform.position.x - static_cast<float>(static_cast<int>(drift_width) / 2);
    for (int step = 0; step <= static_cast<int>(drift_width / speed) + 2; ++step) {
        const float left = x + static_cast<float>(low) * layer.tile_scale - half_tile;
        const float right = x + static_cast<float>(high) * layer.tile_scale + half_tile;
        require(left <= camera_x - half_view && right >= camera_x + half_view,
                layer.file_name + ": the drifting strip leaves the view uncovered at step " + std::to_string(step));
        x -= speed;
        if (x < -drift_width - 300.0f)
            x += drift_width;
    }
}

// Reads the document back as the game does and checks what the title menu relies on.
void check_scene()
{
    c_scene scene;
    scene.load(nullptr, "c0.xml");
    std::vector<std::string> names;
    for (const c_scene_level* level : scene.levels)
        names.push_back(level->name);
    require(names == std::vector<std::string>{"focus_3", "focus_2", "focus_0", "focus_1"}, "levels");
    const c_scene_camera_node* camera = scene.cameras.empty() ? nullptr : scene.cameras.front();
    require(camera && camera->name == "camera1" && camera->position == vec3(camera_x, 0, 0) &&
                camera->scene_width == scene_width,
            "camera1");
    require(scene.layers.size() == 4, "four layers");
    std::vector<const c_scene_layer*> layers(scene.layers.begin(), scene.layers.end());

    const c_scene_layer& sky = *layers[0];
    require(sky.perspective_factor == 1.0f && sky.tile_scale == 8.0f && sky.tiles.size() == 3 &&
                sky.transform.position == vec3(-scene_width, 0, 0) && sky.tile_size == tile_pixels,
            "the sky covers three band heights from one band height left of the camera");

    const float speeds[3] = {2.0f, 4.0f, 8.0f};
    for (int i = 1; i <= 3; ++i) {
        const c_scene_layer& layer = *layers[i];
        require(layer.perspective_factor == 0.0f && layer.transform.position.x == 0.0f && layer.tiles.size() == 4 &&
                    layer.texture_size == tile_pixels && layer.tile_size == tile_pixels,
                layer.file_name + ": four tiles, fixed in the world");
        for (int t = 0; t < 4; ++t)
            require(layer.tiles[t]->x == t * tile_pixels && layer.tiles[t]->y == 0, layer.file_name + ": tile places");
        require(layer.transform.position.y > -1000.0f && layer.transform.position.y < 0.0f, layer.file_name + ": y");
        const float left_edge = layer.transform.position.x - tile_pixels / 2 * layer.tile_scale;
        require(camera_x - left_edge >= 3796.0f && camera_x - left_edge <= 5184.0f,
                layer.file_name + ": left edge against the camera");
        check_drift(layer, speeds[i - 1]);
    }
    const c_scene_layer& meadow = *layers[3];
    require(meadow.transform.position.y - tile_pixels / 2 * meadow.tile_scale < -scene_width / 2.0f,
            "the meadow reaches below the band");
}
}

void make_title_scene(const c_data_folder& folder)
{
    c_canvas sky(3 * tile_pixels, tile_pixels), far_hills(strip_pixels, tile_pixels), hills(strip_pixels, tile_pixels),
        meadow(strip_pixels, tile_pixels), fern_left(256, 384), fern_right(256, 384);
    draw_sky(sky);
    draw_far_hills(far_hills);
    draw_hills(hills);
    draw_meadow(meadow);
    draw_fern(fern_left, false, 41);
    draw_fern(fern_right, true, 43);
    const std::vector<tile_cut> sky_tiles = save_tiles(sky, folder, "sky", bmp_kind::rgb);
    const std::vector<tile_cut> far_tiles = save_tiles(far_hills, folder, "hills_far", bmp_kind::rgba);
    const std::vector<tile_cut> hill_tiles = save_tiles(hills, folder, "hills", bmp_kind::rgba);
    const std::vector<tile_cut> meadow_tiles = save_tiles(meadow, folder, "meadow", bmp_kind::rgba);
    fern_left.save(folder.file("textures/c0/fern_left.bmp"), bmp_kind::rgba);
    fern_right.save(folder.file("textures/c0/fern_right.bmp"), bmp_kind::rgba);

    write_scene(folder, "c0.xml", [&](c_scene& scene) {
        for (const char* name : {"focus_3", "focus_2", "focus_0", "focus_1"})
            scene.levels.add(KILN_NEW c_scene_level(name));

        add_tiled_layers(scene, {{"layers/c0_sky.xml", &sky_tiles, 8.0f, -scene_width, 0.0f, 1.0f, "focus_3"},
                                 {"layers/c0_hills_far.xml", &far_tiles, strip_scale, 0.0f, far_hills_y, 0.0f,
                                  "focus_3"},
                                 {"layers/c0_hills.xml", &hill_tiles, strip_scale, 0.0f, hills_y, 0.0f, "focus_2"},
                                 {"layers/c0_meadow.xml", &meadow_tiles, strip_scale, 0.0f, meadow_y, 0.0f,
                                  "focus_0"}});

        c_scene_anim* hover = scene.anims.add(KILN_NEW c_scene_anim(nullptr, 2000, 900, "anims/1hover.xml", "focus_0", 0, 0));
        hover->anim_speed = 2048;
        c_scene_anim* dragonfly =
            scene.anims.add(KILN_NEW c_scene_anim(nullptr, 5000, -300, "anims/3dragonfly.xml", "focus_2", 20000, 0));
        dragonfly->anim_speed = 2048;

        // In the lower corners of the 4:3 view, clear of the title and the chapter tiles.
        scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, -150, -1330, 512, 768, "fern_left", "c0/fern_left.bmp", "focus_1"));
        scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, 6730, -1330, 512, 768, "fern_right", "c0/fern_right.bmp", "focus_1"));

        c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
        camera->position = vec3(camera_x, 0.0f, 0.0f);
        camera->scene_width = scene_width;
        camera->name = "camera1";
    }, check_scene);
}
