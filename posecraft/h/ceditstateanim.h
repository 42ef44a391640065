#pragma once
// The animations mode: an animation keys each node's local transform and graphic over the
// timeline's 0..65535. A node picked in the edit view and moved, rotated or re-layered is keyed
// at the timeline's time (its first edit gives it a track holding its old transform at both
// ends); stepping the graphics keys the graphic shown; "load pose" keys a whole pose; "remove
// point" and "remove channel" delete keys and tracks; ">" plays the animation in a loop.
//
// To evaluate is to apply the selected animation at the timeline's time; without one nothing
// is evaluated or keyed.

#include "h/cskeletonrenderer.h"
#include "h/cuiselector.h"
#include "h/editlist.h"
#include "h/ieditstate.h"
#include "h/nodetools.h"

#include "kiln2/kiln_anim_graph.h"
#include "kiln2/kiln_anim_node.h"
#include "kiln2/kiln_anim_pose.h"
#include "kiln2/kiln_anim_set.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_ptr_container.h"

#include <cstdint>
#include <string>
#include <vector>

class c_edit_state_anims : public i_edit_state
{
public:
    // The ids of the mode's own widgets.
    enum : uint16_t
    {
        id_timeline = 20,
        id_remove_channel = 21,
        id_remove_point = 22,
        id_play = 23,
        id_stop = 24,
        id_faster = 25,
        id_slower = 26,
        id_show_skeleton = 27,
        id_hide_skeleton = 28,
    };

    static constexpr uint16_t initial_speed = 1024; // a loop in 64 updates

    c_ui_element_group* m_p_panel = nullptr; // owned by the editor's screen
    c_ptr_vector<c_anim_graph>* const m_p_graph_list;
    c_anim_graph* m_p_selected_graph = nullptr;
    c_anim_node* m_p_selected_node = nullptr; // what the tools and keys act on
    c_ptr_vector<c_anim_pose>* const m_p_pose_list;
    c_anim_pose* m_p_selected_pose = nullptr; // what "load pose" keys
    c_ptr_vector<c_anim_graphic>* const m_p_graphic_list;
    c_anim_graphic* m_p_selected_graphic = nullptr; // the graphic last shown
    // Owned by the panel.
    c_ui_element_creator* m_p_creator = nullptr;
    c_ui_element_selector* m_p_graph_selector = nullptr;
    c_ui_element_selector* m_p_pose_selector = nullptr;
    c_ui_element_selector* m_p_graphic_selector = nullptr;
    c_ui_element_button_toggle* m_p_select_tool = nullptr;
    c_ui_element_button_toggle* m_p_move_tool = nullptr;
    c_ui_element_button_toggle* m_p_rotate_tool = nullptr;
    c_ui_element_button_toggle* m_p_depth_tool = nullptr;
    c_ui_element_text* m_p_depth_text = nullptr;
    c_ui_element_button_push* m_p_remove_channel_button = nullptr;
    c_ui_element_button_push* m_p_remove_point_button = nullptr;
    c_ui_element_button_push* m_p_load_pose_button = nullptr;
    c_ui_element_button_toggle* m_p_skeleton_toggle = nullptr;
    c_ui_element_timeline* m_p_timeline = nullptr; // its value is the current time
    c_ui_element_button_toggle* m_p_play_toggle = nullptr;
    c_ui_element_button_push* m_p_faster_button = nullptr;
    c_ui_element_button_push* m_p_slower_button = nullptr;
    c_ui_element_text* m_p_speed_text = nullptr;
    c_skeleton_renderer m_skeleton;
    c_material* m_p_marker_material = nullptr; // "dot.bmp"
    uint16_t m_speed = initial_speed; // timeline units per update while playing
    uint8_t m_playing = 0;

    explicit c_edit_state_anims(editor_data* data)
        : i_edit_state(data), m_p_graph_list(&data->anim_set.m_graphs), m_p_pose_list(&data->anim_set.m_poses),
          m_p_graphic_list(&data->anim_set.m_graphics)
    {
    }

    void build_ui(c_platform& platform) override
    {
        m_p_panel = add_panel(platform);
        c_ui_font* font = m_p_data->font;
        c_material* button = platform.get_material(editor_widgets::button_texture, false);
        auto push = [&](float x, float y, uint8_t anchor, float half, const char* caption, uint16_t id) {
            return m_p_panel->add(&platform, KILN_NEW c_ui_element_button_push(x, y, anchor, half, 64.0f, button, font,
                                                                              caption, id));
        };
        auto toggle = [&](float x, float y, uint8_t anchor, float half, const char* caption, uint16_t on_id,
                          uint16_t off_id) {
            return m_p_panel->add(&platform, KILN_NEW c_ui_element_button_toggle(x, y, anchor, half, 64.0f, button,
                                                                                font, caption, on_id, off_id));
        };

        // The left column.
        m_p_pose_selector = m_p_panel->add(
            &platform, KILN_NEW c_ui_element_selector(&platform, -768.0f, 832.0f, ui_anchor_left, font, "poses:",
                                                      edit_id_second_previous, edit_id_second_next));
        m_p_graph_selector = m_p_panel->add(
            &platform, KILN_NEW c_ui_element_selector(&platform, -768.0f, 448.0f, ui_anchor_left, font, "anims:",
                                                      edit_id_previous, edit_id_next));
        m_p_creator = m_p_panel->add(&platform, KILN_NEW c_ui_element_creator(&platform, -768.0f, 64.0f, ui_anchor_left,
                                                                             font, edit_id_add, edit_id_remove,
                                                                             edit_id_rename));
        node_tools::add_column(platform, m_p_panel, font, m_p_select_tool, m_p_move_tool, m_p_rotate_tool,
                               m_p_depth_tool, m_p_depth_text);

        // Along the bottom: the timeline and the playback controls.
        m_p_timeline = m_p_panel->add(&platform, KILN_NEW c_ui_element_timeline(0.0f, -960.0f, ui_anchor_left,
                                                                               platform.get_material("dot.bmp", false),
                                                                               font, id_timeline));
        m_p_play_toggle = toggle(1088.0f, -960.0f, ui_anchor_left, 64.0f, ">", id_play, id_stop);
        m_p_faster_button = push(1216.0f, -960.0f, ui_anchor_left, 64.0f, "+", id_faster);
        m_p_slower_button = push(1344.0f, -960.0f, ui_anchor_left, 64.0f, "-", id_slower);
        m_p_speed_text = m_p_panel->add(&platform,
                                        KILN_NEW c_ui_element_text(1536.0f, -960.0f, ui_anchor_left, font, ""));

        // The right column.
        m_p_graphic_selector = m_p_panel->add(
            &platform, KILN_NEW c_ui_element_selector(&platform, 768.0f, 832.0f, ui_anchor_right, font, "graphics:",
                                                      edit_id_third_previous, edit_id_third_next));
        m_p_remove_channel_button = push(768.0f, 448.0f, ui_anchor_right, 256.0f, "remove channel", id_remove_channel);
        m_p_remove_point_button = push(768.0f, 320.0f, ui_anchor_right, 256.0f, "remove point", id_remove_point);
        m_p_load_pose_button = push(768.0f, 192.0f, ui_anchor_right, 256.0f, "load pose", edit_id_load);
        m_p_skeleton_toggle = toggle(768.0f, 64.0f, ui_anchor_right, 256.0f, "show skeleton", id_show_skeleton,
                                     id_hide_skeleton);

        m_p_marker_material = platform.get_material("dot.bmp", false);
        m_p_skeleton_toggle->turn_on();
        set_speed(initial_speed);
    }

    // The first item of every list, and the first node with its own graphic; nothing is
    // evaluated.
    void enter(c_platform&) override
    {
        m_p_panel->m_enabled = true;
        m_p_selected_graph = edit_list::first_or_none(*m_p_graph_list);
        show_graph_name();
        m_p_selected_pose = edit_list::first_or_none(*m_p_pose_list);
        show_pose_name();
        m_p_selected_graphic = edit_list::first_or_none(*m_p_graphic_list);
        show_graphic_name();
        m_p_selected_node = edit_list::first_or_none(m_p_data->anim_set.m_nodes);
        if (m_p_selected_node)
            take_node_graphic();
        refresh_key_marks();
    }

    // Playback keeps its flag, but only the current mode is updated.
    void leave(c_platform&) override { m_p_panel->m_enabled = false; }

    void render(c_platform& platform) override
    {
        const c_anim_set& set = m_p_data->anim_set;
        set.render(&platform);
        m_skeleton.draw(platform, set, m_p_selected_node, m_p_marker_material);
    }

    // Playback: the time goes on by the speed, round the loop.
    void update(c_platform&) override
    {
        if (!m_playing)
            return;
        m_p_timeline->m_value = static_cast<uint16_t>(m_p_timeline->m_value + m_speed);
        show_depth();
        evaluate();
    }

    virtual void show_selection(c_platform&)
    {
        show_graph_name();
        refresh_key_marks();
    }

    virtual void show_none(c_platform&)
    {
        m_p_graph_selector->set_item_text("none");
        refresh_key_marks();
    }

    virtual void on_list_changed(c_platform&) {}

    // The select tool picks on presses; the editing tools act on drags only, each change keyed
    // at the current time when an animation is selected.
    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_application_data&) override
    {
        if (m_p_select_tool->is_on()) {
            if (phase != pointer_press)
                return;
            if (c_anim_node* found = m_skeleton.pick_nearest_node(platform, m_p_data->anim_set, m_p_data)) {
                m_p_selected_node = found;
                take_node_graphic();
                refresh_key_marks();
            }
            return;
        }
        if (!m_p_selected_node || phase != pointer_drag)
            return;
        const node_tools::tool t = node_tools::first_on(m_p_move_tool, m_p_rotate_tool, m_p_depth_tool);
        if (t == node_tools::tool::none)
            return;
        if (m_p_selected_graph)
            m_p_selected_graph->ensure_transform_track(m_p_selected_node);
        node_tools::apply(t, *m_p_selected_node, static_cast<int16_t>(dx), static_cast<int16_t>(dy));
        if (m_p_selected_graph) {
            m_p_selected_graph->set_transform_key(time(), m_p_selected_node);
            refresh_key_marks();
        }
        if (t == node_tools::tool::depth)
            show_depth();
    }

    void ui_event(c_platform& platform, c_application_data&, uint16_t id) override
    {
        switch (id) {
        case edit_id_add:
            edit_list::add(*m_p_graph_list, KILN_NEW c_anim_graph, m_p_selected_graph);
            m_p_selected_graph->set_name(m_p_creator->get_text());
            show_selection(platform);
            break;
        case edit_id_remove:
            if (!edit_list::remove(*m_p_graph_list, m_p_selected_graph))
                break;
            show_current(platform);
            on_list_changed(platform);
            break;
        case edit_id_rename:
            if (edit_list::rename(m_p_selected_graph, m_p_creator->get_text()))
                show_selection(platform);
            break;
        case edit_id_previous:
        case edit_id_next:
            // The animation stepped to is not evaluated.
            if (edit_list::step(*m_p_graph_list, m_p_selected_graph, id == edit_id_previous ? -1 : 1))
                show_selection(platform);
            break;
        case edit_id_second_previous:
        case edit_id_second_next:
            if (edit_list::step(*m_p_pose_list, m_p_selected_pose, id == edit_id_second_previous ? -1 : 1))
                show_pose_name();
            break;
        case edit_id_third_previous:
        case edit_id_third_next:
            if (!edit_list::step(*m_p_graphic_list, m_p_selected_graphic, id == edit_id_third_previous ? -1 : 1))
                break;
            show_graphic_name();
            set_graphic_key();
            refresh_key_marks();
            show_depth();
            evaluate();
            break;
        case edit_id_load:
            load_pose();
            break;
        case id_timeline:
            if (m_p_selected_graph) {
                show_depth();
                evaluate();
            }
            break;
        case id_remove_channel:
        case id_remove_point:
            if (!m_p_selected_graph || !m_p_selected_node)
                break;
            if (id == id_remove_channel)
                m_p_selected_graph->remove_tracks(m_p_selected_node);
            else
                m_p_selected_graph->remove_keys(time(), m_p_selected_node);
            refresh_key_marks();
            show_depth();
            evaluate();
            break;
        case id_play:
            m_playing = 1;
            break;
        case id_stop:
            m_playing = 0;
            break;
        case id_faster:
            set_speed(faster(m_speed));
            break;
        case id_slower:
            set_speed(static_cast<uint16_t>(m_speed * 9 / 10));
            break;
        case id_show_skeleton:
            m_skeleton.m_enabled = 1;
            break;
        case id_hide_skeleton:
            m_skeleton.m_enabled = 0;
            break;
        default:
            edit_list::exclude_tools({m_p_select_tool, m_p_move_tool, m_p_rotate_tool, m_p_depth_tool}, id);
            break;
        }
    }

    // Stored and shown as a plain number.
    void set_speed(uint16_t speed)
    {
        m_speed = speed;
        m_p_speed_text->set_text(std::to_string(speed));
    }

    // A tenth more, truncated, but always at least one more, up to 65535: a slow speed can be
    // raised again, and the top neither wraps round to a crawl nor to a stop.
    static uint16_t faster(uint16_t speed)
    {
        const unsigned raised = speed * 10u / 9u;
        const unsigned next = raised > speed ? raised : speed + 1u;
        return static_cast<uint16_t>(next < 65535u ? next : 65535u);
    }

    void show_depth() { node_tools::show_depth(m_p_depth_text, m_p_selected_node); }

    // The times of the selected node's keys in the selected animation, on the timeline: its
    // transform track's in the first list, its graphic track's in the second.
    void refresh_key_marks()
    {
        show_depth();
        std::vector<unsigned short>& marks = m_p_timeline->m_marks;
        std::vector<unsigned short>& graphic_marks = m_p_timeline->m_graphic_marks;
        marks.clear();
        graphic_marks.clear();
        if (!m_p_selected_graph || !m_p_selected_node)
            return;
        if (const c_anim_graph::graph_transform* track = m_p_selected_graph->find_transform_track(m_p_selected_node))
            for (const auto& key : track->m_values)
                marks.push_back(key.first);
        if (const c_anim_graph::graph_graphic* track = m_p_selected_graph->find_graphic_track(m_p_selected_node))
            for (const auto& key : track->m_values)
                graphic_marks.push_back(key.first);
    }

    void set_graphic_key()
    {
        if (m_p_selected_graphic && m_p_selected_graph && m_p_selected_node)
            m_p_selected_graph->set_graphic_key(time(), m_p_selected_node, m_p_selected_graphic);
    }

private:
    uint16_t time() const { return m_p_timeline->m_value; }

    void evaluate()
    {
        if (m_p_selected_graph)
            m_p_selected_graph->apply(time());
    }

    // The pose onto the nodes and, with an animation, into keys at the current time for every
    // node it names.
    void load_pose()
    {
        if (!m_p_selected_pose)
            return;
        m_p_selected_pose->apply(m_p_data->anim_set.m_nodes);
        // The read-out follows the pose whether or not keys are set from it.
        show_depth();
        if (!m_p_selected_graph)
            return;
        for (const c_anim_pose::node_transform* entry : m_p_selected_pose->m_transforms) {
            if (!entry || !entry->m_p_node)
                continue;
            m_p_selected_graph->ensure_transform_track(entry->m_p_node);
            m_p_selected_graph->set_transform_key(time(), entry->m_p_node);
        }
        refresh_key_marks();
    }

    // The selected node's own graphic becomes the one shown; its name shows when it has one.
    void take_node_graphic()
    {
        m_p_selected_graphic = m_p_selected_node->m_p_graphic;
        if (m_p_selected_graphic)
            m_p_graphic_selector->set_item_text(m_p_selected_graphic->m_name);
    }

    void show_current(c_platform& platform)
    {
        if (m_p_selected_graph)
            show_selection(platform);
        else
            show_none(platform);
    }

    void show_graph_name()
    {
        m_p_graph_selector->set_item_text(m_p_selected_graph ? m_p_selected_graph->m_name : "none");
    }

    void show_pose_name()
    {
        m_p_pose_selector->set_item_text(m_p_selected_pose ? m_p_selected_pose->m_name : "none");
    }

    void show_graphic_name()
    {
        m_p_graphic_selector->set_item_text(m_p_selected_graphic ? m_p_selected_graphic->m_name : "none");
    }
};
