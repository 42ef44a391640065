#pragma once
// The elements screens are built from: a picture, a push button, a toggle button (alone or in a
// radio group), a static text, a one-line edit box, a group and a timeline slider. Each keeps an
// anchored position that it resolves in layout and draws centred on it. Event ids are the
// creator's; the elements only push them.

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_draw.h"
#include "kiln2/kiln_flavour.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_state.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_type_rgba.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_ui.h"
#include "kiln2/kiln_ui_component_text.h"
#include "kiln2/kiln_ui_font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

namespace kiln::ui
{
inline const rgba white(255, 255, 255, 255);

// The text setup every element uses: centred, white.
inline void init_text(c_ui_component_text& text, c_ui_font* font, const std::string& s)
{
    text.set_font(font);
    text.set_alignment(ui_anchor_centre);
    text.set_text(s, white);
}

// The common layout: the transform sits on the resolved position.
inline void place(c_platform* platform, ui_position& position, transform& t)
{
    position.resolve(platform);
    t.position.x = position.m_screen_x;
    t.position.y = position.m_screen_y;
}

// Bounds included.
inline bool hit(const ui_position& p, float half_width, float half_height, float ui_x, float ui_y)
{
    return p.m_screen_x - half_width <= ui_x && ui_x <= p.m_screen_x + half_width &&
           p.m_screen_y - half_height <= ui_y && ui_y <= p.m_screen_y + half_height;
}
}

class c_ui_element_graphic : public i_ui_element
{
public:
    c_textured_quad m_quad;
    ui_position m_position;
    transform m_transform;

    c_ui_element_graphic(float x, float y, uint8_t anchor, float half_width, float half_height, c_material* material)
        : m_quad(half_width, half_height, 0.0f, 1.0f, 0.0f, 1.0f, material), m_position(x, y, anchor)
    {
    }

    void set_colour(const rgba& colour) { m_quad.m_quad.set_colour(colour); }

    void set_material(c_material* material) { m_quad.m_p_material = material; }

    // Texture coordinates and colours stay.
    void set_half_size(float half_width, float half_height)
    {
        m_quad.m_quad.set_rect(-half_width, half_width, half_height, -half_height);
    }

    // Positions, texture coordinates and colours of other's first four vertices.
    void copy_vertices(const c_vertex_buffer& other) { m_quad.m_quad.copy_from(other); }

    void layout(c_platform* platform) override { kiln::ui::place(platform, m_position, m_transform); }
    void draw(c_platform* platform) override { m_quad.render(*platform, m_transform); }
};

class c_ui_element_button_push : public i_ui_element
{
public:
    ui_position m_position;
    float m_half_width;
    float m_half_height;
    c_textured_quad m_quad;
    c_ui_component_text m_caption;
    transform m_transform;
    uint16_t m_id;

    c_ui_element_button_push(float x, float y, uint8_t anchor, float half_width, float half_height,
                             c_material* material, c_ui_font* font, const std::string& caption, uint16_t id)
        : m_position(x, y, anchor), m_half_width(half_width), m_half_height(half_height),
          m_quad(half_width, half_height, 0.0f, 1.0f, 0.0f, 1.0f, material), m_id(id)
    {
        kiln::ui::init_text(m_caption, font, caption);
    }

    void set_id(uint16_t id) { m_id = id; }
    c_textured_quad& get_quad() { return m_quad; }

    void layout(c_platform* platform) override { kiln::ui::place(platform, m_position, m_transform); }

    void draw(c_platform* platform) override
    {
        m_quad.render(*platform, m_transform);
        m_caption.draw(platform, m_transform);
    }

    // Only presses; drags and releases over the button pass on.
    bool pointer(c_platform*, uint8_t phase, uint16_t, uint16_t, float ui_x, float ui_y,
                 c_ui_callback* callback) override
    {
        if (phase != pointer_press || !kiln::ui::hit(m_position, m_half_width, m_half_height, ui_x, ui_y))
            return false;
        callback->push_event(m_id);
        return true;
    }
};

// With a group list the toggles sharing it are radio buttons: a press on the one that is on
// changes nothing. Alone, a toggle flips on and off.
class c_ui_element_button_toggle : public c_ui_element_button_push
{
public:
    uint16_t m_off_id;
    bool m_on = false;
    std::list<c_ui_element_button_toggle*>* m_p_group; // the creator's; not owned

    c_ui_element_button_toggle(float x, float y, uint8_t anchor, float half_width, float half_height,
                               c_material* material, c_ui_font* font, const std::string& caption, uint16_t on_id,
                               uint16_t off_id, std::list<c_ui_element_button_toggle*>* group)
        : c_ui_element_button_push(x, y, anchor, half_width, half_height, material, font, caption, on_id),
          m_off_id(off_id), m_p_group(group)
    {
        m_quad.m_quad.set_colour(colour_off());
        if (group)
            group->push_back(this);
    }

    // A toggle of its own: every press flips it and reports the change.
    c_ui_element_button_toggle(float x, float y, uint8_t anchor, float half_width, float half_height,
                               c_material* material, c_ui_font* font, const std::string& caption, uint16_t on_id,
                               uint16_t off_id)
        : c_ui_element_button_toggle(x, y, anchor, half_width, half_height, material, font, caption, on_id, off_id,
                                     nullptr)
    {
    }

    static rgba colour_on() { return rgba(255, 255, 127, 255); }
    static rgba colour_off() { return rgba(127, 127, 127, 255); }

    bool pointer(c_platform*, uint8_t phase, uint16_t, uint16_t, float ui_x, float ui_y,
                 c_ui_callback* callback) override
    {
        if (phase != pointer_press || !kiln::ui::hit(m_position, m_half_width, m_half_height, ui_x, ui_y))
            return false;
        if (!m_on) {
            callback->push_event(m_id);
            turn_on();
        } else if (!m_p_group) {
            callback->push_event(m_off_id);
            turn_off();
        }
        return true;
    }

    // Pushes no id.
    void turn_on()
    {
        if (m_p_group)
            for (c_ui_element_button_toggle* t : *m_p_group)
                t->turn_off();
        m_on = true;
        m_quad.m_quad.set_colour(colour_on());
    }

    void turn_off()
    {
        m_on = false;
        m_quad.m_quad.set_colour(colour_off());
    }

    bool is_on() const { return m_on; }
};

class c_ui_element_text : public i_ui_element
{
public:
    ui_position m_position;
    c_ui_component_text m_text;
    transform m_transform;

    c_ui_element_text(float x, float y, uint8_t anchor, c_ui_font* font, const std::string& text)
        : m_position(x, y, anchor)
    {
        kiln::ui::init_text(m_text, font, text);
    }

    // Lays the text out again, in white.
    void set_text(const std::string& text) { m_text.set_text(text, kiln::ui::white); }

    void layout(c_platform* platform) override { kiln::ui::place(platform, m_position, m_transform); }
    void draw(c_platform* platform) override { m_text.draw(platform, m_transform); }
};

// A one-line edit box; the string it edits is its text component's. No cursor: typing appends,
// Backspace and Delete remove the last character.
class c_ui_element_editbox : public c_ui_element_text
{
public:
    c_textured_quad m_quad; // the background
    float m_half_width;
    float m_half_height;
    bool m_focused = false;

    c_ui_element_editbox(float x, float y, uint8_t anchor, float half_width, float half_height, c_material* material,
                         c_ui_font* font, const std::string& text)
        : c_ui_element_text(x, y, anchor, font, text),
          m_quad(half_width, half_height, 0.0f, 1.0f, 0.0f, 1.0f, material), m_half_width(half_width),
          m_half_height(half_height)
    {
        m_quad.m_quad.set_colour(255, 255, 255, 63);
    }

    std::string get_text() const { return m_text.m_text; }

    void draw(c_platform* platform) override
    {
        m_quad.render(*platform, m_transform);
        m_text.draw(platform, m_transform);
    }

    // A press or drag elsewhere takes the focus away; a release leaves it. In the editor a
    // press on the box is not consumed: it also reaches what lies after the box.
    bool pointer(c_platform*, uint8_t phase, uint16_t, uint16_t, float ui_x, float ui_y, c_ui_callback*) override
    {
        if (phase == pointer_release)
            return false;
        m_focused = kiln::ui::hit(m_position, m_half_width, m_half_height, ui_x, ui_y);
        return kiln::editor_forms ? false : m_focused;
    }

    // The low 8 bits of a code are the character. Control characters are dropped (still
    // consumed): the text may become a file name or part of a document.
    bool key(c_platform*, uint16_t code, c_ui_callback*) override
    {
        if (!m_focused)
            return false;
        std::string text = m_text.m_text;
        if (code == key_code_backspace || code == 127) {
            if (!text.empty())
                text.pop_back();
        } else {
            const auto c = static_cast<uint8_t>(code & 0xff);
            if (c < 32)
                return true;
            text += static_cast<char>(c);
        }
        m_text.set_text(text, kiln::ui::white);
        return true;
    }
};

// Children in the order added. A disabled group hides and silences them all at once. In the
// game a child's own switch also counts; in the editor an enabled group reaches every child.
class c_ui_element_group : public i_ui_element
{
public:
    c_ptr_list<i_ui_element> m_children;

    // The group owns the child from now on; it is laid out at once.
    template <typename T> T* add(c_platform* platform, T* child)
    {
        m_children.add(child);
        child->layout(platform);
        return child;
    }

    void remove(i_ui_element* child)
    {
        for (auto it = m_children.begin(); it != m_children.end(); ++it) {
            if (*it == child) {
                m_children.erase(it);
                return;
            }
        }
    }

    void layout(c_platform* platform) override
    {
        for (i_ui_element* e : m_children)
            e->layout(platform);
    }

    // Disabled children step too; only drawing and input follow their own switch.
    void update(c_platform* platform, c_ui_callback* callback) override
    {
        if (!m_enabled)
            return;
        for (i_ui_element* e : m_children)
            e->update(platform, callback);
    }

    void draw(c_platform* platform) override
    {
        if (!m_enabled)
            return;
        for (i_ui_element* e : m_children)
            if (reaches(e))
                e->draw(platform);
    }

    bool pointer(c_platform* platform, uint8_t phase, uint16_t dx, uint16_t dy, float ui_x, float ui_y,
                 c_ui_callback* callback) override
    {
        if constexpr (kiln::editor_forms)
            if (!m_enabled)
                return false;
        for (i_ui_element* e : m_children)
            if (reaches(e) && e->pointer(platform, phase, dx, dy, ui_x, ui_y, callback))
                return true;
        return false;
    }

    bool key(c_platform* platform, uint16_t code, c_ui_callback* callback) override
    {
        if (!m_enabled)
            return false;
        for (i_ui_element* e : m_children)
            if (reaches(e) && e->key(platform, code, callback))
                return true;
        return false;
    }

private:
    // Whether draw, pointer and key pass to this child.
    static bool reaches(const i_ui_element* child) { return kiln::editor_forms || child->m_enabled; }
};

// A slider over 0..65535 along a track 1920 units long, with key marks that a press near the
// track snaps to and a value marker that is dragged. The editor shows a second kind of key
// mark, those of a node's graphic track, in blue; the game leaves that list empty.
class c_ui_element_timeline : public i_ui_element
{
public:
    static constexpr float half_length = 960.0f;
    static constexpr float band_half_length = 992.0f; // presses count a little past the ends
    static constexpr float band_half_height = 32.0f;
    static constexpr float grab_distance = 32.0f;
    static constexpr int snap_distance = 256; // a mark is taken only when closer than this

    ui_position m_position;
    transform m_transform; // the centre of the track
    c_textured_line m_line;
    c_textured_quad m_value_marker;
    c_textured_quad m_key_marker; // drawn once per mark
    c_textured_quad m_graphic_key_marker; // drawn once per graphic mark
    c_ui_component_text m_value_text;
    uint16_t m_value = 0;
    bool m_dragging = false;
    float m_last_x = 0.0f;
    uint16_t m_id;
    c_material* m_p_material; // the track's and both markers'; not owned
    std::vector<unsigned short> m_marks;
    std::vector<unsigned short> m_graphic_marks;

    c_ui_element_timeline(float x, float y, uint8_t anchor, c_material* material, c_ui_font* font, uint16_t id)
        : m_position(x, y, anchor), m_line(-half_length, 0.0f, half_length, 0.0f, 8.0f, material),
          m_value_marker(32.0f, 32.0f, 0.0f, 1.0f, 0.0f, 1.0f, material),
          m_key_marker(24.0f, 24.0f, 0.0f, 1.0f, 0.0f, 1.0f, material),
          m_graphic_key_marker(24.0f, 24.0f, 0.0f, 1.0f, 0.0f, 1.0f, material), m_id(id), m_p_material(material)
    {
        m_value_marker.m_quad.set_colour(255, 0, 0, 255);
        m_key_marker.m_quad.set_colour(255, 128, 0, 255);
        m_graphic_key_marker.m_quad.set_colour(64, 192, 255, 255);
        kiln::ui::init_text(m_value_text, font, "0");
    }

    float value_to_x(uint16_t v) const { return m_transform.position.x - half_length + v * 1920.0f / 65535.0f; }

    // Truncated toward zero and clamped to the slider's range.
    int x_to_value(float x) const
    {
        return to_value((x - m_transform.position.x + half_length) * 65535.0f / 1920.0f);
    }

    void layout(c_platform* platform) override { kiln::ui::place(platform, m_position, m_transform); }

    void draw(c_platform* platform) override
    {
        transform t = m_transform;
        t.position.x = value_to_x(m_value);
        m_value_marker.render(*platform, t);
        draw_marks(platform, m_marks, m_key_marker);
        draw_marks(platform, m_graphic_marks, m_graphic_key_marker);
        m_line.render(*platform, m_transform);
        t.position.y += 48.0f;
        m_value_text.draw(platform, t);
    }

    bool pointer(c_platform*, uint8_t phase, uint16_t, uint16_t, float ui_x, float ui_y,
                 c_ui_callback* callback) override
    {
        if (m_dragging) {
            if (phase == pointer_release) {
                m_dragging = false;
                return true;
            }
            // Truncated toward zero on its own, before the value is clamped.
            const float d = std::trunc((ui_x - m_last_x) * 65535.0f / 1920.0f);
            set_value(to_value(static_cast<float>(m_value) + d));
            callback->push_event(m_id);
            m_last_x = ui_x;
            return true;
        }
        if (phase != pointer_press)
            return false;
        const float cx = m_position.m_screen_x;
        const float cy = m_position.m_screen_y;
        if (ui_x < cx - band_half_length || ui_x > cx + band_half_length || ui_y < cy - band_half_height ||
            ui_y > cy + band_half_height)
            return false;
        const float mx = value_to_x(m_value);
        if (mx - grab_distance <= ui_x && ui_x <= mx + grab_distance) {
            m_dragging = true;
            m_last_x = ui_x;
            return true;
        }
        // Snapping to a mark leaves the press to whatever comes after the timeline. On equal
        // distances the earlier mark wins, key marks before graphic marks.
        const int v = x_to_value(ui_x);
        const unsigned short* best = nullptr;
        int best_distance = snap_distance;
        nearest_mark(m_marks, v, best, best_distance);
        nearest_mark(m_graphic_marks, v, best, best_distance);
        if (best) {
            set_value(*best);
            callback->push_event(m_id);
        }
        return false;
    }

private:
    void draw_marks(c_platform* platform, const std::vector<unsigned short>& marks, const c_textured_quad& marker) const
    {
        for (const unsigned short mark : marks) {
            transform k = m_transform;
            k.position.x = value_to_x(mark);
            marker.render(*platform, k);
        }
    }

    // An entry replaces the best so far only when it is strictly nearer.
    static void nearest_mark(const std::vector<unsigned short>& marks, int v, const unsigned short*& best,
                             int& best_distance)
    {
        for (const unsigned short& mark : marks) {
            const int distance = std::abs(v - static_cast<int>(mark));
            if (distance < best_distance) {
                best = &mark;
                best_distance = distance;
            }
        }
    }

    static uint16_t to_value(float v)
    {
        if (!(v > 0.0f))
            return 0;
        if (v >= 65535.0f)
            return 65535;
        return static_cast<uint16_t>(v);
    }

    void set_value(uint16_t v)
    {
        m_value = v;
        char text[16];
        std::snprintf(text, sizeof(text), "%d", static_cast<int>(v));
        m_value_text.set_text(text, kiln::ui::white);
    }
};
