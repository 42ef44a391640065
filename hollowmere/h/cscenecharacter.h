#pragma once
// The insect the player leads through a chapter. It stands somewhere on one path of the walk
// graph, path_t of the way from node to the path's target. The player presses on it and drags:
// while the pointer is far enough away it walks towards it, turning about first when it faces
// the wrong way and taking at every node the path that best matches the drag. On release it
// blends back to its default pose and idles; a tap without a drag plays its action. Paths that
// carry an animation, or lead into another camera area, are crossed by themselves.
//
// Chapters place it by setting node, path, path_t, state, current_graph and anim_time, and
// dim it through the glow's alpha.

#include "h/cscenecamera.h"
#include "h/cscenecameranode.h"
#include "h/cscenepath.h"

#include "kiln2/kiln_anim_set.h"
#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_draw.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_type_vec.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

class c_scene_character
{
public:
    enum : uint8_t
    {
        state_idle = 0,
        state_walk = 1,
        state_auto_path = 2,
        state_turn = 3,
        state_blend = 4,
        state_action = 5,
    };

    // touch results
    enum : uint32_t
    {
        touch_none = 0,
        touch_tapped = 1,
        touch_dragged = 2,
    };

    uint8_t state = state_idle;
    uint16_t countdown = 0; // ticks left in the turn, blend or action
    std::string level_name;
    c_anim_set anim_set; // its base transform is the character's placement
    c_textured_quad glow;
    c_anim_graph* current_graph = nullptr; // applied when drawing, or null
    c_anim_graph* walk_graph = nullptr;
    c_anim_graph* turn_graph = nullptr;
    c_anim_graph* idle_graph = nullptr;
    c_anim_graph* action_graph = nullptr;
    c_anim_pose* m_p_default_pose = nullptr;
    std::string anim_file_name;
    uint16_t anim_time = 0;  // graph clock
    uint16_t anim_step = 0;  // graph clock step per walking step
    uint16_t turn_frames = 20;
    c_scene_path_node* node = nullptr;       // start of the current path
    c_scene_path_node::path* path = nullptr; // the current path
    float path_t = 0.0f;                     // 0 at node, 1 at the path's target
    float touch_radius = 512.0f;
    float speed = 0.0f; // walking distance a tick
    uint8_t art_facing = 0; // the facing drawn unmirrored
    uint8_t facing = 0;
    uint8_t touched = 0;  // a press hit it and was not released yet
    uint8_t dragging = 0; // that press became a drag
    int16_t press_x = 0;  // pointer pixels of the press
    int16_t press_y = 0;
    uint16_t drag_total = 0; // pixels

    c_scene_character(c_platform* platform, const std::string& file_name, const std::string& level,
                      c_scene_path_node* start_node, c_scene_path_node::path* start_path, uint8_t drawn_facing,
                      float walk_speed, uint16_t step)
        : level_name(level), anim_file_name(file_name), anim_step(step), node(start_node), path(start_path),
          speed(walk_speed), art_facing(drawn_facing)
    {
        KILN_ASSERT(node);
        KILN_ASSERT(path);
        facing = static_cast<uint8_t>(1 - path->facing);
        glow.init(480.0f, 480.0f, 0.0f, 1.0f, 0.0f, 1.0f, platform ? platform->get_material("glow.bmp", true) : nullptr);
        glow.m_quad.set_colour(0, 255, 96, 96);
        anim_set.m_base_transform = node->transform;
        set_up(platform);
    }

    c_scene_character(const c_scene_character&) = delete;
    c_scene_character& operator=(const c_scene_character&) = delete;
    virtual ~c_scene_character() = default;

    // One 60 Hz step; the placement follows, so the position read in the next step (or by a
    // chapter between steps) is this step's.
    virtual void update(c_platform& platform, const c_ptr_list<c_scene_camera_node>& cameras, c_scene_camera& camera)
    {
        step(platform, cameras, camera);
        place();
    }

    virtual void render(c_platform& platform) { draw(platform, true); }

    // A pointer event at a world point; true when the character took it. result: 0, or 1 for a
    // tap that started the action, or 2 once the press became a drag.
    virtual bool touch(c_platform& platform, uint8_t phase, const vec3& point, uint32_t& result)
    {
        result = touch_none;
        if (phase == pointer_press) {
            if (!hit_test(point))
                return false;
            touched = 1;
            dragging = 0;
            press_x = platform.m_previous.x;
            press_y = platform.m_previous.y;
            drag_total = 0;
            return true;
        }
        if (!touched)
            return false;
        if (phase == pointer_release) {
            if (!dragging && start_action())
                result = touch_tapped;
            touched = 0;
            dragging = 0;
            return true;
        }
        if (phase == pointer_drag) {
            const int distance = std::abs(platform.m_previous.x - press_x) + std::abs(platform.m_previous.y - press_y);
            drag_total = static_cast<uint16_t>(drag_total + distance);
            if (drag_total > 15) {
                dragging = 1;
                result = touch_dragged;
            }
        }
        return true;
    }

    // d: the unit direction towards the pointer. Forward along the path when it faces that
    // way, backward likewise; facing the other way it turns first.
    virtual void walk(const vec2& d, const c_ptr_list<c_scene_camera_node>& cameras, c_scene_camera& camera)
    {
        if (std::fabs(signed_angle(d, path->direction)) < 1.4f) {
            if (facing != path->facing)
                move_along(d, true, cameras, camera);
            else
                start_turn();
        } else if (std::fabs(signed_angle(d, -path->direction)) < 1.4f) {
            if (facing == path->facing)
                move_along(d, false, cameras, camera);
            else
                start_turn();
        }
    }

    const vec3& get_position() const { return anim_set.m_base_transform.position; }

    // A dragged character walks only towards a pointer farther than this from it, a share of the
    // view's half width: closer pointers leave it standing.
    static float follow_reach(float view_width) { return view_width / 8.0f; }

    bool hit_test(const vec3& point) const
    {
        const float dx = point.x - get_position().x;
        const float dy = point.y - get_position().y;
        return dx * dx + dy * dy < touch_radius * touch_radius;
    }

    // The action, only from idle: 200 ticks of the action graph.
    bool start_action()
    {
        if (state != state_idle)
            return false;
        state = state_action;
        current_graph = action_graph;
        anim_time = 0;
        countdown = 200;
        return true;
    }

    // Walks speed units along the paths in the direction d (forward from node towards the
    // target, or backward), taking at each node the path pick_path gives for d; with none it
    // stops on the node and drops the rest of the distance.
    void move_along(const vec2& d, bool forward, const c_ptr_list<c_scene_camera_node>& cameras, c_scene_camera& camera)
    {
        float remaining = speed;
        while (remaining > 0.0f) {
            const float length = path->length;
            const float e = remaining / length;
            if (forward) {
                if (e <= 1.0f - path_t) {
                    path_t += e;
                    anim_time = static_cast<uint16_t>(anim_time + anim_step);
                    return;
                }
                const float old_t = path_t;
                path_t = 1.0f;
                state = state_walk;
                c_scene_path_node* end = path->target;
                c_scene_path_node::path* next = end ? end->pick_path(d) : nullptr;
                if (!next)
                    return;
                node = end;
                remaining -= (1.0f - old_t) * length;
                path = next;
                path_t = 0.0f;
                enter_path(cameras, camera);
            } else {
                if (e <= path_t) {
                    path_t -= e;
                    anim_time = static_cast<uint16_t>(anim_time + anim_step);
                    return;
                }
                const float old_t = path_t;
                path_t = 0.0f;
                state = state_walk;
                c_scene_path_node::path* next = node->pick_path(d);
                if (!next)
                    return;
                remaining -= old_t * length;
                path = next;
                path_t = 0.0f;
                enter_path(cameras, camera);
                forward = true;
            }
        }
    }

    // After path changed: a path into another camera area moves the view there and lets go of
    // the drag; an automatic path is crossed by itself, with its own graph when it has one.
    void enter_path(const c_ptr_list<c_scene_camera_node>&, c_scene_camera& camera)
    {
        if (path->camera) {
            camera.target = path->camera->position;
            camera.target_width = path->camera->scene_width;
            dragging = 0;
        }
        if (path->auto_path) {
            state = state_auto_path;
            if (path->anim_path) {
                current_graph = anim_set.find_graph(path->animation_name);
                anim_time = 0;
            }
        } else {
            state = state_walk;
        }
    }

    // One step across an animated path: its speed is both the graph clock's step and the
    // share of the path crossed (65535 a whole path). At the end it walks on in the path's
    // direction when a path leads that way.
    void cross_animated_path(const c_ptr_list<c_scene_camera_node>& cameras, c_scene_camera& camera)
    {
        const float x = static_cast<float>(path->animtion_speed) / 65535.0f;
        if (1.0f - path_t >= x) {
            path_t += x;
            anim_time = static_cast<uint16_t>(anim_time + path->animtion_speed);
            return;
        }
        path_t = 1.0f;
        anim_time = 0;
        current_graph = walk_graph;
        state = state_walk;
        c_scene_path_node* end = path->target;
        c_scene_path_node::path* next = end ? end->pick_path(path->direction) : nullptr;
        if (!next)
            return;
        node = end;
        path = next;
        path_t = 0.0f;
        enter_path(cameras, camera);
    }

protected:
    // update steps 1 to 3.
    void step(c_platform& platform, const c_ptr_list<c_scene_camera_node>& cameras, c_scene_camera& camera)
    {
        if (dragging && state == state_idle) {
            state = state_walk;
            anim_time = 0;
            current_graph = walk_graph;
        }
        if (!dragging && state == state_walk) {
            state = state_blend;
            countdown = 32;
            anim_time = 0;
            current_graph = nullptr;
        }
        switch (state) {
        case state_walk: {
            float px = 0.0f, py = 0.0f;
            camera.screen_to_world(platform, px, py);
            vec2 d(px - get_position().x, py - get_position().y);
            const float reach = follow_reach(camera.width);
            if (d.x * d.x + d.y * d.y > reach * reach) {
                d.normalise();
                walk(d, cameras, camera);
            }
            break;
        }
        case state_auto_path:
            // An animated path of speed 0 would never be crossed: it is walked instead.
            if (path->anim_path && path->animtion_speed > 0)
                cross_animated_path(cameras, camera);
            else
                move_along(path->direction, true, cameras, camera);
            break;
        case state_turn:
            if (countdown > 0) {
                --countdown;
                const int h = turn_frames / 2;
                if (countdown == h)
                    facing = static_cast<uint8_t>(1 - facing);
                else if (h > 0)
                    anim_time = static_cast<uint16_t>((65535 / h) * (h - std::abs(countdown - h)));
            } else {
                state = state_walk;
                current_graph = walk_graph;
            }
            break;
        case state_blend:
            if (countdown > 0) {
                --countdown;
                m_p_default_pose->blend(0.09f);
            } else {
                state = state_idle;
                current_graph = idle_graph;
            }
            break;
        case state_action:
            if (countdown > 0) {
                --countdown;
                anim_time = static_cast<uint16_t>(65400 - countdown * 327);
            } else {
                state = state_idle;
                current_graph = idle_graph;
            }
            break;
        default:
            anim_time = static_cast<uint16_t>(anim_time + 256);
            break;
        }
    }

    void start_turn()
    {
        state = state_turn;
        countdown = turn_frames;
        current_graph = turn_graph;
    }

    // The placement: a straight line between the path's nodes, the rotation blending between
    // theirs.
    void place()
    {
        const c_scene_path_node* end = path->target ? path->target : node;
        lerp_transform(node->transform, end->transform, path_t, anim_set.m_base_transform);
    }

    // The graph at its time, the placement (mirrored when the character faces away from how it
    // was drawn), the glow under the root, then the set.
    void draw(c_platform& platform, bool placed_on_path)
    {
        if (current_graph)
            current_graph->apply(anim_time);
        transform& placement = anim_set.m_base_transform;
        if (placed_on_path) {
            place();
            if (facing != art_facing)
                placement.matrix.columns[0] = -placement.matrix.columns[0];
        }
        if (anim_set.m_p_root && glow.m_p_material) {
            transform root;
            anim_set.m_p_root->world_transform(root);
            glow.render(platform, placement * root);
        }
        anim_set.render(&platform);
    }

private:
    void set_up(c_platform* platform)
    {
        anim_set.load(platform, anim_file_name);
        walk_graph = anim_set.find_graph("walk");
        turn_graph = anim_set.find_graph("turn");
        idle_graph = anim_set.find_graph("idle");
        action_graph = anim_set.find_graph("action");
        m_p_default_pose = anim_set.find_pose("default");
        KILN_ASSERT(m_p_default_pose);
        m_p_default_pose->apply(anim_set.m_nodes);
    }
};
