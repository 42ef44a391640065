#pragma once
// The grub of the first chapter. It walks forward only, and once it reaches its goal it ends
// its walk on a thread: it blends to its default pose, lets itself down ("thread") and then
// hangs there twisting ("hang"). A press on the hanging grub only sets hung_touched; from then
// on the chapter moves it freely through its placement.

#include "h/cscenecharacter.h"

#include <cmath>
#include <cstdint>
#include <string>

class c_scene_character_c1 : public c_scene_character
{
public:
    enum : uint8_t
    {
        phase_walking = 0,
        phase_settling = 1, // blending to the default pose
        phase_threading = 2,
        phase_hanging = 3,
    };

    static constexpr uint16_t settle_ticks = 51;
    static constexpr uint16_t thread_end = 65395;
    static constexpr uint16_t thread_step = 140;

    uint8_t phase = phase_walking;
    uint16_t phase_ticks = 0;
    vec3 goal;
    uint8_t hung_touched = 0;

    c_scene_character_c1(c_platform* platform, const std::string& level, c_scene_path_node* start_node,
                         c_scene_path_node::path* start_path, float goal_x, float goal_y, float goal_z)
        : c_scene_character(platform, "anims/grub.xml", level, start_node, start_path, 1, 2.36f, 1360),
          goal(goal_x, goal_y, goal_z)
    {
    }

    ~c_scene_character_c1() override = default;

    // One step of the stage; a stage's "while" takes one step a tick.
    void update(c_platform& platform, const c_ptr_list<c_scene_camera_node>& cameras, c_scene_camera& camera) override
    {
        switch (phase) {
        case phase_walking: {
            c_scene_character::update(platform, cameras, camera);
            const float dx = goal.x - get_position().x;
            const float dy = goal.y - get_position().y;
            if (dx * dx + dy * dy < speed * speed) {
                phase = phase_settling;
                current_graph = nullptr;
                anim_time = 0;
            }
            return;
        }
        case phase_settling:
            ++phase_ticks;
            if (phase_ticks < settle_ticks) {
                m_p_default_pose->blend(0.06f);
            } else {
                phase = phase_threading;
                current_graph = anim_set.find_graph("thread");
                anim_time = 0;
            }
            break;
        case phase_threading:
            if (anim_time < thread_end) {
                anim_time = static_cast<uint16_t>(anim_time + thread_step);
            } else {
                phase = phase_hanging;
                current_graph = anim_set.find_graph("hang");
                anim_time = 0;
            }
            break;
        default:
            anim_time = static_cast<uint16_t>(anim_time + thread_step);
            break;
        }
        if (!hung_touched)
            place();
    }

    // Once hung_touched is set the chapter owns the placement.
    void render(c_platform& platform) override { draw(platform, !hung_touched); }

    // Pointer events are ignored while it lets itself down; a press on the hanging grub only
    // marks it touched.
    bool touch(c_platform& platform, uint8_t pointer_phase, const vec3& point, uint32_t& result) override
    {
        result = touch_none;
        if (phase == phase_threading)
            return false;
        if (phase == phase_hanging && pointer_phase == pointer_press && hit_test(point)) {
            hung_touched = 1;
            return false;
        }
        return c_scene_character::touch(platform, pointer_phase, point, result);
    }

    // Forward only: dragging backwards does nothing.
    void walk(const vec2& d, const c_ptr_list<c_scene_camera_node>& cameras, c_scene_camera& camera) override
    {
        if (std::fabs(signed_angle(d, path->direction)) >= 1.4f)
            return;
        if (facing != path->facing)
            move_along(d, true, cameras, camera);
        else
            start_turn();
    }
};
