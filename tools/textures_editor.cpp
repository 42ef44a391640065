// The animation editor's own texture: the marker on the origin of a graphic's units.

#include "canvas.h"
#include "generator.h"

namespace
{
// A bright crosshair in a ring, each stroke laid over a wider dark one, so it reads over light
// and dark textures alike.
void make_marker(const c_data_folder& folder)
{
    c_canvas canvas(64, 64);
    cairo_t* cr = canvas.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const struct
    {
        double width, r, g, b, a;
    } passes[] = {{7, 0.0, 0.0, 0.0, 0.75}, {3, 1.0, 0.2, 0.85, 1.0}};
    for (const auto& pass : passes) {
        cairo_set_line_width(cr, pass.width);
        cairo_set_source_rgba(cr, pass.r, pass.g, pass.b, pass.a);
        cairo_arc(cr, 32, 32, 20, 0, 2 * pi);
        cairo_stroke(cr);
        cairo_move_to(cr, 32, 5);
        cairo_line_to(cr, 32, 59);
        cairo_move_to(cr, 5, 32);
        cairo_line_to(cr, 59, 32);
        cairo_stroke(cr);
    }
    canvas.save(folder.file("textures/marker.bmp"), bmp_kind::rgba);
}
}

void make_editor_textures(const c_data_folder& folder) { make_marker(folder); }
