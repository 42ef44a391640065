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
#include <cstddef>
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
        float m_z = 0.0f;      // the drawing key: world z, 0 for a NaN
        uint32_t m_order = 0;  // among equal keys, the order the packets were added

        render_packet() = default;
        render_packet(const transform& t, c_anim_graphic* graphic) : m_transform(t), m_p_graphic(graphic) {}
    };

    // The packets of a walk, lower z first and equal z in the order they were added once sorted.
    // Clearing keeps the storage, so a list drawn every frame allocates only when a walk has
    // more nodes than any before it.
    class draw_list
    {
    public:
        typedef std::vector<render_packet>::const_iterator const_iterator;
        typedef std::vector<render_packet>::const_reverse_iterator const_reverse_iterator;

        void clear() { m_packets.clear(); }
        std::size_t size() const { return m_packets.size(); }
        bool empty() const { return m_packets.empty(); }
        const_iterator begin() const { return m_packets.begin(); }
        const_iterator end() const { return m_packets.end(); }
        const_reverse_iterator rbegin() const { return m_packets.rbegin(); }
        const render_packet& operator[](std::size_t i) const { return m_packets[i]; }

        // The packet's place in the list until the next sort.
        std::size_t add(const transform& t, c_anim_graphic* graphic)
        {
            render_packet& packet = m_packets.emplace_back(t, graphic);
            const float z = t.position.z;
            packet.m_z = z == z ? z : 0.0f; // a NaN key would break the ordering
            packet.m_order = static_cast<uint32_t>(m_packets.size() - 1);
            return m_packets.size() - 1;
        }

        const transform& transform_at(std::size_t i) const { return m_packets[i].m_transform; }

        // In place and without a heap buffer, unlike a stable sort: the added order breaks ties.
        void sort_by_depth()
        {
            std::sort(m_packets.begin(), m_packets.end(), [](const render_packet& a, const render_packet& b) {
                return a.m_z < b.m_z || (a.m_z == b.m_z && a.m_order < b.m_order);
            });
        }

    private:
        friend class c_anim_node;
        // The walk's own stack: a node and where its parent's packet stands (npos: the base).
        struct pending
        {
            c_anim_node* m_p_node;
            std::size_t m_parent;
        };
        std::vector<render_packet> m_packets;
        std::vector<pending> m_stack;
    };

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
    // children, children in order, then sorts the list for drawing. Walked with a stack of its
    // own rather than by recursion, so a deep chain of nodes cannot exhaust the program's stack;
    // a child's parent transform is the one in its parent's packet.
    void render(c_platform*, const transform& parent, draw_list& list)
    {
        constexpr std::size_t from_base = static_cast<std::size_t>(-1);
        std::vector<draw_list::pending>& stack = list.m_stack;
        stack.clear();
        stack.push_back({this, from_base});
        while (!stack.empty()) {
            const draw_list::pending next = stack.back();
            stack.pop_back();
            const transform& above = next.m_parent == from_base ? parent : list.transform_at(next.m_parent);
            const std::size_t packet = list.add(above * next.m_p_node->m_local, next.m_p_node->m_p_graphic);
            const std::vector<c_anim_node*>& children = next.m_p_node->m_children;
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back({*it, packet});
        }
        list.sort_by_depth();
    }
};
