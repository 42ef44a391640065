#pragma once
// An animation: transform tracks that key a node's local transform over a 16-bit timeline,
// interpolated between keys, and graphic tracks that switch the graphic a node shows.

#include "kiln2/kiln_anim_graphic.h"
#include "kiln2/kiln_anim_node.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_xml_serializer.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <string>

class c_anim_graph
{
public:
    class graph_transform
    {
    public:
        uint16_t m_node_index = 0;
        c_anim_node* m_p_node = nullptr; // linked; null when the index points nowhere
        std::map<unsigned short, transform> m_values;

        graph_transform() = default;
        graph_transform(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }

        void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
        {
            s.serialize(node, "node_index", m_node_index);
            s.serialize_transform_map(node, "values", "value", &m_values);
        }

        // Between two keys the value is interpolated; before the first key or after the last
        // the nearest key holds, and a track without keys leaves the target as it is.
        void apply(uint16_t time, transform& target) const
        {
            if (m_values.empty())
                return;
            const auto it = m_values.lower_bound(time);
            if (it == m_values.end()) {
                target = std::prev(it)->second;
                return;
            }
            if (it->first == time || it == m_values.begin()) {
                target = it->second;
                return;
            }
            const auto previous = std::prev(it);
            const float u = static_cast<float>(static_cast<double>(it->first - time) /
                                               static_cast<double>(it->first - previous->first));
            lerp_transform(it->second, previous->second, u, target);
        }
    };

    class graph_graphic
    {
    public:
        // One key: the graphic shown from its time on.
        struct node
        {
            uint16_t m_graphic_index = 0;
            c_anim_graphic* m_p_graphic = nullptr; // linked; null when the index points nowhere

            node() = default;
            node(c_platform* ctx, c_xml_serializer& s, xml_node* element) { serialize(ctx, s, element); }

            void serialize(c_platform*, c_xml_serializer& s, xml_node* element)
            {
                s.serialize(element, "graphic_index", m_graphic_index);
            }
        };

        uint16_t m_node_index = 0;
        c_anim_node* m_p_node = nullptr; // linked; null when the index points nowhere
        c_ptr_map<unsigned short, node> m_values;

        graph_graphic() = default;
        graph_graphic(c_platform* ctx, c_xml_serializer& s, xml_node* element) { serialize(ctx, s, element); }

        void serialize(c_platform* ctx, c_xml_serializer& s, xml_node* element)
        {
            s.serialize(element, "node_index", m_node_index);
            s.serialize_map(ctx, element, "values", "value", &m_values);
        }

        // The graphic of the last key at or before the time; before the first key (or without
        // keys) the target keeps what it shows.
        void apply(uint16_t time, c_anim_graphic** target) const
        {
            const auto it = m_values.upper_bound(time);
            if (it == m_values.begin())
                return;
            if (const node* key = std::prev(it)->second)
                *target = key->m_p_graphic;
        }
    };

    c_ptr_vector<graph_transform> m_transforms;
    c_ptr_vector<graph_graphic> m_graphics;
    std::string m_name;

    c_anim_graph() = default;
    c_anim_graph(c_platform* ctx, c_xml_serializer& s, xml_node* element) { serialize(ctx, s, element); }

    std::string get_name() const { return m_name; }

    void serialize(c_platform* ctx, c_xml_serializer& s, xml_node* element)
    {
        s.serialize(element, "name", m_name);
        s.serialize_vector(ctx, element, "transforms", "graph", &m_transforms);
        s.serialize_vector(ctx, element, "graphics", "graph", &m_graphics);
    }

    // Every transform track, then every graphic track, each in list order; tracks whose node
    // did not link have nothing to move.
    void apply(uint16_t time) const
    {
        for (const graph_transform* track : m_transforms)
            if (track && track->m_p_node)
                track->apply(time, track->m_p_node->m_local);
        for (const graph_graphic* track : m_graphics)
            if (track && track->m_p_node)
                track->apply(time, &track->m_p_node->m_p_graphic);
    }
};
