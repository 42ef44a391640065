#pragma once
// The puzzle bar: a column of puzzle icons along the left edge of a chapter's play screen, and
// the collectibles that fly into them. An icon shows its puzzle's picture and, while its set is
// incomplete, how many collectibles are still missing; a tap slides it out to show a hint picture
// of what to collect, and a tap on a complete icon selects the set for dropping on the scene.
// A collectible tapped in the scene becomes a flying copy that drifts up, is pulled into its icon,
// shrinks there, counts the icon down by one and bursts into sparkles.

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_draw.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_state.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_type_rgba.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_ui.h"
#include "kiln2/kiln_ui_component_text.h"
#include "kiln2/kiln_ui_element.h"
#include "kiln2/kiln_ui_font.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>

class c_ui_puzzle : public i_ui_element
{
public:
    // A sparkle of a burst: it flies off the badge, falls and shrinks away.
    class particle
    {
    public:
        c_textured_quad quad;
        transform placement;
        vec3 velocity;
        float decay;
        float scale = 1.0f;
        float size;

        // Three successive draws of the game's generator: x speed, y speed, decay.
        particle(float half_size, const rgba& colour, const transform& at, c_material* material)
            : quad(half_size, half_size, 0.0f, 1.0f, 0.0f, 1.0f, material), placement(at), size(half_size)
        {
            quad.m_quad.set_colour(colour);
            const float r1 = static_cast<float>(kiln::rand());
            const float r2 = static_cast<float>(kiln::rand());
            const float r3 = static_cast<float>(kiln::rand());
            velocity = vec3((r1 / 32767.0f - 0.5f) * 4.0f, (r2 / 32767.0f - 0.5f) * 4.0f, 0.0f);
            decay = 1.0f - (r3 * 0.03f / 32767.0f + 0.01f);
        }

        // True once the sparkle has shrunk away.
        bool step()
        {
            scale *= decay;
            if (scale < 0.1f)
                return true;
            placement.position += velocity;
            velocity.y += 0.05f;
            velocity.x *= decay;
            const float h = scale * size;
            quad.m_quad.set_rect(-h, h, h, -h);
            return false;
        }
    };

    static constexpr float icon_half_size = 96.0f;
    static constexpr float rest_x = -886.0f;
    static constexpr float slide_out = 350.0f;
    static constexpr uint16_t pulse_ticks = 120;
    static constexpr uint16_t expand_ticks = 180;

    c_ptr_list<particle> particles;
    ui_position position;
    c_material* sparkle_material; // the state's "circle.bmp"; not owned
    c_textured_quad icon_quad;
    c_textured_quad hint_quad;
    c_textured_quad glow_quad;
    c_textured_quad ring_quad;
    c_textured_quad panel_quad;
    c_textured_quad badge_quad;
    c_ui_component_text count_text;
    transform icon_placement;  // the icon, its ring and its glow
    transform panel_placement; // the hint picture and its panel
    transform badge_placement; // the count badge; sparkles start here
    uint16_t pulse = pulse_ticks;
    vec3 offset; // the slide, from position
    vec3 target;
    uint16_t remaining;
    uint16_t ui_id; // queued when a complete icon is tapped
    rgba rest_colour = rgba(0, 0, 0, 255);
    uint16_t expand = expand_ticks; // while non-zero the icon is slid out, showing its hint
    uint8_t dragging = 0;
    uint8_t closed = 0;
    uint8_t removable = 0;

    // A new icon comes in from the left at its place start in the column, slid out at first.
    c_ui_puzzle(c_material* icon, c_material* hint, c_material* glow, c_material* sparkle, c_ui_font* font,
                uint16_t remaining_count, uint16_t id, float start)
        : position(rest_x, 0.0f, ui_anchor_left), sparkle_material(sparkle),
          icon_quad(icon_half_size, icon_half_size, 0.0f, 1.0f, 0.0f, 1.0f, icon),
          hint_quad(140.0f, 140.0f, 0.0f, 1.0f, 0.0f, 1.0f, hint),
          glow_quad(211.2f, 211.2f, 0.0f, 1.0f, 0.0f, 1.0f, glow),
          ring_quad(116.0f, 116.0f, 0.0f, 1.0f, 0.0f, 1.0f, sparkle),
          panel_quad(160.0f, 160.0f, 0.0f, 1.0f, 0.0f, 1.0f, sparkle),
          badge_quad(38.4f, 38.4f, 0.0f, 1.0f, 0.0f, 1.0f, sparkle), offset(-200.0f, start, 0.0f),
          remaining(remaining_count), ui_id(id)
    {
        glow_quad.m_quad.set_colour(255, 255, 200, 255);
        ring_quad.m_quad.set_colour(rest_colour);
        panel_quad.m_quad.set_colour(rest_colour);
        badge_quad.m_quad.set_colour(rest_colour);
        count_text.set_font(font);
        count_text.set_alignment(ui_anchor_centre);
        set_count_text();
    }

    void layout(c_platform* platform) override
    {
        position.resolve(platform);
        place();
    }

    void update(c_platform*, c_ui_callback*) override
    {
        if (closed) {
            target.x = -slide_out;
            if (offset.x < -300.0f)
                removable = 1;
        } else {
            if (dragging)
                expand = 10;
            if (expand > 0) {
                --expand;
                target.x = slide_out;
            } else {
                target.x = 0.0f;
            }
        }
        offset += (target - offset) * 0.05f;
        place();

        if (pulse > 0) {
            const float h = icon_half_size + 12.0f * (0.5f - std::cos(static_cast<float>(pulse) * 4.0f * 3.14159265f / 120.0f));
            icon_quad.m_quad.set_rect(-h, h, h, -h);
            --pulse;
        }

        for (auto it = particles.begin(); it != particles.end();)
            it = (*it)->step() ? particles.erase(it) : std::next(it);
    }

    void draw(c_platform* platform) override
    {
        for (const particle* p : particles)
            p->quad.render(*platform, p->placement);
        ring_quad.render(*platform, icon_placement);
        panel_quad.render(*platform, panel_placement);
        if (remaining > 0)
            badge_quad.render(*platform, badge_placement);
        else
            glow_quad.render(*platform, icon_placement);
        icon_quad.render(*platform, icon_placement);
        hint_quad.render(*platform, panel_placement);
        if (remaining > 0)
            count_text.draw(platform, badge_placement);
    }

    // A press on the icon: an incomplete one slides out (again) to show its hint, a complete one
    // selects its set. A closed icon is on its way out and takes no presses: its set is used.
    bool pointer(c_platform*, uint8_t phase, uint16_t, uint16_t, float ui_x, float ui_y,
                 c_ui_callback* callback) override
    {
        if (phase != pointer_press || closed)
            return false;
        const vec3& c = icon_placement.position;
        if (ui_x < c.x - icon_half_size || ui_x > c.x + icon_half_size || ui_y < c.y - icon_half_size ||
            ui_y > c.y + icon_half_size)
            return false;
        if (remaining > 0) {
            expand = expand_ticks;
        } else {
            dragging = 1;
            ring_quad.m_quad.set_colour(255, 255, 255, 255);
            callback->push_event(ui_id);
        }
        return true;
    }

    void end_set_drag()
    {
        dragging = 0;
        ring_quad.m_quad.set_colour(rest_colour);
    }

    void close()
    {
        closed = 1;
        dragging = 0;
        expand = 0;
        glow_quad.m_quad.set_colour(0, 0, 0, 0);
    }

    // A pulse under way runs to its end.
    void pulse_start()
    {
        if (pulse == 0)
            pulse = pulse_ticks;
    }

    // One collectible has arrived. A count already at 0 stays there: more arrivals than the
    // set had never make a complete icon incomplete again.
    void burst()
    {
        if (remaining > 0)
            --remaining;
        set_count_text();
        for (int i = 0; i < 16; ++i)
            particles.add(KILN_NEW particle(38.0f, rest_colour, badge_placement, sparkle_material));
    }

    vec3 centre() const { return icon_placement.position; }

private:
    void set_count_text()
    {
        char text[16];
        std::snprintf(text, sizeof(text), "%d", static_cast<int>(remaining));
        count_text.set_text(text, kiln::ui::white);
    }

    // The placements from the last resolved position and the slide.
    void place()
    {
        icon_placement.position = vec3(position.m_screen_x + offset.x, position.m_screen_y + offset.y, 0.0f);
        badge_placement.position = icon_placement.position + vec3(180.0f, 0.0f, 0.0f);
        panel_placement.position = icon_placement.position + vec3(-300.0f, 0.0f, 0.0f);
    }
};

// The icons in the bar by puzzle index; the bar owns them.
using puzzle_icon_map = std::map<uint16_t, c_ui_puzzle*>;

class c_ui_puzzle_bar : public c_ui_element_group
{
public:
    static constexpr float rest_extent = 252.0f;
    static constexpr float slid_extent = 340.0f;

    std::list<c_ui_puzzle*> icons; // in the order added; the group owns them

    ~c_ui_puzzle_bar() override { icons.clear(); }

    // The new icon comes in below those already there.
    c_ui_puzzle* add_puzzle(c_platform& platform, c_material* icon, c_material* hint, c_material* glow,
                            c_material* sparkle, c_ui_font* font, uint16_t remaining, uint16_t ui_id)
    {
        const float n = static_cast<float>(icons.size());
        c_ui_puzzle* puzzle =
            add(&platform, KILN_NEW c_ui_puzzle(icon, hint, glow, sparkle, font, remaining, ui_id, -(n * rest_extent) / 2.0f));
        icons.push_back(puzzle);
        return puzzle;
    }

    void end_set_drags()
    {
        for (c_ui_puzzle* icon : icons)
            icon->end_set_drag();
    }

    void close_icon(c_ui_puzzle* icon)
    {
        if (contains(icon))
            icon->close();
    }

    bool contains(const c_ui_puzzle* icon) const
    {
        for (const c_ui_puzzle* i : icons)
            if (i == icon)
                return true;
        return false;
    }

    // The icons step, those that have left are deleted, and the rest form a column centred on
    // y 0, the first at the top, each taking more room while slid out.
    void update(c_platform* platform, c_ui_callback* callback) override
    {
        c_ui_element_group::update(platform, callback);
        float height = 0.0f;
        for (auto it = icons.begin(); it != icons.end();) {
            c_ui_puzzle* icon = *it;
            if (icon->removable) {
                it = icons.erase(it);
                remove(icon);
                continue;
            }
            height += icon->expand ? slid_extent : rest_extent;
            ++it;
        }
        float y = height / 2.0f;
        for (c_ui_puzzle* icon : icons) {
            const float half = (icon->expand ? slid_extent : rest_extent) / 2.0f;
            y -= half;
            icon->target.y = y;
            y -= half;
        }
    }
};

// A collectible on its way to its icon in the bar.
class c_ui_collectable : public c_ui_element_graphic
{
public:
    c_ui_puzzle* target; // not owned
    vec3 velocity;
    uint16_t age = 0;
    float half_width;
    float half_height;
    uint8_t fade = 255;
    uint16_t puzzle_index;
    uint8_t burst_done = 0;

    // At (x, y) in UI units around the window's centre, turned by rotation.
    c_ui_collectable(float x, float y, float rotation, float hw, float hh, c_material* material, c_ui_puzzle* icon,
                     uint16_t index)
        : c_ui_element_graphic(x, y, ui_anchor_centre, hw, hh, material), target(icon), half_width(hw),
          half_height(hh), puzzle_index(index)
    {
        m_transform.set_rotation(rotation);
    }

    ~c_ui_collectable() override = default;

    // One tick of the flight; true once it has shrunk into the icon. For 30 ticks the pull is
    // away from the icon, so the copy first drifts off, rising, then speeds into the icon.
    bool update_flight()
    {
        if (age < 60)
            velocity.y += 0.06f;
        velocity *= 0.98f;
        const vec3 d = target->centre() - m_transform.position;
        const float dist = std::sqrt(d.x * d.x + d.y * d.y);
        if (dist < 50.0f) {
            if (!burst_done) {
                target->burst();
                burst_done = 1;
            }
            target->pulse_start();
            velocity *= 0.6f;
            half_width *= 0.8f;
            half_height *= 0.8f;
            set_half_size(half_width, half_height);
            if (fade > 0) {
                --fade;
                set_colour(rgba(255, 255, 255, fade));
            }
            if (half_width < 1.0f && half_height < 1.0f)
                return true;
        }
        // Exactly on the centre there is no direction to pull in.
        if (dist > 0.0f)
            velocity += (d / dist) * ((static_cast<float>(age) - 30.0f) * 0.001f);
        move_by(velocity);
        ++age;
        return false;
    }

private:
    // The layout position moves along, so a new layout keeps the copy where it has flown to.
    void move_by(const vec3& v)
    {
        m_transform.position.x += v.x;
        m_transform.position.y += v.y;
        m_position.m_x += v.x;
        m_position.m_y += v.y;
    }
};
