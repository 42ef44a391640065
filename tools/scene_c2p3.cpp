// The picture stone of the second chapter: "c2p3.xml", twenty square tiles "c2/p3/tile00.bmp" ..
// "tile19.bmp" in a 5 x 4 grid, in scene order row by row from the top left.
//
// Put right, they show one carved slab at night: a pale raised rim runs round the whole stone,
// a row of four framed stone flowers crosses it below the middle, and a ledge runs along the
// bottom. A vine roots in the ledge at the bottom left, runs right along it, climbs the right
// column, turns back left through the second row and up into the top row, where it forks round
// the moon: one arm ends in a hanging bell at the left, the other runs right under the rim and
// climbs out over the right edge. Berries and bells hang down, mushrooms stand up, and on the
// tiles right one way only the leaves lean the way the vine grows.
//
// What each tile may show follows from the orientations the puzzle accepts for it:
// - a tile right one way only carries a piece of the rim, a bend, a berry hanging or the moon,
//   so each of its three wrong turns puts the rim inside the stone, leaves the vine broken or
//   hangs a berry upwards;
// - a tile right two ways is drawn once and again a half turn on, so both read alike, and a
//   quarter turn puts its rim bands or its vine across the grain;
// - the four stone flowers are alike every quarter turn.
// Each symmetric tile is then made exactly so by averaging its pixels with their turned copies.
//
// Each tile is saved turned back by the first orientation the puzzle accepts for it, so that
// turning it by that many quarter turns shows it upright.

#include "h/cgamepuzzlec2p3.h"

#include "canvas.h"
#include "generator.h"
#include "scene_writer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr int tile_size = 256;
constexpr double size = tile_size;
constexpr double mid = size / 2;
constexpr double rim = 26;  // width of a raised band along a tile's side
constexpr double stem = 28; // width of the vine
constexpr float tile_half_size = 400.0f;
constexpr int columns = 5;

enum edge : uint8_t
{
    top,
    right,
    bottom,
    left,
};

// Which sides of a tile carry a band of the rim.
enum band : uint8_t
{
    band_top = 1,
    band_right = 2,
    band_bottom = 4,
    band_left = 8,
    band_all = 15,
};

enum class look : uint8_t
{
    one_way,      // right in one orientation only
    half_turn,    // alike after a half turn
    quarter_turn, // alike after any quarter turn
};

struct rgb
{
    double r, g, b;
};

constexpr rgb field_light{0.33, 0.38, 0.36};
constexpr rgb field_dark{0.20, 0.24, 0.24};
constexpr rgb rim_light{0.70, 0.72, 0.66};
constexpr rgb rim_dark{0.52, 0.55, 0.50};
constexpr rgb groove{0.10, 0.12, 0.12};
constexpr rgb stem_line{0.06, 0.14, 0.05};
constexpr rgb stem_fill{0.34, 0.64, 0.20};
constexpr rgb stem_shine{0.58, 0.84, 0.36};
constexpr rgb leaf_fill{0.48, 0.80, 0.28};
constexpr rgb glow{0.78, 1.0, 0.48};
constexpr rgb moon_light{0.97, 0.94, 0.76};

void set_colour(cairo_t* cr, const rgb& c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void edge_point(edge e, double& x, double& y)
{
    x = e == left ? 0 : e == right ? size : mid;
    y = e == top ? 0 : e == bottom ? size : mid;
}

// A piece of vine between the middles of two sides: straight across, or a quarter circle round
// the corner the two sides share.
struct piece
{
    edge from, to; // the vine grows from `from` to `to`

    bool straight() const { return (from + 2) % 4 == to; }

    void corner(double& cx, double& cy) const
    {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        edge_point(from, x0, y0);
        edge_point(to, x1, y1);
        cx = x0 == mid ? x1 : x0;
        cy = y0 == mid ? y1 : y0;
    }

    // The point at `t` (0 at `from`, 1 at `to`) and the angle the vine grows towards there.
    void at(double t, double& x, double& y, double& heading) const
    {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        edge_point(from, x0, y0);
        edge_point(to, x1, y1);
        if (straight()) {
            x = x0 + (x1 - x0) * t;
            y = y0 + (y1 - y0) * t;
            heading = std::atan2(y1 - y0, x1 - x0);
            return;
        }
        double cx = 0, cy = 0;
        corner(cx, cy);
        const double a0 = std::atan2(y0 - cy, x0 - cx);
        double sweep = std::atan2(y1 - cy, x1 - cx) - a0;
        sweep = std::remainder(sweep, 2 * pi);
        const double a = a0 + sweep * t;
        x = cx + mid * std::cos(a);
        y = cy + mid * std::sin(a);
        heading = a + (sweep > 0 ? pi / 2 : -pi / 2);
    }

    void path(cairo_t* cr) const
    {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        edge_point(from, x0, y0);
        edge_point(to, x1, y1);
        cairo_new_path(cr);
        if (straight()) {
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            return;
        }
        double cx = 0, cy = 0;
        corner(cx, cy);
        const double a0 = std::atan2(y0 - cy, x0 - cx);
        const double sweep = std::remainder(std::atan2(y1 - cy, x1 - cx) - a0, 2 * pi);
        if (sweep > 0)
            cairo_arc(cr, cx, cy, mid, a0, a0 + sweep);
        else
            cairo_arc_negative(cr, cx, cy, mid, a0, a0 + sweep);
    }
};

// The recessed stone, a little darker towards the rim on every side alike, and the thin joint
// round the tile.
void draw_field(cairo_t* cr)
{
    cairo_rectangle(cr, 0, 0, size, size);
    cairo_pattern_t* p = cairo_pattern_create_radial(mid, mid, 10, mid, mid, mid * 1.5);
    cairo_pattern_add_color_stop_rgb(p, 0, field_light.r, field_light.g, field_light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, field_dark.r, field_dark.g, field_dark.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void draw_joint(cairo_t* cr)
{
    cairo_rectangle(cr, 1, 1, size - 2, size - 2);
    set_colour(cr, groove, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The raised bands on the sides in `bands`: pale, lit towards the stone's edge, with a groove on
// the inner side that turns the corner where two bands meet. Each band is the top one turned.
void draw_bands(cairo_t* cr, uint8_t bands)
{
    for (int side = 0; side < 4; ++side) {
        if (!(bands & (1 << side)))
            continue;
        // The sides a quarter turn back and on from this one, in the turned frame: left and right.
        const bool before = bands & (1 << ((side + 3) % 4));
        const bool after = bands & (1 << ((side + 1) % 4));
        cairo_save(cr);
        cairo_translate(cr, mid, mid);
        cairo_rotate(cr, side * pi / 2);
        cairo_translate(cr, -mid, -mid);
        cairo_rectangle(cr, 0, 0, size, rim);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, rim);
        cairo_pattern_add_color_stop_rgb(p, 0, rim_light.r, rim_light.g, rim_light.b);
        cairo_pattern_add_color_stop_rgb(p, 1, rim_dark.r, rim_dark.g, rim_dark.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The groove, and a shadow the band casts into the field.
        const double x0 = before ? rim : 0, x1 = after ? size - rim : size;
        cairo_rectangle(cr, x0, rim, x1 - x0, 7);
        cairo_pattern_t* shadow = cairo_pattern_create_linear(0, rim, 0, rim + 7);
        cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, 0.45);
        cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
        cairo_set_source(cr, shadow);
        cairo_fill(cr);
        cairo_pattern_destroy(shadow);
        cairo_move_to(cr, x0, rim - 1.5);
        cairo_line_to(cr, x1, rim - 1.5);
        set_colour(cr, groove);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void draw_stem(cairo_t* cr, const piece& p)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    p.path(cr);
    set_colour(cr, stem_line);
    cairo_set_line_width(cr, stem);
    cairo_stroke(cr);
    p.path(cr);
    set_colour(cr, stem_fill);
    cairo_set_line_width(cr, stem - 7);
    cairo_stroke(cr);
    p.path(cr);
    set_colour(cr, stem_shine);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A leaf of `length` from (x, y) towards `angle`, with its midrib and veins.
void draw_leaf(cairo_t* cr, double x, double y, double angle, double length)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    const double w = length * 0.34;
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, length * 0.25, -w, length * 0.75, -w, length, 0);
    cairo_curve_to(cr, length * 0.75, w, length * 0.25, w, 0, 0);
    cairo_close_path(cr);
    set_colour(cr, leaf_fill);
    cairo_fill_preserve(cr);
    set_colour(cr, stem_line);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 2, 0);
    cairo_line_to(cr, length * 0.9, 0);
    for (double t : {0.3, 0.5, 0.7}) {
        cairo_move_to(cr, length * t, 0);
        cairo_line_to(cr, length * (t + 0.12), -w * 0.55);
        cairo_move_to(cr, length * t, 0);
        cairo_line_to(cr, length * (t + 0.12), w * 0.55);
    }
    set_colour(cr, stem_line, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A leaf at `t` along a piece on the side `side` (+1 the right of the way it grows, -1 the
// left), tipped `lean` radians forward from square to the stem.
void leaf_on(cairo_t* cr, const piece& p, double t, int side, double lean, double length = 58)
{
    double x = 0, y = 0, heading = 0;
    p.at(t, x, y, heading);
    const double out = heading + side * (pi / 2 - lean);
    const double normal = heading + side * pi / 2;
    draw_leaf(cr, x + std::cos(normal) * stem * 0.3, y + std::sin(normal) * stem * 0.3, out, length);
}

// Leaves of a tile right one way only lean the way the vine grows.
constexpr double forward = 0.75;

// A soft light round (x, y).
void draw_glow(cairo_t* cr, double x, double y, double radius, const rgb& c, double alpha)
{
    cairo_arc(cr, x, y, radius, 0, 2 * pi);
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A glowing berry hanging `drop` below (x, y) on a thin stalk.
void draw_berry(cairo_t* cr, double x, double y, double drop, double radius = 11)
{
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + 4, y + drop * 0.4, x - 3, y + drop * 0.7, x, y + drop);
    set_colour(cr, stem_line);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const double by = y + drop + radius;
    draw_glow(cr, x, by, radius * 2.8, glow, 0.55);
    shaded_oval(cr, x, by, radius, radius * 1.1, {0.96, 1.0, 0.72}, {0.46, 0.78, 0.20});
}

// A bell flower hanging `drop` below (x, y), its mouth down and lit from inside.
void draw_bell(cairo_t* cr, double x, double y, double drop, double width)
{
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + 6, y + drop * 0.5, x - 4, y + drop * 0.8, x, y + drop);
    set_colour(cr, stem_line);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    const double top_y = y + drop, h = width * 1.1, half = width / 2;
    draw_glow(cr, x, top_y + h, width * 1.2, glow, 0.5);
    cairo_move_to(cr, x - half * 0.45, top_y);
    cairo_curve_to(cr, x - half * 0.9, top_y + h * 0.3, x - half * 0.8, top_y + h * 0.8, x - half * 1.15, top_y + h);
    cairo_curve_to(cr, x - half * 0.4, top_y + h * 0.9, x + half * 0.4, top_y + h * 0.9, x + half * 1.15, top_y + h);
    cairo_curve_to(cr, x + half * 0.8, top_y + h * 0.8, x + half * 0.9, top_y + h * 0.3, x + half * 0.45, top_y);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top_y, 0, top_y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.56, 0.80);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.90, 0.86, 0.98);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_colour(cr, {0.20, 0.14, 0.30});
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    oval_path(cr, x, top_y + h * 0.97, half * 0.8, h * 0.12);
    set_colour(cr, glow);
    cairo_fill(cr);
}

// A mushroom standing on the ground at (x, y), its cap aglow.
void draw_mushroom(cairo_t* cr, double x, double y, double height)
{
    const double w = height * 0.18;
    cairo_move_to(cr, x - w, y);
    cairo_curve_to(cr, x - w * 0.6, y - height * 0.5, x - w * 0.5, y - height * 0.7, x - w * 0.4, y - height * 0.8);
    cairo_line_to(cr, x + w * 0.4, y - height * 0.8);
    cairo_curve_to(cr, x + w * 0.5, y - height * 0.7, x + w * 0.6, y - height * 0.5, x + w, y);
    cairo_close_path(cr);
    set_colour(cr, {0.86, 0.84, 0.74});
    cairo_fill_preserve(cr);
    set_colour(cr, stem_line);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const double cap = height * 0.45;
    draw_glow(cr, x, y - height * 0.85, cap * 1.6, glow, 0.45);
    cairo_move_to(cr, x - cap, y - height * 0.78);
    cairo_curve_to(cr, x - cap, y - height * 1.15, x + cap, y - height * 1.15, x + cap, y - height * 0.78);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - height * 1.1, 0, y - height * 0.78);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.90, 1.0, 0.62);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.44, 0.70, 0.22);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_colour(cr, stem_line);
    cairo_stroke(cr);
}

// A crescent moon round (x, y), its horns to the right, and its light.
void draw_moon(cairo_t* cr, double x, double y, double radius)
{
    draw_glow(cr, x, y, radius * 2.0, moon_light, 0.35);
    cairo_push_group(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * pi);
    set_colour(cr, moon_light);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, x + radius * 0.55, y - radius * 0.25, radius * 0.85, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// A four-pointed star of `radius` at (x, y).
void draw_star(cairo_t* cr, double x, double y, double radius)
{
    draw_glow(cr, x, y, radius * 1.6, moon_light, 0.3);
    cairo_move_to(cr, x, y - radius);
    for (int k = 1; k <= 8; ++k) {
        const double a = -pi / 2 + k * pi / 4;
        const double r = k % 2 ? radius * 0.28 : radius;
        cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
    set_colour(cr, moon_light);
    cairo_fill(cr);
}

// A tendril curling off (x, y) towards `angle`, turning `turn` (+1 clockwise).
void draw_tendril(cairo_t* cr, double x, double y, double angle, int turn, double length)
{
    cairo_move_to(cr, x, y);
    double a = angle, step = length / 24, px = x, py = y;
    for (int k = 0; k < 40; ++k) {
        px += std::cos(a) * step;
        py += std::sin(a) * step;
        cairo_line_to(cr, px, py);
        a += turn * (0.05 + k * 0.012);
        step *= 0.96;
    }
    set_colour(cr, stem_line);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    set_colour(cr, stem_shine);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// A short green twig from (x0, y0) to (x1, y1), bowed a little upwards.
void draw_twig(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    auto path = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, (2 * x0 + x1) / 3, y0 - 6, (x0 + 2 * x1) / 3, y1 - 4, x1, y1);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    path();
    set_colour(cr, stem_line);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    path();
    set_colour(cr, stem_fill);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// The stone flower of a framed panel: eight petals round a glowing heart.
void draw_stone_flower(cairo_t* cr)
{
    draw_glow(cr, mid, mid, 70, glow, 0.25);
    for (int k = 0; k < 8; ++k) {
        cairo_save(cr);
        cairo_translate(cr, mid, mid);
        cairo_rotate(cr, k * pi / 4);
        oval_path(cr, 0, -44, 17, 33);
        cairo_restore(cr);
        const double shade = k % 2 ? 0.80 : 0.92;
        cairo_set_source_rgb(cr, shade * 0.94, shade * 0.92, shade);
        cairo_fill_preserve(cr);
        set_colour(cr, groove, 0.8);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    cairo_arc(cr, mid, mid, 20, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.96, 0.80, 0.26);
    cairo_fill_preserve(cr);
    set_colour(cr, groove, 0.8);
    cairo_stroke(cr);
}

// The vine pieces of a tile and what grows on them, upright.
using carving = std::function<void(cairo_t*)>;

struct tile_def
{
    look kind;
    uint8_t bands;
    carving carve;
};

// A straight or bent piece with two leaves leaning the way it grows.
carving growing(piece p, std::function<void(cairo_t*)> more = nullptr)
{
    return [p, more](cairo_t* cr) {
        draw_stem(cr, p);
        leaf_on(cr, p, 0.30, -1, forward);
        leaf_on(cr, p, 0.72, 1, forward);
        if (more)
            more(cr);
    };
}

// A piece for a tile alike after a half turn: leaves square to the stem, so that its copy turned
// a half turn grows the same.
carving even(piece p)
{
    return [p](cairo_t* cr) {
        draw_stem(cr, p);
        leaf_on(cr, p, p.straight() ? 0.28 : 0.5, -1, 0.0, p.straight() ? 58 : 50);
    };
}

const tile_def tiles[c_game_puzzle_c2_p3::tile_count] = {
    // 0: the left arm from tile 1 bends down to tile 5, stars above it.
    {look::one_way, band_top | band_left,
     growing({right, bottom},
             [](cairo_t* cr) {
                 draw_star(cr, 70, 72, 16);
                 draw_star(cr, 130, 52, 9);
                 draw_star(cr, 52, 150, 8);
             })},
    // 1: the vine comes up from tile 6 and forks round the moon.
    {look::one_way, band_top,
     [](cairo_t* cr) {
         draw_moon(cr, mid, 88, 40);
         const piece arms[] = {{bottom, left}, {bottom, right}};
         for (const piece& p : arms)
             draw_stem(cr, p);
         leaf_on(cr, arms[0], 0.55, 1, forward);
         leaf_on(cr, arms[1], 0.55, -1, forward);
         draw_berry(cr, 40, 150, 30);
     }},
    // 2, 3: the right arm runs under the rim; berries and a bell hang from it.
    {look::one_way, band_top,
     growing({left, right},
             [](cairo_t* cr) {
                 draw_berry(cr, 110, mid + 8, 34);
                 draw_berry(cr, 150, mid + 8, 58, 9);
                 draw_star(cr, 200, 66, 12);
             })},
    {look::one_way, band_top,
     growing({left, right},
             [](cairo_t* cr) {
                 draw_bell(cr, 120, mid + 8, 30, 40);
                 draw_star(cr, 60, 60, 10);
                 draw_star(cr, 180, 54, 14);
             })},
    // 4: into the top right corner and down to tile 9.
    {look::one_way, band_top | band_right | band_bottom,
     growing({left, bottom}, [](cairo_t* cr) { draw_star(cr, 176, 80, 15); })},
    // 5: the left arm ends in a hanging bell.
    {look::one_way, band_left,
     [](cairo_t* cr) {
         cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
         auto tip = [&] {
             cairo_new_path(cr);
             cairo_move_to(cr, mid, 0);
             cairo_curve_to(cr, mid, 70, mid + 10, 104, mid + 52, 110);
         };
         tip();
         set_colour(cr, stem_line);
         cairo_set_line_width(cr, stem);
         cairo_stroke(cr);
         tip();
         set_colour(cr, stem_fill);
         cairo_set_line_width(cr, stem - 7);
         cairo_stroke(cr);
         cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
         draw_leaf(cr, mid - 4, 52, pi - 0.9, 56);
         draw_bell(cr, mid + 50, 112, 26, 52);
         draw_tendril(cr, mid + 4, 90, pi * 0.75, -1, 70);
     }},
    // 6: from tile 7 the vine bends up into tile 1; a berry and a tendril hang below the bend.
    {look::one_way, 0,
     growing({right, top},
             [](cairo_t* cr) {
                 draw_bell(cr, 176, 106, 34, 46);
                 draw_tendril(cr, 146, 64, pi * 0.8, -1, 90);
             })},
    // 7, 8: straight on, alike after a half turn.
    {look::half_turn, 0, even({left, right})},
    {look::half_turn, 0, even({left, right})},
    // 9: from tile 14 round to tile 8, and from tile 4 round and out over the rim.
    {look::half_turn, band_left | band_right, even({bottom, left})},
    // 10 .. 13: the framed stone flowers.
    {look::quarter_turn, band_all, draw_stone_flower},
    {look::quarter_turn, band_all, draw_stone_flower},
    {look::quarter_turn, band_all, draw_stone_flower},
    {look::quarter_turn, band_all, draw_stone_flower},
    // 14: up the right column, a berry on a twig.
    {look::one_way, band_top | band_right | band_bottom,
     growing({bottom, top},
             [](cairo_t* cr) {
                 draw_twig(cr, mid, 152, mid + 46, 136);
                 draw_berry(cr, mid + 44, 138, 24);
                 draw_tendril(cr, mid - 8, 136, pi * 1.1, 1, 60);
             })},
    // 15: the root in the ledge, mushrooms beside it.
    {look::one_way, band_top | band_left | band_bottom,
     [](cairo_t* cr) {
         const piece p{bottom, right};
         // Roots spread over the ledge, thinning outwards.
         cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
         for (double dx : {-34.0, -14.0, 16.0, 36.0}) {
             for (int coat = 0; coat < 2; ++coat) {
                 cairo_move_to(cr, mid + dx * 0.3, size - rim - 8);
                 cairo_curve_to(cr, mid + dx * 0.8, size - rim + 2, mid + dx * 1.2, size - 12, mid + dx * 1.9,
                                size - 6);
                 set_colour(cr, coat ? rgb{0.44, 0.34, 0.20} : stem_line);
                 cairo_set_line_width(cr, coat ? 3 : 7);
                 cairo_stroke(cr);
             }
         }
         cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
         draw_stem(cr, p);
         leaf_on(cr, p, 0.45, -1, forward);
         draw_mushroom(cr, 62, size - rim, 64);
         draw_mushroom(cr, 96, size - rim, 40);
     }},
    // 16 .. 18: along the ledge, alike after a half turn.
    {look::half_turn, band_top | band_bottom, even({left, right})},
    {look::half_turn, band_top | band_bottom, even({left, right})},
    {look::half_turn, band_top | band_bottom, even({left, right})},
    // 19: up from the ledge into tile 14, its copy a half turn on curling over the corner.
    {look::half_turn, band_all, even({left, top})},
};

// The tile's pixels, ARGB words row by row.
struct pixels
{
    std::vector<uint32_t> data = std::vector<uint32_t>(tile_size * tile_size);

    uint32_t& at(int x, int y) { return data[static_cast<std::size_t>(y * tile_size + x)]; }

    void read(cairo_surface_t* surface)
    {
        cairo_surface_flush(surface);
        const unsigned char* base = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < tile_size; ++y)
            std::memcpy(&at(0, y), base + y * stride, tile_size * sizeof(uint32_t));
    }

    void write(cairo_surface_t* surface) const
    {
        cairo_surface_flush(surface);
        unsigned char* base = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < tile_size; ++y)
            std::memcpy(base + y * stride, &data[static_cast<std::size_t>(y * tile_size)],
                        tile_size * sizeof(uint32_t));
        cairo_surface_mark_dirty(surface);
    }

    // Turned a quarter clockwise as seen: the pixel at (x, y) moves to (n - 1 - y, x).
    pixels turned() const
    {
        pixels out;
        const int n = tile_size;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                out.data[static_cast<std::size_t>(x * n + (n - 1 - y))] = data[static_cast<std::size_t>(y * n + x)];
        return out;
    }
};

// Each channel the mean of the same pixel in the pictures.
pixels average(const std::vector<pixels>& pictures)
{
    pixels out;
    const uint32_t count = static_cast<uint32_t>(pictures.size());
    for (std::size_t i = 0; i < out.data.size(); ++i) {
        uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            uint32_t sum = 0;
            for (const pixels& p : pictures)
                sum += (p.data[i] >> shift) & 0xffu;
            value |= ((sum + count / 2) / count) << shift;
        }
        out.data[i] = value;
    }
    return out;
}

pixels draw_upright(const tile_def& t)
{
    c_canvas canvas(tile_size, tile_size);
    cairo_t* cr = canvas.cr();
    draw_field(cr);
    draw_bands(cr, t.bands);
    draw_joint(cr);
    t.carve(cr);
    if (t.kind == look::half_turn) {
        cairo_translate(cr, mid, mid);
        cairo_rotate(cr, pi);
        cairo_translate(cr, -mid, -mid);
        t.carve(cr);
    }
    pixels upright;
    upright.read(cairo_get_target(cr));
    // Drawn alike by hand; averaged with the turned copies, alike to the last bit.
    if (t.kind == look::half_turn)
        return average({upright, upright.turned().turned()});
    if (t.kind == look::quarter_turn) {
        const pixels a = upright.turned(), b = a.turned();
        return average({upright, a, b, b.turned()});
    }
    return upright;
}
}

void make_tile_scene(const c_data_folder& folder)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < c_game_puzzle_c2_p3::tile_count; ++i) {
        pixels picture = draw_upright(tiles[i]);
        // Turned back by the accepted quarter turns (clockwise as seen): the game turns it
        // counter-clockwise by as many.
        for (int k = 0; k < c_game_puzzle_c2_p3::start_table[i].accepted[0]; ++k)
            picture = picture.turned();
        c_canvas canvas(tile_size, tile_size);
        picture.write(cairo_get_target(canvas.cr()));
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
