#pragma once
// The sample screen of the UI demo: push buttons, a radio group of toggles, an edit box, a
// timeline with key marks, wrapped text and a status line. The demo program shows it and the
// drawing tests photograph it.

#include "kiln2/kiln_ui_element.h"

#include <cstdint>
#include <list>
#include <string>

class c_ui_demo_screen
{
public:
    enum : uint16_t
    {
        id_hello = 1,
        id_clear = 2,
        id_toggle_off = 10, // never pushed: toggles in a group cannot be switched off
        id_toggle_first = 11,
        id_timeline = 20,
    };

    static constexpr const char* wrapped_text =
        "Buttons push their ids when pressed, toggles in a group act as radio buttons, the edit box takes "
        "typed characters and the timeline snaps to its marks.";

    c_ui_system m_ui;
    c_ui_font* m_p_font = nullptr;
    c_ui_element_button_push* m_p_hello = nullptr;
    c_ui_element_button_push* m_p_clear = nullptr;
    std::list<c_ui_element_button_toggle*> m_toggles; // the radio group
    c_ui_element_editbox* m_p_edit = nullptr;
    c_ui_element_text* m_p_status = nullptr;
    c_ui_element_text* m_p_wrapped = nullptr;
    c_ui_element_timeline* m_p_timeline = nullptr;

    // Needs the engine's textures and the font under the working directory.
    void build(c_platform* platform)
    {
        c_material* button = platform->get_material("ui_button.bmp", false);
        m_p_font = m_ui.add_font(platform->get_material("font.bmp", false), "font/font_desc.xml");
        c_ui_screen* screen = m_ui.add_screen();

        screen->add(platform, KILN_NEW c_ui_element_text(0, 960, ui_anchor_top, m_p_font, "kiln2 UI toolkit"));
        m_p_hello = screen->add(platform, KILN_NEW c_ui_element_button_push(-736, 800, ui_anchor_top_left, 256, 64,
                                                                            button, m_p_font, "hello", id_hello));
        m_p_clear = screen->add(platform, KILN_NEW c_ui_element_button_push(-736, 640, ui_anchor_top_left, 256, 64,
                                                                            button, m_p_font, "clear", id_clear));
        const char* captions[] = {"one", "two", "three"};
        for (uint16_t i = 0; i < 3; ++i)
            screen->add(platform, KILN_NEW c_ui_element_button_toggle(
                                      736, 800.0f - 160.0f * i, ui_anchor_top_right, 256, 64, button, m_p_font,
                                      captions[i], static_cast<uint16_t>(id_toggle_first + i), id_toggle_off,
                                      &m_toggles));
        m_p_status = screen->add(platform, KILN_NEW c_ui_element_text(0, 420, ui_anchor_centre, m_p_font,
                                                                      "press a button"));
        m_p_edit = screen->add(platform, KILN_NEW c_ui_element_editbox(
                                             0, 200, ui_anchor_centre, 512, 64,
                                             platform->get_material("blank.bmp", false), m_p_font, "file.xml"));
        m_p_wrapped = screen->add(platform, KILN_NEW c_ui_element_text(0, -300, ui_anchor_centre, m_p_font,
                                                                       wrapped_text));
        m_p_timeline = screen->add(platform, KILN_NEW c_ui_element_timeline(
                                                 0, -880, ui_anchor_bottom, platform->get_material("dot.bmp", false),
                                                 m_p_font, id_timeline));
        m_p_timeline->m_marks = {8192, 32768, 49152};
        m_ui.set_active_screen(screen);
    }

    // Acts on one queued id; the status line says what happened.
    void handle(uint16_t id)
    {
        if (id == id_hello) {
            m_p_status->set_text("hello");
        } else if (id == id_clear) {
            m_p_edit->set_text("");
        } else if (id >= id_toggle_first && id < id_toggle_first + 3) {
            m_p_status->set_text("toggle " + std::to_string(id - id_toggle_first + 1));
        } else if (id == id_timeline) {
            m_p_status->set_text("time " + std::to_string(m_p_timeline->m_value));
        }
    }
};
