// The textures every chapter's screen uses: the tinted circle of the puzzle bar, the tutorial
// hand, the round leaf-green buttons (home, hint, resume), the hint button's golden fill and its
// glowing ring, and the soft dot of the trail particles.

#include "canvas.h"
#include "generator.h"

#include <cmath>

namespace
{
// A white disc with a soft rim a little brighter than its inside. Tinted by its quad it serves
// as a ring, a panel, a badge or a sparkle; the level editor draws it as a soft marker ring.
void make_circle(const c_data_folder& folder)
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

// A soft white dot for trail particles.
void make_particle(const c_data_folder& folder)
{
    c_canvas canvas(32, 32);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* dot = cairo_pattern_create_radial(16, 16, 0, 16, 16, 15.5);
    cairo_pattern_add_color_stop_rgba(dot, 0.0, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(dot, 0.35, 1, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(dot, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, dot);
    cairo_paint(cr);
    cairo_pattern_destroy(dot);
    canvas.save(folder.file("textures/particle1.bmp"), bmp_kind::white_alpha);
}

void skin_stroke(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 0.98, 0.84, 0.68);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.42, 0.25, 0.14);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

// A pointing hand whose index fingertip is the picture's top-left corner region: drawn pointing
// up, then turned a quarter of a half turn to the left.
void make_hand(const c_data_folder& folder)
{
    c_canvas canvas(256, 256);
    cairo_t* cr = canvas.cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_translate(cr, 128, 128);
    cairo_rotate(cr, -pi / 4);
    cairo_translate(cr, -128, -128);

    // Thumb, tucked along the left of the fist.
    cairo_save(cr);
    cairo_translate(cr, 92, 150);
    cairo_rotate(cr, -0.5);
    rounded_rect(cr, -18, -38, 36, 76, 18);
    cairo_restore(cr);
    skin_stroke(cr);
    // The fist with three folded fingers.
    rounded_rect(cr, 96, 118, 84, 100, 26);
    skin_stroke(cr);
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, 150, 140 + 24 * k);
        cairo_line_to(cr, 178, 140 + 24 * k);
    }
    cairo_set_source_rgb(cr, 0.42, 0.25, 0.14);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The index finger, from the fist up to the tip.
    rounded_rect(cr, 104, 14, 36, 130, 18);
    skin_stroke(cr);
    // Its nail.
    rounded_rect(cr, 112, 22, 20, 22, 8);
    cairo_set_source_rgb(cr, 1.0, 0.93, 0.88);
    cairo_fill(cr);
    // A cuff at the wrist.
    rounded_rect(cr, 92, 212, 92, 32, 10);
    cairo_set_source_rgb(cr, 0.30, 0.55, 0.80);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.12, 0.25, 0.42);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    canvas.save(folder.file("textures/hand.bmp"), bmp_kind::rgba);
}

// A round leaf-green button with a darker rim and a light sheen; the caller draws its sign.
void green_button(cairo_t* cr)
{
    cairo_arc(cr, 128, 128, 118, 0, 2 * pi);
    cairo_pattern_t* body = cairo_pattern_create_radial(104, 96, 10, 128, 128, 118);
    cairo_pattern_add_color_stop_rgb(body, 0.0, 0.62, 0.86, 0.36);
    cairo_pattern_add_color_stop_rgb(body, 0.7, 0.34, 0.64, 0.18);
    cairo_pattern_add_color_stop_rgb(body, 1.0, 0.20, 0.44, 0.10);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_source_rgb(cr, 0.10, 0.28, 0.06);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // The sheen across the upper half.
    cairo_save(cr);
    cairo_translate(cr, 128, 80);
    cairo_scale(cr, 1.0, 0.5);
    cairo_arc(cr, 0, 0, 80, 0, 2 * pi);
    cairo_restore(cr);
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 40, 0, 120);
    cairo_pattern_add_color_stop_rgba(sheen, 0.0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(sheen, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    cairo_set_source_rgb(cr, 1.0, 0.98, 0.88);
}

void make_home(const c_data_folder& folder)
{
    c_canvas canvas(256, 256);
    cairo_t* cr = canvas.cr();
    green_button(cr);
    // Roof, walls and a door cut out of them.
    cairo_move_to(cr, 128, 58);
    cairo_line_to(cr, 200, 124);
    cairo_line_to(cr, 180, 124);
    cairo_line_to(cr, 180, 190);
    cairo_line_to(cr, 76, 190);
    cairo_line_to(cr, 76, 124);
    cairo_line_to(cr, 56, 124);
    cairo_close_path(cr);
    rounded_rect(cr, 114, 146, 28, 44, 6);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    canvas.save(folder.file("textures/home.bmp"), bmp_kind::rgba);
}

void make_question_mark(const c_data_folder& folder)
{
    c_canvas canvas(256, 256);
    cairo_t* cr = canvas.cr();
    green_button(cr);
    cairo_set_line_width(cr, 26);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Over the top from the left, round to the lower right, then in and down to the stem.
    cairo_arc(cr, 128, 94, 38, pi, 2 * pi + pi / 2 - 0.55);
    cairo_line_to(cr, 128, 148);
    cairo_stroke(cr);
    cairo_arc(cr, 128, 190, 15, 0, 2 * pi);
    cairo_fill(cr);
    canvas.save(folder.file("textures/question_mark.bmp"), bmp_kind::rgba);
}

void make_resume(const c_data_folder& folder)
{
    c_canvas canvas(256, 256);
    cairo_t* cr = canvas.cr();
    green_button(cr);
    cairo_move_to(cr, 100, 70);
    cairo_line_to(cr, 190, 128);
    cairo_line_to(cr, 100, 186);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    canvas.save(folder.file("textures/resume_1.bmp"), bmp_kind::rgba);
}

// The hint button filled with golden light; the meter shows it from the bottom up. Translucent,
// so the button's sign shows through.
void make_question_mark_fill(const c_data_folder& folder)
{
    c_canvas canvas(256, 256);
    cairo_t* cr = canvas.cr();
    cairo_arc(cr, 128, 128, 118, 0, 2 * pi);
    cairo_pattern_t* light = cairo_pattern_create_radial(128, 150, 8, 128, 128, 118);
    cairo_pattern_add_color_stop_rgba(light, 0.0, 1.0, 0.95, 0.55, 0.85);
    cairo_pattern_add_color_stop_rgba(light, 0.75, 1.0, 0.78, 0.18, 0.65);
    cairo_pattern_add_color_stop_rgba(light, 1.0, 0.85, 0.55, 0.05, 0.55);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
    canvas.save(folder.file("textures/question_mark_fill.bmp"), bmp_kind::rgba);
}

// A glowing golden ring around the button: a hint can be asked for.
void make_question_mark_highlight(const c_data_folder& folder)
{
    c_canvas canvas(256, 256);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* glow = cairo_pattern_create_radial(128, 128, 96, 128, 128, 127);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 0.85, 0.3, 0.0);
    cairo_pattern_add_color_stop_rgba(glow, 0.55, 1.0, 0.92, 0.45, 1.0);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1.0, 0.80, 0.25, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    canvas.save(folder.file("textures/question_mark_highlight.bmp"), bmp_kind::rgba);
}
}

void make_chapter_textures(const c_data_folder& folder)
{
    make_circle(folder);
    make_particle(folder);
    make_hand(folder);
    make_home(folder);
    make_question_mark(folder);
    make_resume(folder);
    make_question_mark_fill(folder);
    make_question_mark_highlight(folder);
}
