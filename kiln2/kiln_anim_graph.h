#pragma once
// An animation: transform tracks that key a node's local transform over a 16-bit timeline,
// interpolated between keys, and graphic tracks that switch the graphic a node shows. The
// editor builds them with the operations at the end: a graph holds at most one track of each
// kind per node, and a transform track it creates starts with keys at 0 and 65535.

#include "kiln2/kiln_anim_graphic.h"
#include "kiln2/kiln_anim_node.h"
#include "kiln2/kiln_assert.h"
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

        // A key at an existing time takes the new value.
        void set_key(uint16_t time, const transform& value) { m_values[time] = value; }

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

        // A key at an existing time keeps its object and shows the new graphic.
        void set_key(uint16_t time, c_anim_graphic* graphic)
        {
            const auto it = m_values.find(time);
            if (it != m_values.end() && it->second) {
                it->second->m_p_graphic = graphic;
                return;
            }
            node* key = KILN_NEW node;
            key->m_p_graphic = graphic;
            m_values.add(time, key);
        }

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
    void set_name(const std::string& name) { m_name = name; }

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

    // The node's first track of each kind, or null.
    graph_transform* find_transform_track(const c_anim_node* node) const { return first_of(m_transforms, node); }
    graph_graphic* find_graphic_track(const c_anim_node* node) const { return first_of(m_graphics, node); }

    // A node without a transform track gets one holding its current local transform at both
    // ends of the timeline, so every time lies between two keys.
    void ensure_transform_track(c_anim_node* node)
    {
        if (find_transform_track(node))
            return;
        graph_transform* track = m_transforms.add(KILN_NEW graph_transform);
        track->m_p_node = node;
        track->set_key(0, node->m_local);
        track->set_key(65535, node->m_local);
    }

    // Keys the node's current local transform; its track must exist.
    void set_transform_key(uint16_t time, c_anim_node* node)
    {
        graph_transform* track = find_transform_track(node);
        if (!track)
            KILN_ASSERT(0);
        track->set_key(time, node->m_local);
    }

    // A new graphic track gets this one key: before it the node keeps the graphic it shows.
    void set_graphic_key(uint16_t time, c_anim_node* node, c_anim_graphic* graphic)
    {
        graph_graphic* track = find_graphic_track(node);
        if (!track) {
            track = m_graphics.add(KILN_NEW graph_graphic);
            track->m_p_node = node;
        }
        track->set_key(time, graphic);
    }

    // The key at the time from the node's first track of each kind. A track left without keys,
    // or that had none already, is deleted.
    void remove_keys(uint16_t time, const c_anim_node* node)
    {
        for (auto it = m_transforms.begin(); it != m_transforms.end(); ++it) {
            if (*it && (*it)->m_p_node == node) {
                (*it)->m_values.erase(time);
                if ((*it)->m_values.empty())
                    m_transforms.erase(it);
                break;
            }
        }
        for (auto it = m_graphics.begin(); it != m_graphics.end(); ++it) {
            if (*it && (*it)->m_p_node == node) {
                (*it)->m_values.remove(time);
                if ((*it)->m_values.empty())
                    m_graphics.erase(it);
                break;
            }
        }
    }

    // The node's first track of each kind; the node keeps its transform and graphic.
    void remove_tracks(const c_anim_node* node)
    {
        erase_first_of(m_transforms, node);
        erase_first_of(m_graphics, node);
    }

private:
    template <typename TRACK> static TRACK* first_of(const c_ptr_vector<TRACK>& tracks, const c_anim_node* node)
    {
        for (TRACK* track : tracks)
            if (track && track->m_p_node == node)
                return track;
        return nullptr;
    }

    template <typename TRACK> static void erase_first_of(c_ptr_vector<TRACK>& tracks, const c_anim_node* node)
    {
        for (auto it = tracks.begin(); it != tracks.end(); ++it) {
            if (*it && (*it)->m_p_node == node) {
                tracks.erase(it);
                return;
            }
        }
    }
};
