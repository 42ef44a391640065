#pragma once
// The puzzle bar's pictures: 128-pixel icons (the goal of a puzzle) and hints (what to collect
// for it, large on a pale plate), all on the same round plate.

#include "canvas.h"
#include "generator.h"

// The round plate every icon and hint picture sits on.
inline void plate(cairo_t* cr, double r, double g, double b)
{
    cairo_arc(cr, 64, 64, 58, 0, 2 * pi);
    fill_radial_preserve(cr, 52, 44, 4, 64, 64, 60, {r + 0.12, g + 0.12, b + 0.12}, {r, g, b});
    cairo_set_source_rgb(cr, 0.95, 0.88, 0.62);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

template <typename F> void make_icon(const c_data_folder& folder, const char* name, F draw)
{
    c_canvas canvas(128, 128);
    draw(canvas.cr());
    canvas.save(folder.file(name), bmp_kind::rgba);
}

// A hint: what to collect, large on a pale plate.
template <typename F> void make_hint(const c_data_folder& folder, const char* name, F draw)
{
    make_icon(folder, name, [&](cairo_t* cr) {
        plate(cr, 0.78, 0.74, 0.58);
        draw(cr);
    });
}
