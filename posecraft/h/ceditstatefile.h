#pragma once
// The file mode: saving the document under the name typed in its box, and loading one. The
// name is used as typed, relative to the working directory.

#include "h/cuiselector.h"
#include "h/editlist.h"
#include "h/ieditstate.h"

#include "kiln2/kiln_anim_set.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_xml_parse.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <sys/stat.h>

class c_edit_state_file : public i_edit_state
{
public:
    c_ui_element_group* m_p_panel = nullptr; // owned by the editor's screen
    // Owned by the panel.
    c_ui_element_editbox* m_p_file_name_box = nullptr;
    c_ui_element_button_push* m_p_save_button = nullptr;
    c_ui_element_button_push* m_p_load_button = nullptr;

    explicit c_edit_state_file(editor_data* data) : i_edit_state(data) {}

    void build_ui(c_platform& platform) override
    {
        m_p_panel = add_panel(platform);
        c_ui_font* font = m_p_data->font;
        c_material* button = platform.get_material(editor_widgets::button_texture, false);
        m_p_file_name_box = m_p_panel->add(&platform, KILN_NEW c_ui_element_editbox(-768.0f, 832.0f, ui_anchor_left,
                                                                                   256.0f, 64.0f, button, font,
                                                                                   "file.xml"));
        m_p_save_button = m_p_panel->add(&platform, KILN_NEW c_ui_element_button_push(-768.0f, 704.0f, ui_anchor_left,
                                                                                     256.0f, 64.0f, button, font,
                                                                                     "save", edit_id_save));
        m_p_load_button = m_p_panel->add(&platform, KILN_NEW c_ui_element_button_push(-768.0f, 576.0f, ui_anchor_left,
                                                                                     256.0f, 64.0f, button, font,
                                                                                     "load", edit_id_load));
    }

    void enter(c_platform&) override { m_p_panel->m_enabled = true; }
    void leave(c_platform&) override { m_p_panel->m_enabled = false; }

    // The mode has no list to show.
    virtual void show_selection(c_platform&) {}

    void ui_event(c_platform& platform, c_application_data&, uint16_t id) override
    {
        if (id == edit_id_save)
            m_p_data->anim_set.save(&platform, m_p_file_name_box->get_text());
        else if (id == edit_id_load)
            load(platform, m_p_file_name_box->get_text());
    }

    // The file is read into a set of its own, and only a file that was read and parsed and
    // holds at least one of the document's lists replaces the open document: a mistyped name
    // must not cost unsaved work, nor let the next save write an empty document over good
    // files. Otherwise one line says why, and the document stays as it was, item for item.
    bool load(c_platform& platform, const std::string& path)
    {
        c_xml_document document;
        if (!document.load_file(path)) {
            // The reader reports every failure but a missing file, which the game may meet
            // without a word.
            if (is_missing(path))
                std::printf("ERROR : file read error : %s\n", path.c_str());
            return false;
        }
        if (!c_anim_set::holds_a_list(document)) {
            std::printf("ERROR : file read error : %s\n", path.c_str());
            return false;
        }
        c_anim_set loaded;
        loaded.read(&platform, document);
        m_p_data->anim_set.swap_content(loaded);
        return true;
    }

private:
    static bool is_missing(const std::string& path)
    {
        struct stat st;
        return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
    }
};
