// The soft circle the chapters' screens and the level editor share. Drawn here until the
// chapter screens' textures bring the same picture; then this file goes.

#include "canvas.h"
#include "generator.h"

// A white disc with a soft rim a little brighter than its inside. Tinted by its quad it serves
// as a ring, a panel, a badge or a sparkle; the level editor draws it as a soft marker ring.
void make_circle_texture(const c_data_folder& folder)
{
    c_canvas canvas(128, 128);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* disc = cairo_pattern_create_radial(64, 64, 0, 64, 64, 63);
    cairo_pattern_add_color_stop_rgba(disc, 0.0, 1, 1, 1, 0.72);
    cairo_pattern_add_color_stop_rgba(disc, 0.72, 1, 1, 1, 0.78);
    cairo_pattern_add_color_stop_rgba(disc, 0.88, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(disc, 0.95, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(disc, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, disc);
    cairo_arc(cr, 64, 64, 63, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(disc);
    canvas.save(folder.file("textures/circle.bmp"), bmp_kind::white_alpha);
}
