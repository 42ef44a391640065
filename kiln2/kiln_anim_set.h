#pragma once
// The content of one animation document: materials, graphics, nodes, poses and graphs. The
// document names everything by list index; after reading, link turns the indices into pointers,
// leaving out every index that points nowhere and every link that would make a node its own
// ancestor, so the node tree can always be walked to its end.

#include "kiln2/kiln_anim_graph.h"
#include "kiln2/kiln_anim_graphic.h"
#include "kiln2/kiln_anim_node.h"
#include "kiln2/kiln_anim_pose.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_xml_parse.h"
#include "kiln2/kiln_xml_serializer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class c_anim_set
{
public:
    c_ptr_vector<c_anim_material> m_materials;
    c_ptr_vector<c_anim_graphic> m_graphics;
    c_ptr_vector<c_anim_node> m_nodes;
    c_ptr_vector<c_anim_pose> m_poses;
    c_ptr_vector<c_anim_graph> m_graphs;
    c_anim_node* m_p_root = nullptr;
    transform m_base_transform; // where the owner places the whole set

    c_anim_set() = default;
    c_anim_set(const c_anim_set&) = delete;
    c_anim_set& operator=(const c_anim_set&) = delete;
    // Members go in reverse: graphs, poses, nodes, graphics, then materials.
    ~c_anim_set() = default;

    // A missing or unreadable file gives an empty set.
    void load(c_platform* platform, const std::string& path)
    {
        clear();
        c_xml_document document;
        document.load_file(path);
        c_xml_serializer s(&document, c_xml_serializer::mode_read);
        serialize(platform, &document, s);
        link();
    }

    // The five lists as top-level elements of the document node.
    void serialize(c_platform* ctx, xml_node* node, c_xml_serializer& s)
    {
        s.serialize_vector(ctx, node, "materials", "material", &m_materials);
        s.serialize_vector(ctx, node, "graphics", "graphic", &m_graphics);
        s.serialize_vector(ctx, node, "nodes", "node", &m_nodes);
        s.serialize_vector(ctx, node, "poses", "pose", &m_poses);
        s.serialize_vector(ctx, node, "graphs", "graph", &m_graphs);
    }

    // The root goes with the nodes, so nothing can reach a deleted node before the next link.
    void clear()
    {
        m_materials.clear();
        m_graphics.clear();
        m_nodes.clear();
        m_poses.clear();
        m_graphs.clear();
        m_p_root = nullptr;
    }

    void link()
    {
        for (c_anim_graphic* graphic : m_graphics)
            if (graphic)
                graphic->m_p_material = item_at(m_materials, graphic->m_material_index);

        for (c_anim_node* node : m_nodes) {
            if (!node)
                continue;
            node->m_p_graphic = item_at(m_graphics, node->m_graphic_index);
            node->m_p_parent = nullptr;
            node->m_children.clear();
        }
        link_parents();
        link_children();
        m_p_root = m_nodes.empty() ? nullptr : m_nodes.front();

        for (c_anim_pose* pose : m_poses)
            if (pose)
                for (c_anim_pose::node_transform* entry : pose->m_transforms)
                    if (entry)
                        entry->m_p_node = item_at(m_nodes, entry->m_node_index);

        for (c_anim_graph* graph : m_graphs) {
            if (!graph)
                continue;
            for (c_anim_graph::graph_transform* track : graph->m_transforms)
                if (track)
                    track->m_p_node = item_at(m_nodes, track->m_node_index);
            for (c_anim_graph::graph_graphic* track : graph->m_graphics) {
                if (!track)
                    continue;
                track->m_p_node = item_at(m_nodes, track->m_node_index);
                for (auto& key : track->m_values)
                    if (key.second)
                        key.second->m_p_graphic = item_at(m_graphics, key.second->m_graphic_index);
            }
        }
    }

    // The first item of that name in list order, else null.
    c_anim_graph* find_graph(const std::string& name) const { return find_named(m_graphs, name); }
    c_anim_pose* find_pose(const std::string& name) const { return find_named(m_poses, name); }
    c_anim_graphic* find_graphic(const std::string& name) const { return find_named(m_graphics, name); }

    // One quad per node reachable from the root, lower world z first. Nodes without a graphic,
    // or whose graphic has no material, draw nothing; their children still draw.
    void render(c_platform* platform) const
    {
        if (!m_p_root)
            return;
        c_anim_node::draw_list list;
        m_p_root->render(platform, m_base_transform, list);
        for (const auto& entry : list) {
            const c_anim_node::render_packet* packet = entry.second;
            const c_anim_graphic* graphic = packet->m_p_graphic;
            if (!graphic || !graphic->m_p_material || !graphic->m_p_material->m_p_material)
                continue;
            platform->bind_material(graphic->m_p_material->m_p_material);
            platform->set_vertex_buffer(&graphic->m_quad);
            platform->draw(packet->m_transform, 4);
        }
    }

private:
    template <typename T> static T* item_at(const c_ptr_vector<T>& list, std::size_t index)
    {
        return index < list.size() ? list[index] : nullptr;
    }

    template <typename T> static T* find_named(const c_ptr_vector<T>& list, const std::string& name)
    {
        for (T* item : list)
            if (item && item->m_name == name)
                return item;
        return nullptr;
    }

    // The top of each node's tree as links are accepted one by one, with the paths shortened
    // as they are walked. A link from a node to a new parent closes a loop exactly when the
    // node is already the top of the parent's tree.
    class c_forest
    {
    public:
        explicit c_forest(std::size_t count) : m_top(count)
        {
            for (std::size_t i = 0; i < count; ++i)
                m_top[i] = i;
        }

        std::size_t top(std::size_t i)
        {
            std::size_t t = i;
            while (m_top[t] != t)
                t = m_top[t];
            while (m_top[i] != t) {
                const std::size_t next = m_top[i];
                m_top[i] = t;
                i = next;
            }
            return t;
        }

        // node must have no parent yet, so it is the top of its own tree.
        bool join(std::size_t node, std::size_t parent)
        {
            if (top(parent) == node)
                return false;
            m_top[node] = top(parent);
            return true;
        }

    private:
        std::vector<std::size_t> m_top;
    };

    // In list order; a parent that would make the node its own ancestor (itself included) is
    // refused, as a first node read without parent_index (0) naming itself.
    void link_parents()
    {
        c_forest forest(m_nodes.size());
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            c_anim_node* node = m_nodes[i];
            if (!node || node->m_parent_index < 0)
                continue;
            const std::size_t p = static_cast<std::size_t>(node->m_parent_index);
            if (p < m_nodes.size() && m_nodes[p] && forest.join(i, p))
                node->m_p_parent = m_nodes[p];
        }
    }

    // In list order; a child entry is left out when it points nowhere, when that node is
    // already someone's child (so no node is drawn twice) or when it would make the node its
    // own ancestor.
    void link_children()
    {
        c_forest forest(m_nodes.size());
        std::vector<bool> claimed(m_nodes.size(), false);
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            c_anim_node* node = m_nodes[i];
            if (!node)
                continue;
            for (const unsigned short c : node->m_child_indices) {
                if (c >= m_nodes.size() || !m_nodes[c] || claimed[c] || !forest.join(c, i))
                    continue;
                claimed[c] = true;
                node->m_children.push_back(m_nodes[c]);
            }
        }
    }
};
