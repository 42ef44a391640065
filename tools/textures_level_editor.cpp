// The level editor's own picture: the mark of a path node. White with alpha, so the vertex
// colours tint it (the selected node's mark is red).

#include "canvas.h"
#include "generator.h"

namespace
{
// A ring with an arrow along +x and a tick along +y (up), so a turned node shows which way it
// faces.
void make_transform_mark(const c_data_folder& folder)
{
    c_canvas canvas(64, 64);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    cairo_set_line_width(cr, 4);
    cairo_arc(cr, 32, 32, 18, 0, 2 * pi);
    cairo_stroke(cr);

    // The arrow: a shaft from the centre to the right edge and its head.
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 32, 32);
    cairo_line_to(cr, 54, 32);
    cairo_stroke(cr);
    cairo_move_to(cr, 62, 32);
    cairo_line_to(cr, 50, 24);
    cairo_line_to(cr, 50, 40);
    cairo_close_path(cr);
    cairo_fill(cr);

    // The tick, up from the ring.
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 32, 14);
    cairo_line_to(cr, 32, 4);
    cairo_stroke(cr);

    // A dot at the node's own place.
    cairo_arc(cr, 32, 32, 4, 0, 2 * pi);
    cairo_fill(cr);
    canvas.save(folder.file("textures/transform.bmp"), bmp_kind::white_alpha);
}
}

void make_level_editor_textures(const c_data_folder& folder)
{
    make_transform_mark(folder);
}
