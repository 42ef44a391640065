#pragma once
// A node of an animation set: a transform relative to its parent that carries at most one
// graphic. Nodes refer to each other by index in the document; the set links the indices to
// pointers after reading, and only ever links a forest, so both walks below end.

#include "kiln2/kiln_anim_graphic.h"
#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_xml_serializer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class c_anim_node
{
public:
    // One node's share of a frame: where it stands in the world and what it shows.
    struct render_packet
    {
        transform m_transform;
        c_anim_graphic* m_p_graphic = nullptr;

        render_packet() = default;
        render_packet(const transform& t, c_anim_graphic* graphic) : m_transform(t), m_p_graphic(graphic) {}
    };

    // Keyed by world z: lower z is drawn first, equal z in the order the packets were added.
    typedef c_ptr_multimap<float, render_packet> draw_list;

    transform m_local;
    uint16_t m_graphic_index = 0;
    int16_t m_parent_index = -1;
    std::vector<unsigned short> m_child_indices; // drawing order
    std::string m_name;
    c_anim_graphic* m_p_graphic = nullptr; // linked, then rewritten by graphic tracks
    c_anim_node* m_p_parent = nullptr;     // linked
    std::vector<c_anim_node*> m_children;  // linked from m_child_indices

    c_anim_node() = default;
    c_anim_node(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }
    // The editor's: a node at its parent's origin that carries the graphic. Its indices are set
    // when the document is saved.
    explicit c_anim_node(c_anim_graphic* graphic) : m_p_graphic(graphic) {}
    c_anim_node(const c_anim_node&) = delete;
    c_anim_node& operator=(const c_anim_node&) = delete;

    void set_name(const std::string& name) { m_name = name; }

    // Appends a node that has no parent as the last child. Nothing ever moves a node to another
    // parent: that could close a loop, which every walk over the tree relies on not finding.
    void add_child(c_anim_node* child)
    {
        KILN_ASSERT(child && child != this && !child->m_p_parent);
        for (const c_anim_node* p = m_p_parent; p; p = p->m_p_parent)
            KILN_ASSERT(p != child);
        m_children.push_back(child);
        child->m_p_parent = this;
    }

    // Leaves the parent's children (its first occurrence there; the others keep their order).
    void detach_from_parent()
    {
        if (!m_p_parent)
            return;
        std::vector<c_anim_node*>& siblings = m_p_parent->m_children;
        const auto it = std::find(siblings.begin(), siblings.end(), this);
        if (it != siblings.end())
            siblings.erase(it);
        m_p_parent = nullptr;
    }

    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "name", m_name);
        s.serialize(node, "graphic_index", m_graphic_index);
        s.serialize(node, "parent_index", m_parent_index);
        s.serialize(node, "transform", m_local);
        s.serialize_index_list(node, "children", "index", &m_child_indices);
    }

    // The local transform composed with every parent's up to the top, without the set's base
    // transform. Composed from the node upwards, so the walk needs neither recursion nor memory.
    void world_transform(transform& out) const
    {
        out = m_local;
        for (const c_anim_node* p = m_p_parent; p; p = p->m_p_parent)
            out = p->m_local * out;
    }

    // Adds a packet for this node and every node below it, depth first, a node before its
    // children, children in order. Walked with a stack of its own rather than by recursion, so a
    // deep chain of nodes cannot exhaust the program's stack; a child's parent transform is the
    // one in its parent's packet, which the list keeps in place.
    void render(c_platform*, const transform& parent, draw_list& list)
    {
        struct pending
        {
            c_anim_node* m_p_node;
            const transform* m_p_parent;
        };
        std::vector<pending> stack;
        stack.push_back({this, &parent});
        while (!stack.empty()) {
            const pending next = stack.back();
            stack.pop_back();
            render_packet* packet =
                KILN_NEW render_packet(*next.m_p_parent * next.m_p_node->m_local, next.m_p_node->m_p_graphic);
            // A NaN key would break the list's ordering; such a node sorts with z = 0.
            const float z = packet->m_transform.position.z;
            list.add(z == z ? z : 0.0f, packet);
            const std::vector<c_anim_node*>& children = next.m_p_node->m_children;
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back({*it, &packet->m_transform});
        }
    }
};
