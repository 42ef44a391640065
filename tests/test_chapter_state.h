#pragma once
// A chapter made for the tests of the chapter machinery: it loads the test chapter's level
// document (see test_chapter_data.h), activates its three markers, and plays a script as a real
// chapter would: a found marker adds its icon to the bar, set 0 dropped near marker 0 starts a
// fake puzzle, and the solved puzzle ends the chapter. It writes down every hook it receives.

#include "h/cgameevent.h"
#include "h/cgamepuzzle.h"
#include "h/cstategame.h"

#include "test_chapter_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test_chapter
{
// A puzzle that does nothing until told: it completes on complete(), or on a tap once armed.
class c_fake_puzzle : public i_game_puzzle
{
public:
    uint16_t puzzle_index = 0;
    uint8_t complete_on_tap = 1;
    int updates = 0;
    int renders = 0;
    std::vector<uint8_t> phases; // the pointer events it received

    void update(c_platform&, c_application_data&) override { ++updates; }
    void render(c_platform&, c_application_data&) override { ++renders; }
    void pointer(c_platform&, uint8_t phase, uint16_t, uint16_t, c_application_data&) override
    {
        phases.push_back(phase);
        if (phase == pointer_release && complete_on_tap)
            completed = 1;
    }
    uint16_t index() override { return puzzle_index; }
    void complete() { completed = 1; }
};

// What the chapter saw, kept outside it: the application deletes the chapter at a switch.
struct chapter_record
{
    std::vector<std::string> hooks;
    int menu_requests = 0; // ticks that ended with the title menu requested
};

class c_state_game_test : public c_state_game
{
public:
    chapter_record* record;
    c_game_event_queue events;
    c_fake_puzzle puzzle;
    c_material* icon_material = nullptr;
    c_material* hint_material = nullptr;
    uint16_t start_set = 0;      // the set that starts the puzzle
    float start_radius = 512.0f; // how near marker 0 it must be dropped
    uint8_t accept_sets = 1;
    uint8_t start_puzzle_on_use = 1; // else a used set only changes the scene
    uint8_t opening_fade = 0;        // fade in from black at enter, as real chapters do

    c_state_game_test(chapter_record* r, uint16_t chapter_number = 1) : c_state_game(chapter_number), record(r) {}

    void enter(c_platform& platform, c_application_data& data) override
    {
        c_state_game::enter(platform, data);
        scene.load(&platform, level_file);
        scene.set_camera("default");
        for (c_object_puzzle* marker : scene.puzzles)
            marker->active = 1;
        icon_material = platform.get_material(icon_texture, false);
        hint_material = platform.get_material(hint_texture, false);
        if (opening_fade)
            events.push(KILN_NEW c_game_event_fill_fade_in(0.05f));
    }

    void update(c_platform& platform, c_application_data& data) override
    {
        c_state_game::update(platform, data);
        events.run_events(platform, this, data);
        if (data.switch_requested && data.next_state == c_application_data::state_menu)
            ++record->menu_requests;
    }

    void on_tap_nothing(c_platform&, c_application_data&) override { note("tap nothing"); }
    void on_character_tapped(c_platform&, c_application_data&) override { note("character tapped"); }
    void on_character_dragged(c_platform&, c_application_data&) override { note("character dragged"); }

    void on_collectible_picked(c_platform&, c_application_data&, c_object_collectible* c) override
    {
        // Read while it still exists (the sanitizers would see a read after its deletion).
        note("picked " + std::to_string(c->puzzle_index) + " at " + std::to_string(static_cast<int>(c->get_position().x)));
    }

    void on_puzzle_found(uint16_t index) override
    {
        note("found " + std::to_string(index));
        events.push(KILN_NEW c_game_event_add_puzzle(index, icon_material, hint_material, glow_material, circle_material,
                                                     font, static_cast<uint16_t>(index + first_set_id)));
    }

    void on_puzzle_completed(c_platform&, c_application_data&, uint16_t index) override
    {
        note("completed " + std::to_string(index));
        // Back in the scene first (two fades of 85 ticks), then the end.
        events.push(KILN_NEW c_game_event_wait(200));
        events.push(KILN_NEW c_game_event_complete_chapter);
    }

    void on_collectable_arrived(c_platform&, uint16_t index) override { note("arrived " + std::to_string(index)); }

    bool use_set(c_platform&, c_application_data&, uint16_t set, float x, float y, float) override
    {
        note("use set " + std::to_string(set));
        const vec3 d = vec3(x, y, 0) - marker_positions[0];
        if (!accept_sets || set != start_set || d.length_squared_2d() >= start_radius * start_radius)
            return false;
        if (start_puzzle_on_use) {
            current_puzzle = &puzzle;
            sub_state = sub_fade_to_puzzle;
        }
        return true;
    }

    void note(const std::string& s) { record->hooks.push_back(s); }
};
}
