#pragma once
// A Cairo image surface with its drawing context, released together.

#include "bmp_writer.h"

#include <cairo.h>

#include <cmath>
#include <stdexcept>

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

// An oval of half axes rx, ry around (x, y), filled with a light that falls from the upper left:
// `lit` there, `shade` at the rim. Bodies and shells of small creatures.
inline void shaded_oval(cairo_t* cr, double x, double y, double rx, double ry, const double (&lit)[3],
                        const double (&shade)[3])
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
    cairo_pattern_t* light = cairo_pattern_create_radial(x - 5, y - 5, 1, x, y, rx);
    cairo_pattern_add_color_stop_rgb(light, 0, lit[0], lit[1], lit[2]);
    cairo_pattern_add_color_stop_rgb(light, 1, shade[0], shade[1], shade[2]);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}
