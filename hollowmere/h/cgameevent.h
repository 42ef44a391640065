#pragma once
// A chapter's script: a queue of small events that each do one timed thing (wait, fade the
// screen, add a puzzle icon to the bar, show a tutorial, end the chapter) and say when they are
// done. The queue runs one event at a time, so pushing several writes a sequence.

#include "h/capplicationdata.h"
#include "h/cgamehint.h"
#include "h/cscenecharacter.h"
#include "h/cstategame.h"
#include "h/cuipuzzle.h"

#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"

#include <cstdint>

class i_game_event
{
public:
    virtual ~i_game_event() = default;
    // One tick; true when the event is finished.
    virtual bool update(c_platform& platform, c_state_game* state, c_application_data& data) = 0;
};

// N ticks: updated N + 1 times, the last update finishing it.
class c_game_event_wait : public i_game_event
{
public:
    uint16_t ticks;

    explicit c_game_event_wait(uint16_t n) : ticks(n) {}

    bool update(c_platform&, c_state_game*, c_application_data&) override
    {
        if (ticks == 0)
            return true;
        --ticks;
        return false;
    }
};

// From black to clear over about 1 / rate ticks; ends on exactly 0.
class c_game_event_fill_fade_in : public i_game_event
{
public:
    float alpha = 1.0f;
    float rate;

    explicit c_game_event_fill_fade_in(float r) : rate(r) {}

    bool update(c_platform&, c_state_game* state, c_application_data&) override
    {
        alpha -= rate;
        if (alpha > 0.0f) {
            state->fill_overlay.set_alpha(static_cast<uint8_t>(alpha * 255.0f));
            return false;
        }
        state->fill_overlay.set_alpha(0);
        return true;
    }
};

// From clear to black over about 1 / rate ticks; ends on exactly 255.
class c_game_event_fill_fade_out : public i_game_event
{
public:
    float alpha = 0.0f;
    float rate;

    explicit c_game_event_fill_fade_out(float r) : rate(r) {}

    bool update(c_platform&, c_state_game* state, c_application_data&) override
    {
        alpha += rate;
        if (alpha < 1.0f) {
            state->fill_overlay.set_alpha(static_cast<uint8_t>(alpha * 255.0f));
            return false;
        }
        state->fill_overlay.set_alpha(255);
        return true;
    }
};

// Shows the hand that walks ahead of the character; its handle goes where out points. Without a
// character there is nothing to show: the handle is the null one.
class c_game_event_hint_character_drag : public i_game_event
{
public:
    c_scene_character* character;
    c_game_tutorial_set* tutorials;
    tutorial_handle* out;

    c_game_event_hint_character_drag(c_scene_character* walker, c_game_tutorial_set* set, tutorial_handle* handle)
        : character(walker), tutorials(set), out(handle)
    {
    }

    bool update(c_platform& platform, c_state_game*, c_application_data&) override
    {
        const tutorial_handle made = character ? tutorials->add_drag_character(platform, character) : tutorial_handle();
        if (out)
            *out = made;
        return true;
    }
};

// The icon of puzzle index in the bar, counting down every collectible of that index the scene
// holds, pickable or not. A second icon of an index already in the bar is added all the same;
// the state's map keeps pointing to the first.
class c_game_event_add_puzzle : public i_game_event
{
public:
    uint16_t index;
    c_material* icon;
    c_material* hint;
    c_material* glow;
    c_material* circle;
    c_ui_font* font;
    uint16_t ui_id;

    c_game_event_add_puzzle(uint16_t puzzle_index, c_material* icon_material, c_material* hint_material,
                            c_material* glow_material, c_material* circle_material, c_ui_font* ui_font, uint16_t id)
        : index(puzzle_index), icon(icon_material), hint(hint_material), glow(glow_material), circle(circle_material),
          font(ui_font), ui_id(id)
    {
    }

    bool update(c_platform& platform, c_state_game* state, c_application_data&) override
    {
        uint16_t count = 0;
        for (const c_object_collectible* c : state->scene.collectibles)
            if (c->puzzle_index == index)
                ++count;
        c_ui_puzzle* added = state->puzzle_bar->add_puzzle(platform, icon, hint, glow, circle, font, count, ui_id);
        state->puzzles.emplace(index, added);
        return true;
    }
};

// The chapter is over: its number counts as completed (never lowering what was reached before)
// and the state asks for the title menu from its next tick on.
class c_game_event_complete_chapter : public i_game_event
{
public:
    bool update(c_platform&, c_state_game* state, c_application_data& data) override
    {
        data.persistent.raise_chapters_complete(state->chapter);
        state->quit = 1;
        return true;
    }
};

// A chapter's script; the chapter runs it once per tick after the base's update.
class c_game_event_queue : public c_ptr_list<i_game_event>
{
public:
    // The queue owns the event from now on.
    void push(i_game_event* event) { add(event); }

    // A chapter's opening: black for a while, then the scene fades in.
    void push_opening(uint16_t black_ticks)
    {
        push(KILN_NEW c_game_event_wait(black_ticks));
        push(KILN_NEW c_game_event_fill_fade_in(0.002f));
    }

    // A chapter's close: a while, a fade to black, and the chapter complete.
    void push_closing(uint16_t wait_ticks)
    {
        push(KILN_NEW c_game_event_wait(wait_ticks));
        push(KILN_NEW c_game_event_fill_fade_out(0.0015f));
        push(KILN_NEW c_game_event_complete_chapter);
    }

    // One tick of the first event; a finished event is deleted, and the next one gets its
    // first tick in the following call.
    void run_events(c_platform& platform, c_state_game* state, c_application_data& data)
    {
        if (empty())
            return;
        if (front()->update(platform, state, data))
            pop_front();
    }
};
