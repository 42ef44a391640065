#pragma once
// The UI of one state: screens of elements, the fonts they write with and the active screen.
//
// UI units: the shorter side of the window spans -1024..1024 around its centre, x to the right,
// y up; the longer side reaches further at the same scale. Elements are laid out as if the
// window were the centred square of side 2048, and an anchor says which window edges an element
// keeps its distance to when the window is wider or taller than that.

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_state.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_ui_font.h"

#include <cstdint>
#include <string>

// The platform's cursor (the mouse sample being dispatched) in UI units.
inline void cursor_to_ui(const c_platform* platform, float& ui_x, float& ui_y)
{
    const int w = platform->m_width;
    const int h = platform->m_height;
    const int s = platform->m_min;
    // Signed: the editor stores positions left of or above its window, and a drag there must
    // not jump by 65536 pixels.
    const int cx = platform->m_previous.x;
    const int cy = platform->m_previous.y;
    ui_x = static_cast<float>(cx);
    ui_y = static_cast<float>(h - cy);
    ui_x -= static_cast<float>(w - s) / 2.0f;
    ui_y -= static_cast<float>(h - s) / 2.0f;
    ui_x /= static_cast<float>(s);
    ui_y /= static_cast<float>(s);
    ui_x -= 0.5f;
    ui_y -= 0.5f;
    ui_x *= 2048.0f;
    ui_y *= 2048.0f;
}

// Anchor codes: a 3 by 3 grid read row by row from the top. They double as text alignments.
enum : uint8_t
{
    ui_anchor_top_left = 0,
    ui_anchor_top = 1,
    ui_anchor_top_right = 2,
    ui_anchor_left = 3,
    ui_anchor_centre = 4,
    ui_anchor_right = 5,
    ui_anchor_bottom_left = 6,
    ui_anchor_bottom = 7,
    ui_anchor_bottom_right = 8,
};

// An element's anchored position: the layout position from its creator and the position it
// resolves to in the current window.
struct ui_position
{
    float m_x;
    float m_y;
    float m_screen_x = 0.0f; // valid after the last resolve
    float m_screen_y = 0.0f;
    uint8_t m_anchor;

    ui_position(float x, float y, uint8_t anchor) : m_x(x), m_y(y), m_anchor(anchor) {}

    void resolve(const c_platform* platform)
    {
        const int s = platform->m_min;
        // The extra half width and half height of the window beyond the centred square.
        const float ew = static_cast<float>(platform->m_width - s) * 1024.0f / static_cast<float>(s);
        const float eh = static_cast<float>(platform->m_height - s) * 1024.0f / static_cast<float>(s);
        // Codes above 8 act as the top-left corner.
        const uint8_t a = m_anchor > 8 ? 0 : m_anchor;
        const int column = a % 3; // 0 left, 1 centre, 2 right
        const int row = a / 3;    // 0 top, 1 middle, 2 bottom
        m_screen_x = column == 0 ? m_x - ew : column == 2 ? m_x + ew : m_x;
        m_screen_y = row == 0 ? m_y + eh : row == 2 ? m_y - eh : m_y;
    }
};

// Every UI element. enabled gates update, draw, pointer and key; layout reaches every element.
class i_ui_element
{
public:
    bool m_enabled = true;

    virtual ~i_ui_element() = default;
    // Recomputes positions from the window size.
    virtual void layout(c_platform*) {}
    virtual void update(c_platform*, c_ui_callback*) {}
    // In UI units.
    virtual void draw(c_platform*) {}
    // phase 0 press, 1 drag, 2 release; dx and dy are the platform's offsets as received, ui_x
    // and ui_y the cursor in UI units. True consumes the event.
    virtual bool pointer(c_platform*, uint8_t /*phase*/, uint16_t /*dx*/, uint16_t /*dy*/, float /*ui_x*/,
                         float /*ui_y*/, c_ui_callback*)
    {
        return false;
    }
    // One typed character; Backspace and Delete arrive as 8. True consumes it.
    virtual bool key(c_platform*, uint16_t /*code*/, c_ui_callback*) { return false; }
};

// A screen of elements; the order they were added in is the order they see events in.
class c_ui_screen
{
public:
    c_ptr_list<i_ui_element> m_elements;

    c_ui_screen() = default;
    c_ui_screen(const c_ui_screen&) = delete;
    c_ui_screen& operator=(const c_ui_screen&) = delete;

    // The screen owns the element from now on; it is laid out at once.
    template <typename T> T* add(c_platform* platform, T* element)
    {
        m_elements.add(element);
        element->layout(platform);
        return element;
    }

    // Deletes the element when it is on this screen.
    void remove(i_ui_element* element)
    {
        for (auto it = m_elements.begin(); it != m_elements.end(); ++it) {
            if (*it == element) {
                m_elements.erase(it);
                return;
            }
        }
    }
};

class c_ui_system
{
public:
    c_ptr_vector<c_ui_screen> m_screens;
    c_ptr_vector<c_ui_font> m_fonts;
    c_ui_screen* m_p_active_screen = nullptr; // one of m_screens, or null: the UI is silent

    c_ui_system() = default;
    c_ui_system(const c_ui_system&) = delete;
    c_ui_system& operator=(const c_ui_system&) = delete;

    ~c_ui_system()
    {
        m_fonts.clear();
        m_screens.clear();
    }

    // A new empty screen; it does not become active.
    c_ui_screen* add_screen() { return m_screens.add(KILN_NEW c_ui_screen); }

    // Every creator passes the material of "font.bmp" and "font/font_desc.xml".
    c_ui_font* add_font(c_material* page, const std::string& path)
    {
        return m_fonts.add(KILN_NEW c_ui_font(page, path));
    }

    void set_active_screen(c_ui_screen* screen) { m_p_active_screen = screen; }

    // Every element of every screen, enabled or not, so hidden ones show in place later.
    void resize(c_platform* platform)
    {
        for (c_ui_screen* screen : m_screens)
            for (i_ui_element* e : screen->m_elements)
                e->layout(platform);
    }

    void update(c_platform* platform, c_ui_callback* callback)
    {
        if (!m_p_active_screen)
            return;
        for (i_ui_element* e : m_p_active_screen->m_elements)
            if (e->m_enabled)
                e->update(platform, callback);
    }

    // Later elements draw over earlier ones.
    void render(c_platform* platform)
    {
        if (!m_p_active_screen)
            return;
        platform->set_view_contain(1024.0f, 0.0f, 0.0f);
        for (i_ui_element* e : m_p_active_screen->m_elements)
            if (e->m_enabled)
                e->draw(platform);
    }

    // True when an element consumed the event; the rest of the screen does not see it then.
    bool pointer(c_platform* platform, uint8_t phase, uint16_t dx, uint16_t dy, c_ui_callback* callback)
    {
        if (!m_p_active_screen)
            return false;
        float ui_x = 0.0f, ui_y = 0.0f;
        cursor_to_ui(platform, ui_x, ui_y);
        for (i_ui_element* e : m_p_active_screen->m_elements)
            if (e->m_enabled && e->pointer(platform, phase, dx, dy, ui_x, ui_y, callback))
                return true;
        return false;
    }

    bool key(c_platform* platform, uint16_t code, c_ui_callback* callback)
    {
        if (!m_p_active_screen)
            return false;
        for (i_ui_element* e : m_p_active_screen->m_elements)
            if (e->m_enabled && e->key(platform, code, callback))
                return true;
        return false;
    }
};
