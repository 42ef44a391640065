#pragma once
// The two widgets the edit modes' panels are built from: a list stepper (the list's title, "<"
// and ">" buttons and the selected item's name) and an add/remove/rename block around a name
// box. Both are groups that own their children; the pointers to them are handles only.

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ui.h"
#include "kiln2/kiln_ui_element.h"

#include <cstdint>
#include <string>

namespace editor_widgets
{
// The texture of every button and name box of the editor.
inline const char* const button_texture = "ui_button.bmp";
// What a picture shows while it has no texture of its own.
inline const char* const blank_texture = "blank.bmp";
}

class c_ui_element_selector : public c_ui_element_group
{
public:
    ui_position m_position; // as given; the children carry their own
    c_ui_element_text* m_p_title = nullptr;
    c_ui_element_button_push* m_p_previous_button = nullptr;
    c_ui_element_button_push* m_p_next_button = nullptr;
    c_ui_element_text* m_p_item_text = nullptr;

    c_ui_element_selector(c_platform* platform, float x, float y, uint8_t anchor, c_ui_font* font,
                          const std::string& title, uint16_t previous_id, uint16_t next_id)
        : m_position(x, y, anchor)
    {
        c_material* button = platform->get_material(editor_widgets::button_texture, false);
        m_p_title = add(platform, KILN_NEW c_ui_element_text(x, y, anchor, font, title));
        m_p_previous_button = add(platform, KILN_NEW c_ui_element_button_push(x - 128.0f, y - 128.0f, anchor, 128.0f,
                                                                             64.0f, button, font, "<", previous_id));
        m_p_next_button = add(platform, KILN_NEW c_ui_element_button_push(x + 128.0f, y - 128.0f, anchor, 128.0f,
                                                                         64.0f, button, font, ">", next_id));
        m_p_item_text = add(platform, KILN_NEW c_ui_element_text(x, y - 256.0f, anchor, font, "none"));
    }

    // Shown in white.
    void set_item_text(const std::string& text) { m_p_item_text->set_text(text); }
};

class c_ui_element_creator : public c_ui_element_group
{
public:
    ui_position m_position; // as given; the children carry their own
    c_ui_element_editbox* m_p_name_box = nullptr;
    c_ui_element_button_push* m_p_add_button = nullptr;
    c_ui_element_button_push* m_p_remove_button = nullptr;
    c_ui_element_button_push* m_p_rename_button = nullptr;

    c_ui_element_creator(c_platform* platform, float x, float y, uint8_t anchor, c_ui_font* font, uint16_t add_id,
                         uint16_t remove_id, uint16_t rename_id)
        : m_position(x, y, anchor)
    {
        c_material* button = platform->get_material(editor_widgets::button_texture, false);
        m_p_name_box =
            add(platform, KILN_NEW c_ui_element_editbox(x, y, anchor, 256.0f, 64.0f, button, font, "name"));
        m_p_add_button = add(platform, KILN_NEW c_ui_element_button_push(x, y - 128.0f, anchor, 256.0f, 64.0f, button,
                                                                        font, "add", add_id));
        m_p_remove_button = add(platform, KILN_NEW c_ui_element_button_push(x, y - 256.0f, anchor, 256.0f, 64.0f,
                                                                           button, font, "remove", remove_id));
        m_p_rename_button = add(platform, KILN_NEW c_ui_element_button_push(x, y - 384.0f, anchor, 256.0f, 64.0f,
                                                                           button, font, "rename", rename_id));
    }

    // The name typed for add and rename.
    std::string get_text() const { return m_p_name_box->get_text(); }
};
