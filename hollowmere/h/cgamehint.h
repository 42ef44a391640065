#pragma once
// Tutorial hands: a pointing hand ("hand.bmp") that fades in next to something the player should
// touch, bobs while it waits and fades out once its job is done. The chapter base makes three
// kinds for its hint button; chapters make the others from their scripts. All of a chapter's
// hands live in one set, which steps them, draws them between the scene and the UI, and deletes
// each one once it has faded out for good.
//
// The set hands out handles, not pointers: a hand may be deleted behind its creator's back (a
// hint dismisses every hand), and a handle of a deleted hand simply finds nothing.

#include "h/cobjectcollectible.h"
#include "h/cobjectpuzzle.h"
#include "h/cscene.h"
#include "h/cscenecharacter.h"
#include "h/cscenepath.h"
#include "h/cuipuzzle.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_draw.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_type_vec.h"
#include "kiln2/kiln_ui_element.h"

#include <cmath>
#include <cstdint>

class c_game_tutorial
{
public:
    uint8_t dismissed = 0; // asks the hand to fade out; it finishes once faded

    // What every hand has: its quad, where it points (world units), its bob and its fade.
    c_textured_quad quad;
    transform placement;
    vec3 offset; // the bob, added to the placement when drawing
    uint8_t alpha = 0;
    float phase = 0.0f;

    virtual ~c_game_tutorial() = default;
    // Once, when the set takes the hand.
    virtual void init(c_platform&) {}
    // One tick; true when the hand is done and may be deleted.
    virtual bool update(c_platform&, const puzzle_icon_map&) { return true; }
    virtual void render(c_platform&) {}

protected:
    void set_up_quad(c_platform& platform)
    {
        quad.init(256.0f, 256.0f, 0.0f, 1.0f, 0.0f, 1.0f, platform.get_material("hand.bmp", false));
    }

    // A hand that starts unseen at the start of its bob.
    void start_hidden(c_platform& platform)
    {
        alpha = 0;
        phase = 0.0f;
        set_up_quad(platform);
    }

    // One tick of a hand that points, fading in, until it is dismissed or `done`, and then fades
    // out; true once it has faded out for good.
    bool point_until(bool done, bool wide)
    {
        if (alpha == 0 && dismissed)
            return true;
        if (done)
            dismissed = 1;
        if (wide)
            bob_wide();
        else
            bob_pointing();
        if (dismissed)
            fade_out(alpha);
        else
            fade_in(alpha);
        return false;
    }

    static void fade_in(uint8_t& a) { a = a >= 251 ? 255 : static_cast<uint8_t>(a + 4); }
    static void fade_out(uint8_t& a) { a = a <= 4 ? 0 : static_cast<uint8_t>(a - 4); }

    // Back and forth along a slanted line, once about every 63 ticks, below and right of the
    // anchor.
    void bob_pointing()
    {
        phase += 0.1f;
        offset.y = std::cos(phase) * 24.0f - 60.0f;
        offset.x = -offset.y * 0.7f + 36.0f;
    }

    void bob_wide()
    {
        phase += 0.1f;
        offset.y = std::cos(phase) * 40.0f;
        offset.x = -offset.y * 0.7f;
    }

    // The quad at the anchor moved by the bob.
    void draw_at(c_platform& platform, const vec3& anchor)
    {
        quad.m_quad.set_alpha(alpha);
        transform t = placement;
        t.position = anchor + offset;
        quad.render(platform, t);
    }
};

// Points first at a complete icon in the bar (with the state's UI hand), then, once the player
// holds the set, at the marker where it is to be dropped (with its own hand in the scene).
class c_game_tutorial_click_puzzle_ui : public c_game_tutorial
{
public:
    c_ui_puzzle* icon;             // compared with the bar's icons; read only while it is one
    c_ui_element_graphic* ui_hand; // the state's UI hand
    uint8_t ui_alpha = 0;
    vec3 anchor;
    transform icon_transform; // the icon's placement when last seen in the bar

    c_game_tutorial_click_puzzle_ui(c_ui_puzzle* puzzle_icon, c_ui_element_graphic* hand, const vec3& marker_position)
        : icon(puzzle_icon), ui_hand(hand), anchor(marker_position + vec3(200.0f, -240.0f, 0.0f))
    {
    }

    void init(c_platform& platform) override
    {
        ui_alpha = 0;
        alpha = 0;
        phase = 0.0f;
        icon_transform = icon->icon_placement;
        ui_hand->m_quad.m_quad.set_alpha(0);
        ui_hand->m_transform = icon_transform;
        set_up_quad(platform);
    }

    bool update(c_platform&, const puzzle_icon_map& puzzles) override
    {
        if (ui_alpha == 0 && alpha == 0 && dismissed) {
            ui_hand->m_quad.m_quad.set_alpha(0);
            return true;
        }
        // An icon that has left the map is closing and will soon be deleted: the hand stays
        // where it last saw it.
        uint8_t dragging = 0;
        if (holds(puzzles, icon)) {
            dragging = icon->dragging;
            icon_transform = icon->icon_placement;
        } else {
            dismissed = 1;
        }
        bob_pointing();
        ui_hand->m_quad.m_quad.set_alpha(ui_alpha);
        ui_hand->m_transform = icon_transform;
        ui_hand->m_transform.position += offset;
        if (!dismissed && !dragging)
            fade_in(ui_alpha);
        else
            fade_out(ui_alpha);
        if (!dismissed && dragging)
            fade_in(alpha);
        else
            fade_out(alpha);
        return false;
    }

    void render(c_platform& platform) override { draw_at(platform, anchor); }

private:
    static bool holds(const puzzle_icon_map& puzzles, const c_ui_puzzle* p)
    {
        for (const auto& entry : puzzles)
            if (entry.second == p)
                return true;
        return false;
    }
};

// Points at an unvisited marker until it is tapped.
class c_game_tutorial_click_puzzle_scene : public c_game_tutorial
{
public:
    c_object_puzzle* marker; // the scene's; markers stay for the scene's life

    explicit c_game_tutorial_click_puzzle_scene(c_object_puzzle* puzzle_marker) : marker(puzzle_marker) {}

    void init(c_platform& platform) override { start_hidden(platform); }

    bool update(c_platform&, const puzzle_icon_map&) override { return point_until(marker->visited, false); }

    void render(c_platform& platform) override
    {
        draw_at(platform, marker->get_position() + vec3(200.0f, -240.0f, 0.0f));
    }
};

// Points at a collectible until it is picked. A picked collectible is deleted, so the hand keeps
// the place it was made at and only compares the pointer with the scene's list.
class c_game_tutorial_click_collectible_scene : public c_game_tutorial
{
public:
    const c_object_collectible* collectible; // compared, never read after construction
    const c_scene* scene;
    vec3 anchor;

    c_game_tutorial_click_collectible_scene(const c_object_collectible* item, const c_scene* owner)
        : collectible(item), scene(owner), anchor(item->get_position() + vec3(200.0f, -240.0f, 0.0f))
    {
    }

    void init(c_platform& platform) override { start_hidden(platform); }

    bool update(c_platform&, const puzzle_icon_map&) override { return point_until(!in_scene(), false); }

    void render(c_platform& platform) override { draw_at(platform, anchor); }

private:
    bool in_scene() const
    {
        for (const c_object_collectible* c : scene->collectibles)
            if (c == collectible)
                return true;
        return false;
    }
};

// Points at a spot of the scene until its creator dismisses it.
class c_game_tutorial_click_scene : public c_game_tutorial
{
public:
    vec3 anchor;

    explicit c_game_tutorial_click_scene(const vec3& point) : anchor(point + vec3(280.0f, -320.0f, 0.0f)) {}

    void init(c_platform& platform) override { start_hidden(platform); }

    bool update(c_platform&, const puzzle_icon_map&) override { return point_until(false, true); }

    void render(c_platform& platform) override { draw_at(platform, anchor); }
};

// A hand that walks ahead of the character along the paths, to show that it can be dragged
// there. At a dead end it rests, fades out and starts again from wherever the character stands.
class c_game_tutorial_drag_character : public c_game_tutorial
{
public:
    static constexpr float step_length = 15.0f;
    // A walk crosses at most this many paths in one tick, so a ring of paths with next to no
    // length cannot hold the tick.
    static constexpr int max_paths_a_tick = 256;

    c_scene_character* character; // the scene's
    uint8_t at_end = 0;
    uint16_t wait = 100;
    c_scene_path_node* node = nullptr;
    c_scene_path_node::path* path = nullptr;
    float t = 0.0f;

    explicit c_game_tutorial_drag_character(c_scene_character* walker) : character(walker) { restart(); }

    void restart()
    {
        node = character->node;
        path = character->path;
        t = character->path_t;
        placement.position = character->get_position();
        at_end = 0;
        wait = 100;
    }

    void init(c_platform& platform) override
    {
        set_up_quad(platform);
        alpha = 0;
    }

    bool update(c_platform&, const puzzle_icon_map&) override
    {
        if (alpha == 0 && dismissed)
            return true;
        if (!dismissed && wait > 0) {
            if (alpha < 251) {
                alpha = static_cast<uint8_t>(alpha + 4);
            } else {
                alpha = 255;
                if (at_end)
                    --wait;
                else
                    walk();
            }
        } else {
            fade_out(alpha);
            if (alpha == 0 && !dismissed && !character->dragging)
                restart();
        }
        return false;
    }

    void render(c_platform& platform) override
    {
        if (path && path->target)
            lerp_vec3(node->transform.position, path->target->transform.position, t, placement.position);
        quad.m_quad.set_alpha(alpha);
        quad.render(platform, placement);
    }

private:
    // 15 world units on, across as many paths as that takes.
    void walk()
    {
        float left = step_length;
        for (int crossed = 0; left > 0.0f; ++crossed) {
            // No path, or one without length, leads nowhere.
            if (!path || !path->target || !(path->length > 0.0f) || crossed == max_paths_a_tick) {
                at_end = 1;
                return;
            }
            const float step = left / path->length;
            if (step <= 1.0f - t) {
                t += step;
                return;
            }
            left -= (1.0f - t) * path->length;
            t = 1.0f;
            c_scene_path_node* end = path->target;
            vec2 d(end->transform.position.x - node->transform.position.x,
                   end->transform.position.y - node->transform.position.y);
            d.normalise();
            c_scene_path_node::path* next = end->pick_path(d);
            if (!next) {
                at_end = 1;
                return;
            }
            node = end;
            path = next;
            t = 0.0f;
        }
    }
};

// Which hand a creator made; the null handle (id 0) finds nothing.
struct tutorial_handle
{
    uint16_t id = 0;
};

class c_game_tutorial_set
{
public:
    uint16_t counter = 0;
    c_ptr_map<uint16_t, c_game_tutorial> tutorials; // by id, so in order of creation

    c_game_tutorial_set() = default;
    c_game_tutorial_set(const c_game_tutorial_set&) = delete;
    c_game_tutorial_set& operator=(const c_game_tutorial_set&) = delete;

    // The set owns the hand from now on.
    uint16_t add(c_platform& platform, c_game_tutorial* tutorial)
    {
        tutorial->init(platform);
        ++counter;
        tutorials.add(counter, tutorial);
        return counter;
    }

    tutorial_handle add_click_puzzle_ui(c_platform& platform, c_ui_puzzle* icon, c_ui_element_graphic* ui_hand,
                                        const vec3& marker_position)
    {
        return {add(platform, KILN_NEW c_game_tutorial_click_puzzle_ui(icon, ui_hand, marker_position))};
    }

    tutorial_handle add_click_puzzle_scene(c_platform& platform, c_object_puzzle* marker)
    {
        return {add(platform, KILN_NEW c_game_tutorial_click_puzzle_scene(marker))};
    }

    tutorial_handle add_click_collectible_scene(c_platform& platform, const c_object_collectible* collectible,
                                                const c_scene* scene)
    {
        return {add(platform, KILN_NEW c_game_tutorial_click_collectible_scene(collectible, scene))};
    }

    tutorial_handle add_drag_character(c_platform& platform, c_scene_character* character)
    {
        return {add(platform, KILN_NEW c_game_tutorial_drag_character(character))};
    }

    tutorial_handle add_click_scene(c_platform& platform, const vec3& point)
    {
        return {add(platform, KILN_NEW c_game_tutorial_click_scene(point))};
    }

    // The hand of a handle, or null once it has been deleted.
    c_game_tutorial* find(tutorial_handle handle) const
    {
        const auto it = tutorials.find(handle.id);
        return it == tutorials.end() ? nullptr : it->second;
    }

    void update(c_platform& platform, const puzzle_icon_map& puzzles)
    {
        for (auto it = tutorials.begin(); it != tutorials.end();) {
            const auto here = it++;
            if (here->second->update(platform, puzzles))
                tutorials.erase(here);
        }
    }

    // In world units, after the scene and before the UI.
    void render(c_platform& platform)
    {
        for (auto& entry : tutorials)
            entry.second->render(platform);
    }

    // A handle whose hand is gone, or the null handle, changes nothing.
    void dismiss(tutorial_handle handle)
    {
        if (c_game_tutorial* tutorial = find(handle))
            tutorial->dismissed = 1;
    }

    void dismiss_all()
    {
        for (auto& entry : tutorials)
            entry.second->dismissed = 1;
    }
};
