#pragma once
// The memory game of the third chapter: twelve leaves lie face down, each hiding a beetle on its
// pale underside, two of every one of six kinds. The player turns two over; the same kind twice
// and both are taken away, otherwise both turn back after a while. Solved when no leaf is left.
// The deal comes from the game's running random sequence, so it differs from game to game.

#include "h/capplicationdata.h"
#include "h/cgamepuzzle.h"
#include "h/cscene.h"

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_draw.h"
#include "kiln2/kiln_geometry.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_type_transform.h"

#include <cstdint>
#include <string>
#include <utility>

class c_game_puzzle_c3_p2 : public i_game_puzzle
{
public:
    static constexpr int leaf_count = 12;
    static constexpr int shuffle_swaps = 128;
    static constexpr uint16_t reveal_ticks = 160; // both leaves stay up this long
    static constexpr float flip_step = 0.03f;     // of a whole turn, each drawn frame

    class leaf
    {
    public:
        c_textured_quad front;   // seen while the leaf is down
        c_textured_quad back;    // seen once turned
        c_textured_quad picture; // the beetle, over the back
        float flip = 0.0f;       // 0 down .. 1 up
        ::transform transform;
        uint16_t pair = 0;  // the two leaves of a pair share it
        uint8_t hidden = 1; // 1: turns (or stays) down

        leaf(uint16_t pair_number, c_material* front_material, c_material* back_material, c_material* picture_material)
            : front(1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, front_material),
              back(1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, back_material),
              picture(1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, picture_material), pair(pair_number)
        {
        }
        leaf(const leaf&) = delete;
        leaf& operator=(const leaf&) = delete;
        virtual ~leaf() = default;

        // One step of the turn, then the side it shows, narrowed by how far it has turned: the
        // leaf closes to a line and opens again on its other side.
        virtual void render(c_platform& platform)
        {
            if (hidden)
                flip = flip <= flip_step ? 0.0f : flip - flip_step;
            else
                flip = flip < 1.0f - flip_step ? flip + flip_step : 1.0f;

            if (flip < 0.5f) {
                const float w = 1.0f - 2.0f * flip;
                front.m_quad.set_rect(-512.0f * w, 512.0f * w, 1024.0f, -1024.0f);
                front.render(platform, transform);
            } else {
                const float w = 2.0f * flip - 1.0f;
                back.m_quad.set_rect(-512.0f * w, 512.0f * w, 1024.0f, -1024.0f);
                picture.m_quad.set_rect(-512.0f * w, 512.0f * w, 512.0f, -512.0f);
                back.render(platform, transform);
                picture.render(platform, transform);
            }
        }
    };

    c_scene scene;
    c_ptr_list<leaf> leaves; // still on the table, in dealt order
    leaf* m_p_selection_0 = nullptr;
    leaf* m_p_selection_1 = nullptr;
    uint16_t reveal_timer = 0; // 0: not counting

    c_game_puzzle_c3_p2() = default;
    c_game_puzzle_c3_p2(const c_game_puzzle_c3_p2&) = delete;
    c_game_puzzle_c3_p2& operator=(const c_game_puzzle_c3_p2&) = delete;

    // The beetle of a leaf: kinds 1 to 6, each in an "a" and a "b" pose.
    static std::string picture_texture(int leaf_number)
    {
        return "c3/p2/pair/beetle" + std::to_string(leaf_number / 2 + 1) + (leaf_number % 2 == 0 ? "a" : "b") + ".bmp";
    }

    // Deals the twelve leaves onto the places the graphics of "c3p2.xml" mark, in file order.
    // Places missing from the file leave their leaves at the origin; graphics past the twelfth
    // mark nothing. The leaves are drawn instead of the marks, so every mark leaves the scene.
    void load(c_platform& platform)
    {
        m_p_selection_0 = nullptr;
        m_p_selection_1 = nullptr;
        reveal_timer = 0;
        completed = 0;
        leaves.clear();

        scene.load_letterbox_material(platform);
        scene.load(&platform, "c3p2.xml");
        scene.set_camera("camera1");

        c_material* front = platform.get_material("c3/p2/pair/leaf_front.bmp", false);
        c_material* back = platform.get_material("c3/p2/pair/leaf_back.bmp", false);
        leaf* dealt[leaf_count];
        for (int k = 0; k < leaf_count; ++k)
            dealt[k] = KILN_NEW leaf(static_cast<uint16_t>(k / 2), front, back,
                                     platform.get_material(picture_texture(k), false));

        for (int k = 0; k < shuffle_swaps; ++k) {
            const int i = kiln::rand() % leaf_count;
            const int j = kiln::rand() % leaf_count;
            if (i != j)
                std::swap(dealt[i], dealt[j]);
        }
        for (leaf* l : dealt)
            leaves.add(l);

        int leaf_counter = 0;
        while (!scene.graphics.empty()) {
            c_scene_graphic* place = scene.graphics.front();
            if (leaf_counter < leaf_count)
                dealt[leaf_counter]->transform = place->transform;
            scene.remove_graphic(place);
            ++leaf_counter;
        }
    }

    void update(c_platform&, c_application_data&) override
    {
        if (!completed && leaves.empty())
            completed = 1;
        if (reveal_timer == 0 || --reveal_timer > 0)
            return;
        KILN_ASSERT(m_p_selection_0);
        KILN_ASSERT(m_p_selection_1);
        if (m_p_selection_0->pair == m_p_selection_1->pair) {
            erase_leaf(m_p_selection_0);
            erase_leaf(m_p_selection_1);
        } else {
            m_p_selection_0->hidden = 1;
            m_p_selection_1->hidden = 1;
        }
        m_p_selection_0 = nullptr;
        m_p_selection_1 = nullptr;
    }

    void render(c_platform& platform, c_application_data&) override
    {
        scene.render(platform);
        for (leaf* l : leaves)
            l->render(platform);
    }

    // Press, drag and release alike turn up the leaf nearest the pointer, so a press on one
    // leaf and a drag ending nearer another picks both.
    void pointer(c_platform& platform, uint8_t, uint16_t, uint16_t, c_application_data&) override
    {
        float x = 0.0f, y = 0.0f;
        scene.camera.screen_to_world(platform, x, y);
        leaf* nearest = nearest_leaf(vec3(x, y, 0.0f));
        if (!nearest)
            return;
        if (!m_p_selection_0) {
            m_p_selection_0 = nearest;
            nearest->hidden = 0;
        } else if (nearest != m_p_selection_0 && !m_p_selection_1) {
            m_p_selection_1 = nearest;
            nearest->hidden = 0;
            reveal_timer = reveal_ticks;
        }
    }

    bool ui_event(c_platform&, c_application_data&, uint16_t) override { return false; }
    uint16_t index() override { return 2; }

    // Over the leaves in dealt order, however far; the earlier one on a tie.
    leaf* nearest_leaf(const vec3& point) const
    {
        leaf* found = nullptr;
        float nearest = 0.0f;
        for (leaf* l : leaves) {
            const float d = distance_squared_2d(l->transform.position, point);
            if (!found || d < nearest) {
                found = l;
                nearest = d;
            }
        }
        return found;
    }

private:
    void erase_leaf(const leaf* taken)
    {
        for (auto it = leaves.begin(); it != leaves.end(); ++it)
            if (*it == taken) {
                leaves.erase(it);
                return;
            }
    }
};
