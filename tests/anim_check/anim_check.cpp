// Reads an animation document with the game's reader and prints what it holds, one line per
// item, in list order: names, the indices as read, what each index linked to (a position in its
// list, or "none"), corners, keys. Given a graph, a time and node names, it then applies the graph
// at that time and prints those nodes' local and world placements.
//
//   anim_check FILE [GRAPH TIME NODE...]
//
// Run it in the data folder the document's textures are in: material sizes come from them.
// Exit status 0, or 1 when the file does not hold an animation document or a name is unknown.

#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "kiln2/kiln_anim_set.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Six significant digits, without trailing zeros.
std::string number(float v)
{
    // "%g" keeps at most six significant digits plus sign, point and exponent, so 32 bytes holds
    // any float; 1.5f prints as "1.5" and 1e20f as "1e+20".
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(v));
    return text;
}

// Searches by pointer from the first item, so the result is the first position holding that
// pointer. A null pointer, or one no item holds, gives "none".
template <typename T> std::string position_of(const c_ptr_vector<T>& list, const T* item)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (item && list[i] == item)
            return std::to_string(i);
    return "none";
}

// The position's three numbers in parentheses, then the rotation as get_rotation returns it:
// position (10, -2.5, 0) prints "(10 -2.5 0) angle " followed by that number.
std::string placement(const transform& t)
{
    return "(" + number(t.position.x) + " " + number(t.position.y) + " " + number(t.position.z) + ") angle " +
           number(t.get_rotation());
}

// Sections come in the order materials, graphics, nodes, poses, graphs, each headed by its count.
// Wherever the reader stored both an index and a pointer, both are printed on the same line, so
// the two can be compared.
void print_set(const c_anim_set& set)
{
    std::printf("materials %zu\n", set.m_materials.size());
    for (std::size_t i = 0; i < set.m_materials.size(); ++i) {
        const c_anim_material* m = set.m_materials[i];
        std::printf("  material %zu \"%s\" %dx%d\n", i, m->m_texture_file_name.c_str(), m->m_width, m->m_height);
    }

    std::printf("graphics %zu\n", set.m_graphics.size());
    for (std::size_t i = 0; i < set.m_graphics.size(); ++i) {
        const c_anim_graphic* g = set.m_graphics[i];
        std::printf("  graphic %zu \"%s\" material_index %d -> %s\n", i, g->m_name.c_str(), g->m_material_index,
                    position_of(set.m_materials, g->m_p_material).c_str());
        std::string corners, uvs;
        // Only x and y of each corner position are printed.
        for (int c = 0; c < 4; ++c) {
            const vec3& p = g->m_quad.m_p_positions[c];
            const vec2& t = g->m_quad.m_p_uvs[c];
            corners += " (" + number(p.x) + " " + number(p.y) + ")";
            uvs += " (" + number(t.x) + " " + number(t.y) + ")";
        }
        std::printf("    corners%s\n    uvs%s\n", corners.c_str(), uvs.c_str());
    }

    // The root is shown as its position in the node list, or "none".
    std::printf("nodes %zu root %s\n", set.m_nodes.size(), position_of(set.m_nodes, set.m_p_root).c_str());
    for (std::size_t i = 0; i < set.m_nodes.size(); ++i) {
        const c_anim_node* n = set.m_nodes[i];
        std::string children, linked;
        // The child indices as read, then where each linked child sits in the node list, e.g. "[ 1
        // 2 ] -> [ 1 2 ]".
        for (const unsigned short c : n->m_child_indices)
            children += " " + std::to_string(c);
        for (const c_anim_node* c : n->m_children)
            linked += " " + position_of(set.m_nodes, c);
        std::printf("  node %zu \"%s\" graphic_index %d -> %s parent_index %d -> %s children [%s ] -> [%s ]\n", i,
                    n->m_name.c_str(), n->m_graphic_index, position_of(set.m_graphics, n->m_p_graphic).c_str(),
                    n->m_parent_index, position_of(set.m_nodes, n->m_p_parent).c_str(), children.c_str(),
                    linked.c_str());
        std::printf("    local %s\n", placement(n->m_local).c_str());
    }

    std::printf("poses %zu\n", set.m_poses.size());
    for (std::size_t i = 0; i < set.m_poses.size(); ++i) {
        const c_anim_pose* p = set.m_poses[i];
        std::printf("  pose %zu \"%s\" entries %zu\n", i, p->m_name.c_str(), p->m_transforms.size());
        for (const c_anim_pose::node_transform* e : p->m_transforms)
            std::printf("    node_index %d -> %s %s\n", e->m_node_index, position_of(set.m_nodes, e->m_p_node).c_str(),
                        placement(e->m_transform).c_str());
    }

    std::printf("graphs %zu\n", set.m_graphs.size());
    for (std::size_t i = 0; i < set.m_graphs.size(); ++i) {
        const c_anim_graph* g = set.m_graphs[i];
        std::printf("  graph %zu \"%s\" transform tracks %zu graphic tracks %zu\n", i, g->m_name.c_str(),
                    g->m_transforms.size(), g->m_graphics.size());
        for (const c_anim_graph::graph_transform* t : g->m_transforms) {
            std::printf("    transform track node_index %d -> %s\n", t->m_node_index,
                        position_of(set.m_nodes, t->m_p_node).c_str());
            // key.first is printed as the key's time, one line per key in the order the track
            // holds them.
            for (const auto& key : t->m_values)
                std::printf("      key %d %s\n", key.first, placement(key.second).c_str());
        }
        for (const c_anim_graph::graph_graphic* t : g->m_graphics) {
            std::printf("    graphic track node_index %d -> %s\n", t->m_node_index,
                        position_of(set.m_nodes, t->m_p_node).c_str());
            for (const auto& key : t->m_values)
                std::printf("      key %d graphic_index %d -> %s\n", key.first, key.second->m_graphic_index,
                            position_of(set.m_graphics, key.second->m_p_graphic).c_str());
        }
    }
}

// A linear search from the first node, so with duplicate names the earliest node wins; null when
// no node has that name.
c_anim_node* find_node(const c_anim_set& set, const std::string& name)
{
    for (c_anim_node* n : set.m_nodes)
        if (n->m_name == name)
            return n;
    return nullptr;
}
}

int main(int argc, char** argv)
{
    // The "C" locale makes %g write a point as the decimal separator, whatever the environment.
    std::setlocale(LC_ALL, "C");
    // argc counts the program name, so a file alone is 2 and a file, graph, time and one node is
    // 5. Three or four arguments mean a graph without a time or without any node, and exit with
    // status 2.
    if (argc < 2 || argc == 3 || argc == 4) {
        std::fprintf(stderr, "usage: anim_check FILE [GRAPH TIME NODE...]\n");
        return 2;
    }
    c_anim_set set;
    // load is given no platform.
    if (!set.load(nullptr, argv[1])) {
        std::printf("no animation document: %s\n", argv[1]);
        return 1;
    }
    print_set(set);
    // Without a graph, printing the document is all the tool does.
    if (argc < 5)
        return 0;

    const c_anim_graph* graph = set.find_graph(argv[2]);
    if (!graph) {
        std::printf("no graph \"%s\"\n", argv[2]);
        return 1;
    }
    // Text that is not a number gives 0. Values above 65535 wrap in the cast, e.g. 70000 becomes
    // 4464.
    const auto time = static_cast<uint16_t>(std::strtoul(argv[3], nullptr, 10));
    // The graph is applied before any node is looked up, so every placement printed below is the
    // one at this time.
    graph->apply(time);
    for (int i = 4; i < argc; ++i) {
        const c_anim_node* node = find_node(set, argv[i]);
        if (!node) {
            std::printf("no node \"%s\"\n", argv[i]);
            return 1;
        }
        transform world;
        node->world_transform(world);
        // The time is printed with %d after promotion from uint16_t, so it shows the wrapped value
        // that was actually applied.
        std::printf("at \"%s\" %d node \"%s\" local %s world %s\n", argv[2], time, argv[i],
                    placement(node->m_local).c_str(), placement(world).c_str());
    }
    return 0;
}
