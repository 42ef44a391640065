// Every hint a chapter can give from its start, drawn in a real 800x600 window (Xvfb with Mesa in
// CI) on the generated data and read back. The hint button is pressed with a full meter, the
// hand fades in, and its target is then taken as found (a marker's icon joins the bar, as a tap
// would add it) before the next press, until the hints run out: every marker active at the start,
// then the collectibles of the sets in the bar. Each hand must show inside the scene's band,
// clear of what the UI draws over the scene (the bar's column where its icons rest, the
// buttons), and its picture must change the frame there.

#include "h/cstategame1.h"
#include "h/cstategame2.h"
#include "h/cstategame3.h"
#include "h/cstategame4.h"
#include "h/cstategame5.h"

#include "../chapter_state_fixture.h"
#include "chapter_window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// A rectangle of window pixels, x to the right and y down; empty when x1 <= x0 or y1 <= y0.
struct pixel_rect
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool inside(const pixel_rect& r) const { return x0 >= r.x0 && y0 >= r.y0 && x1 <= r.x1 && y1 <= r.y1; }
    bool overlaps(const pixel_rect& r) const { return x0 < r.x1 && r.x0 < x1 && y0 < r.y1 && r.y0 < y1; }
    bool holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

std::string text(const pixel_rect& r)
{
    return "(" + std::to_string(r.x0) + "," + std::to_string(r.y0) + ")-(" + std::to_string(r.x1) + "," +
           std::to_string(r.y1) + ")";
}

int difference(const rgba& a, const rgba& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

constexpr int seen = 30; // a pixel this far from another (sum over r, g, b) tells them apart

template <typename Chapter> struct chapter_hints : chapter_window<Chapter>
{
    using base = chapter_window<Chapter>;
    using base::chapter;
    using base::data;
    using base::platform;

    void write_data() override { game_data::link_game_data(true); }
    Chapter* make_chapter() override { return KILN_NEW Chapter(); }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            chapter->update(platform, data);
    }

    void event(uint8_t phase, int x, int y) { send_pointer(platform, *chapter, data, phase, x, y); }

    pixel_rect ui_rect(const vec3& centre, float half_width, float half_height)
    {
        pixel_rect r;
        ui_to_pixel(platform, centre.x - half_width, centre.y + half_height, r.x0, r.y0);
        ui_to_pixel(platform, centre.x + half_width, centre.y - half_height, r.x1, r.y1);
        return r;
    }

    // The scene's band as the view shows it, within the window: the letterbox covers the rest.
    pixel_rect band()
    {
        const c_scene_camera& camera = chapter->scene.camera;
        const vec3 c = camera.position + camera.pan_offset;
        pixel_rect r;
        world_to_pixel(platform, camera, c.x - camera.width, c.y + camera.width / 2.0f, r.x0, r.y0);
        world_to_pixel(platform, camera, c.x + camera.width, c.y - camera.width / 2.0f, r.x1, r.y1);
        r.x0 = std::max(r.x0, 0);
        r.y0 = std::max(r.y0, 0);
        r.x1 = std::min(r.x1, static_cast<int>(platform.m_width));
        r.y1 = std::min(r.y1, static_cast<int>(platform.m_height));
        return r;
    }

    // What the play screen draws over the scene: its buttons, and the bar's column from the
    // window's left edge to the right end of its resting icons (ring, glow, badge), top to bottom.
    std::vector<pixel_rect> ui_over_scene()
    {
        std::vector<pixel_rect> out;
        for (i_ui_element* e : chapter->game_screen->m_elements)
            if (auto* button = dynamic_cast<c_ui_element_button_push*>(e))
                out.push_back(ui_rect(button->m_transform.position, button->m_half_width, button->m_half_height));
        float right = -1e9f;
        for (const c_ui_puzzle* icon : chapter->puzzle_bar->icons) {
            const auto reach = [&right](const c_textured_quad& quad, const transform& at) {
                for (uint16_t i = 0; i < quad.m_quad.m_count; ++i)
                    right = std::max(right, at.position.x + quad.m_quad.m_p_positions[i].x);
            };
            reach(icon->ring_quad, icon->icon_placement);
            reach(icon->glow_quad, icon->icon_placement);
            reach(icon->icon_quad, icon->icon_placement);
            reach(icon->badge_quad, icon->badge_placement);
        }
        if (!chapter->puzzle_bar->icons.empty()) {
            pixel_rect column;
            int unused = 0;
            ui_to_pixel(platform, right, 0.0f, column.x1, unused);
            column.y1 = platform.m_height;
            out.push_back(column);
        }
        return out;
    }

    // Icons come in slid out and slide back to rest by themselves.
    void let_the_bar_rest()
    {
        const auto resting = [this] {
            for (const c_ui_puzzle* icon : chapter->puzzle_bar->icons)
                if (icon->expand != 0 || std::fabs(icon->offset.x - icon->target.x) > 0.5f ||
                    std::fabs(icon->offset.y - icon->target.y) > 0.5f)
                    return false;
            return true;
        };
        for (int i = 0; i < 1000 && !resting(); ++i)
            ticks(1);
        ASSERT_TRUE(resting());
    }

    // The hint button pressed and released where it shows; the press is handled on the next tick.
    void press_hint()
    {
        int x = 0, y = 0;
        ui_to_pixel(platform, chapter->hint_fill->m_transform.position.x, chapter->hint_fill->m_transform.position.y,
                    x, y);
        event(pointer_press, x, y);
        event(pointer_release, x, y);
        ticks(1);
    }

    // The hands at this moment: drawn alone on black with the scene's view, they cover `hand`
    // pixels within `box`; in the chapter's frame, `shown` pixels of the band differ from the same
    // frame with every hand unseen.
    void look(int& hand, pixel_rect& box, int& shown)
    {
        const int w = platform.m_width;
        platform.clear_screen();
        chapter->scene.camera.apply(platform);
        chapter->tutorials.render(platform);
        const std::vector<rgba> alone = read_back_frame(platform);
        hand = 0;
        box = pixel_rect{w, static_cast<int>(platform.m_height), 0, 0};
        for (size_t k = 0; k < alone.size(); ++k) {
            if (difference(alone[k], rgba(0, 0, 0, 255)) <= seen)
                continue;
            const int x = static_cast<int>(k) % w, y = static_cast<int>(k) / w;
            ++hand;
            box.x0 = std::min(box.x0, x);
            box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x + 1);
            box.y1 = std::max(box.y1, y + 1);
        }

        platform.clear_screen();
        chapter->render(platform, data);
        const std::vector<rgba> with = read_back_frame(platform);
        std::vector<uint8_t> alphas;
        for (auto& entry : chapter->tutorials.tutorials) {
            alphas.push_back(entry.second->alpha);
            entry.second->alpha = 0;
        }
        platform.clear_screen();
        chapter->render(platform, data);
        const std::vector<rgba> without = read_back_frame(platform);
        size_t i = 0;
        for (auto& entry : chapter->tutorials.tutorials)
            entry.second->alpha = alphas[i++];

        const pixel_rect visible = band();
        shown = 0;
        for (size_t k = 0; k < with.size(); ++k)
            if (visible.holds(static_cast<int>(k) % w, static_cast<int>(k) / w) && difference(with[k], without[k]) > seen)
                ++shown;
    }

    // The hand of the newest hint, over one swing of its bob.
    void expect_hand_in_view(const std::string& target)
    {
        SCOPED_TRACE(target);
        const pixel_rect visible = band();
        ticks(64); // the new hand fades in, the one before fades out
        for (int sample = 0; sample < 4; ++sample) {
            ticks(16);
            const std::vector<pixel_rect> covers = ui_over_scene();
            int hand = 0, shown = 0;
            pixel_rect box;
            look(hand, box, shown);
            ASSERT_GT(hand, 200) << "no hand drawn";
            EXPECT_TRUE(box.inside(visible)) << "hand " << text(box) << " outside the band " << text(visible);
            for (const pixel_rect& cover : covers)
                EXPECT_FALSE(box.overlaps(cover)) << "hand " << text(box) << " under the UI at " << text(cover);
            EXPECT_GE(shown * 10, hand * 9) << "of " << hand << " hand pixels " << shown << " show";
        }
    }

    void every_start_hint_shows_its_hand()
    {
        ticks(600); // the opening fade
        ASSERT_EQ(chapter->fill_overlay.m_colour.a, 0);
        ASSERT_EQ(chapter->sub_state, c_state_game::sub_scene);
        const c_scene_camera& camera = chapter->scene.camera;
        int markers_at_start = 0;
        for (const c_object_puzzle* m : chapter->scene.puzzles)
            if (m->active && !m->visited && camera.contains(m->get_position().x, m->get_position().y))
                ++markers_at_start;

        int marker_hints = 0, collectible_hints = 0;
        for (int round = 0; round < 64; ++round) {
            ASSERT_NO_FATAL_FAILURE(let_the_bar_rest());
            const uint16_t made = chapter->tutorials.counter;
            chapter->hint_meter = 1.0f;
            press_hint();
            if (chapter->tutorials.counter == made) {
                EXPECT_GE(chapter->hint_meter, 1.0f); // nothing to show: the meter stays full
                break;
            }
            EXPECT_LT(chapter->hint_meter, 0.01f);
            c_game_tutorial* tutorial = chapter->tutorials.find({chapter->tutorials.counter});
            ASSERT_NE(tutorial, nullptr);
            if (auto* on_marker = dynamic_cast<c_game_tutorial_click_puzzle_scene*>(tutorial)) {
                c_object_puzzle* marker = on_marker->marker;
                ASSERT_NO_FATAL_FAILURE(expect_hand_in_view("marker " + std::to_string(marker->puzzle_index)));
                // Found as a tap finds it: its icon joins the bar once the event has run.
                marker->visited = 1;
                chapter->on_puzzle_found(marker->puzzle_index);
                for (int i = 0; i < 10 && !chapter->puzzles.count(marker->puzzle_index); ++i)
                    ticks(1);
                ASSERT_EQ(chapter->puzzles.count(marker->puzzle_index), 1u);
                ++marker_hints;
            } else if (auto* on_item = dynamic_cast<c_game_tutorial_click_collectible_scene*>(tutorial)) {
                c_object_collectible* item = nullptr;
                for (c_object_collectible* c : chapter->scene.collectibles)
                    if (c == on_item->collectible)
                        item = c;
                ASSERT_NE(item, nullptr);
                ASSERT_NO_FATAL_FAILURE(expect_hand_in_view("collectible " + item->texture_file_name));
                item->visible = 0; // taken as found, without completing its set
                ++collectible_hints;
            } else {
                FAIL() << "a hint of a complete set at the start";
            }
        }
        EXPECT_EQ(marker_hints, markers_at_start);
        // Once every marker is found the bar holds their sets: their collectibles in view follow.
        if (markers_at_start > 0) {
            EXPECT_GT(collectible_hints, 0);
        }
    }
};

template <typename Chapter> struct hints_draw : chapter_hints<Chapter>
{
};
using chapters = ::testing::Types<c_state_game_1, c_state_game_2, c_state_game_3, c_state_game_4, c_state_game_5>;
TYPED_TEST_SUITE(hints_draw, chapters);
}

TYPED_TEST(hints_draw, EveryHintFromTheStartShowsItsHandInTheView)
{
    this->every_start_hint_shows_its_hand();
}
