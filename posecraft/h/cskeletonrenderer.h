#pragma once
// The skeleton overlay of the nodes, poses and animations modes: a dot on every node, red on the
// selected one, and a bone from every parent's origin to each child's, drawn over the document;
// and the pick that finds the node nearest the pointer in the edit view.
//
// The edit view: origin at the window's centre, x right, y up, the shorter side of the window
// spanning 2 × scene_width units. The camera never moves in the editor, so there is no offset.

#include "h/ceditordata.h"
#include "h/cworldtransforms.h"

#include "kiln2/kiln_anim_node.h"
#include "kiln2/kiln_anim_set.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_vertex_buffer.h"

#include <cstddef>
#include <cstdint>

// The pointer's position (the cursor sample the platform dispatched last, read as signed, so a
// position left of or above the window stays a small negative one) in edit-view units.
inline void screen_to_edit_view(const c_platform& platform, float& x, float& y, const editor_data* data)
{
    const float s = platform.m_min;
    if (s == 0.0f) {
        x = y = 0.0f;
        return;
    }
    const float px = platform.m_previous.x;
    const float py = platform.m_previous.y;
    const float w = platform.m_width;
    const float h = platform.m_height;
    x = (px - w / 2.0f) / s * 2.0f * data->camera.scene_width;
    y = -(py - h / 2.0f) / s * 2.0f * data->camera.scene_width;
}

class c_skeleton_renderer
{
public:
    static constexpr float dot_half_size = 16.0f;
    static constexpr float bone_half_width = 5.0f;

    // The dot of every node and the bone of every node with a parent, in list order. They
    // stay from frame to frame, refilled by every draw, and are released when the overlay is
    // switched off. Bones go first when the overlay is destroyed.
    c_ptr_vector<c_vertex_buffer_quad> m_marker_buffers;
    c_ptr_vector<c_vertex_buffer_line> m_bone_buffers;
    uint8_t m_enabled = 1; // 0 draws nothing

    c_skeleton_renderer() = default;
    c_skeleton_renderer(const c_skeleton_renderer&) = delete;
    c_skeleton_renderer& operator=(const c_skeleton_renderer&) = delete;

    // Over the document, in list order, without depth sorting: per node its dot at its world
    // placement, then, when it has a parent, its bone under the parent's world placement from
    // the parent's origin to the node's local position, whatever the rotations along the chain.
    void draw(c_platform& platform, const c_anim_set& set, const c_anim_node* selected, c_material* marker)
    {
        if (!m_enabled) {
            m_marker_buffers.clear();
            m_bone_buffers.clear();
            return;
        }
        const c_ptr_vector<c_anim_node>& nodes = set.m_nodes;
        m_worlds.compute(nodes);
        std::size_t bones = 0;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i] && m_worlds.parent(i) != c_world_transforms::npos)
                ++bones;
        fit(m_marker_buffers, nodes.size());
        fit(m_bone_buffers, bones);

        platform.bind_material(marker);
        std::size_t bone = 0;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const c_anim_node* node = nodes[i];
            c_vertex_buffer_quad* dot = m_marker_buffers[i];
            dot->set_rect(-dot_half_size, dot_half_size, -dot_half_size, dot_half_size);
            dot->set_uvs(0.0f, 1.0f, 0.0f, 1.0f);
            dot->set_colour(node && node == selected ? rgba(255, 0, 0, 255) : rgba(255, 255, 255, 255));
            platform.set_vertex_buffer(dot);
            platform.draw(m_worlds.world(i), 4);

            const std::size_t parent = m_worlds.parent(i);
            if (!node || parent == c_world_transforms::npos)
                continue;
            c_vertex_buffer_line* line = m_bone_buffers[bone++];
            line->set_points(0.0f, 0.0f, node->m_local.position.x, node->m_local.position.y, bone_half_width);
            line->set_colour(255, 255, 255, 255);
            platform.set_vertex_buffer(line);
            platform.draw(m_worlds.world(parent), 12);
        }
    }

    // The node whose world origin lies nearest the pointer (z ignored), searched in list order:
    // a later node at the same distance does not replace an earlier one. There is no distance
    // limit; null only without nodes (or when no distance can be measured, as for NaN places).
    c_anim_node* pick_nearest_node(const c_platform& platform, const c_anim_set& set, const editor_data* data)
    {
        float px = 0.0f, py = 0.0f;
        screen_to_edit_view(platform, px, py, data);
        const c_ptr_vector<c_anim_node>& nodes = set.m_nodes;
        m_worlds.compute(nodes);
        c_anim_node* candidate = nullptr;
        float best = 3.4028235e38f;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (!nodes[i])
                continue;
            const vec3& w = m_worlds.world(i).position;
            const float d = (w.x - px) * (w.x - px) + (w.y - py) * (w.y - py);
            if (d < best) {
                candidate = nodes[i];
                best = d;
            }
        }
        return candidate;
    }

private:
    c_world_transforms m_worlds; // scratch of draw and pick, kept to spare the allocations

    // Grows or shrinks the list to the count, keeping the buffers it has.
    template <typename T> static void fit(c_ptr_vector<T>& buffers, std::size_t count)
    {
        while (buffers.size() > count)
            buffers.erase(buffers.end() - 1);
        while (buffers.size() < count)
            buffers.add(KILN_NEW T);
    }
};
