#pragma once
// The fifth and last chapter: a night on the forest floor. A shield bug walks from the left edge
// to a door in the bark on the right, through four gates: mushroom steps that grow once set 0 is
// given to the mushroom ring, moths sitting on the way that fly off once their carving (the
// jigsaw, set 1) is whole, a fern that unrolls into a bridge for set 2, and the door, which rises
// once its ring lock (set 7) is solved. Set 4 at the knot-hole shows a still view of the night.
// Walking out through the door ends the chapter, and with it the game.
//
// Two lights flicker over the scene and pollen drifts through it. The bug, its level or its start
// node may be missing: the chapter then runs without it. A level document that lacks what the
// script uses unasked (a marker, a gate, the fern, the door), or a ring lock without its tile
// level, is reported and sends the player back to the title menu.

#include "h/canimatedvalue.h"
#include "h/capplicationdata.h"
#include "h/cchapterlights.h"
#include "h/cgameevent.h"
#include "h/cgamepuzzlec5p1.h"
#include "h/cgamepuzzlec5p4.h"
#include "h/cgamepuzzlec5p7.h"
#include "h/cobjectpuzzle.h"
#include "h/cscene.h"
#include "h/csceneanim.h"
#include "h/cscenecharacter.h"
#include "h/cscenegraphic.h"
#include "h/csceneparticle.h"
#include "h/csceneparticledampenandfade.h"
#include "h/cscenepath.h"
#include "h/cstategame.h"

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_geometry.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_type_rgba.h"
#include "kiln2/kiln_type_vec.h"

#include <cstdint>
#include <cstdio>
#include <string>

class c_state_game_5 : public c_state_game
{
public:
    // A mushroom step, invisible until set 0 makes it grow to its own size.
    class c_mushroom_node
    {
    public:
        c_scene_graphic* graphic = nullptr; // the scene's
        float half_width = 0.0f;
        float half_height = 0.0f;
        uint8_t growing = 0;
        float scale = 0.0f;
    };

    // A moth sitting on the way: it flutters now and then, and flies off for good once the
    // jigsaw is solved.
    class c_moth_node
    {
    public:
        c_scene_anim* anim = nullptr; // the scene's
        uint16_t countdown = 0;       // ticks to the next flutter
        uint8_t flying = 0;
        vec3 velocity; // up and to the left, units a tick

        c_moth_node()
            : velocity(random_float(-3.0f, 1.0f) - 4.0f, random_float(-1.0f, 3.0f) + 4.0f, 0.0f)
        {
        }
    };

    static constexpr const char* level_file = "c5.xml";
    static constexpr float mushroom_growth = 0.005f; // full size after 200 ticks
    static constexpr float moth_turn = 0.01f;        // radians a tick, towards upright
    static constexpr uint16_t door_steps = 300;
    static constexpr float door_step = 2.0f; // units a tick

    c_ptr_list<c_mushroom_node> mushrooms;
    c_ptr_list<c_moth_node> moths;
    c_game_event_queue events;
    c_game_puzzle_c5_p1 jigsaw_puzzle;
    c_game_puzzle_c5_p4 countdown_puzzle;
    c_game_puzzle_c5_p7 ring_puzzle;
    c_scene_graphic* light0 = nullptr; // in level "focus_1", or null
    c_scene_graphic* light1 = nullptr; // in level "focus_3", or null
    c_scene_particle* pollen = nullptr;
    c_animated_value light0_flicker{8, 12, 32, 18};
    c_animated_value light1_flicker{6, 9, 38, 24};
    c_object_puzzle* marker_0 = nullptr;
    c_object_puzzle* marker_1 = nullptr;
    c_object_puzzle* marker_2 = nullptr;
    c_object_puzzle* marker_4 = nullptr;
    c_object_puzzle* marker_7 = nullptr;
    c_material* icon_p0 = nullptr;
    c_material* hint_p0 = nullptr;
    c_material* icon_p1 = nullptr;
    c_material* hint_p1 = nullptr;
    c_material* icon_p2 = nullptr;
    c_material* hint_p2 = nullptr;
    c_material* icon_p4 = nullptr;
    c_material* hint_p4 = nullptr;
    c_material* icon_p7 = nullptr;
    c_material* hint_p7 = nullptr;
    uint8_t ending = 0;
    c_scene_path_node::path* mushroom_path = nullptr;
    c_scene_path_node::path* moth_path = nullptr;
    c_scene_path_node::path* fern_path = nullptr;
    c_scene_path_node::path* door_path = nullptr;
    c_scene_path_node::path* exit_path = nullptr;
    c_scene_anim* fern = nullptr;
    c_scene_graphic* door = nullptr;
    uint16_t door_counter = 0;

    c_state_game_5() : c_state_game(5) {}

    void enter(c_platform& platform, c_application_data& data) override
    {
        data.request_music(platform, &data.sfx_music_5);
        c_state_game::enter(platform, data);

        scene.load(&platform, level_file);
        scene.set_camera("camera1");

        jigsaw_puzzle.load(platform);
        countdown_puzzle.load(platform);
        const bool rings_ready = ring_puzzle.load(platform);
        current_puzzle = &ring_puzzle;

        ending = 0;
        door_counter = 0;
        door = scene.find_graphic("door");

        light0 = light1 = nullptr;
        pollen = nullptr;
        if (c_scene_level* level = scene.find_level("focus_1")) {
            light0 = add_light_wash(platform, scene, *level, "light0");
            pollen = add_pollen(platform, scene, *level);
        }
        if (c_scene_level* level = scene.find_level("focus_3"))
            light1 = add_light_wash(platform, scene, *level, "light1");

        add_walker(platform, "focus_1", "anims/5bug.xml", 1, 1600);

        marker_0 = scene.find_puzzle(0);
        marker_1 = scene.find_puzzle(1);
        marker_2 = scene.find_puzzle(2);
        marker_4 = scene.find_puzzle(4);
        marker_7 = scene.find_puzzle(7);
        for (c_object_puzzle* marker : {marker_0, marker_1, marker_2, marker_4, marker_7})
            if (marker)
                marker->active = 1;

        icon_p0 = platform.get_material("c5/p0/icon.bmp", false);
        hint_p0 = platform.get_material("c5/p0/hint.bmp", false);
        icon_p1 = platform.get_material("c5/p1/icon.bmp", false);
        hint_p1 = platform.get_material("c5/p1/hint.bmp", false);
        icon_p2 = platform.get_material("c5/p2/icon.bmp", false);
        hint_p2 = platform.get_material("c5/p2/hint.bmp", false);
        icon_p4 = platform.get_material("c5/p4/icon.bmp", false);
        hint_p4 = platform.get_material("c5/p4/hint.bmp", false);
        icon_p7 = platform.get_material("c5/p7/icon.bmp", false);
        hint_p7 = platform.get_material("c5/p7/hint.bmp", false);

        mushroom_path = closed_path("1g", "1h");
        moth_path = closed_path("1n", "1o");
        fern_path = closed_path("2b", "2n");
        door_path = closed_path("4d", "4e");
        exit_path = scene.find_path("4g", "end");

        fern = scene.find_anim("anims/fern.xml");

        mushrooms.clear();
        for (c_scene_graphic* g : scene.graphics) {
            if (g->name.find("mushroom") == std::string::npos)
                continue;
            c_mushroom_node* m = mushrooms.add(KILN_NEW c_mushroom_node);
            m->graphic = g;
            m->half_width = g->half_width;
            m->half_height = g->half_height;
            g->quad.m_quad.set_rect(0.0f, 0.0f, 0.0f, 0.0f);
        }
        moths.clear();
        for (c_scene_anim* anim : scene.anims) {
            if (anim->anim_file_name.find("anims/moth") == std::string::npos)
                continue;
            c_moth_node* m = moths.add(KILN_NEW c_moth_node);
            m->anim = anim;
            m->countdown = static_cast<uint16_t>(kiln::rand() % 100 + 100);
        }

        events.clear();
        events.push_opening(50);

        check_level(rings_ready);
    }

    void update(c_platform& platform, c_application_data& data) override
    {
        c_state_game::update(platform, data);
        if (unplayable)
            return;

        // 1. The lights flicker and stay with the view.
        flicker_over_view(light0, light0_flicker, 255, 255, 255, scene);
        flicker_over_view(light1, light1_flicker, 160, 180, 255, scene);

        // 2. The mushroom steps grow.
        for (c_mushroom_node* m : mushrooms) {
            if (!m->growing || m->scale >= 1.0f)
                continue;
            m->scale += mushroom_growth;
            const float w = m->scale * m->half_width, h = m->scale * m->half_height;
            m->graphic->quad.m_quad.set_rect(-w, w, h, -h);
        }

        // 3. Moths live only while the scene is played.
        if (sub_state == sub_scene)
            for (c_moth_node* m : moths)
                update_moth(platform, data, *m);

        // 4. Onto the way out: the closing events, once.
        const c_scene_character* bug = scene.character.get();
        if (bug && exit_path && bug->path == exit_path && !ending) {
            ending = 1;
            events.push_closing(200);
        }

        // 5. The door rises a little every tick, so the player sees it open.
        if (door_counter > 0) {
            door->transform.position.y += door_step;
            --door_counter;
        }

        // 6.
        events.run_events(platform, this, data);
    }

    void on_puzzle_found(uint16_t index) override
    {
        c_material* icon = nullptr;
        c_material* hint = nullptr;
        if (!puzzle_materials(index, icon, hint))
            KILN_ASSERT(0);
        events.push(KILN_NEW c_game_event_add_puzzle(index, icon, hint, glow_material, circle_material, font,
                                                     static_cast<uint16_t>(index + first_set_id)));
    }

    // The bar's pictures of a puzzle index; false for an index the chapter has not.
    bool puzzle_materials(uint16_t index, c_material*& icon, c_material*& hint) const
    {
        switch (index) {
        case 0:
            icon = icon_p0;
            hint = hint_p0;
            return true;
        case 1:
            icon = icon_p1;
            hint = hint_p1;
            return true;
        case 2:
            icon = icon_p2;
            hint = hint_p2;
            return true;
        case 4:
            icon = icon_p4;
            hint = hint_p4;
            return true;
        case 7:
            icon = icon_p7;
            hint = hint_p7;
            return true;
        default:
            return false;
        }
    }

    // A set is taken only at the marker of its own number, and never in a level that is being
    // left for what it lacks.
    bool use_set(c_platform&, c_application_data&, uint16_t set, float x, float y, float z) override
    {
        if (unplayable || !dropped_on(marker_of(set), vec3(x, y, z)))
            return false;
        switch (set) {
        case 0:
            mushroom_path->enabled = 1;
            for (c_mushroom_node* m : mushrooms)
                m->growing = 1;
            break;
        case 1:
            start_puzzle(jigsaw_puzzle);
            break;
        case 2:
            fern_path->enabled = 1;
            fern->play_anims(c_scene_anim::change_anims_node("unroll", 64, "idle_unrolled", 64));
            break;
        case 4:
            start_puzzle(countdown_puzzle);
            break;
        case 7:
            start_puzzle(ring_puzzle);
            break;
        default:
            return false;
        }
        return true;
    }

    void on_puzzle_completed(c_platform& platform, c_application_data& data, uint16_t index) override
    {
        if (index == 1) {
            for (c_moth_node* m : moths) {
                m->flying = 1;
                m->anim->play_anims(c_scene_anim::change_anims_node("takeoff", 1600, "fly", 2048));
                data.moth.play(platform);
            }
            moth_path->enabled = 1;
        } else if (index == 7) {
            door_path->enabled = 1;
            door_counter = door_steps;
        }
    }

    // Glowing points run along the paths from where the bug stands, both ways.
    void on_character_tapped(c_platform&, c_application_data&) override
    {
        if (const c_scene_character* bug = scene.character.get())
            trail_from(*bug);
    }

    c_object_puzzle* marker_of(uint16_t set) const
    {
        switch (set) {
        case 0:
            return marker_0;
        case 1:
            return marker_1;
        case 2:
            return marker_2;
        case 4:
            return marker_4;
        case 7:
            return marker_7;
        default:
            return nullptr;
        }
    }

private:
    c_scene_path_node::path* closed_path(const char* from, const char* to)
    {
        c_scene_path_node::path* p = scene.find_path(from, to);
        if (p)
            p->enabled = 0;
        return p;
    }

    void update_moth(c_platform& platform, c_application_data& data, c_moth_node& m)
    {
        transform& at = m.anim->anim_set.m_base_transform;
        if (m.flying) {
            at.position += m.velocity;
            at.set_rotation(at.rotation > 0.0f ? at.rotation - moth_turn : at.rotation + moth_turn);
            return;
        }
        if (m.countdown > 0) {
            --m.countdown;
            return;
        }
        m.countdown = static_cast<uint16_t>(kiln::rand() % 600 + 400);
        m.anim->play_anims(c_scene_anim::change_anims_node("flutter", 800, "idle", 128));
        if (scene.camera.contains(at.position.x, at.position.y))
            data.moth.play(platform);
    }

    // What the script uses without asking. The first one missing is reported and the chapter
    // asks for the title menu on its first tick; a ring lock without its tile level has already
    // said so.
    void check_level(bool rings_ready)
    {
        const char* missing = first_missing({
            {marker_0, "marker 0"},
            {marker_1, "marker 1"},
            {marker_2, "marker 2"},
            {marker_4, "marker 4"},
            {marker_7, "marker 7"},
            {mushroom_path, "path 1g-1h"},
            {moth_path, "path 1n-1o"},
            {fern_path, "path 2b-2n"},
            {door_path, "path 4d-4e"},
            {exit_path, "path 4g-end"},
            {fern, "anims/fern.xml"},
            {door, "door"},
        });
        if (missing) {
            reject_level(level_file, missing);
        } else if (!rings_ready) {
            unplayable = 1;
            quit = 1;
        }
    }
};
