#pragma once
// An animated object of a scene: an animation set placed in the world, on two clocks. The graph
// clock plays the set's graphs, either freely at one speed or as a graph played once and then
// a graph looped (take off, then fly). The route clock, set from outside, moves the object along
// keyed placements and fires timed graph changes as the route time passes them.

#include "kiln2/kiln_anim_set.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_xml_serializer.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <string>

class c_scene_anim
{
public:
    // A timed graph change: a graph played once, then a graph looped. Passed by value.
    class change_anims_node
    {
    public:
        std::string anim_name_play_once;
        uint16_t anim_speed_play_once = 0;
        std::string anim_name_loop;
        uint16_t anim_speed_loop = 0;

        change_anims_node() = default;
        change_anims_node(const std::string& play_once, uint16_t play_once_speed, const std::string& loop,
                          uint16_t loop_speed)
            : anim_name_play_once(play_once), anim_speed_play_once(play_once_speed), anim_name_loop(loop),
              anim_speed_loop(loop_speed)
        {
        }
        change_anims_node(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }

        void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
        {
            s.serialize(node, "anim_name_play_once", anim_name_play_once);
            s.serialize(node, "anim_speed_play_once", anim_speed_play_once);
            s.serialize(node, "anim_name_loop", anim_name_loop);
            s.serialize(node, "anim_speed_loop", anim_speed_loop);
        }
    };

    enum : int
    {
        state_free = 0,
        state_play_once = 1,
        state_loop = 2,
    };

    std::string level_name;
    c_anim_set anim_set; // its base transform is the object's placement
    c_anim_graph* current_graph = nullptr;
    c_anim_graph* play_once_graph = nullptr;
    c_anim_graph* loop_graph = nullptr;
    std::string anim_file_name;
    uint16_t anim_position = 0; // graph clock: the time within current_graph
    uint16_t anim_speed = 0;    // graph clock step while free-running
    uint16_t play_once_speed = 0;
    uint16_t loop_speed = 0;
    uint16_t route_time = 0; // of the previous set_time
    std::map<unsigned short, transform> m_transforms; // route: placement by route time
    c_ptr_map<unsigned short, change_anims_node> anim_change_graph; // route: graph changes by route time
    int state = state_free;
    uint8_t visible = 1;

    // The level editor's: an object at (x, y) that plays its first graph at speed once started.
    c_scene_anim(c_platform* platform, float x, float y, const std::string& anim_file, const std::string& level,
                 uint16_t position, uint16_t speed)
        : level_name(level), anim_file_name(anim_file), anim_position(position), play_once_speed(speed),
          loop_speed(speed)
    {
        anim_set.m_base_transform.position = vec3(x, y, 0.0f);
        set_up(platform);
    }

    c_scene_anim(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        serialize(ctx, s, node);
        set_up(ctx);
    }

    c_scene_anim(const c_scene_anim&) = delete;
    c_scene_anim& operator=(const c_scene_anim&) = delete;

    void serialize(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "transform", anim_set.m_base_transform);
        s.serialize(node, "anim_file_name", anim_file_name);
        s.serialize(node, "level_name", level_name);
        s.serialize(node, "anim_position", anim_position);
        s.serialize(node, "anim_speed", anim_speed);
        s.serialize_transform_map(node, "transform_graph", "transform", &m_transforms);
        s.serialize_map(ctx, node, "anim_change_graph", "anim_change", &anim_change_graph);
    }

    // Loads the set, starts on its first graph and stands at the route's first placement.
    void set_up(c_platform* platform)
    {
        anim_set.load(platform, anim_file_name);
        current_graph = anim_set.m_graphs.empty() ? nullptr : anim_set.m_graphs.front();
        if (!m_transforms.empty())
            anim_set.m_base_transform = m_transforms.begin()->second;
    }

    // One 60 Hz step of the graph clock. A play-once graph ends instead of wrapping: at 1024 it
    // lasts 64 ticks, then the loop graph starts from its beginning.
    void advance()
    {
        switch (state) {
        case state_play_once:
            if (static_cast<uint32_t>(anim_position) + play_once_speed > 65535u) {
                current_graph = loop_graph;
                state = state_loop;
                anim_position = 0;
            } else {
                anim_position = static_cast<uint16_t>(anim_position + play_once_speed);
            }
            break;
        case state_loop:
            anim_position = static_cast<uint16_t>(anim_position + loop_speed);
            break;
        default:
            anim_position = static_cast<uint16_t>(anim_position + anim_speed);
            break;
        }
    }

    // A graph played once, then a graph looped. When the animation lacks the play-once graph,
    // only the speeds and the loop graph change.
    void play_anims(change_anims_node node)
    {
        play_once_graph = anim_set.find_graph(node.anim_name_play_once);
        loop_graph = anim_set.find_graph(node.anim_name_loop);
        play_once_speed = node.anim_speed_play_once;
        loop_speed = node.anim_speed_loop;
        if (play_once_graph) {
            current_graph = play_once_graph;
            anim_position = 0;
            state = state_play_once;
        }
    }

    // Moves the route clock to t: applies every change from the previous route time to t, both
    // ends included (none when the clock goes back), then places the object on the route.
    void set_time(uint16_t t)
    {
        if (t >= route_time)
            for (auto it = anim_change_graph.lower_bound(route_time); it != anim_change_graph.end() && it->first <= t;
                 ++it)
                if (it->second)
                    play_anims(*it->second);
        route_time = t;

        if (m_transforms.empty())
            return;
        const auto k = m_transforms.lower_bound(t);
        if (k == m_transforms.end()) {
            anim_set.m_base_transform = std::prev(k)->second;
        } else if (k == m_transforms.begin() || k->first == t) {
            anim_set.m_base_transform = k->second;
        } else {
            const auto p = std::prev(k);
            const float f = static_cast<float>(static_cast<double>(k->first - t) / static_cast<double>(k->first - p->first));
            lerp_transform(k->second, p->second, f, anim_set.m_base_transform);
        }
    }

    // Adds the change of that key, or overwrites the one there.
    void set_change(uint16_t key, const change_anims_node& node)
    {
        const auto it = anim_change_graph.find(key);
        if (it != anim_change_graph.end() && it->second)
            *it->second = node;
        else
            anim_change_graph.add(key, KILN_NEW change_anims_node(node));
    }

    // Keys the route: the placement at that route time, replacing one there.
    void set_transform_key(uint16_t time, const transform& placement) { m_transforms[time] = placement; }

    void render(c_platform& platform) const
    {
        if (!visible)
            return;
        if (current_graph)
            current_graph->apply(anim_position);
        anim_set.render(&platform);
    }
};
