#pragma once
// The first chapter. The player leads a grub along the underside of a branch to its end, where
// it lets itself down on a thread and hangs. Tapping it there starts the thread and sends a
// hoverfly across the scene, and sprouts grow out of the ground below its flight: each one
// gathered lowers the grub a little. Where the hoverfly pauses, a set of seed pods opens the
// seed wheel; solved, the hoverfly flies on and the last sprouts grow. The whole set of sprouts
// lowers the grub to the ground, and a set of silk tufts given to it there lets it build its
// cocoon: the screen fades and the chapter is complete.
//
// Two lights flicker over the scene and pollen drifts through it. The grub, its level or its
// path nodes may be missing: the chapter then runs its script without it. A level document that
// lacks a marker, an animation or the grub's first path is reported and sends the player back to
// the title menu.

#include "h/canimatedvalue.h"
#include "h/capplicationdata.h"
#include "h/cchapterlights.h"
#include "h/cgameevent.h"
#include "h/cgamehint.h"
#include "h/cgamepuzzlec1p2.h"
#include "h/cobjectcollectible.h"
#include "h/cobjectpuzzle.h"
#include "h/cscene.h"
#include "h/csceneanim.h"
#include "h/cscenecharacterc1.h"
#include "h/cscenegraphic.h"
#include "h/csceneparticle.h"
#include "h/csceneparticledampenandfade.h"
#include "h/cstategame.h"

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_type_rgba.h"
#include "kiln2/kiln_type_transform.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

class c_state_game_1 : public c_state_game
{
public:
    // A collectible that grows out of the scene while the hoverfly passes over it.
    struct sprout
    {
        c_object_collectible* collectible = nullptr; // the scene's; null once it can be picked
        float target_size = 0.0f;
        float size = 0.0f;
        uint8_t started = 0;
        uint16_t start_time = 0; // the hoverfly's route time that starts it
    };

    static constexpr const char* level_file = "c1.xml";
    static constexpr int sprout_count = 6;
    static constexpr uint16_t sprout_start_times[sprout_count] = {49500, 38300, 42600, 8000, 34300, 11600};
    static constexpr float sprout_seed_size = 50.0f;
    static constexpr float sprout_grown_size = 128.0f;
    static constexpr uint16_t hover_pause = 23000;   // where the hoverfly waits for the seeds
    static constexpr uint16_t hover_end = 65000;     // off the right edge
    static constexpr uint16_t hover_hint_below = 60000; // targets below this one are answered
    static constexpr uint16_t hover_step = 20;       // route time a tick
    static constexpr float thread_ease = 0.015f;
    static constexpr float thread_drop = 96.0f;      // per sprout arrived in the bar
    static constexpr float thread_full = 1700.0f;    // set 1 lowers the grub to the ground
    static constexpr float thread_cocoon = 1650.0f;  // set 0 is taken once the thread is longer
    static constexpr uint16_t glow_pulse = 64;
    static constexpr uint16_t auto_hint_ticks = 600;

    c_game_event_queue events;
    c_scene_graphic* light0 = nullptr; // in level "focus_1", or null
    c_scene_graphic* light1 = nullptr; // in level "focus_3", or null
    c_scene_particle* pollen = nullptr;
    c_scene_character_c1* character = nullptr; // the grub; owned by the scene; null without it
    c_game_puzzle_c1_p2 seed_puzzle;
    uint8_t thread_active = 0;
    c_scene_anim* hover = nullptr;
    uint16_t hover_target = 0; // the hoverfly's route plays up to this time
    c_material* icon_materials[3] = {};
    c_material* hint_materials[3] = {};
    c_object_puzzle* marker1 = nullptr;
    c_object_puzzle* marker2 = nullptr;
    c_object_puzzle* marker0 = nullptr;
    transform thread_anchor; // the grub's placement when the thread started
    c_scene_graphic* thread_head = nullptr;
    c_scene_graphic* thread = nullptr;
    float thread_length = 0.0f;
    float thread_target = 0.0f;
    sprout sprouts[sprout_count];
    c_scene_anim* cocoon_a = nullptr;
    c_scene_anim* cocoon_b = nullptr;
    c_animated_value light0_flicker{8, 12, 32, 18};
    c_animated_value light1_flicker{6, 9, 38, 24};
    uint8_t grub_dragged = 0;
    uint8_t thread_started = 0;
    uint8_t drag_hint_gone = 0;
    uint8_t hang_hint_shown = 0;
    // Hands are kept by handle: a hint's dismiss_all may have deleted them since.
    tutorial_handle drag_hint;
    tutorial_handle hang_hint;
    tutorial_handle sprout3_hint;
    const c_object_collectible* sprout3_collectible = nullptr; // compared, never read
    tutorial_handle sprout5_hint;
    const c_object_collectible* sprout5_collectible = nullptr;
    tutorial_handle hover_hint;
    tutorial_handle set2_hint;
    uint16_t glow_countdown = 0;
    c_scene_particle_dampen_and_fade* sparkles = nullptr;
    uint16_t marker2_ticks = 0; // stops at auto_hint_ticks
    uint8_t auto_hint_off = 0;
    uint8_t fly_sound_on = 0;

    c_state_game_1() : c_state_game(1) {}

    void enter(c_platform& platform, c_application_data& data) override
    {
        data.request_music(platform, &data.sfx_music_1);

        thread_active = 0;
        hover_target = 0;
        for (int k = 0; k < 3; ++k) {
            const std::string folder = "c1/p" + std::to_string(k) + "/";
            icon_materials[k] = platform.get_material(folder + "icon.bmp", false);
            hint_materials[k] = platform.get_material(folder + "hint.bmp", false);
        }
        reset_members();

        c_state_game::enter(platform, data);

        seed_puzzle.load(platform);
        current_puzzle = &seed_puzzle;
        sub_state = sub_scene;

        scene.load(&platform, level_file);
        scene.set_camera("default");

        if (c_scene_level* level = scene.find_level("focus_1")) {
            light0 = add_light_wash(platform, scene, *level, "light0");
            thread = add_scene_graphic(platform, scene, *level, "thread", "c1/thread.bmp", 8.0f);
            thread_head = add_scene_graphic(platform, scene, *level, "thread_head", "c1/thread_head.bmp", 8.0f);
            thread->quad.m_quad.set_alpha(0);
            thread_head->quad.m_quad.set_alpha(0);
        }
        if (c_scene_level* level = scene.find_level("focus_3")) {
            light1 = add_light_wash(platform, scene, *level, "light1");
            pollen = add_pollen(platform, scene, *level);
        }

        c_scene_level* grub_level = scene.find_level("focus_0");
        c_scene_path_node* start = scene.find_path_node("4");
        c_scene_path_node* goal = scene.find_path_node("end");
        if (grub_level && start && goal && !start->paths.empty()) {
            const vec3& g = goal->transform.position;
            character = KILN_NEW c_scene_character_c1(&platform, grub_level->name, start, start->paths.front(), g.x, g.y, g.z);
            scene.character.reset(character);
            grub_level->characters.push_back(character);
            c_material* dot = platform.get_material("particle1.bmp", false);
            path_particle_emitter = add_scene_emitter(scene, *grub_level, dot, rgba(0, 255, 96, 255));
            sparkles = add_scene_emitter(scene, *grub_level, dot, rgba(255, 255, 255, 255));
        }

        hover = scene.find_anim("anims/1hover.xml");
        marker0 = scene.find_puzzle(0);
        marker1 = scene.find_puzzle(1);
        marker2 = scene.find_puzzle(2);
        for (c_object_puzzle* marker : {marker0, marker1, marker2})
            if (marker)
                marker->active = 0;

        int next = 0;
        for (c_object_collectible* c : scene.collectibles) {
            if (c->puzzle_index != 1 || next == sprout_count)
                continue;
            sprout& s = sprouts[next++];
            s.collectible = c;
            c->visible = 0; // drawn, not yet pickable
            c->quad.m_quad.set_rect(-sprout_seed_size, sprout_seed_size, 2.0f * sprout_seed_size,
                                    -2.0f * sprout_seed_size);
            s.size = s.target_size = sprout_seed_size;
        }
        for (int k = 0; k < sprout_count; ++k)
            sprouts[k].start_time = sprout_start_times[k];

        cocoon_a = scene.find_anim("anims/cacoona.xml");
        cocoon_b = scene.find_anim("anims/cacoonb.xml");
        if (cocoon_a) {
            // It stands at the first frame of its building, which shows nothing yet.
            cocoon_a->current_graph = nullptr;
            cocoon_a->play_once_graph = cocoon_a->anim_set.find_graph("build");
            cocoon_a->loop_graph = cocoon_a->anim_set.find_graph("idle");
            if (cocoon_a->play_once_graph)
                cocoon_a->play_once_graph->apply(0);
            cocoon_a->anim_speed = 0;
            cocoon_a->play_once_speed = 48;
            cocoon_a->loop_speed = 512;
        }
        if (cocoon_b) {
            cocoon_b->play_once_graph = cocoon_b->anim_set.find_graph("build");
            cocoon_b->loop_graph = cocoon_b->anim_set.find_graph("idle");
            cocoon_b->play_once_speed = 16;
            cocoon_b->loop_speed = 512;
            cocoon_b->current_graph = cocoon_b->play_once_graph;
            cocoon_b->anim_position = 0;
            cocoon_b->state = c_scene_anim::state_play_once;
        }

        events.push_opening(5);
        events.push(KILN_NEW c_game_event_hint_character_drag(character, &tutorials, &drag_hint));

        platform.get_material("hand.bmp", false);

        check_level(start);
    }

    void update(c_platform& platform, c_application_data& data) override
    {
        if (unplayable) {
            c_state_game::update(platform, data);
            return;
        }

        // 1. A pulse of the grub's glow, brightest halfway.
        if (glow_countdown > 0 && character) {
            --glow_countdown;
            const int away = std::abs(static_cast<int>(glow_countdown) - 32);
            character->glow.m_quad.set_alpha(static_cast<uint8_t>(96 + 4 * (32 - away)));
        }

        // 2. Sprouts grow; each can be picked once it has all but reached its size.
        for (sprout& s : sprouts) {
            if (!s.started || !s.collectible)
                continue;
            const float difference = s.target_size - s.size;
            s.size += difference * 0.1f;
            s.collectible->quad.m_quad.set_rect(-s.size, s.size, 2.0f * s.size, -2.0f * s.size);
            if (difference < 1.0f) {
                s.collectible->visible = 1;
                s.collectible = nullptr;
            }
        }

        // 3. The drag hand goes once the grub has reached the end of its walk.
        if (character && character->phase != c_scene_character_c1::phase_walking && !drag_hint_gone) {
            tutorials.dismiss(drag_hint);
            drag_hint_gone = 1;
        }

        // 4. Hanging: a hand points at it, and marker 1 waits there.
        if (character && character->phase == c_scene_character_c1::phase_hanging && !hang_hint_shown) {
            hang_hint_shown = 1;
            hang_hint = tutorials.add_click_scene(platform, character->get_position() + vec3(50.0f, -100.0f, 0.0f));
            marker1->active = 1;
        }

        // 5. The hoverfly's flight up to its target, growing the sprouts below it.
        fly_hover(platform, data);

        // 6. The grub follows its thread, easing towards the target length.
        if (thread_active) {
            thread_length += (thread_target - thread_length) * thread_ease;
            thread_update(thread_length);
        }

        // 7.
        c_state_game::update(platform, data);

        // 8. The lights flicker.
        flicker(light0, light0_flicker, 255, 255, 255);
        flicker(light1, light1_flicker, 160, 180, 255);

        // 9. 600 ticks after marker 2, unless a seed pod has already come in, a hand points at
        // one in view. The count stops there, so the hand comes once.
        if (marker2->visited && marker2_ticks < auto_hint_ticks) {
            ++marker2_ticks;
            if (marker2_ticks == auto_hint_ticks && !auto_hint_off)
                point_at_collectible(platform, data);
        }

        // 10.
        events.run_events(platform, this, data);
    }

    // The thread hangs length units down from its anchor, and the grub at its end.
    void thread_update(float length)
    {
        if (thread)
            thread->quad.m_quad.set_rect(-8.0f, 8.0f, 0.0f, length);
        if (character) {
            transform& placement = character->anim_set.m_base_transform;
            placement = thread_anchor;
            placement.position += thread_anchor.matrix * vec3(0.0f, length, 0.0f);
        }
    }

    void on_puzzle_found(uint16_t index) override
    {
        // The chapter's level holds markers 0 to 2 only.
        KILN_ASSERT(index <= 2);
        events.push(KILN_NEW c_game_event_add_puzzle(index, icon_materials[index], hint_materials[index], glow_material,
                                                     circle_material, font,
                                                     static_cast<uint16_t>(index + first_set_id)));
        if (index == 1) {
            tutorials.dismiss(hang_hint);
            hang_hint = tutorial_handle();
            thread_started = 1;
            thread_active = 1;
            hover_target = hover_pause;
            if (character) {
                thread_anchor = character->anim_set.m_base_transform;
                if (thread && thread_head) {
                    for (c_scene_graphic* sprite : {thread, thread_head}) {
                        sprite->transform = thread_anchor;
                        sprite->transform.position += vec3(16.0f, 36.0f, 0.0f);
                        sprite->quad.m_quad.set_alpha(255);
                    }
                    thread_update(0.0f);
                }
            }
        } else if (index == 2) {
            tutorials.dismiss(hover_hint);
        }
    }

    void on_collectable_arrived(c_platform& platform, uint16_t index) override
    {
        if (index == 1) {
            thread_target += thread_drop;
        } else if (index == 2) {
            auto_hint_off = 1;
            const auto it = puzzles.find(2);
            if (it != puzzles.end() && it->second->remaining == 0 && marker2)
                set2_hint = tutorials.add_click_puzzle_ui(platform, it->second, hand, marker2->get_position());
        }
    }

    bool use_set(c_platform&, c_application_data&, uint16_t set, float x, float y, float z) override
    {
        const vec3 point(x, y, z);
        switch (set) {
        case 0:
            if (thread_length > thread_cocoon && character && character->hit_test(point) && cocoon_a) {
                cocoon_a->current_graph = cocoon_a->play_once_graph;
                cocoon_a->anim_position = 0;
                cocoon_a->state = c_scene_anim::state_play_once;
                events.push_closing(1000);
                return true;
            }
            return false;
        case 1:
            if (character && character->hit_test(point)) {
                thread_target = thread_full;
                if (marker0)
                    marker0->active = 1;
                return true;
            }
            return false;
        case 2:
            if (dropped_on(marker2, point)) {
                start_puzzle(seed_puzzle);
                return true;
            }
            return false;
        default:
            return false;
        }
    }

    void on_puzzle_completed(c_platform&, c_application_data&, uint16_t index) override
    {
        if (index == 2)
            hover_target = hover_end;
    }

    // The grub glows to show where to begin, and again where it hangs waiting to be tapped.
    void on_tap_nothing(c_platform&, c_application_data&) override
    {
        if (!character || glow_countdown > 0)
            return;
        if (!grub_dragged ||
            (!thread_started && character->phase == c_scene_character_c1::phase_hanging))
            glow_countdown = glow_pulse;
    }

    void on_character_tapped(c_platform& platform, c_application_data& data) override
    {
        data.grub.play(platform);
        if (path_particle_emitter && character)
            path_particles.add(character->node, character->path, character->path_t);
    }

    void on_character_dragged(c_platform&, c_application_data&) override { grub_dragged = 1; }

    void on_collectible_picked(c_platform&, c_application_data&, c_object_collectible* collectible) override
    {
        if (collectible == sprout3_collectible && sprout3_hint.id != 0) {
            tutorials.dismiss(sprout3_hint);
            sprout3_hint = tutorial_handle();
        }
        if (collectible == sprout5_collectible && sprout5_hint.id != 0) {
            tutorials.dismiss(sprout5_hint);
            sprout5_hint = tutorial_handle();
        }
    }

private:
    void reset_members()
    {
        light0 = light1 = nullptr;
        pollen = nullptr;
        character = nullptr;
        marker0 = marker1 = marker2 = nullptr;
        thread_anchor = transform();
        thread_head = thread = nullptr;
        thread_length = thread_target = 0.0f;
        for (sprout& s : sprouts)
            s = sprout();
        cocoon_a = cocoon_b = nullptr;
        hover = nullptr;
        grub_dragged = thread_started = drag_hint_gone = hang_hint_shown = 0;
        drag_hint = hang_hint = sprout3_hint = sprout5_hint = hover_hint = set2_hint = tutorial_handle();
        sprout3_collectible = sprout5_collectible = nullptr;
        glow_countdown = 0;
        sparkles = nullptr;
        marker2_ticks = 0;
        auto_hint_off = 0;
        fly_sound_on = 0;
    }

    // What the script uses without asking: the three markers, the three animations and, when
    // its node is there, the grub's first path. The first one missing is reported and the
    // chapter asks for the title menu on its first tick.
    void check_level(const c_scene_path_node* grub_start)
    {
        const char* missing = first_missing({{marker0, "marker 0"},
                                             {marker1, "marker 1"},
                                             {marker2, "marker 2"},
                                             {hover, "anims/1hover.xml"},
                                             {cocoon_a, "anims/cacoona.xml"},
                                             {cocoon_b, "anims/cacoonb.xml"}});
        if (!missing && grub_start && grub_start->paths.empty())
            missing = "path of node 4";
        if (missing)
            reject_level(level_file, missing);
    }

    // update step 5.
    void fly_hover(c_platform& platform, c_application_data& data)
    {
        if (hover->route_time < hover_target) {
            const uint16_t t = static_cast<uint16_t>(std::min<uint32_t>(hover->route_time + hover_step, hover_target));
            hover->set_time(t);
            if (!fly_sound_on) {
                data.fly_loop.play(platform);
                fly_sound_on = 1;
            }
            if (t == hover_target && t < hover_hint_below) {
                marker2->active = 1;
                hover_hint = tutorials.add_click_scene(platform, hover->anim_set.m_base_transform.position);
            }
            for (int k = 0; k < sprout_count; ++k) {
                sprout& s = sprouts[k];
                if (s.started || !s.collectible || s.start_time > t)
                    continue;
                s.started = 1;
                s.target_size = sprout_grown_size;
                if (k == 3) {
                    sprout3_hint = tutorials.add_click_scene(platform, s.collectible->get_position());
                    sprout3_collectible = s.collectible;
                } else if (k == 5) {
                    sprout5_hint = tutorials.add_click_scene(platform, s.collectible->get_position());
                    sprout5_collectible = s.collectible;
                }
                if (sparkles)
                    burst(s.collectible->get_position());
            }
        } else if (fly_sound_on) {
            // A one-shot slot: stopping it changes nothing, as designed.
            data.fly_loop.stop(platform);
            fly_sound_on = 0;
        }
    }

    // 32 white sparkles where a sprout breaks out of the ground.
    void burst(const vec3& at)
    {
        for (int i = 0; i < 32; ++i) {
            const float x = c_scene_particle::spread(kiln::rand(), 24.0f);
            const float y = c_scene_particle::spread(kiln::rand(), 24.0f) - 24.0f;
            const float vx = c_scene_particle::spread(kiln::rand(), 6.0f);
            const float vy = c_scene_particle::spread(kiln::rand(), 6.0f) - 4.0f;
            sparkles->spawn(at + vec3(x, y, 0.0f), vec3(vx, vy, 0.0f));
        }
    }

    // update step 9: the first pickable collectible of a puzzle in the bar that the view shows.
    void point_at_collectible(c_platform& platform, c_application_data& data)
    {
        for (c_object_collectible* c : scene.collectibles) {
            const vec3 p = c->get_position();
            if (c->visible && puzzles.count(c->puzzle_index) && scene.camera.contains(p.x, p.y)) {
                data.puzzle_discovery.play(platform);
                tutorials.dismiss_all();
                tutorials.add_click_collectible_scene(platform, c, &scene);
                return;
            }
        }
    }
};
