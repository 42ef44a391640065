#pragma once
// The content of one animation document: materials, graphics, nodes, poses and graphs. The
// document names everything by list index; after reading, link turns the indices into pointers,
// leaving out every index that points nowhere and every link that would make a node its own
// ancestor, so the node tree can always be walked to its end. Before writing, store_indices turns
// the pointers back into positions.

#include "kiln2/kiln_anim_documents.h"
#include "kiln2/kiln_anim_graph.h"
#include "kiln2/kiln_anim_graphic.h"
#include "kiln2/kiln_anim_node.h"
#include "kiln2/kiln_anim_pose.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_xml_parse.h"
#include "kiln2/kiln_xml_serializer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Items about to leave a set: c_anim_set::sweep_references clears what the rest of the set holds
// of them.
struct c_anim_removal
{
    std::unordered_set<const c_anim_material*> m_materials;
    std::unordered_set<const c_anim_graphic*> m_graphics;
    std::unordered_set<const c_anim_node*> m_nodes;
};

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

    // The index a reference that points nowhere is written with: it reads back as none.
    static constexpr uint16_t no_index = 65535;
    // The most items a list can hold and still be addressed: node parents are signed 16-bit,
    // every other index leaves no_index free.
    static constexpr std::size_t max_nodes = 32767;
    static constexpr std::size_t max_addressed_items = 65535;

    c_anim_set() = default;
    c_anim_set(const c_anim_set&) = delete;
    c_anim_set& operator=(const c_anim_set&) = delete;
    // Members go in reverse: graphs, poses, nodes, graphics, then materials.
    ~c_anim_set() = default;

    // Clears the set, then reads and links the document at path. True when the file was read and
    // parsed and holds at least one of the five lists; a missing or unreadable file gives an
    // empty set. Inside a scene load the file is read once for all the sets built from it.
    bool load(c_platform* platform, const std::string& path)
    {
        clear();
        if (c_anim_documents* documents = c_anim_documents::open()) {
            c_anim_documents::reading& reading = documents->get(path);
            read(platform, reading.m_document);
            return reading.m_read_well && holds_a_list(reading.m_document);
        }
        c_xml_document document;
        const bool read_well = document.load_file(path);
        read(platform, document);
        return read_well && holds_a_list(document);
    }

    // Appends the lists of a loaded document to what the set holds, then links.
    void read(c_platform* platform, c_xml_document& document)
    {
        c_xml_serializer s(&document, c_xml_serializer::mode_read);
        serialize(platform, &document, s);
        link();
    }

    // Whether the document has any of the five list elements at its top.
    static bool holds_a_list(const c_xml_document& document)
    {
        for (const char* name : {"materials", "graphics", "nodes", "poses", "graphs"})
            if (document.first_node(name))
                return true;
        return false;
    }

    // Writes the document over path, atomically: a save that fails leaves the old file whole.
    // False, with a line on the console, when the file could not be written or a list is too
    // long for the indices that address it (nothing is written then).
    bool save(c_platform* platform, const std::string& path)
    {
        if (const char* too_long = list_too_long_to_address()) {
            std::printf("ERROR : file write error : %s : %s\n", path.c_str(), too_long);
            return false;
        }
        store_indices();
        const std::string text = print_document(platform);
        if (c_file::write_file_atomic(path, text.data(), text.size()))
            return true;
        std::printf("ERROR : file write error : %s\n", path.c_str());
        return false;
    }

    // The document as a file holds it, with the indices as they stand: the declaration, then the
    // five lists, one element per line, indented by tabs, each line ended by one line feed.
    // RapidXML's printing ends the document with an empty line of its own, which is left out.
    std::string print_document(c_platform* platform)
    {
        c_xml_document document;
        c_xml_serializer s(&document, c_xml_serializer::mode_write);
        serialize(platform, &document, s);
        std::string text = document.print_text();
        if (text.size() >= 2 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n')
            text.pop_back();
        return text;
    }

    // Every index from the pointers: a graphic's material, a node's graphic, parent and
    // children, a pose entry's and a track's node, a graphic key's graphic. A reference that is
    // null or points to an item no longer in its list is written so that it reads back as none:
    // parent -1, any other index no_index; such a child is left out.
    void store_indices()
    {
        const c_position_table<c_anim_material> material_positions(m_materials);
        const c_position_table<c_anim_graphic> graphic_positions(m_graphics);
        const c_position_table<c_anim_node> node_positions(m_nodes);

        for (c_anim_graphic* graphic : m_graphics)
            if (graphic)
                graphic->m_material_index = material_positions.find(graphic->m_p_material);

        for (c_anim_node* node : m_nodes) {
            if (!node)
                continue;
            node->m_graphic_index = graphic_positions.find(node->m_p_graphic);
            const uint16_t parent = node_positions.find(node->m_p_parent);
            node->m_parent_index = parent <= max_nodes ? static_cast<int16_t>(parent) : int16_t(-1);
            node->m_child_indices.clear();
            for (const c_anim_node* child : node->m_children) {
                const uint16_t position = node_positions.find(child);
                if (position != no_index)
                    node->m_child_indices.push_back(position);
            }
        }

        for (c_anim_pose* pose : m_poses)
            if (pose)
                for (c_anim_pose::node_transform* entry : pose->m_transforms)
                    if (entry)
                        entry->m_node_index = node_positions.find(entry->m_p_node);

        for (c_anim_graph* graph : m_graphs) {
            if (!graph)
                continue;
            for (c_anim_graph::graph_transform* track : graph->m_transforms)
                if (track)
                    track->m_node_index = node_positions.find(track->m_p_node);
            for (c_anim_graph::graph_graphic* track : graph->m_graphics) {
                if (!track)
                    continue;
                track->m_node_index = node_positions.find(track->m_p_node);
                for (auto& key : track->m_values)
                    if (key.second)
                        key.second->m_graphic_index = graphic_positions.find(key.second->m_p_graphic);
            }
        }
    }

    bool empty() const
    {
        return m_materials.empty() && m_graphics.empty() && m_nodes.empty() && m_poses.empty() && m_graphs.empty();
    }

    // Takes other's five lists and root and gives it this set's; every item keeps its address.
    void swap_content(c_anim_set& other)
    {
        m_materials.swap(other.m_materials);
        m_graphics.swap(other.m_graphics);
        m_nodes.swap(other.m_nodes);
        m_poses.swap(other.m_poses);
        m_graphs.swap(other.m_graphs);
        std::swap(m_p_root, other.m_p_root);
    }

    // Clears every pointer that the set's items hold to the removed items, so that deleting
    // them leaves nothing that refers to a deleted object: graphics lose their material, nodes
    // and graphic keys their graphic (they then draw nothing); the tracks and pose entries of
    // removed nodes go, and the remaining entries take their nodes' positions in the list
    // without the removed ones; nodes lose a removed parent or child, the set a removed root.
    // Runs before the removed items are erased.
    void sweep_references(const c_anim_removal& removed)
    {
        if (!removed.m_nodes.empty())
            sweep_nodes(removed.m_nodes);

        if (!removed.m_materials.empty())
            for (c_anim_graphic* graphic : m_graphics)
                if (graphic && removed.m_materials.count(graphic->m_p_material))
                    graphic->m_p_material = nullptr;

        if (removed.m_graphics.empty())
            return;
        for (c_anim_node* node : m_nodes)
            if (node && removed.m_graphics.count(node->m_p_graphic))
                node->m_p_graphic = nullptr;
        for (c_anim_graph* graph : m_graphs)
            if (graph)
                for (c_anim_graph::graph_graphic* track : graph->m_graphics)
                    if (track)
                        for (auto& key : track->m_values)
                            if (key.second && removed.m_graphics.count(key.second->m_p_graphic))
                                key.second->m_p_graphic = nullptr;
    }

    // Erases (and deletes) the item after sweeping every reference to it. False, and nothing
    // changes, when it is not in its list.
    bool remove_material(c_anim_material* material)
    {
        c_anim_removal removed;
        removed.m_materials.insert(material);
        return remove_item(m_materials, material, removed);
    }

    bool remove_graphic(c_anim_graphic* graphic)
    {
        c_anim_removal removed;
        removed.m_graphics.insert(graphic);
        return remove_item(m_graphics, graphic, removed);
    }

    // Erases the nodes after one sweep of every reference to them, deleting them in the order
    // given; the other nodes keep their order. Nodes not in the list are left alone. One pass
    // over the list whatever the number of nodes removed.
    void remove_nodes(const std::vector<c_anim_node*>& order)
    {
        c_anim_removal removed;
        for (const c_anim_node* node : order)
            if (node)
                removed.m_nodes.insert(node);
        std::unordered_set<const c_anim_node*> found;
        for (const c_anim_node* node : m_nodes)
            if (node && removed.m_nodes.count(node))
                found.insert(node);
        if (found.empty())
            return;
        removed.m_nodes.swap(found);
        sweep_references(removed);
        std::vector<c_anim_node*>& list = m_nodes;
        std::size_t kept = 0;
        for (c_anim_node* node : list)
            if (!removed.m_nodes.count(node))
                list[kept++] = node;
        list.resize(kept);
        for (c_anim_node* node : order)
            if (removed.m_nodes.erase(node))
                delete node;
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
    // or whose graphic has no material, draw nothing; their children still draw. Every set
    // draws through one list, so a steady frame takes nothing from the heap.
    void render(c_platform* platform) const
    {
        if (!m_p_root)
            return;
        static c_anim_node::draw_list s_list;
        s_list.clear();
        m_p_root->render(platform, m_base_transform, s_list);
        for (const c_anim_node::render_packet& packet : s_list) {
            const c_anim_graphic* graphic = packet.m_p_graphic;
            if (!graphic || !graphic->m_p_material || !graphic->m_p_material->m_p_material)
                continue;
            platform->bind_material(graphic->m_p_material->m_p_material);
            platform->set_vertex_buffer(&graphic->m_quad);
            platform->draw(packet.m_transform, 4);
        }
    }

private:
    template <typename T> static T* item_at(const c_ptr_vector<T>& list, std::size_t index)
    {
        return index < list.size() ? list[index] : nullptr;
    }

    // Where each item of a list stands in the written document (null entries are not written,
    // so they take no position), looked up by pointer: the same positions as a search from
    // the first item, once per list and save rather than once per reference.
    template <typename T> class c_position_table
    {
    public:
        explicit c_position_table(const c_ptr_vector<T>& list)
        {
            m_positions.reserve(list.size());
            std::size_t position = 0;
            for (const T* item : list)
                if (item && position < no_index)
                    m_positions.emplace(item, static_cast<uint16_t>(position++));
        }

        // no_index for null and for an item that is not in the list.
        uint16_t find(const T* item) const
        {
            const auto it = m_positions.find(item);
            return it == m_positions.end() ? no_index : it->second;
        }

    private:
        std::unordered_map<const T*, uint16_t> m_positions;
    };

    // Null when every addressed list fits its indices, else what does not.
    const char* list_too_long_to_address() const
    {
        if (m_nodes.size() > max_nodes)
            return "more than 32767 nodes";
        if (m_graphics.size() > max_addressed_items)
            return "more than 65535 graphics";
        if (m_materials.size() > max_addressed_items)
            return "more than 65535 materials";
        return nullptr;
    }

    // Deletes the items the test picks; the others keep their order.
    template <typename T, typename F> static void erase_where(c_ptr_vector<T>& list, F&& picked)
    {
        std::vector<T*>& items = list;
        std::size_t kept = 0;
        for (T* item : items) {
            if (picked(item))
                delete item;
            else
                items[kept++] = item;
        }
        items.resize(kept);
    }

    void sweep_nodes(const std::unordered_set<const c_anim_node*>& removed)
    {
        const auto gone = [&](const c_anim_node* node) { return node && removed.count(node) != 0; };

        for (c_anim_graph* graph : m_graphs) {
            if (!graph)
                continue;
            erase_where(graph->m_transforms,
                        [&](const c_anim_graph::graph_transform* t) { return t && gone(t->m_p_node); });
            erase_where(graph->m_graphics,
                        [&](const c_anim_graph::graph_graphic* t) { return t && gone(t->m_p_node); });
        }

        // The positions the remaining nodes will hold; an entry without a node points nowhere.
        std::unordered_map<const c_anim_node*, uint16_t> positions;
        positions.reserve(m_nodes.size());
        std::size_t position = 0;
        for (const c_anim_node* node : m_nodes)
            if (node && !gone(node) && position < no_index)
                positions.emplace(node, static_cast<uint16_t>(position++));
        for (c_anim_pose* pose : m_poses) {
            if (!pose)
                continue;
            erase_where(pose->m_transforms,
                        [&](const c_anim_pose::node_transform* e) { return e && gone(e->m_p_node); });
            for (c_anim_pose::node_transform* entry : pose->m_transforms) {
                if (!entry)
                    continue;
                const auto it = positions.find(entry->m_p_node);
                entry->m_node_index = it == positions.end() ? no_index : it->second;
            }
        }

        for (c_anim_node* node : m_nodes) {
            if (!node || gone(node))
                continue;
            if (gone(node->m_p_parent))
                node->m_p_parent = nullptr;
            std::vector<c_anim_node*>& children = node->m_children;
            children.erase(std::remove_if(children.begin(), children.end(), gone), children.end());
        }
        if (gone(m_p_root))
            m_p_root = nullptr;
    }

    template <typename T> bool remove_item(c_ptr_vector<T>& list, T* item, const c_anim_removal& removed)
    {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == item && item) {
                sweep_references(removed);
                list.erase(it);
                return true;
            }
        }
        return false;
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
