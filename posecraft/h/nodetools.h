#pragma once
// The node tools the nodes, poses and animations modes share: the column of four tool toggles
// (select, move, rotate, depth) with the depth read-out beside the last, the three tools that
// change a node's local transform from the pointer's movement, and the read-out's text.

#include "h/cuiselector.h"
#include "h/editlist.h"

#include "kiln2/kiln_anim_node.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_ui.h"
#include "kiln2/kiln_ui_element.h"

#include <climits>
#include <cstdint>
#include <sstream>
#include <string>

namespace node_tools
{
enum class tool
{
    none,
    move,
    rotate,
    depth,
};

// The four toggles at the left edge, then the empty read-out right of "depth", all added to
// the panel in that order.
inline void add_column(c_platform& platform, c_ui_element_group* panel, c_ui_font* font,
                       c_ui_element_button_toggle*& select, c_ui_element_button_toggle*& move,
                       c_ui_element_button_toggle*& rotate, c_ui_element_button_toggle*& depth,
                       c_ui_element_text*& depth_text)
{
    c_material* button = platform.get_material(editor_widgets::button_texture, false);
    auto toggle = [&](float y, const char* caption, uint16_t on_id) {
        return panel->add(&platform, KILN_NEW c_ui_element_button_toggle(-768.0f, y, ui_anchor_left, 256.0f, 64.0f,
                                                                         button, font, caption, on_id,
                                                                         edit_id_tool_off));
    };
    select = toggle(-448.0f, "select", edit_id_tool_select);
    move = toggle(-576.0f, "move", edit_id_tool_move);
    rotate = toggle(-704.0f, "rotate", edit_id_tool_rotate);
    depth = toggle(-832.0f, "depth", edit_id_tool_depth);
    depth_text = panel->add(&platform, KILN_NEW c_ui_element_text(-400.0f, -832.0f, ui_anchor_left, font, ""));
}

// The editing tool that is on, the first in the order move, rotate, depth.
inline tool first_on(const c_ui_element_button_toggle* move, const c_ui_element_button_toggle* rotate,
                     const c_ui_element_button_toggle* depth)
{
    if (move->is_on())
        return tool::move;
    if (rotate->is_on())
        return tool::rotate;
    if (depth->is_on())
        return tool::depth;
    return tool::none;
}

// One window pixel is one unit, at every zoom. The movement is turned back by the parent's
// world angle, so the node follows the pointer's direction on the screen whatever the
// rotations above it.
inline void move(c_anim_node& node, int16_t dx, int16_t dy)
{
    vec3 d(static_cast<float>(dx), static_cast<float>(-dy), 0.0f);
    if (node.m_p_parent) {
        transform turn;
        node.m_p_parent->world_transform(turn);
        turn.set_rotation(-turn.get_rotation());
        d = turn.matrix * d;
    }
    node.m_local.position += d;
}

// 0.01 radian per pixel, growing to the right.
inline void rotate(c_anim_node& node, int16_t dx) { node.m_local.rotate_by(static_cast<float>(dx * 0.01)); }

inline void change_depth(c_anim_node& node, int16_t dx)
{
    node.m_local.position.z = static_cast<float>(node.m_local.position.z + dx * 0.01);
}

inline void apply(tool t, c_anim_node& node, int16_t dx, int16_t dy)
{
    switch (t) {
    case tool::move:
        move(node, dx, dy);
        break;
    case tool::rotate:
        rotate(node, dx);
        break;
    case tool::depth:
        change_depth(node, dx);
        break;
    case tool::none:
        break;
    }
}

// z × 101 truncated toward zero. A depth read from a document may be anything: past the int
// range the figure stops at its ends, and NaN shows 0.
inline int depth_figure(float z)
{
    const double v = static_cast<double>(z) * 101.0;
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// Empty without a node.
inline std::string depth_text(const c_anim_node* node)
{
    if (!node)
        return "";
    std::ostringstream text;
    text << depth_figure(node->m_local.position.z);
    return text.str();
}

// Laid out again only when it changes: playback refreshes it on every update.
inline void show_depth(c_ui_element_text* read_out, const c_anim_node* node)
{
    const std::string text = depth_text(node);
    if (text != read_out->m_text.m_text)
        read_out->set_text(text);
}
}
