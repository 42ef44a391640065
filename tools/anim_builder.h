#pragma once
// Building an animation set in code: graphics cut from one atlas, nodes, a pose from the nodes'
// resting placements, and graphs of keyed tracks. The creature files describe their parts with
// it and write the set as the editor saves it.

#include "kiln2/kiln_anim_set.h"

#include "anim_document.h"
#include "generator.h"

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

inline transform place(float x, float y, float z, float rotation)
{
    transform t;
    t.position = vec3(x, y, z);
    t.set_rotation(rotation);
    return t;
}

struct anim_key
{
    uint16_t time;
    transform value;
};

struct anim_graphic_key
{
    uint16_t time;
    uint16_t graphic;
};

// A cell of an atlas in pixels, y down.
struct atlas_cell
{
    double x, y, w, h;
};

// The time of step i of a loop cut into `steps` even steps; the last step lands on 65535, so the
// loop closes on a key that repeats its first.
inline uint16_t loop_step_time(int i, int steps)
{
    return static_cast<uint16_t>(i == steps ? 65535 : i * (65536 / steps));
}

class c_anim_builder
{
public:
    c_anim_set set;

    // The first material (0): the atlas of the given size in pixels, named relative to "textures/".
    c_anim_builder(const std::string& atlas_name, double atlas_width, double atlas_height)
    {
        add_material(atlas_name, atlas_width, atlas_height);
    }

    // Another atlas, as for the first; returns its material index.
    uint16_t add_material(const std::string& atlas_name, double atlas_width, double atlas_height)
    {
        set.m_materials.add(KILN_NEW c_anim_material)->m_texture_file_name = atlas_name;
        m_atlas_sizes.push_back({atlas_width, atlas_height});
        return static_cast<uint16_t>(set.m_materials.size() - 1);
    }

    // A quad from (x0, y_top) to (x1, y_bottom) in set units, cut from the atlas cell given in
    // pixels; returns its index. Its corners go as the editor makes them, bottom-left,
    // bottom-right, top-right, top-left, so the editor's corner tools move the edges they name.
    uint16_t add_graphic(const char* name, float x0, float x1, float y_top, float y_bottom, double px, double py,
                         double pw, double ph, uint16_t material = 0)
    {
        const double atlas_width = m_atlas_sizes.at(material).first;
        const double atlas_height = m_atlas_sizes.at(material).second;
        c_anim_graphic* graphic = set.m_graphics.add(KILN_NEW c_anim_graphic);
        graphic->m_name = name;
        graphic->m_material_index = material;
        graphic->m_quad.set_rect(x0, x1, y_bottom, y_top);
        graphic->m_quad.set_uvs(static_cast<float>(px / atlas_width), static_cast<float>((px + pw) / atlas_width),
                                static_cast<float>((py + ph) / atlas_height), static_cast<float>(py / atlas_height));
        graphic->m_quad.set_colour(255, 255, 255, 255);
        return static_cast<uint16_t>(set.m_graphics.size() - 1);
    }

    // As add_graphic, the cell given whole; mirrored top to bottom when y_top is below y_bottom.
    uint16_t add_cell(const char* name, float x0, float x1, float y_top, float y_bottom, const atlas_cell& c,
                      uint16_t material = 0)
    {
        return add_graphic(name, x0, x1, y_top, y_bottom, c.x, c.y, c.w, c.h, material);
    }

    // All four corners at the origin: a node showing it draws nothing.
    uint16_t add_empty_graphic(const char* name)
    {
        set.m_graphics.add(KILN_NEW c_anim_graphic)->m_name = name;
        return static_cast<uint16_t>(set.m_graphics.size() - 1);
    }

    // Nodes are added in index order: the first is the root (parent -1).
    uint16_t add_node(const char* name, uint16_t graphic, int16_t parent, const transform& rest,
                      std::vector<unsigned short> children)
    {
        c_anim_node* node = set.m_nodes.add(KILN_NEW c_anim_node);
        node->m_name = name;
        node->m_graphic_index = graphic;
        node->m_parent_index = parent;
        node->m_local = rest;
        node->m_child_indices = std::move(children);
        return static_cast<uint16_t>(set.m_nodes.size() - 1);
    }

    // A pose holding every node's present placement.
    void add_pose_of_nodes(const char* name)
    {
        c_anim_pose* pose = set.m_poses.add(KILN_NEW c_anim_pose);
        pose->m_name = name;
        for (std::size_t i = 0; i < set.m_nodes.size(); ++i) {
            c_anim_pose::node_transform* entry = pose->m_transforms.add(KILN_NEW c_anim_pose::node_transform);
            entry->m_node_index = static_cast<uint16_t>(i);
            entry->m_transform = set.m_nodes[i]->m_local;
        }
    }

    c_anim_graph* add_graph(const char* name)
    {
        c_anim_graph* graph = set.m_graphs.add(KILN_NEW c_anim_graph);
        graph->m_name = name;
        return graph;
    }

    static void add_track(c_anim_graph* graph, uint16_t node, std::initializer_list<anim_key> keys)
    {
        add_track(graph, node, std::vector<anim_key>(keys));
    }

    static void add_track(c_anim_graph* graph, uint16_t node, const std::vector<anim_key>& keys)
    {
        c_anim_graph::graph_transform* track = graph->m_transforms.add(KILN_NEW c_anim_graph::graph_transform);
        track->m_node_index = node;
        for (const anim_key& k : keys)
            track->m_values.emplace(k.time, k.value);
    }

    static void add_graphic_track(c_anim_graph* graph, uint16_t node, const std::vector<anim_graphic_key>& keys)
    {
        c_anim_graph::graph_graphic* track = graph->m_graphics.add(KILN_NEW c_anim_graph::graph_graphic);
        track->m_node_index = node;
        for (const anim_graphic_key& k : keys) {
            c_anim_graph::graph_graphic::node* value = KILN_NEW c_anim_graph::graph_graphic::node;
            value->m_graphic_index = k.graphic;
            track->m_values.add(k.time, value);
        }
    }

    // A loop that leaves `rest` for `first` a quarter in, comes back at half, goes to `second` at
    // three quarters and ends at rest: a body bobbing or swaying.
    static void add_sway_track(c_anim_graph* graph, uint16_t node, const transform& rest, const transform& first,
                               const transform& second)
    {
        add_track(graph, node, {{0, rest}, {16384, first}, {32768, rest}, {49152, second}, {65535, rest}});
    }

    // A loop of `steps` even steps that turns between `even` and `odd` on every step, starting at
    // `even`: a wing beating.
    static void add_alternating_track(c_anim_graph* graph, uint16_t node, int steps, const transform& even,
                                      const transform& odd)
    {
        std::vector<anim_key> keys;
        for (int i = 0; i <= steps; ++i)
            keys.push_back({loop_step_time(i, steps), i % 2 == 1 ? odd : even});
        add_track(graph, node, keys);
    }

    // The pictures to go with add_alternating_track.
    static void add_alternating_graphic_track(c_anim_graph* graph, uint16_t node, int steps, uint16_t even,
                                              uint16_t odd)
    {
        std::vector<anim_graphic_key> keys;
        for (int i = 0; i <= steps; ++i)
            keys.push_back({loop_step_time(i, steps), i % 2 == 1 ? odd : even});
        add_graphic_track(graph, node, keys);
    }

    void write(const c_data_folder& folder, const std::string& name) { save_anim_document(set, folder, name); }

private:
    std::vector<std::pair<double, double>> m_atlas_sizes; // by material index
};
