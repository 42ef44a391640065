#pragma once
// The third chapter. A cricket walks a meadow floor from left to right. Seed pods hang along the
// way and open when it chirps under them; a balance, a dragonfly and a bee stand on or by its
// path. Seeds dropped on the balance tip it and free a leg hidden beneath; wings given to the
// dragonfly send it flying and open its stretch of the path; leaves dropped on a heap of leaves
// start the pairs puzzle, and solving it shakes the petals off a flower, where an antenna lies.
// Legs and antenna make the bee whole, and pollen given to it then makes it glow and step aside.
// Walking on past it onto the last path ends the chapter.
//
// Two lights flicker over the scene and pollen drifts through it. The lights' levels and the
// cricket's level or start may be missing: the chapter then runs without them. A level document
// that lacks another object the chapter needs is reported and sends the player back to the
// title menu.

#include "h/canimatedvalue.h"
#include "h/capplicationdata.h"
#include "h/cchapterlights.h"
#include "h/cgameevent.h"
#include "h/cgamepuzzlec3p2.h"
#include "h/cobjectcollectible.h"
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

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <list>
#include <string>
#include <utility>

class c_state_game_3 : public c_state_game
{
public:
    // A seed pod: a scene animation with collectibles hidden inside, shown when it opens.
    class seed_pod
    {
    public:
        uint8_t opened = 0; // a pod opens once
        c_scene_anim* anim; // the scene's; its position is the pod's
        std::list<c_object_collectible*> collectibles; // the scene's

        explicit seed_pod(c_scene_anim* pod_anim) : anim(pod_anim) {}

        void add_collectible(c_object_collectible* p_collectible)
        {
            KILN_ASSERT(p_collectible);
            p_collectible->visible = 0;
            collectibles.push_back(p_collectible);
        }

        void open()
        {
            for (c_object_collectible* c : collectibles)
                c->visible = 1;
        }
    };

    // A petal that falls, turning and drifting left, once the pairs puzzle is solved.
    class fallable_leaf
    {
    public:
        c_scene_graphic* graphic; // the scene's
        uint8_t falling = 0;
        vec3 velocity; // scene units a tick

        explicit fallable_leaf(c_scene_graphic* petal) : graphic(petal) {}
    };

    static constexpr const char* level_file = "c3.xml";
    static constexpr uint16_t pod_delay = 90;          // ticks from the chirp to the pod opening
    static constexpr float pod_reach_squared = 4.0e6f;  // 2000 units from the probe
    static constexpr uint16_t dragonfly_perch = 6200;   // route time where it sits
    static constexpr uint16_t dragonfly_gone = 60000;   // off the left edge
    static constexpr uint16_t dragonfly_step = 48;      // route time a tick in flight
    static constexpr float petal_gone_below = -5000.0f;

    c_game_event_queue events;
    c_scene_graphic* light0 = nullptr; // in level "focus_1", or null
    c_scene_graphic* light1 = nullptr; // in level "focus_3", or null
    c_scene_particle* pollen = nullptr;
    c_scene_path_node::path* dragonfly_path = nullptr; // "ak" to "al"
    c_scene_anim* dragonfly = nullptr;
    c_scene_anim* balance = nullptr;
    uint8_t dragonfly_flying = 0;
    uint16_t pod_countdown = 0; // 0: idle
    c_ptr_list<seed_pod> seed_pods;
    c_ptr_list<fallable_leaf> fallable_leaves;
    uint8_t leaves_falling = 0;
    uint16_t leaf_timer = 0; // ticks to the next petal let go
    uint8_t bee_glowing = 0;
    c_scene_path_node::path* bee_path = nullptr;  // "az" to "ba"
    c_scene_path_node::path* exit_path = nullptr; // "bb" to "bc"
    uint8_t ending = 0;
    c_game_puzzle_c3_p2 pairs_puzzle;
    c_scene_graphic* bee_glow = nullptr;
    c_material* icon_p1 = nullptr;
    c_material* icon_p3 = nullptr;
    c_material* icon_p2 = nullptr;
    c_material* icon_p4 = nullptr;
    c_material* icon_p0 = nullptr;
    c_material* hint_p1 = nullptr;
    c_material* hint_p3 = nullptr;
    c_material* hint_p2 = nullptr;
    c_material* hint_p4 = nullptr;
    c_material* hint_p0 = nullptr;
    c_material* glow = nullptr;
    c_animated_value light0_flicker{8, 12, 32, 18};
    c_animated_value light1_flicker{6, 9, 38, 24};
    c_animated_value bee_glow_pulse{8, 12, 96, 128};
    c_object_puzzle* marker_1 = nullptr;
    c_object_puzzle* marker_3 = nullptr;
    c_object_puzzle* marker_2 = nullptr;
    c_object_puzzle* marker_4 = nullptr;
    c_object_puzzle* marker_0 = nullptr;
    c_object_collectible* antenna = nullptr;
    c_object_collectible* leg3b = nullptr;
    c_object_collectible* leg2a = nullptr; // in a pod
    c_object_collectible* leg3a = nullptr; // in a pod
    c_scene_anim* bee_before = nullptr; // shown until set 3
    c_scene_anim* bee_after = nullptr;  // shown from set 3 on

    c_state_game_3() : c_state_game(3) {}

    void enter(c_platform& platform, c_application_data& data) override
    {
        data.request_music(platform, &data.sfx_music_3);
        c_state_game::enter(platform, data);
        pod_countdown = 0;
        bee_glowing = 0;
        ending = 0;

        pairs_puzzle.load(platform);
        current_puzzle = &pairs_puzzle;
        sub_state = sub_scene;

        scene.load(&platform, level_file);
        scene.set_camera("camera1");

        if (c_scene_level* level = scene.find_level("focus_1"))
            light0 = add_light_wash(platform, scene, *level, "light0");
        if (c_scene_level* level = scene.find_level("focus_3")) {
            light1 = add_light_wash(platform, scene, *level, "light1");
            pollen = add_pollen(platform, scene, *level);
        }

        add_walker(platform, "character_level", "anims/cricket.xml", 0, 2048);

        bee_glow = scene.find_graphic("bee_glow");
        if (bee_glow) {
            bee_glow->quad.m_quad.set_rect(-1800.0f, 1800.0f, 1800.0f, -1800.0f);
            bee_glow->quad.m_quad.set_colour(rgba(0, 255, 96, 0));
        }

        marker_0 = scene.find_puzzle(0);
        marker_1 = scene.find_puzzle(1);
        marker_2 = scene.find_puzzle(2);
        marker_3 = scene.find_puzzle(3);
        marker_4 = scene.find_puzzle(4);
        for (c_object_puzzle* marker : {marker_0, marker_1, marker_2, marker_3})
            if (marker)
                marker->active = 1;
        if (marker_4)
            marker_4->active = 0;

        antenna = scene.find_collectible("c3/p3/antennaa.bmp");
        leg3b = scene.find_collectible("c3/p3/leg3b.bmp");
        for (c_object_collectible* hidden : {antenna, leg3b})
            if (hidden)
                hidden->visible = 0;

        icon_p1 = platform.get_material("c3/p1/icon.bmp", false);
        icon_p3 = platform.get_material("c3/p3/icon.bmp", false);
        icon_p2 = platform.get_material("c3/p2/icon.bmp", false);
        icon_p4 = platform.get_material("c1/p0/icon.bmp", false);
        icon_p0 = platform.get_material("c3/p0/icon.bmp", false);
        hint_p1 = platform.get_material("c3/p1/hint.bmp", false);
        hint_p3 = platform.get_material("c3/p3/hint.bmp", false);
        hint_p2 = platform.get_material("c3/p2/hint.bmp", false);
        hint_p4 = platform.get_material("c3/p4/hint.bmp", false);
        hint_p0 = platform.get_material("c3/p0/hint.bmp", false);
        glow = platform.get_material("glow.bmp", false);

        dragonfly_path = scene.find_path("ak", "al");
        if (dragonfly_path)
            dragonfly_path->enabled = 0;

        dragonfly = scene.find_anim("anims/3dragonfly.xml");
        if (dragonfly)
            dragonfly->route_time = dragonfly_perch;
        dragonfly_flying = 0;

        seed_pods.clear();
        for (c_scene_anim* anim : scene.anims)
            if (anim->anim_file_name.find("anims/3pod") != std::string::npos)
                seed_pods.add(KILN_NEW seed_pod(anim));
        for (c_object_collectible* c : scene.collectibles)
            if (c->puzzle_index == 0)
                attach_to_nearest_pod(c);

        balance = scene.find_anim("anims/3balance.xml");
        leg2a = scene.find_collectible("c3/p3/leg2a.bmp");
        leg3a = scene.find_collectible("c3/p3/leg3a.bmp");
        attach_to_nearest_pod(leg2a);
        attach_to_nearest_pod(leg3a);

        fallable_leaves.clear();
        for (c_scene_graphic* g : scene.graphics)
            if (g->name == "petal")
                fallable_leaves.add(KILN_NEW fallable_leaf(g));
        leaves_falling = 0;
        leaf_timer = 0;

        bee_before = scene.find_anim("anims/3bee.xml");
        bee_after = scene.find_anim("anims/3beea.xml");
        if (bee_after)
            bee_after->visible = 0;

        bee_path = scene.find_path("az", "ba");
        if (bee_path)
            bee_path->enabled = 0;
        exit_path = scene.find_path("bb", "bc");

        events.push_opening(50);

        check_level();
    }

    void update(c_platform& platform, c_application_data& data) override
    {
        c_state_game::update(platform, data);
        if (unplayable)
            return;

        // 1, 2. The lights flicker and stay with the view.
        flicker_over_view(light0, light0_flicker, 255, 255, 255, scene);
        flicker_over_view(light1, light1_flicker, 160, 180, 255, scene);

        // 3.
        events.run_events(platform, this, data);

        // 4. The dragonfly flies off, its graph changes firing as its route passes them.
        if (dragonfly_flying && dragonfly && dragonfly->route_time < dragonfly_gone)
            dragonfly->set_time(static_cast<uint16_t>(dragonfly->route_time + dragonfly_step));

        c_scene_character* cricket = scene.character.get();

        // 5. The pod over the cricket opens some time after it chirped.
        if (pod_countdown > 0 && --pod_countdown == 0 && cricket)
            open_pod_over(*cricket);

        // 6.
        if (leaves_falling && !fallable_leaves.empty())
            drop_petals();

        // 7.
        if (bee_glowing) {
            bee_glow_pulse.step();
            bee_glow->quad.m_quad.set_alpha(bee_glow_pulse.byte_value());
        }

        // 8. The cricket has set out on the last path.
        if (cricket && cricket->path == exit_path && !ending) {
            ending = 1;
            events.push_closing(200);
        }
    }

    void on_character_tapped(c_platform& platform, c_application_data& data) override
    {
        data.cricket.play(platform);
        c_scene_character* cricket = scene.character.get();
        if (cricket)
            trail_from(*cricket);
        pod_countdown = pod_delay;
    }

    void on_puzzle_found(uint16_t index) override
    {
        c_material* icon = nullptr;
        c_material* hint = nullptr;
        switch (index) {
        case 0:
            icon = icon_p0;
            hint = hint_p0;
            break;
        case 1:
            icon = icon_p1;
            hint = hint_p1;
            break;
        case 2:
            icon = icon_p2;
            hint = hint_p2;
            break;
        case 3:
            icon = icon_p3;
            hint = hint_p3;
            break;
        case 4:
            icon = icon_p4;
            hint = hint_p4;
            break;
        default:
            KILN_ASSERT(0);
        }
        events.push(KILN_NEW c_game_event_add_puzzle(index, icon, hint, glow, circle_material, font,
                                                     static_cast<uint16_t>(index + first_set_id)));
    }

    void on_puzzle_completed(c_platform&, c_application_data&, uint16_t index) override
    {
        if (index != 2)
            return;
        leaves_falling = 1;
        antenna->visible = 1;
    }

    // A set is taken only at the marker of its own number, and never in a level that is being
    // left for what it lacks.
    bool use_set(c_platform& platform, c_application_data& data, uint16_t set, float x, float y, float z) override
    {
        if (unplayable || !dropped_on(marker_of(set), vec3(x, y, z)))
            return false;
        switch (set) {
        case 0:
            balance->play_anims(c_scene_anim::change_anims_node("tilt", 128, "tilt_idle", 128));
            leg3b->visible = 1;
            break;
        case 1:
            dragonfly_flying = 1;
            if (dragonfly_path)
                dragonfly_path->enabled = 1;
            data.dragonfly.play(platform);
            break;
        case 2:
            start_puzzle(pairs_puzzle);
            break;
        case 3:
            bee_after->visible = 1;
            bee_before->visible = 0;
            marker_4->active = 1;
            break;
        default:
            bee_glowing = 1;
            bee_path->enabled = 1;
            break;
        }
        return true;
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
        case 3:
            return marker_3;
        case 4:
            return marker_4;
        default:
            return nullptr;
        }
    }

    // The pod nearest the collectible takes it; the first of equally near ones. A collectible
    // the level lacks is reported by check_level.
    void attach_to_nearest_pod(c_object_collectible* collectible)
    {
        float ignored = 0.0f;
        if (!collectible)
            return;
        if (seed_pod* pod = find_nearest_pod(collectible->get_position(), ignored))
            pod->add_collectible(collectible);
    }

    // The nearest pod and its squared 2D distance; null and the largest float without pods.
    seed_pod* find_nearest_pod(const vec3& point, float& distance_squared) const
    {
        seed_pod* nearest = nullptr;
        distance_squared = std::numeric_limits<float>::max();
        for (seed_pod* pod : seed_pods) {
            const float d = distance_squared_2d(pod->anim->anim_set.m_base_transform.position, point);
            if (d < distance_squared) {
                distance_squared = d;
                nearest = pod;
            }
        }
        return nearest;
    }

private:
    // update step 5: only the nearest pod is tried, within reach of a point just below the
    // cricket, as it stands turned.
    void open_pod_over(const c_scene_character& cricket)
    {
        const transform& at = cricket.anim_set.m_base_transform;
        const vec3 probe = at.position + at.matrix * vec3(0.0f, -100.0f, 0.0f);
        float d = 0.0f;
        seed_pod* pod = find_nearest_pod(probe, d);
        if (!pod || pod->opened || d >= pod_reach_squared)
            return;
        pod->opened = 1;
        pod->anim->play_anims(c_scene_anim::change_anims_node("open", 1024, "blank", 0));
        pod->open();
    }

    // update step 6: now and then one more petal lets go; falling ones slow, sink, drift left
    // and turn. A petal far below the view is forgotten.
    void drop_petals()
    {
        if (leaf_timer > 0) {
            --leaf_timer;
        } else {
            leaf_timer = static_cast<uint16_t>(kiln::rand() % 10);
            auto it = fallable_leaves.begin();
            std::advance(it, kiln::rand() % static_cast<int>(fallable_leaves.size()));
            (*it)->falling = 1;
        }
        for (auto it = fallable_leaves.begin(); it != fallable_leaves.end();) {
            fallable_leaf* petal = *it;
            if (petal->falling) {
                petal->velocity *= 0.98f;
                petal->velocity.y -= 0.2f;
                petal->velocity.x -= static_cast<float>(kiln::rand()) * 0.4f / 32767.0f;
                petal->graphic->transform.position += petal->velocity;
                petal->graphic->transform.set_rotation(petal->graphic->transform.rotation + 0.01f);
            }
            if (petal->graphic->transform.position.y < petal_gone_below)
                it = fallable_leaves.erase(it);
            else
                ++it;
        }
    }

    // What steps 8 to 21 of enter use without asking. The first one missing is reported and the
    // chapter asks for the title menu on its first tick.
    void check_level()
    {
        const char* missing = first_missing({
            {bee_glow, "bee_glow"},
            {marker_0, "marker 0"},
            {marker_1, "marker 1"},
            {marker_2, "marker 2"},
            {marker_3, "marker 3"},
            {marker_4, "marker 4"},
            {antenna, "c3/p3/antennaa.bmp"},
            {leg3b, "c3/p3/leg3b.bmp"},
            {leg2a, "c3/p3/leg2a.bmp"},
            {leg3a, "c3/p3/leg3a.bmp"},
            {dragonfly, "anims/3dragonfly.xml"},
            {balance, "anims/3balance.xml"},
            {bee_before, "anims/3bee.xml"},
            {bee_after, "anims/3beea.xml"},
            {bee_path, "path az ba"},
            {exit_path, "path bb bc"},
        });
        if (missing)
            reject_level(level_file, missing);
    }
};
