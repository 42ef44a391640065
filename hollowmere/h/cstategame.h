#pragma once
// What every chapter has: its scene, a play screen and a pause screen, the puzzle bar, the
// tutorial hands and the hint meter, a trail of path particles and a black overlay for fades.
// It turns pointer input into the game's verbs (tap a marker, tap a collectible, touch the
// character, pan the view, drop a complete set on the scene), runs the fades from the scene into
// a puzzle and back, and reports how the chapter is played.
//
// A chapter derives from it, builds its scene, puzzles and opening script in its own enter after
// calling this one, runs its script from its own update after calling this one, and reacts to the
// verbs through the hooks.

#include "h/capplicationdata.h"
#include "h/cchapterlights.h"
#include "h/cgamehint.h"
#include "h/cgamepuzzle.h"
#include "h/cobjectcollectible.h"
#include "h/cobjectpuzzle.h"
#include "h/cpathparticles.h"
#include "h/cscene.h"
#include "h/cscenecharacter.h"
#include "h/csceneparticledampenandfade.h"
#include "h/cuipuzzle.h"

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_draw.h"
#include "kiln2/kiln_geometry.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_state.h"
#include "kiln2/kiln_ui.h"
#include "kiln2/kiln_ui_element.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <list>
#include <string>

class c_state_game : public i_platform_state<c_application_data>
{
public:
    // Ids of the chapter's UI: complete bar icons send their puzzle index plus first_set_id.
    enum : uint16_t
    {
        first_set_id = 3,
        last_set_id = 11,
        id_hint = 12,
        id_pause = 13,
        id_resume = 14,
        id_quit = 15,
    };

    // What sub_state counts through when a puzzle is played.
    enum : uint8_t
    {
        sub_scene = 0,
        sub_fade_to_puzzle = 1,
        sub_fade_into_puzzle = 2,
        sub_puzzle = 3,
        sub_fade_from_puzzle = 4,
        sub_fade_into_scene = 5,
    };

    static constexpr uint16_t tap_distance = 32; // a release after less movement is a tap
    static constexpr uint16_t pan_distance = 16; // from this much movement on, drags pan
    static constexpr float hint_rate = 0.0003f;  // the hint meter fills in about 3334 ticks

    c_scene scene;
    c_ui_system ui;
    c_ui_font* font = nullptr;
    c_ui_screen* game_screen = nullptr;
    c_ui_screen* pause_screen = nullptr;
    c_material* glow_material = nullptr;
    c_material* circle_material = nullptr;
    c_ui_puzzle_bar* puzzle_bar = nullptr;
    c_ui_element_graphic* hand = nullptr; // the click-puzzle-UI tutorial's hand in the bar
    puzzle_icon_map puzzles;              // the bar's icons by puzzle index; not owned
    std::list<c_ui_collectable*> collectables; // flying to the bar; the play screen owns them
    c_path_particles path_particles;
    // The trail's emitter, set by the chapter (null: the points travel without a trail).
    c_scene_particle_dampen_and_fade* path_particle_emitter = nullptr;
    int16_t press_x = 0;
    int16_t press_y = 0;
    uint16_t drag_distance = tap_distance;
    i_game_puzzle* current_puzzle = nullptr; // a member of the chapter class
    uint8_t sub_state = sub_scene;
    uint8_t quit = 0;
    c_fill_overlay fill_overlay;
    uint16_t chapter;
    uint8_t set_dragging = 0;
    uint16_t dragged_set = 0;
    c_game_tutorial_set tutorials;
    float hint_meter = 0.0f;
    c_ui_element_graphic* hint_fill = nullptr;
    c_ui_element_graphic* hint_highlight = nullptr;
    // The level document lacks something the chapter cannot do without: it only goes back to the
    // title menu.
    uint8_t unplayable = 0;

    // Nothing is loaded before enter.
    explicit c_state_game(uint16_t chapter_number) : chapter(chapter_number) {}

    c_state_game(const c_state_game&) = delete;
    c_state_game& operator=(const c_state_game&) = delete;

    void enter(c_platform& platform, c_application_data& data) override
    {
        data.persistent.track_screen(platform, "chapter_" + std::to_string(chapter));
        data.persistent.report_event(platform, "start_chapter", chapter, puzzle_status());

        current_puzzle = nullptr;
        sub_state = sub_scene;
        quit = 0;
        unplayable = 0;
        path_particle_emitter = nullptr;
        set_dragging = 0;
        dragged_set = 0;
        hint_meter = 0.0f;
        // The release of the press that brought the player here (a click in the title menu)
        // must not tap the scene.
        drag_distance = tap_distance;

        font = ui.add_font(platform.get_material("font.bmp", false), "font/font_desc.xml");
        game_screen = ui.add_screen();
        pause_screen = ui.add_screen();
        ui.set_active_screen(game_screen);
        glow_material = platform.get_material("glow.bmp", false);
        circle_material = platform.get_material("circle.bmp", false);

        c_platform* p = &platform;
        puzzle_bar = game_screen->add(p, KILN_NEW c_ui_puzzle_bar);
        hand = game_screen->add(p, KILN_NEW c_ui_element_graphic(0.0f, 0.0f, ui_anchor_left, 80.0f, 80.0f,
                                                                 platform.get_material("hand.bmp", false)));
        hand->m_quad.m_quad.set_alpha(0);
        game_screen->add(p, KILN_NEW c_ui_element_button_push(-896.0f, 896.0f, ui_anchor_top_left, 128.0f, 128.0f,
                                                              platform.get_material("home.bmp", false), font, "",
                                                              id_pause));
        game_screen->add(p, KILN_NEW c_ui_element_button_push(896.0f, 896.0f, ui_anchor_top_right, 128.0f, 128.0f,
                                                              platform.get_material("question_mark.bmp", false), font,
                                                              "", id_hint));
        hint_fill = game_screen->add(p, KILN_NEW c_ui_element_graphic(896.0f, 896.0f, ui_anchor_top_right, 128.0f, 128.0f,
                                                                      platform.get_material("question_mark_fill.bmp", false)));
        hint_highlight = game_screen->add(
            p, KILN_NEW c_ui_element_graphic(896.0f, 896.0f, ui_anchor_top_right, 128.0f, 128.0f,
                                             platform.get_material("question_mark_highlight.bmp", false)));

        scene.load_letterbox_material(platform);
        fill_overlay.m_p_material = platform.get_material("blank.bmp", false);

        c_ui_element_graphic* veil = pause_screen->add(
            p, KILN_NEW c_ui_element_graphic(0.0f, 0.0f, ui_anchor_centre, 4000.0f, 4000.0f,
                                             platform.get_material("blank.bmp", false)));
        veil->set_colour(rgba(0, 0, 0, 180));
        pause_screen->add(p, KILN_NEW c_ui_element_button_push(-400.0f, 0.0f, ui_anchor_centre, 128.0f, 128.0f,
                                                               platform.get_material("home.bmp", false), font, "",
                                                               id_quit));
        pause_screen->add(p, KILN_NEW c_ui_element_button_push(400.0f, 0.0f, ui_anchor_centre, 128.0f, 128.0f,
                                                               platform.get_material("resume_1.bmp", false), font, "",
                                                               id_resume));

        update_hint_meter();
    }

    void leave(c_platform& platform, c_application_data& data) override
    {
        data.persistent.report_event(platform, "leave_chapter", chapter, puzzle_status());
    }

    void resize(c_platform& platform, c_application_data&) override { ui.resize(&platform); }

    // One 60 Hz tick.
    void update(c_platform& platform, c_application_data& data) override
    {
        // A chapter starts a puzzle by setting current_puzzle and then sub_state 1.
        KILN_ASSERT(sub_state == sub_scene || current_puzzle);

        data.persistent.update_play_time(platform);
        update_hint_meter();
        if (path_particle_emitter)
            path_particles.update(path_particle_emitter);
        if (quit) {
            data.switch_requested = 1;
            data.next_state = c_application_data::state_menu;
        }

        if (scene_is_live()) {
            update_flights(platform);
            hint_meter += hint_rate;
            tutorials.update(platform, puzzles);
            scene.update(platform);
            ui.update(&platform, this);
            process_ui_events(platform, data);
        } else {
            current_puzzle->update(platform, data);
        }

        if (sub_state == sub_puzzle && current_puzzle->completed) {
            sub_state = sub_fade_from_puzzle;
            const uint16_t index = current_puzzle->index();
            remove_puzzle_icon(index);
            on_puzzle_completed(platform, data, index);
            report_puzzle(platform, data, "complete_puzzle", index);
        }

        step_fade(platform, data);
    }

    void render(c_platform& platform, c_application_data& data) override
    {
        if (scene_is_live()) {
            scene.render(platform);
            tutorials.render(platform);
            ui.render(&platform);
        } else {
            current_puzzle->render(platform, data);
        }
        // Over the whole window, whatever view the scene or the puzzle left set.
        if (fill_overlay.m_colour.a != 0) {
            platform.set_view_contain(1024.0f, 0.0f, 0.0f);
            fill_overlay.render(platform);
        }
    }

    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_application_data& data) override
    {
        switch (sub_state) {
        case sub_scene:
        case sub_fade_into_scene:
            scene_pointer(platform, phase, dx, dy, data);
            break;
        case sub_fade_into_puzzle:
        case sub_puzzle:
            current_puzzle->pointer(platform, phase, dx, dy, data);
            if (phase == pointer_press)
                drag_distance = tap_distance;
            break;
        default:
            // Fading to black: nobody. A press here is not the scene's, so its release, should
            // it come once the scene is back, is no tap.
            if (phase == pointer_press)
                drag_distance = tap_distance;
            break;
        }
    }

    // Always false: every id of the tick is handled.
    bool ui_event(c_platform& platform, c_application_data& data, uint16_t id) override
    {
        if (id >= first_set_id && id <= last_set_id) {
            set_dragging = 1;
            dragged_set = static_cast<uint16_t>(id - first_set_id);
        } else if (id == id_hint) {
            hint(platform, data);
        } else if (id == id_pause) {
            ui.set_active_screen(pause_screen);
        } else if (id == id_resume) {
            ui.set_active_screen(game_screen);
        } else if (id == id_quit) {
            data.switch_requested = 1;
            data.next_state = c_application_data::state_menu;
        }
        return false;
    }

    // The chapter's hooks.
    virtual void on_tap_nothing(c_platform&, c_application_data&) {}
    virtual void on_character_tapped(c_platform&, c_application_data&) {}
    virtual void on_character_dragged(c_platform&, c_application_data&) {}
    // The collectible still exists here; it is deleted right after.
    virtual void on_collectible_picked(c_platform&, c_application_data&, c_object_collectible*) {}
    virtual void on_puzzle_found(uint16_t /*index*/) {}
    virtual void on_puzzle_completed(c_platform&, c_application_data&, uint16_t /*index*/) {}
    virtual void on_collectable_arrived(c_platform&, uint16_t /*index*/) {}
    // A complete set dropped at a world point: true when the chapter takes it.
    virtual bool use_set(c_platform&, c_application_data&, uint16_t /*set*/, float /*x*/, float /*y*/, float /*z*/)
    {
        return false;
    }

    // The icon fades out of the bar, which deletes it once it has left.
    void remove_puzzle_icon(uint16_t index)
    {
        const auto it = puzzles.find(index);
        if (it == puzzles.end())
            return;
        puzzle_bar->close_icon(it->second);
        puzzles.erase(it);
    }

    // "p<index>r<remaining>" for every icon in index order, as in p0r3p2r0.
    std::string puzzle_status() const
    {
        std::string status;
        for (const auto& entry : puzzles)
            status += "p" + std::to_string(entry.first) + "r" + std::to_string(entry.second->remaining);
        return status;
    }

    // The fill shows the bottom part of its picture, as high as the meter is full; the highlight
    // is lit only when it is full.
    void update_hint_meter()
    {
        if (hint_meter > 1.0f)
            hint_meter = 1.0f;
        hint_fill->m_quad.m_quad.set_rect(-128.0f, 128.0f, 256.0f * hint_meter - 128.0f, -128.0f);
        hint_fill->m_quad.m_quad.set_uvs(0.0f, 1.0f, 1.0f - hint_meter, 1.0f);
        hint_highlight->m_quad.m_quad.set_alpha(hint_meter == 1.0f ? 255 : 0);
    }

    bool drop_set(c_platform& platform, c_application_data& data, float x, float y, float z, uint16_t set)
    {
        if (!use_set(platform, data, set, x, y, z)) {
            data.error.play(platform);
            return false;
        }
        data.puzzle_complete.play(platform);
        remove_puzzle_icon(set);
        data.persistent.track_event(platform, "gameplay", "complete_collectibles", "puzzle_name", puzzle_name(set));
        data.persistent.report_event(platform, "complete_collectibles", chapter, puzzle_status());
        puzzle_bar->end_set_drags();
        set_dragging = 0;
        return true;
    }

    void scene_pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_application_data& data)
    {
        const uint8_t was_dragging_set = set_dragging;
        if (phase == pointer_press) {
            puzzle_bar->end_set_drags();
            set_dragging = 0;
        }
        if (ui.pointer(&platform, phase, dx, dy, this)) {
            // The press belongs to a button or an icon: its release is no tap.
            if (phase == pointer_press)
                drag_distance = tap_distance;
            return;
        }
        float x = 0.0f, y = 0.0f;
        scene.camera.screen_to_world(platform, x, y);
        const vec3 point(x, y, 0.0f);

        if (phase == pointer_press && was_dragging_set) {
            if (drop_set(platform, data, x, y, 0.0f, dragged_set)) {
                drag_distance = tap_distance;
                return;
            }
            puzzle_bar->end_set_drags();
            set_dragging = 0;
        }

        if (phase == pointer_press) {
            press_x = platform.m_previous.x;
            press_y = platform.m_previous.y;
            drag_distance = 0;
        } else if (phase == pointer_release && drag_distance < tap_distance) {
            if (tap_marker(platform, data, point) || tap_collectible(platform, data, point))
                return;
            on_tap_nothing(platform, data);
        }

        if (c_scene_character* character = scene.character.get()) {
            uint32_t result = 0;
            if (character->touch(platform, phase, point, result)) {
                // Dragging the character moves the press too: letting go of it is no tap.
                if (phase == pointer_drag)
                    add_drag_distance(platform);
                if (result == c_scene_character::touch_tapped)
                    on_character_tapped(platform, data);
                else if (result == c_scene_character::touch_dragged)
                    on_character_dragged(platform, data);
                return;
            }
        }

        if (phase == pointer_drag) {
            add_drag_distance(platform);
            if (drag_distance >= pan_distance)
                scene.camera.pan(platform, static_cast<int16_t>(dx), static_cast<int16_t>(dy));
        }
    }

protected:
    // An object a chapter uses without asking, and its name in the report.
    struct required_object
    {
        const void* object;
        const char* name;
    };

    // The name of the first one missing, or null.
    static const char* first_missing(std::initializer_list<required_object> objects)
    {
        for (const required_object& r : objects)
            if (!r.object)
                return r.name;
        return nullptr;
    }

    // What the level document lacks is told once; the chapter asks for the title menu on its
    // first tick.
    void reject_level(const char* level_file, const char* missing)
    {
        std::printf("ERROR : level : %s : missing %s\n", level_file, missing);
        std::fflush(stdout);
        unplayable = 1;
        quit = 1;
    }

    // The fade to black that hands the frame to the puzzle.
    void start_puzzle(i_game_puzzle& puzzle)
    {
        current_puzzle = &puzzle;
        sub_state = sub_fade_to_puzzle;
    }

    // The character set out from node "start" along its first path, on the level, with the
    // trail's emitter beside it; left out when the scene lacks the level, the node or its path.
    void add_walker(c_platform& platform, const char* level_name, const char* anim_file, uint8_t drawn_facing,
                    uint16_t step)
    {
        c_scene_level* level = scene.find_level(level_name);
        c_scene_path_node* start = scene.find_path_node("start");
        if (!level || !start || start->paths.empty())
            return;
        c_scene_character* walker = KILN_NEW c_scene_character(&platform, anim_file, level->name, start,
                                                                start->paths.front(), drawn_facing, 7.0f, step);
        scene.character.reset(walker);
        level->characters.push_back(walker);
        path_particle_emitter =
            add_scene_emitter(scene, *level, platform.get_material("particle1.bmp", false), rgba(0, 255, 96, 255));
    }

    // A set is taken only strictly inside the click radius of its marker.
    static bool dropped_on(const c_object_puzzle* marker, const vec3& point)
    {
        return marker && distance_squared_2d(marker->get_position(), point) < marker->click_radius_squared();
    }

    // Glowing points run along the character's path from where it stands, both ways.
    void trail_from(const c_scene_character& character)
    {
        if (!path_particle_emitter)
            return;
        path_particles.add(character.node, character.path, character.path_t);
        if (c_scene_path_node::path* back = character.node->find_return_path(character.path))
            path_particles.add(character.path->target, back, 1.0f - character.path_t);
    }

    bool scene_is_live() const
    {
        return sub_state == sub_scene || sub_state == sub_fade_to_puzzle || sub_state == sub_fade_into_scene;
    }

    std::string puzzle_name(uint16_t index) const
    {
        return "c" + std::to_string(chapter) + "_p" + std::to_string(index);
    }

    void report_puzzle(c_platform& platform, c_application_data& data, const char* event, uint16_t index)
    {
        data.persistent.track_event(platform, "gameplay", event, "puzzle_name", puzzle_name(index));
        data.persistent.report_event(platform, event, chapter, puzzle_status());
    }

    // The distance of the pointer from the press, added up at every drag; it stops at its
    // largest value, so a long drag never wraps round into a tap.
    void add_drag_distance(const c_platform& platform)
    {
        const uint32_t moved = static_cast<uint32_t>(std::abs(platform.m_previous.x - press_x) +
                                                     std::abs(platform.m_previous.y - press_y));
        drag_distance = static_cast<uint16_t>(std::min<uint32_t>(drag_distance + moved, 65535u));
    }

    // Every flying collectable one step; those that have arrived leave the screen. One whose
    // icon has left the bar meanwhile (its set used, its puzzle solved) has nowhere to go.
    void update_flights(c_platform& platform)
    {
        for (auto it = collectables.begin(); it != collectables.end();) {
            c_ui_collectable* c = *it;
            if (puzzle_bar->contains(c->target) && !c->update_flight()) {
                ++it;
                continue;
            }
            on_collectable_arrived(platform, c->puzzle_index);
            game_screen->remove(c);
            it = collectables.erase(it);
        }
    }

    // The fades between the scene and a puzzle, 85 ticks each way: 84 steps of 3, then the end
    // value with the next sub-state.
    void step_fade(c_platform& platform, c_application_data& data)
    {
        const uint8_t a = fill_overlay.m_colour.a;
        switch (sub_state) {
        case sub_fade_to_puzzle:
        case sub_fade_from_puzzle:
            if (a < 252) {
                fill_overlay.set_alpha(static_cast<uint8_t>(a + 3));
            } else {
                fill_overlay.set_alpha(255);
                sub_state = sub_state == sub_fade_to_puzzle ? sub_fade_into_puzzle : sub_fade_into_scene;
            }
            break;
        case sub_fade_into_puzzle:
        case sub_fade_into_scene:
            if (a > 3) {
                fill_overlay.set_alpha(static_cast<uint8_t>(a - 3));
            } else {
                fill_overlay.set_alpha(0);
                if (sub_state == sub_fade_into_scene) {
                    sub_state = sub_scene;
                } else {
                    sub_state = sub_puzzle;
                    report_puzzle(platform, data, "start_puzzle", current_puzzle->index());
                }
            }
            break;
        default:
            break;
        }
    }

    // A tap on the nearest active, unvisited marker within its radius; the earlier one on a tie.
    bool tap_marker(c_platform& platform, c_application_data& data, const vec3& point)
    {
        c_object_puzzle* found = nullptr;
        float nearest = 0.0f;
        for (c_object_puzzle* marker : scene.puzzles) {
            if (!marker->active || marker->visited)
                continue;
            const float d = distance_squared_2d(marker->get_position(), point);
            if (d < marker->click_radius_squared() && (!found || d < nearest)) {
                found = marker;
                nearest = d;
            }
        }
        if (!found)
            return false;
        data.puzzle_discovery.play(platform);
        found->visited = 1;
        on_puzzle_found(found->puzzle_index);
        return true;
    }

    // Only the nearest pickable collectible whose icon is in the bar is tested, inside its
    // rectangle widened to at least 200 each way; a tap inside a farther one picks nothing.
    bool tap_collectible(c_platform& platform, c_application_data& data, const vec3& point)
    {
        c_object_collectible* nearest = nullptr;
        float nearest_distance = 0.0f;
        for (c_object_collectible* c : scene.collectibles) {
            if (!c->visible || puzzles.find(c->puzzle_index) == puzzles.end())
                continue;
            const float d = distance_squared_2d(c->get_position(), point);
            if (!nearest || d < nearest_distance) {
                nearest = c;
                nearest_distance = d;
            }
        }
        if (!nearest)
            return false;
        rect_data rect;
        rect.set(std::max(nearest->half_width, 200.0f), std::max(nearest->half_height, 200.0f));
        if (!is_point_in_rect(nearest->transform, rect, point))
            return false;

        data.item_found.play(platform);
        // World units to UI units. A camera without width (a camera node of scene_width 0) has
        // no scale to give: the copy keeps its size and starts in the middle of the screen.
        const float width = scene.camera.width;
        const bool has_width = width > 0.0f && std::isfinite(width);
        const float scale = has_width ? 2048.0f / width : 1.0f;
        float u = 0.0f, v = 0.0f;
        const vec3 at = nearest->get_position();
        if (has_width)
            scene.camera.world_to_ui(platform, at.x, at.y, u, v);
        c_ui_collectable* flying = game_screen->add(
            &platform, KILN_NEW c_ui_collectable(u, v, nearest->transform.rotation, nearest->half_width * scale,
                                                 nearest->half_height * scale, nearest->picked_material,
                                                 puzzles[nearest->puzzle_index], nearest->puzzle_index));
        collectables.push_back(flying);
        on_collectible_picked(platform, data, nearest);
        scene.remove_collectible(nearest);
        return true;
    }

    // With a full meter the first rule that finds something in view shows its hand.
    void hint(c_platform& platform, c_application_data& data)
    {
        if (hint_meter < 1.0f)
            return;
        const c_scene_camera& camera = scene.camera;
        auto in_view = [&camera](const vec3& p) { return camera.contains(p.x, p.y); };

        for (const auto& entry : puzzles) {
            if (entry.second->remaining != 0)
                continue;
            for (c_object_puzzle* marker : scene.puzzles) {
                if (marker->puzzle_index == entry.first && in_view(marker->get_position())) {
                    start_hint(platform, data);
                    tutorials.add_click_puzzle_ui(platform, entry.second, hand, marker->get_position());
                    return;
                }
            }
        }
        for (c_object_puzzle* marker : scene.puzzles) {
            if (marker->active && !marker->visited && in_view(marker->get_position())) {
                start_hint(platform, data);
                tutorials.add_click_puzzle_scene(platform, marker);
                return;
            }
        }
        for (c_object_collectible* c : scene.collectibles) {
            if (c->visible && puzzles.find(c->puzzle_index) != puzzles.end() && in_view(c->get_position())) {
                start_hint(platform, data);
                tutorials.add_click_collectible_scene(platform, c, &scene);
                return;
            }
        }
        data.error.play(platform);
    }

    // What every hint does before its hand is made.
    void start_hint(c_platform& platform, c_application_data& data)
    {
        data.puzzle_discovery.play(platform);
        tutorials.dismiss_all();
        hint_meter = 0.0f;
    }
};
