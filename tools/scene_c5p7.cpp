// The ring lock of the fifth chapter: "c5p7.xml", a stone disc with three grooves at the ring
// edges (700, 860 and 1200 units from its centre, 550 below the camera) and a niche above it for
// the three spare tiles, and the fifteen tile pictures. Each number 1 to 5 is a scarab of its own
// colour, cut into three parts by ring: head on the outer ring (a), thorax on the middle one (b),
// abdomen on the inner one (c), each part with as many dots as its number. A tile is opaque only
// inside its ring's band and its quarter, so no tile ever hides another.

#include "canvas.h"
#include "generator.h"
#include "scene_writer.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr double scale = 4.0; // world units a pixel: 2048 x 1024 pixels cover the band
constexpr double centre_y_world = -550;
constexpr double spare_y_world = centre_y_world + 1100;

double px(double x) { return (x + 4096) / scale; }
double py(double y) { return (2048 - y) / scale; }

// The colour of each number's scarab.
constexpr double colours[5][3] = {
    {0.86, 0.24, 0.18}, {0.95, 0.70, 0.18}, {0.30, 0.70, 0.28}, {0.22, 0.46, 0.88}, {0.62, 0.34, 0.78}};

struct ring_band
{
    char letter;
    double inner, outer; // radii from the ring centre
    double top;          // the quad's top edge above the ring centre
    int height;          // pixels
};
constexpr ring_band bands[3] = {{'a', 860, 1200, 1256, 128}, {'b', 700, 860, 976, 128}, {'c', 80, 700, 992, 256}};

// Dark slate, a round stone disc with its three grooves, and an arched niche for the spares.
void draw_lock(cairo_t* cr)
{
    vertical_gradient(cr, 0, 1024, {{0, 0.10, 0.10, 0.12}, {1, 0.05, 0.05, 0.06}});
    cairo_paint(cr);
    c_random random(77);
    for (int i = 0; i < 400; ++i) {
        cairo_arc(cr, random.between(0, 2048), random.between(0, 1024), random.between(1, 3), 0, 2 * pi);
        cairo_set_source_rgba(cr, 0.25, 0.25, 0.28, 0.4);
        cairo_fill(cr);
    }
    const double cx = px(0), cy = py(centre_y_world), sy = py(spare_y_world);
    // The niche: an arch from above the disc up round the spares.
    rounded_rect(cr, cx - 150, sy - 320, 300, 330, 140);
    cairo_set_source_rgb(cr, 0.20, 0.19, 0.18);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.45, 0.42, 0.38);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The disc and its rim.
    cairo_arc(cr, cx + 8, cy + 10, 1250 / scale, 0, 2 * pi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 1250 / scale, 0, 2 * pi);
    fill_radial_preserve(cr, cx - 100, cy - 120, 10, cx, cy, 1250 / scale, {0.58, 0.55, 0.50}, {0.30, 0.28, 0.26});
    cairo_set_source_rgb(cr, 0.16, 0.15, 0.14);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (double r : {700.0, 860.0, 1200.0}) {
        cairo_arc(cr, cx, cy, r / scale, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.12, 0.11, 0.10);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, 80 / scale, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.15, 0.13, 0.10);
    cairo_fill(cr);
}

// A row of `n` pale dots centred on (x, y), in quad units.
void dots(cairo_t* cr, double x, double y, int n)
{
    for (int i = 0; i < n; ++i) {
        cairo_arc(cr, x + (i - (n - 1) / 2.0) * 44, y, 14, 0, 2 * pi);
        cairo_set_source_rgb(cr, 0.98, 0.95, 0.85);
        cairo_fill(cr);
    }
}

// One tile: the band's quarter in the number's colour, and the scarab's part on it. Drawn in
// quad units (x -512..512, y up), which the canvas maps onto its pixels.
void draw_tile(cairo_t* cr, const ring_band& band, int number)
{
    const double* c = colours[number - 1];
    cairo_save(cr);
    cairo_translate(cr, 128, band.top / scale);
    cairo_scale(cr, 1 / scale, -1 / scale);
    // The band between its radii, within its quarter (a little short of the diagonals).
    cairo_new_path(cr);
    const double a0 = pi / 2 - pi / 4 + 0.02, a1 = pi / 2 + pi / 4 - 0.02;
    cairo_arc(cr, 0, 0, band.outer - 6, a0, a1);
    cairo_arc_negative(cr, 0, 0, band.inner + 6, a1, a0);
    cairo_close_path(cr);
    cairo_clip_preserve(cr);
    fill_radial_preserve(cr, -200, band.outer, 20, 0, (band.inner + band.outer) / 2, band.outer,
                         {c[0] * 0.55 + 0.35, c[1] * 0.55 + 0.35, c[2] * 0.55 + 0.35}, {c[0] * 0.8, c[1] * 0.8, c[2] * 0.8});
    cairo_set_source_rgb(cr, c[0] * 0.35, c[1] * 0.35, c[2] * 0.35);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);

    const double dark[3] = {c[0] * 0.30, c[1] * 0.30, c[2] * 0.30};
    const double shine[3] = {c[0] * 0.6 + 0.3, c[1] * 0.6 + 0.3, c[2] * 0.6 + 0.3};
    if (band.letter == 'a') {
        // The head, pointing outwards, with two horns.
        oval_path(cr, 0, 930, 130, 70);
        fill_radial_preserve(cr, -30, 960, 5, 0, 930, 130, shine, dark);
        cairo_new_path(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 22);
        cairo_set_source_rgb(cr, dark[0], dark[1], dark[2]);
        for (int side : {-1, 1}) {
            cairo_move_to(cr, side * 60, 980);
            cairo_curve_to(cr, side * 90, 1060, side * 150, 1100, side * 200, 1120);
        }
        cairo_stroke(cr);
        dots(cr, 0, 920, number);
    } else if (band.letter == 'b') {
        // The thorax, a broad shield.
        oval_path(cr, 0, 780, 240, 62);
        fill_radial_preserve(cr, -60, 800, 5, 0, 780, 240, shine, dark);
        cairo_new_path(cr);
        dots(cr, 0, 780, number);
    } else {
        // The abdomen: two wing cases meeting down the middle, with their legs.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 20);
        cairo_set_source_rgb(cr, dark[0], dark[1], dark[2]);
        for (int side : {-1, 1})
            for (double y : {560.0, 420.0, 280.0}) {
                cairo_move_to(cr, side * 150, y);
                cairo_line_to(cr, side * 300, y - 60);
            }
        cairo_stroke(cr);
        oval_path(cr, 0, 420, 190, 240);
        fill_radial_preserve(cr, -60, 520, 5, 0, 420, 240, shine, dark);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 660);
        cairo_line_to(cr, 0, 190);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        dots(cr, 0, 420, number);
    }
    cairo_restore(cr);
}

void make_tiles(const c_data_folder& folder)
{
    for (const ring_band& band : bands)
        for (int number = 1; number <= 5; ++number) {
            c_canvas tile(256, band.height);
            draw_tile(tile.cr(), band, number);
            tile.save(folder.file("textures/c5/p7/scarab" + std::to_string(number) + band.letter + ".bmp"),
                      bmp_kind::rgba);
        }
}
}

void make_ring_lock_scene(const c_data_folder& folder)
{
    make_tiles(folder);
    c_canvas picture(4 * tile_pixels, 2 * tile_pixels);
    draw_lock(picture.cr());
    const std::vector<tile_cut> tiles = cut_tiles(picture, folder, bmp_kind::rgb, false, [](int column, int row) {
        return "c5p7/lock_" + std::to_string(column) + "_" + std::to_string(row) + ".bmp";
    });

    write_scene(folder, "c5p7.xml", [&](c_scene& scene) {
        scene.levels.add(KILN_NEW c_scene_level("back"));
        scene.levels.add(KILN_NEW c_scene_level("focus_3"));
        const float half_tile = static_cast<float>(tile_pixels * scale / 2);
        add_tiled_layers(scene, {{"layers/c5p7_lock.xml", &tiles, static_cast<float>(scale), -4096.0f + half_tile,
                                  2048.0f - half_tile, 0.0f, "back"}});
        c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
        camera->name = "camera1";
        camera->position = vec3();
        camera->scene_width = 4096.0f;
    }, [] {});
}
