#pragma once
// A Cairo image surface with its drawing context, released together.

#include "bmp_writer.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

class c_canvas
{
public:
    c_canvas(int width, int height)
        : m_p_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
          m_p_cairo(cairo_create(m_p_surface))
    {
        if (cairo_status(m_p_cairo) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot create a Cairo surface");
    }
    c_canvas(const c_canvas&) = delete;
    c_canvas& operator=(const c_canvas&) = delete;
    ~c_canvas()
    {
        cairo_destroy(m_p_cairo);
        cairo_surface_destroy(m_p_surface);
    }

    cairo_t* cr() const { return m_p_cairo; }
    int width() const { return cairo_image_surface_get_width(m_p_surface); }
    int height() const { return cairo_image_surface_get_height(m_p_surface); }

    void save(const std::filesystem::path& path, bmp_kind kind) const { write_bmp(path, m_p_surface, kind); }

private:
    cairo_surface_t* m_p_surface;
    cairo_t* m_p_cairo;
};

constexpr double pi = 3.14159265358979323846;

// A rectangle with rounded corners as the current path.
inline void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// An oval of half axes rx, ry around (x, y), its axes turned by `turn`, as a new sub-path.
inline void oval_path(cairo_t* cr, double x, double y, double rx, double ry, double turn = 0)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (turn != 0)
        cairo_rotate(cr, turn);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
}

// Fills the current path and keeps it, lit from `inner` on the circle (x0, y0, r0) out to `outer`
// on the circle (x1, y1, r1).
inline void fill_radial_preserve(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
                                 const double (&inner)[3], const double (&outer)[3])
{
    cairo_pattern_t* light = cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1);
    cairo_pattern_add_color_stop_rgb(light, 0, inner[0], inner[1], inner[2]);
    cairo_pattern_add_color_stop_rgb(light, 1, outer[0], outer[1], outer[2]);
    cairo_set_source(cr, light);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(light);
}

// An oval of half axes rx, ry around (x, y), filled with a light that falls from the upper left:
// `lit` there, `shade` at the rim. Bodies and shells of small creatures.
inline void shaded_oval(cairo_t* cr, double x, double y, double rx, double ry, const double (&lit)[3],
                        const double (&shade)[3])
{
    oval_path(cr, x, y, rx, ry);
    cairo_pattern_t* light = cairo_pattern_create_radial(x - 5, y - 5, 1, x, y, rx);
    cairo_pattern_add_color_stop_rgb(light, 0, lit[0], lit[1], lit[2]);
    cairo_pattern_add_color_stop_rgb(light, 1, shade[0], shade[1], shade[2]);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

// A gradient from top to bottom between rows y0 and y1 as the source, its stops given as
// {offset, r, g, b}.
inline void vertical_gradient(cairo_t* cr, double y0, double y1, std::initializer_list<std::array<double, 4>> stops)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    for (const auto& s : stops)
        cairo_pattern_add_color_stop_rgb(p, s[0], s[1], s[2], s[3]);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Numbers for scattering things over a picture: the same sequence every run.
class c_random
{
public:
    explicit c_random(uint32_t seed) : m_state(seed) {}
    double next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>(m_state >> 8) / 16777216.0;
    }
    double between(double a, double b) { return a + (b - a) * next(); }

private:
    uint32_t m_state;
};

// Paints every pixel of the canvas opaque with colour(x, y), an {r, g, b} in 0..1; for textures
// worked out pixel by pixel (bark, stone), drawn over with Cairo afterwards as usual.
template <typename F> void paint_opaque_pixels(c_canvas& canvas, F&& colour)
{
    cairo_surface_t* surface = cairo_get_target(canvas.cr());
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto byte = [](double v) {
        return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255.0));
    };
    for (int y = 0; y < canvas.height(); ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < canvas.width(); ++x) {
            const std::array<double, 3> c = colour(x, y);
            row[x] = 0xff000000u | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
}

// Irregular cells over a picture, one seed jittered in each box of a grid: the plates of bark
// between its furrows, the slabs of a rock face between its cracks. Boxes of `cell_w` x `cell_h`
// pixels; distances are measured with y shrunk to the boxes' shape, so the cells keep it.
class c_cells
{
public:
    struct hit
    {
        int cell;       // the nearest seed's number, the same for every pixel of a cell
        double inside;  // how far in from the cell's edge, in pixels
        double upright; // 1 where that edge runs straight down the picture, 0 where it runs across
    };

    c_cells(int width, int height, double cell_w, double cell_h, uint32_t seed)
        : m_columns(static_cast<int>(std::ceil(width / cell_w)) + 2),
          m_rows(static_cast<int>(std::ceil(height / cell_h)) + 2), m_cell_w(cell_w), m_cell_h(cell_h)
    {
        c_random random(seed);
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_columns; ++c)
                m_seeds.push_back({(c - 1 + random.between(0.1, 0.9)) * cell_w,
                                   (r - 1 + random.between(0.1, 0.9)) * cell_h});
    }

    hit at(double x, double y) const
    {
        const int c0 = static_cast<int>(std::floor(x / m_cell_w)) + 1;
        const int r0 = static_cast<int>(std::floor(y / m_cell_h)) + 1;
        const double stretch = m_cell_w / m_cell_h;
        double d1 = 1e30, d2 = 1e30;
        int nearest = 0, second = 0;
        for (int r = r0 - 1; r <= r0 + 1; ++r)
            for (int c = c0 - 1; c <= c0 + 1; ++c) {
                if (r < 0 || c < 0 || r >= m_rows || c >= m_columns)
                    continue;
                const std::array<double, 2>& s = m_seeds[static_cast<size_t>(r * m_columns + c)];
                const double dx = x - s[0], dy = (y - s[1]) * stretch, d = dx * dx + dy * dy;
                if (d < d1) {
                    d2 = d1;
                    second = nearest;
                    d1 = d;
                    nearest = r * m_columns + c;
                } else if (d < d2) {
                    d2 = d;
                    second = r * m_columns + c;
                }
            }
        // The edge, where the two nearest are equally near, is a straight line in the picture too:
        // measured straight to it, furrows and cracks keep their width whichever way they run.
        const std::array<double, 2>& a = m_seeds[static_cast<size_t>(nearest)];
        const std::array<double, 2>& b = m_seeds[static_cast<size_t>(second)];
        const double nx = b[0] - a[0], ny = (b[1] - a[1]) * stretch * stretch;
        const double mx = (a[0] + b[0]) / 2, my = (a[1] + b[1]) / 2;
        const double length = std::sqrt(nx * nx + ny * ny);
        return {nearest, std::fabs(nx * (x - mx) + ny * (y - my)) / length, std::fabs(nx) / length};
    }

private:
    int m_columns, m_rows;
    double m_cell_w, m_cell_h;
    std::vector<std::array<double, 2>> m_seeds;
};

// A repeatable number in 0..1 for a pair of integers: grain and speckle that stay put.
inline double hash01(int a, int b)
{
    uint32_t h = static_cast<uint32_t>(a) * 374761393u + static_cast<uint32_t>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xffffffu) / 16777216.0;
}
