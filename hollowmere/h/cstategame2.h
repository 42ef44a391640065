#pragma once
// The second chapter. The player leads an aphid over the floor of a wood at night. Its way on
// leads through a gate on a branch, where a weevil flicks it back down with its tongue until a
// set of berries lures the weevil away. Tapped beside the jelly drops by the dead end, the aphid
// frees the tubes inside them; a catcher insect wakes as it passes. The glow-worms' chimes and
// the picture stone's tiles are the two puzzles; each gives back one of the cricket's lost legs.
// With all three legs the cricket stands again, and a set of spores makes it glow and opens the
// branch out of the wood: walking out ends the chapter.
//
// Two lights follow the view and pollen drifts through it. A level document that lacks an object
// the chapter uses is reported and sends the player back to the title menu.

#include "h/canimatedvalue.h"
#include "h/capplicationdata.h"
#include "h/cchapterlights.h"
#include "h/cgameevent.h"
#include "h/cgamepuzzlec2p1.h"
#include "h/cgamepuzzlec2p3.h"
#include "h/cobjectcollectible.h"
#include "h/cobjectpuzzle.h"
#include "h/cscene.h"
#include "h/csceneanim.h"
#include "h/cscenecharacter.h"
#include "h/cscenegraphic.h"
#include "h/csceneparticle.h"
#include "h/cscenepath.h"
#include "h/cstategame.h"

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_geometry.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_type_rgba.h"

#include <cstdint>
#include <cstdio>
#include <string>

class c_state_game_2 : public c_state_game
{
public:
    // A jelly drop with a collectible inside; a tap on the aphid beside it lets it drain away.
    class c_liquid_drop
    {
    public:
        c_scene_graphic* jelly;
        c_object_collectible* collectible; // the scene's; null once picked
        float size = 256.0f;
        uint8_t draining = 0;

        c_liquid_drop(c_scene_graphic* drop, c_object_collectible* inside) : jelly(drop), collectible(inside) {}

        // Draining, it shrinks to a speck and stays.
        void step()
        {
            if (draining && size > 10.0f)
                size -= 2.0f;
            jelly->quad.m_quad.set_rect(-size, size, size, -size);
        }

        // The collectible can be picked from now on.
        void release()
        {
            draining = 1;
            collectible->visible = 1;
        }
    };

    static constexpr const char* level_file = "c2.xml";
    static constexpr int puzzle_count = 5; // indexes 0, 1, 2, 3 and 5
    static constexpr float gate_reach_squared = 10.0f;
    static constexpr float wake_reach_squared = 400.0f;
    static constexpr float drop_reach_squared = 150000.0f;
    static constexpr float jelly_match_squared = 5000.0f;
    static constexpr uint16_t drop_speed = 1600;

    c_game_event_queue events;
    c_game_puzzle_c2_p1 chime_puzzle;
    c_game_puzzle_c2_p3 tile_puzzle;
    c_ptr_list<c_liquid_drop> drops;
    c_scene_graphic* light0 = nullptr; // in level "focus_1", or null
    c_scene_graphic* light1 = nullptr; // in level "focus_3", or null
    c_scene_particle* pollen = nullptr;
    c_animated_value light0_flicker{8, 12, 32, 18};
    c_animated_value light1_flicker{6, 9, 38, 24};
    c_animated_value glow_flicker{8, 12, 96, 128};
    // By slot: indexes 0 to 3, then 5 in slot 4 (see slot_of).
    c_material* icon_materials[puzzle_count] = {};
    c_material* hint_materials[puzzle_count] = {};
    c_object_puzzle* marker0 = nullptr;
    c_object_puzzle* marker1 = nullptr;
    c_object_puzzle* marker2 = nullptr;
    c_object_puzzle* marker3 = nullptr;
    c_object_puzzle* marker5 = nullptr;
    c_scene_graphic* cricket_glow = nullptr;
    uint8_t cricket_glowing = 0;
    uint8_t ending_started = 0;
    uint8_t catcher_woken_first = 0;
    uint8_t catcher_woken_second = 0;
    vec3 wake_point_first;
    vec3 wake_point_second;
    c_scene_anim* cricket_before = nullptr;
    c_scene_anim* cricket_after = nullptr;
    c_scene_anim* weevil = nullptr;
    c_scene_anim* catcher = nullptr;
    c_scene_path_node::path* exit_gate_path = nullptr;
    c_scene_path_node::path* exit_path = nullptr;
    c_scene_path_node::path* gate_path = nullptr;
    c_scene_path_node* gate_node = nullptr;
    c_scene_path_node::path* drop_path = nullptr; // owned by gate_node
    c_object_collectible* leg_a = nullptr; // the scene's; null once picked
    c_object_collectible* leg_b = nullptr;
    c_scene_character* aphid = nullptr;    // owned by the scene; null without its level

    c_state_game_2() : c_state_game(2) {}

    // A puzzle index's place in the material arrays.
    static int slot_of(uint16_t index) { return index == 5 ? 4 : index; }

    void enter(c_platform& platform, c_application_data& data) override
    {
        // 1.
        data.request_music(platform, &data.sfx_music_2);
        reset_members();
        // 2 to 4.
        c_state_game::enter(platform, data);
        chime_puzzle.load(platform);
        tile_puzzle.load(platform);
        current_puzzle = &tile_puzzle;
        // 5.
        for (uint16_t index : {0, 1, 2, 3, 5}) {
            const std::string folder = "c2/p" + std::to_string(index) + "/";
            icon_materials[slot_of(index)] = platform.get_material(folder + "icon.bmp", false);
            hint_materials[slot_of(index)] = platform.get_material(folder + "hint.bmp", false);
        }
        // 6.
        scene.load(&platform, level_file);
        scene.set_camera("camera1");
        look_up_objects();
        if (report_missing())
            return;
        // 7.
        for (c_object_puzzle* marker : {marker0, marker1, marker2, marker3})
            marker->active = 1;
        marker5->active = 0;
        // 8.
        cricket_glow->quad.m_quad.set_rect(-1800.0f, 1800.0f, 1800.0f, -1800.0f);
        cricket_glow->quad.m_quad.set_colour(rgba(0, 255, 96, 0));
        // 9.
        cricket_after->visible = 0;
        weevil->play_anims(c_scene_anim::change_anims_node("idle", 256, "idle", 256));
        // 10.
        exit_gate_path->enabled = 0;
        gate_path->enabled = 0;
        // 11.
        for (c_object_collectible* leg : {leg_a, leg_b}) {
            leg->visible = 0;
            leg->quad.m_quad.set_alpha(0);
        }
        // 12.
        drop_path = gate_node->paths.add(KILN_NEW c_scene_path_node::path(scene.find_path_node("e")));
        drop_path->animation_name = "drop";
        drop_path->animtion_speed = drop_speed;
        drop_path->compute(*gate_node, scene.cameras);
        drop_path->enabled = 0;
        // 13.
        if (c_scene_level* level = scene.find_level("focus_1")) {
            light0 = add_light_wash(platform, scene, *level, "light0");
            c_scene_path_node* start = scene.find_path_node("p");
            aphid = KILN_NEW c_scene_character(&platform, "anims/aphida.xml", level->name, start, start->paths.front(),
                                               0, 8.8f, 2048);
            scene.character.reset(aphid);
            level->characters.push_back(aphid);
            path_particle_emitter = add_scene_emitter(scene, *level, platform.get_material("particle1.bmp", false),
                                                      rgba(0, 255, 96, 255));
        }
        // 14.
        if (c_scene_level* level = scene.find_level("focus_3")) {
            light1 = add_light_wash(platform, scene, *level, "light1");
            pollen = add_pollen(platform, scene, *level);
        }
        // 15.
        for (c_object_collectible* c : scene.collectibles) {
            if (c->texture_file_name.find("c2/p3/tube") == std::string::npos)
                continue;
            if (c_scene_graphic* jelly = nearest_jelly(c->get_position())) {
                drops.add(KILN_NEW c_liquid_drop(jelly, c));
                c->visible = 0;
            }
        }
        // 16.
        wake_point_first = scene.find_path_node("as")->transform.position;
        wake_point_second = scene.find_path_node("ax")->transform.position;
        // 17.
        events.push_opening(50);
    }

    void update(c_platform& platform, c_application_data& data) override
    {
        // 1.
        c_state_game::update(platform, data);
        if (unplayable)
            return;

        // 2. The lights flicker and stay centred on the view.
        flicker_over_view(light0, light0_flicker, 255, 255, 255, scene);
        flicker_over_view(light1, light1_flicker, 160, 180, 255, scene);

        // 3.
        if (cricket_glowing) {
            glow_flicker.step();
            cricket_glow->quad.m_quad.set_alpha(glow_flicker.byte_value());
        }

        if (aphid) {
            // 4. Walking out of the wood.
            if (aphid->path == exit_path && !ending_started) {
                ending_started = 1;
                events.push_closing(200);
            }
            // 5. At the guarded gate the weevil flicks it down to "e".
            if (aphid->path->target == gate_node && !gate_path->enabled &&
                distance_squared_2d(aphid->get_position(), gate_node->transform.position) < gate_reach_squared)
                flick_aphid();
        }

        // 6.
        for (c_liquid_drop* drop : drops)
            drop->step();

        // 7. The catcher wakes as the aphid passes, and snaps at it the second time.
        if (aphid) {
            wake_catcher(catcher_woken_first, wake_point_first, "wake");
            wake_catcher(catcher_woken_second, wake_point_second, "eat");
        }

        // 8.
        events.run_events(platform, this, data);
    }

    void on_puzzle_found(uint16_t index) override
    {
        // The chapter's level holds markers 0 to 3 and 5 only.
        KILN_ASSERT(index <= 3 || index == 5);
        const int slot = slot_of(index);
        events.push(KILN_NEW c_game_event_add_puzzle(index, icon_materials[slot], hint_materials[slot], glow_material,
                                                     circle_material, font,
                                                     static_cast<uint16_t>(index + first_set_id)));
    }

    void on_puzzle_completed(c_platform& platform, c_application_data& data, uint16_t index) override
    {
        if (index == 1) {
            show_leg(leg_a);
            data.request_music(platform, &data.sfx_music_2);
        } else if (index == 3) {
            show_leg(leg_b);
        }
    }

    bool use_set(c_platform& platform, c_application_data& data, uint16_t set, float x, float y, float z) override
    {
        const vec3 point(x, y, z);
        switch (set) {
        case 0:
            if (!dropped_on(marker0, point))
                return false;
            marker5->active = 1;
            cricket_before->visible = 0;
            cricket_after->visible = 1;
            return true;
        case 1:
            if (!dropped_on(marker1, point))
                return false;
            start_puzzle(chime_puzzle);
            data.request_music(platform, nullptr);
            return true;
        case 2:
            if (!dropped_on(marker2, point))
                return false;
            gate_path->enabled = 1;
            weevil->play_anims(c_scene_anim::change_anims_node("retreat", 512, "retreat_idle", 256));
            return true;
        case 3:
            if (!dropped_on(marker3, point))
                return false;
            start_puzzle(tile_puzzle);
            return true;
        case 5:
            if (!dropped_on(marker5, point))
                return false;
            cricket_glowing = 1;
            exit_gate_path->enabled = 1;
            return true;
        default:
            return false;
        }
    }

    // A trail runs both ways along the aphid's path; looking towards the far end of its path,
    // it lets the drops within reach drain.
    void on_character_tapped(c_platform& platform, c_application_data& data) override
    {
        data.aphid.play(platform);
        if (!aphid)
            return;
        trail_from(*aphid);
        const float t = aphid->path_t;
        const bool looks_on = aphid->facing != aphid->path->facing;
        if (!((t > 0.5f && looks_on) || (t < 0.5f && !looks_on)))
            return;
        for (c_liquid_drop* drop : drops)
            if (drop->collectible && !drop->draining &&
                distance_squared_2d(drop->collectible->get_position(), aphid->get_position()) < drop_reach_squared)
                drop->release();
    }

    // The scene deletes the collectible right after: nothing may point at it any more.
    void on_collectible_picked(c_platform&, c_application_data&, c_object_collectible* collectible) override
    {
        for (c_liquid_drop* drop : drops)
            if (drop->collectible == collectible)
                drop->collectible = nullptr;
        if (leg_a == collectible)
            leg_a = nullptr;
        if (leg_b == collectible)
            leg_b = nullptr;
    }

private:
    void reset_members()
    {
        events.clear();
        drops.clear();
        light0 = light1 = nullptr;
        pollen = nullptr;
        marker0 = marker1 = marker2 = marker3 = marker5 = nullptr;
        cricket_glow = nullptr;
        cricket_glowing = ending_started = catcher_woken_first = catcher_woken_second = 0;
        cricket_before = cricket_after = weevil = catcher = nullptr;
        exit_gate_path = exit_path = gate_path = drop_path = nullptr;
        gate_node = nullptr;
        leg_a = leg_b = nullptr;
        aphid = nullptr;
    }

    void look_up_objects()
    {
        marker0 = scene.find_puzzle(0);
        marker1 = scene.find_puzzle(1);
        marker2 = scene.find_puzzle(2);
        marker3 = scene.find_puzzle(3);
        marker5 = scene.find_puzzle(5);
        cricket_glow = scene.find_graphic("cricket_glow");
        cricket_before = scene.find_anim("anims/2cricketb.xml");
        cricket_after = scene.find_anim("anims/2cricket.xml");
        weevil = scene.find_anim("anims/weavel.xml");
        catcher = scene.find_anim("anims/2bugcatcher.xml");
        exit_gate_path = scene.find_path("k", "meta1");
        exit_path = scene.find_path("meta1", "meta2");
        gate_path = scene.find_path("weavel_gate", "g");
        gate_node = scene.find_path_node("weavel_gate");
        leg_a = scene.find_collectible("c2/p0/leg2abc.bmp");
        leg_b = scene.find_collectible("c2/p0/leg1ab.bmp");
    }

    // What the chapter uses without asking. The first one missing is reported and the chapter
    // asks for the title menu on its first tick.
    bool report_missing()
    {
        const char* missing = nullptr;
        const c_scene_path_node* start = scene.find_path_node("p");
        if (!start || start->paths.empty())
            missing = "path of node p";
        for (const char* name : {"as", "ax", "k", "meta1", "meta2", "weavel_gate", "g", "e"})
            if (!missing && !scene.find_path_node(name))
                missing = name;
        if (!missing)
            missing = first_missing({
                {exit_gate_path, "path k meta1"}, {exit_path, "path meta1 meta2"}, {gate_path, "path weavel_gate g"},
                {marker0, "marker 0"}, {marker1, "marker 1"}, {marker2, "marker 2"}, {marker3, "marker 3"},
                {marker5, "marker 5"}, {leg_a, "c2/p0/leg2abc.bmp"}, {leg_b, "c2/p0/leg1ab.bmp"},
                {cricket_glow, "cricket_glow"}, {cricket_before, "anims/2cricketb.xml"},
                {cricket_after, "anims/2cricket.xml"}, {weevil, "anims/weavel.xml"}, {catcher, "anims/2bugcatcher.xml"},
            });
        if (!missing)
            return false;
        reject_level(level_file, missing);
        return true;
    }

    // The nearest graphic named "jelly", the earlier one on a tie, if close enough to hold it.
    c_scene_graphic* nearest_jelly(const vec3& at) const
    {
        c_scene_graphic* found = nullptr;
        float nearest = 0.0f;
        for (c_scene_graphic* g : scene.graphics) {
            if (g->name != "jelly")
                continue;
            const float d = distance_squared_2d(g->transform.position, at);
            if (!found || d < nearest) {
                found = g;
                nearest = d;
            }
        }
        return found && nearest < jelly_match_squared ? found : nullptr;
    }

    static void show_leg(c_object_collectible* leg)
    {
        if (!leg)
            return;
        leg->visible = 1;
        leg->quad.m_quad.set_alpha(255);
    }

    // update step 5: down the drop path on its own graph, while the weevil's tongue lashes out.
    void flick_aphid()
    {
        aphid->node = gate_node;
        aphid->path = drop_path;
        aphid->path_t = 0.0f;
        aphid->state = c_scene_character::state_auto_path;
        aphid->current_graph = aphid->anim_set.find_graph("drop");
        aphid->anim_time = 0;
        weevil->play_anims(c_scene_anim::change_anims_node("tongue", 512, "idle", 256));
    }

    void wake_catcher(uint8_t& woken, const vec3& point, const char* graph)
    {
        if (woken || distance_squared_2d(aphid->get_position(), point) >= wake_reach_squared)
            return;
        catcher->play_anims(c_scene_anim::change_anims_node(graph, 128, "wake_idle", 128));
        woken = 1;
    }
};
