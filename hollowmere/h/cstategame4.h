#pragma once
// The fourth chapter. The player leads a bee left to right through a garden border at dusk. Poppy
// seed heads lie under red petals: tapping the bee near one blows it apart and shows its poppy.
// A stag beetle guards node "26" and throws the bee back to node "10" until the bee wears a bark
// mask, which the peg board (the poppies' puzzle) gives. Further on, a twig becomes a bridge, a
// maggot curls out of the way, a broken bark carving is mended in a jigsaw, and a dark lantern
// flower, once lit, wakes a beetle whose glow opens the last gate to the exit.
//
// Two lights flicker over the scene and pollen drifts through it. The bee, its level or its
// start node may be missing: the chapter then runs without it. A level document that lacks an
// object the script uses is reported and sends the player back to the title menu.

#include "h/canimatedvalue.h"
#include "h/capplicationdata.h"
#include "h/cchapterlights.h"
#include "h/cgameevent.h"
#include "h/cgamepuzzlec4p3.h"
#include "h/cgamepuzzlec4p5.h"
#include "h/cobjectcollectible.h"
#include "h/cobjectpuzzle.h"
#include "h/cscene.h"
#include "h/csceneanim.h"
#include "h/cscenegraphic.h"
#include "h/csceneparticle.h"
#include "h/csceneparticledampenandfade.h"
#include "h/cscenepath.h"
#include "h/cstategame.h"

#include "kiln2/kiln_anim_graphic.h"
#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_geometry.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_type_rgba.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

class c_state_game_4 : public c_state_game
{
public:
    static constexpr const char* level_file = "c4.xml";
    static constexpr float petal_reach_squared = 262144.0f; // a petal this near a poppy covers it
    static constexpr float blow_reach_squared = 800000.0f;  // the bee blows poppies this near
    static constexpr float stag_reach_squared = 10.0f;      // the bee has come to rest at the stag
    static constexpr uint16_t stick_laid = 32000;            // the stick's route time lying across
    static constexpr uint16_t stick_step = 180;

    // A poppy seed head under its petals; the bee blows it apart once.
    class seed_head
    {
    public:
        class petal
        {
        public:
            c_scene_graphic* graphic; // the scene's
            float spin = 0.0f;        // radians a tick
            vec3 velocity;

            explicit petal(c_scene_graphic* g) : graphic(g) {}
        };

        uint8_t blown = 0;
        c_object_collectible* collectible; // the scene's; may be picked and deleted once blown
        c_ptr_list<petal> petals;

        explicit seed_head(c_object_collectible* hidden) : collectible(hidden) { collectible->visible = 0; }

        void add_petal(c_scene_graphic* graphic) { petals.add(KILN_NEW petal(graphic)); }

        // The poppy can be picked and the petals fly off, each with three draws of its own.
        void blow()
        {
            blown = 1;
            collectible->visible = 1;
            for (petal* p : petals) {
                p->spin = (static_cast<float>(kiln::rand()) / 32767.0f - 0.5f) * 0.3f;
                p->velocity.x = (static_cast<float>(kiln::rand()) / 32767.0f - 0.5f) * 60.0f;
                p->velocity.y = static_cast<float>(kiln::rand()) / 32767.0f * 30.0f;
            }
        }

        // Blown petals slow, fall and turn; far below the scene they are let go.
        void update()
        {
            if (!blown)
                return;
            for (auto it = petals.begin(); it != petals.end();) {
                petal* p = *it;
                p->spin *= 0.99f;
                p->velocity *= 0.99f;
                p->velocity.y -= 0.3f;
                p->graphic->transform.set_rotation(p->graphic->transform.rotation + p->spin);
                p->graphic->transform.position += p->velocity;
                if (p->graphic->transform.position.y < -10000.0f)
                    it = petals.erase(it);
                else
                    ++it;
            }
        }
    };

    c_game_event_queue events;
    c_game_puzzle_c4_p3 peg_puzzle;
    c_game_puzzle_c4_p5 jigsaw_puzzle;
    c_scene_graphic* light0 = nullptr; // on level "focus_1", or null
    c_scene_graphic* light1 = nullptr; // on level "focus_3", or null
    c_scene_graphic* front_graphic = nullptr;
    c_scene_particle* pollen = nullptr;
    c_animated_value light0_flicker{8, 12, 32, 18};
    c_animated_value light1_flicker{6, 9, 38, 24};
    c_animated_value beetle_glow_pulse{8, 12, 96, 128};
    c_scene_path_node* stag_node = nullptr;
    c_scene_path_node::path* stag_path = nullptr;
    c_scene_path_node::path* stick_path = nullptr;
    c_scene_path_node::path* jump_path = nullptr; // owned by stag_node
    c_scene_path_node::path* beetle_path = nullptr;
    c_scene_path_node::path* exit_path = nullptr;
    c_scene_path_node::path* maggot_path = nullptr;
    c_scene_anim* stag = nullptr;
    c_scene_anim* stick = nullptr;
    c_scene_anim* maggot = nullptr;
    c_scene_graphic* beetle_glow = nullptr;
    c_object_puzzle* marker_1 = nullptr;
    c_object_puzzle* marker_2 = nullptr;
    c_object_puzzle* marker_3 = nullptr;
    c_object_puzzle* marker_4 = nullptr;
    c_object_puzzle* marker_5 = nullptr;
    c_object_puzzle* marker_6 = nullptr;
    c_object_puzzle* marker_7 = nullptr;
    c_object_collectible* mask_collectible = nullptr;
    c_material* icon_p1 = nullptr;
    c_material* icon_p2 = nullptr;
    c_material* icon_p0 = nullptr;
    c_material* icon_p3 = nullptr;
    c_material* icon_p4 = nullptr;
    c_material* icon_p5 = nullptr;
    c_material* icon_p7 = nullptr;
    c_material* hint_p1 = nullptr;
    c_material* hint_p2 = nullptr;
    c_material* hint_p0 = nullptr;
    c_material* hint_p3 = nullptr;
    c_material* hint_p4 = nullptr;
    c_material* hint_p5 = nullptr;
    c_material* hint_p7 = nullptr;
    c_material* glow = nullptr;
    uint8_t stick_moving = 0;
    uint8_t mask_worn = 0;
    uint8_t ending = 0;
    uint8_t stag_retreated = 0;
    c_ptr_list<seed_head> seed_heads;
    c_anim_graphic* bee_mask = nullptr;
    c_anim_graphic* bee_tooth1 = nullptr;
    c_anim_graphic* bee_tooth2 = nullptr;

    c_state_game_4() : c_state_game(4) {}

    void enter(c_platform& platform, c_application_data& data) override
    {
        data.request_music(platform, &data.sfx_music_4);
        c_state_game::enter(platform, data);

        scene.load(&platform, level_file);
        scene.set_camera("camera1");

        peg_puzzle.load(platform);
        jigsaw_puzzle.load(platform);
        current_puzzle = &peg_puzzle;

        stick_moving = mask_worn = ending = stag_retreated = 0;
        seed_heads.clear();

        light0 = light1 = nullptr;
        pollen = nullptr;
        if (c_scene_level* level = scene.find_level("focus_1")) {
            light0 = add_light_wash(platform, scene, *level, "light0");
            pollen = add_pollen(platform, scene, *level);
        }
        if (c_scene_level* level = scene.find_level("focus_3"))
            light1 = add_light_wash(platform, scene, *level, "light1");

        add_walker(platform, "focus_0", "anims/4bee.xml", 1, 1600);

        c_material** materials[] = {&icon_p1, &icon_p2, &icon_p3, &icon_p4, &icon_p0, &icon_p5, &icon_p7,
                                     &hint_p1, &hint_p2, &hint_p3, &hint_p4, &hint_p0, &hint_p5, &hint_p7, &glow};
        const char* names[] = {"c4/p1/icon.bmp", "c4/p2/icon.bmp", "c4/p3/icon.bmp", "c4/p4/icon.bmp",
                               "c1/p0/icon.bmp", "c4/p5/icon.bmp", "c4/p7/icon.bmp", "c4/p1/hint.bmp",
                               "c4/p2/hint.bmp", "c4/p3/hint.bmp", "c4/p4/hint.bmp", "c4/p0/hint.bmp",
                               "c4/p5/hint.bmp", "c4/p7/hint.bmp", "glow.bmp"};
        for (std::size_t k = 0; k < std::size(materials); ++k)
            *materials[k] = platform.get_material(names[k], false);

        find_objects();
        if (const char* missing = missing_object()) {
            reject_level(level_file, missing);
            return;
        }
        set_up_objects();

        events.push_opening(50);
    }

    void update(c_platform& platform, c_application_data& data) override
    {
        c_state_game::update(platform, data);
        if (unplayable)
            return;
        c_scene_character* bee = scene.character.get();

        // 1. The lights flicker and stay with the view.
        flicker_over_view(light0, light0_flicker, 255, 255, 255, scene);
        flicker_over_view(light1, light1_flicker, 160, 180, 255, scene);

        // 2.
        events.run_events(platform, this, data);

        // 3. The stag at node "26".
        if (bee && bee->path->target == stag_node &&
            distance_squared_2d(bee->get_position(), stag_node->transform.position) < stag_reach_squared)
            meet_stag(platform, data, *bee);

        // 4. The stick is laid across the gap.
        if (stick_moving && stick->route_time < stick_laid)
            stick->set_time(static_cast<uint16_t>(stick->route_time + stick_step));

        // 5.
        for (seed_head* head : seed_heads)
            head->update();

        // 6.
        if (beetle_path->enabled) {
            beetle_glow_pulse.step();
            beetle_glow->quad.m_quad.set_alpha(beetle_glow_pulse.byte_value());
        }

        // 7. Onto the way out: the chapter closes once.
        if (bee && bee->path == exit_path && !ending) {
            ending = 1;
            events.push_closing(200);
        }

        // 8. Once found, marker 2 travels with the bee, where its set is dropped.
        if (bee && marker_2->visited)
            marker_2->anim_set.m_base_transform.position = bee->get_position();
    }

    void on_character_tapped(c_platform& platform, c_application_data& data) override
    {
        data.bee.play(platform);
        c_scene_character* bee = scene.character.get();
        if (!bee)
            return;
        trail_from(*bee);
        for (seed_head* head : seed_heads)
            if (!head->blown &&
                distance_squared_2d(head->collectible->get_position(), bee->get_position()) < blow_reach_squared)
                head->blow();
    }

    void on_puzzle_found(uint16_t index) override
    {
        // Puzzle 5 borrows an icon of chapter 1; the jigsaw (6) has the "p5" pictures.
        c_material* const icons[] = {icon_p1, icon_p2, icon_p3, icon_p4, icon_p0, icon_p5, icon_p7};
        c_material* const hints[] = {hint_p1, hint_p2, hint_p3, hint_p4, hint_p0, hint_p5, hint_p7};
        if (index < 1 || index > 7)
            KILN_ASSERT(0);
        c_material* icon = icons[index - 1];
        c_material* hint = hints[index - 1];
        events.push(KILN_NEW c_game_event_add_puzzle(index, icon, hint, glow, circle_material, font,
                                                     static_cast<uint16_t>(index + first_set_id)));
    }

    void on_puzzle_completed(c_platform&, c_application_data&, uint16_t index) override
    {
        if (index == peg_puzzle.index()) {
            mask_collectible->visible = 1;
            mask_collectible->quad.m_quad.set_alpha(255);
        } else if (index == jigsaw_puzzle.index()) {
            front_graphic->quad.m_quad.set_alpha(255);
        }
    }

    // A set is taken strictly inside the click radius of its marker; the mask (set 2) is taken
    // on the bee, with marker 2's radius.
    bool use_set(c_platform& platform, c_application_data& data, uint16_t set, float x, float y, float z) override
    {
        if (unplayable || set < 1 || set > 7)
            return false;
        c_object_puzzle* marker = markers()[set - 1];
        vec3 reference = marker->get_position();
        if (set == 2) {
            if (!scene.character.is_set())
                return false;
            reference = scene.character->get_position();
        }
        if (!(distance_squared_2d(reference, vec3(x, y, z)) < marker->click_radius_squared()))
            return false;

        switch (set) {
        case 1:
            stick_moving = 1;
            stick_path->enabled = 1;
            break;
        case 2:
            mask_worn = 1;
            for (c_anim_graphic* g : {bee_mask, bee_tooth1, bee_tooth2})
                if (g)
                    g->m_quad.set_alpha(255);
            break;
        case 3:
            start_puzzle(peg_puzzle);
            break;
        case 4:
            maggot_path->enabled = 1;
            maggot->play_anims(c_scene_anim::change_anims_node("curl", 256, "curl_idle", 320));
            data.maggot.play(platform);
            break;
        case 5:
            beetle_path->enabled = 1;
            break;
        case 6:
            start_puzzle(jigsaw_puzzle);
            break;
        default:
            marker_5->active = 1;
            break;
        }
        return true;
    }

    std::array<c_object_puzzle*, 7> markers() const
    {
        return {marker_1, marker_2, marker_3, marker_4, marker_5, marker_6, marker_7};
    }

private:
    // The lookups the script uses without testing them again.
    void find_objects()
    {
        stag_node = scene.find_path_node("26");
        stag_path = scene.find_path("26", "27");
        stick_path = scene.find_path("15", "4");
        beetle_path = scene.find_path("42", "43");
        exit_path = scene.find_path("90", "91");
        maggot_path = scene.find_path("32", "33");
        jump_path = nullptr;
        stag = scene.find_anim("anims/4stag.xml");
        stick = scene.find_anim("anims/4stick.xml");
        maggot = scene.find_anim("anims/4maggotb.xml");
        c_object_puzzle** found[] = {&marker_1, &marker_2, &marker_3, &marker_4, &marker_5, &marker_6, &marker_7};
        for (uint16_t k = 0; k < 7; ++k)
            *found[k] = scene.find_puzzle(static_cast<uint16_t>(k + 1));
        mask_collectible = scene.find_collectible("c4/p2/mask1.bmp");
        beetle_glow = scene.find_graphic("beetle_glow");
        front_graphic = scene.find_graphic("front");
        bee_mask = bee_tooth1 = bee_tooth2 = nullptr;
        if (c_scene_character* bee = scene.character.get()) {
            bee_mask = bee->anim_set.find_graphic("mask");
            bee_tooth1 = bee->anim_set.find_graphic("tooth1");
            bee_tooth2 = bee->anim_set.find_graphic("tooth2");
        }
    }

    // The name of the first object missing, or null.
    const char* missing_object() const
    {
        static const char* const marker_names[] = {"marker 1", "marker 2", "marker 3", "marker 4",
                                                   "marker 5", "marker 6", "marker 7"};
        if (!stag_node)
            return "node 26";
        if (!scene.find_path_node("10"))
            return "node 10";
        const auto found = markers();
        for (std::size_t k = 0; k < found.size(); ++k)
            if (!found[k])
                return marker_names[k];
        return first_missing({
            {stag_path, "path 26-27"},
            {stick_path, "path 15-4"},
            {beetle_path, "path 42-43"},
            {exit_path, "path 90-91"},
            {maggot_path, "path 32-33"},
            {stag, "anims/4stag.xml"},
            {stick, "anims/4stick.xml"},
            {maggot, "anims/4maggotb.xml"},
            {mask_collectible, "c4/p2/mask1.bmp"},
            {beetle_glow, "beetle_glow"},
            {front_graphic, "front"},
        });
    }

    void set_up_objects()
    {
        // The stag's throw: a path of its own, closed, so the bee never takes it by itself.
        jump_path = stag_node->paths.add(KILN_NEW c_scene_path_node::path(scene.find_path_node("10")));
        jump_path->animation_name = "jump";
        jump_path->animtion_speed = 1024;
        jump_path->compute(*stag_node, scene.cameras);
        jump_path->enabled = 0;

        stag_path->enabled = 0;
        stick_path->enabled = 0;

        for (c_object_puzzle* marker : markers())
            marker->active = 1;
        marker_5->active = 0;

        mask_collectible->visible = 0;
        mask_collectible->quad.m_quad.set_alpha(0);

        for (c_object_collectible* c : scene.collectibles) {
            if (c->texture_file_name.find("c4/p3/poppy") == std::string::npos)
                continue;
            seed_head* head = seed_heads.add(KILN_NEW seed_head(c));
            for (c_scene_graphic* g : scene.graphics)
                if (g->name == "petal" && distance_squared_2d(g->transform.position, c->get_position()) < petal_reach_squared)
                    head->add_petal(g);
        }

        beetle_path->enabled = 0;
        maggot_path->enabled = 0;

        beetle_glow->quad.m_quad.set_rect(-1800.0f, 1800.0f, 1800.0f, -1800.0f);
        beetle_glow->quad.m_quad.set_colour(rgba(0, 255, 96, 0));

        for (c_anim_graphic* g : {bee_mask, bee_tooth1, bee_tooth2})
            if (g)
                g->m_quad.set_alpha(0);

        stag->play_anims(c_scene_anim::change_anims_node("snap", 1024, "idle", 128));
        front_graphic->quad.m_quad.set_alpha(0);
    }

    // The bee has come to rest at the stag: with the mask on, or the way already open, the stag
    // retreats once; otherwise it throws the bee back along the jump path.
    void meet_stag(c_platform& platform, c_application_data& data, c_scene_character& bee)
    {
        if (stag_path->enabled || mask_worn) {
            if (!stag_retreated) {
                stag_retreated = 1;
                stag_path->enabled = 1;
                stag->play_anims(c_scene_anim::change_anims_node("retreat", 256, "retreat_idle", 512));
            }
            return;
        }
        bee.node = stag_node;
        bee.path = jump_path;
        bee.path_t = 0.0f;
        bee.state = c_scene_character::state_auto_path;
        bee.current_graph = bee.anim_set.find_graph(jump_path->animation_name);
        bee.anim_time = 0;
        stag->play_anims(c_scene_anim::change_anims_node("snap", 600, "idle", 128));
        data.stag.play(platform);
    }
};
