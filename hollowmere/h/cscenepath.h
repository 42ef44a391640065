#pragma once
// The walk graph of a scene: named path nodes and directed paths between them. At every node
// the walking character takes the outgoing path that best matches the player's drag; a path can
// carry an animation, and crossing into another camera area re-targets the view.
//
// The document names a path's target by its position in the scene's node list; loading links
// the positions to pointers and computes each path's geometry.

#include "h/cscenecameranode.h"

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_type_vec.h"
#include "kiln2/kiln_xml_serializer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class c_scene_path_node;

// The first camera node in list order whose area (x within scene_width, y within half of it,
// bounds excluded) holds the point, or null.
inline c_scene_camera_node* find_camera_area(const vec3& point, const c_ptr_list<c_scene_camera_node>& cameras)
{
    for (c_scene_camera_node* camera : cameras) {
        const vec3& c = camera->position;
        const float w = camera->scene_width;
        if (c.x - w < point.x && point.x < c.x + w && c.y - w / 2.0f < point.y && point.y < c.y + w / 2.0f)
            return camera;
    }
    return nullptr;
}

// (x, y) turned counter-clockwise by a.
inline vec2 turned(const vec2& v, float a)
{
    const float c = std::cos(a);
    const float s = std::sin(a);
    return vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// The angle that turns the unit vector u onto the unit vector v, in -pi..pi, counter-clockwise
// positive. Rounding can push the dot product of two equal directions just past 1 (a drag along
// a diagonal path), where the arc cosine has no value; it is held to -1..1.
inline float signed_angle(const vec2& u, const vec2& v)
{
    const float a = std::acos(std::clamp(u.x * v.x + u.y * v.y, -1.0f, 1.0f));
    const vec2 p = v - turned(u, a);
    const vec2 q = v - turned(u, -a);
    return std::fabs(q.x) + std::fabs(q.y) > std::fabs(p.x) + std::fabs(p.y) ? a : -a;
}

class c_scene_path_node
{
public:
    class path
    {
    public:
        uint16_t target_index = 0;            // the target's position in the scene's path nodes
        c_scene_path_node* target = nullptr;  // linked
        c_scene_camera_node* camera = nullptr; // the camera area entered at the target, or null
        float length = 0.0f;
        vec2 direction;      // unit vector towards the target; (0, 0) for a path of no length
        uint8_t facing = 0;  // 1 when the path points to +x in the frame of the two nodes
        uint8_t auto_path = 0; // crossed without the player: a camera change or an animation
        uint8_t anim_path = 0;
        uint8_t enabled = 1; // a disabled path is never picked
        std::string animation_name; // the walking character's graph on this path, or empty
        uint16_t animtion_speed = 0; // spelled as the document spells it

        explicit path(c_scene_path_node* target_node) : target(target_node) {}
        path(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }

        void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
        {
            s.serialize(node, "target_index", target_index);
            s.serialize(node, "animation_name", animation_name);
            s.serialize(node, "animtion_speed", animtion_speed);
        }

        // The target from target_index, then the geometry. False, with nothing changed, when
        // the position lies outside the node list: the scene then drops the path.
        bool link(const std::vector<c_scene_path_node*>& nodes, const c_scene_path_node& start,
                  const c_ptr_list<c_scene_camera_node>& cameras)
        {
            if (target_index >= nodes.size())
                return false;
            target = nodes[target_index];
            compute(start, cameras);
            return true;
        }

        // target_index from the target's position in the node list, just before a save. A
        // target outside the list breaks the network the editor keeps: that stops the program.
        void store_target_index(const c_ptr_list<c_scene_path_node>& nodes)
        {
            uint16_t index = 0;
            for (const c_scene_path_node* node : nodes) {
                if (node == target) {
                    target_index = index;
                    return;
                }
                ++index;
            }
            KILN_ASSERT(0);
        }

        // Length, direction, facing, camera area and the automatic flags from the two nodes.
        // The camera keeps its previous value when both ends lie in the same area.
        void compute(const c_scene_path_node& start, const c_ptr_list<c_scene_camera_node>& cameras);
    };

    c_ptr_vector<path> paths; // outgoing, in document order
    ::transform transform;
    std::string name;

    explicit c_scene_path_node(const std::string& node_name) : name(node_name) {}
    c_scene_path_node(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }
    c_scene_path_node(const c_scene_path_node&) = delete;
    c_scene_path_node& operator=(const c_scene_path_node&) = delete;

    void serialize(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "transform", transform);
        s.serialize(node, "name", name);
        s.serialize_vector(ctx, node, "paths", "path", &paths);
    }

    // The enabled path closest in angle to the unit direction d, within 1.4 radians; the
    // earlier one on a tie; null when none qualifies. A path of no length has no direction and
    // lies a quarter turn from every drag, so it is never taken.
    path* pick_path(const vec2& d) const
    {
        path* best = nullptr;
        float best_angle = 1.4f;
        for (path* p : paths) {
            if (!p->enabled)
                continue;
            const float w = std::fabs(signed_angle(d, p->direction));
            if (w < best_angle) {
                best_angle = w;
                best = p;
            }
        }
        return best;
    }

    // The path of p's target that leads back here, or null.
    path* find_return_path(const path* p) const
    {
        if (!p || !p->target)
            return nullptr;
        for (path* back : p->target->paths)
            if (back->target == this)
                return back;
        return nullptr;
    }

    // Erases (and deletes) every outgoing path to the node, this node itself included.
    void remove_paths_to(const c_scene_path_node* node)
    {
        for (auto it = paths.begin(); it != paths.end();) {
            if ((*it)->target == node)
                it = paths.erase(it);
            else
                ++it;
        }
    }
};

// A connection: a path from each node to the other, both with the animation and its speed, and
// their geometry.
inline void connect_path_nodes(c_scene_path_node* from, c_scene_path_node* to,
                               const c_ptr_list<c_scene_camera_node>& cameras, const std::string& animation_name,
                               uint16_t speed)
{
    c_scene_path_node::path* there = from->paths.add(KILN_NEW c_scene_path_node::path(to));
    c_scene_path_node::path* back = to->paths.add(KILN_NEW c_scene_path_node::path(from));
    for (c_scene_path_node::path* p : {there, back}) {
        p->animation_name = animation_name;
        p->animtion_speed = speed;
    }
    there->compute(*from, cameras);
    back->compute(*to, cameras);
}

inline void c_scene_path_node::path::compute(const c_scene_path_node& start, const c_ptr_list<c_scene_camera_node>& cameras)
{
    if (!target)
        return;
    const vec3& s = start.transform.position;
    const vec3& g = target->transform.position;
    const vec2 d(g.x - s.x, g.y - s.y);
    length = d.length();
    direction = length > 0.0f && std::isfinite(length) ? vec2(d.x / length, d.y / length) : vec2(0.0f, 0.0f);

    const float m = -(start.transform.rotation + target->transform.rotation) / 2.0f;
    facing = turned(direction, m).x > 0.0f ? 1 : 0;

    c_scene_camera_node* a = find_camera_area(s, cameras);
    c_scene_camera_node* b = find_camera_area(g, cameras);
    auto_path = 0;
    anim_path = 0;
    if (a != b) {
        camera = b;
        auto_path = 1;
    }
    if (!animation_name.empty()) {
        auto_path = 1;
        anim_path = 1;
    }
}
