#pragma once
// The seed wheel of the first chapter: forty seeds on a wooden wheel of eight spokes and five
// rings, every ring meant to hold the eight seeds of its own kind. The wheel starts scrambled,
// always the same way. A press picks the seed nearest the pointer; the release swaps it with the
// connected place nearest to where the pointer let go, and both seeds glide to their new places.
// Solved when every ring holds only its own seeds.

#include "h/capplicationdata.h"
#include "h/cgamepuzzle.h"
#include "h/cscene.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_draw.h"
#include "kiln2/kiln_geometry.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_state.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_type_transform.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

class c_game_puzzle_c1_p2 : public i_game_puzzle
{
public:
    static constexpr int spokes = 8;
    static constexpr int rings = 5;
    static constexpr int swapper_count = 88;
    static constexpr int scramble_swaps = 12;
    // The wheel scrambles the same way on every visit and in every run. With this value the 12
    // swaps are all different and leave 23 of the 40 seeds on rings not their own.
    static constexpr uint32_t scramble_seed = 634;
    static constexpr float seed_half_size = 172.0f;
    static constexpr float press_radius = 200.0f; // a press farther from every seed picks none
    static constexpr float glide = 0.1f;          // share of the way a seed glides each update

    class seed
    {
    public:
        c_textured_quad quad;
        transform current; // where it is drawn
        transform target;  // where it glides to
        uint16_t ring = 0; // the ring it belongs on

        seed(c_material* material, const transform& at, uint16_t own_ring)
            : quad(seed_half_size, seed_half_size, 0.0f, 1.0f, 0.0f, 1.0f, material), current(at), target(at),
              ring(own_ring)
        {
        }
    };

    struct slot
    {
        transform placement;
        c_game_puzzle_c1_p2::seed* seed = nullptr; // the one sitting here; not owned
    };

    // Two places whose seeds can be exchanged.
    class swapper
    {
    public:
        slot* slot_a;
        slot* slot_b;

        swapper(slot* a, slot* b) : slot_a(a), slot_b(b) {}

        // The two places exchange their seeds, which glide from where they are drawn.
        void swap()
        {
            std::swap(slot_a->seed, slot_b->seed);
            if (slot_a->seed)
                slot_a->seed->target = slot_a->placement;
            if (slot_b->seed)
                slot_b->seed->target = slot_b->placement;
        }

        bool holds(const slot* s) const { return slot_a == s || slot_b == s; }
        slot* other(const slot* s) const { return slot_a == s ? slot_b : slot_a; }
    };

    c_scene scene;
    c_ptr_list<seed> seeds;
    slot slots[spokes][rings]; // [spoke][ring]
    c_ptr_vector<swapper> swappers;
    slot* selected = nullptr; // picked by the last press

    c_game_puzzle_c1_p2() = default;
    c_game_puzzle_c1_p2(const c_game_puzzle_c1_p2&) = delete;
    c_game_puzzle_c1_p2& operator=(const c_game_puzzle_c1_p2&) = delete;

    // Builds the wheel already scrambled. Loading again builds it afresh, scrambled the same
    // way. A missing "c1p2.xml" leaves the wheel without its picture; it still plays.
    void load(c_platform& platform)
    {
        scene.load_letterbox_material(platform);
        scene.load(&platform, "c1p2.xml");
        selected = nullptr;
        completed = 0;
        seeds.clear();
        swappers.clear();

        for (int i = 0; i < spokes; ++i)
            for (int j = 0; j < rings; ++j)
                slots[i][j].placement = slot_placement(i, j);
        build_swappers();
        for (int i = 0; i < spokes; ++i)
            for (int j = 0; j < rings; ++j) {
                c_material* material = platform.get_material(seed_texture(j), false);
                slots[i][j].seed = seeds.add(KILN_NEW seed(material, slots[i][j].placement, static_cast<uint16_t>(j)));
            }

        kiln::srand(scramble_seed);
        for (int k = 0; k < scramble_swaps; ++k)
            swappers[static_cast<std::size_t>(kiln::rand()) % swappers.size()]->swap();
        // It shows up scrambled, nothing gliding.
        for (auto& spoke : slots)
            for (slot& s : spoke)
                s.seed->current = s.seed->target = s.placement;
    }

    void update(c_platform&, c_application_data&) override
    {
        for (seed* s : seeds)
            lerp_transform(s->current, s->target, glide, s->current);
        if (!completed)
            completed = solved() ? 1 : 0;
    }

    void render(c_platform& platform, c_application_data&) override
    {
        scene.render(platform);
        for (const seed* s : seeds)
            s->quad.render(platform, s->current);
    }

    // A press picks the nearest place within reach; the release swaps its seed with the
    // connected place nearest to the pointer, however far. Drags do nothing.
    void pointer(c_platform& platform, uint8_t phase, uint16_t, uint16_t, c_application_data&) override
    {
        float x = 0.0f, y = 0.0f;
        scene.camera.screen_to_world(platform, x, y);
        const vec3 point(x, y, 0.0f);
        if (phase == pointer_press)
            selected = nearest_slot(point);
        else if (phase == pointer_release && selected)
            swap_towards(point);
    }

    bool ui_event(c_platform&, c_application_data&, uint16_t) override { return false; }
    uint16_t index() override { return 2; }

    // Every place holds a seed of its own ring.
    bool solved() const
    {
        for (const auto& spoke : slots)
            for (int j = 0; j < rings; ++j)
                if (!spoke[j].seed || spoke[j].seed->ring != j)
                    return false;
        return true;
    }

    // Spoke 0 points up and the spokes follow clockwise; odd rings sit half a spoke further on.
    // A seed is turned so that its top faces the hub.
    static transform slot_placement(int spoke, int ring)
    {
        const float pi = 3.14159265358979323846f;
        const float r = 840.0f + 200.0f * static_cast<float>(ring);
        float a = static_cast<float>(spoke) * 2.0f * pi / spokes;
        if (ring % 2 == 1)
            a += pi / 8.0f;
        transform t;
        t.position = vec3(r * std::sin(a), r * std::cos(a), 0.0f);
        t.set_rotation(pi - a);
        return t;
    }

    static std::string seed_texture(int ring) { return "c1/p2/1aseed" + std::to_string(ring + 1) + ".bmp"; }

private:
    // Spoke by spoke, ring by ring: outwards on the spoke, outwards to the neighbouring spoke
    // (the one before it, which odd rings lean towards), and two rings outwards.
    void build_swappers()
    {
        for (int i = 0; i < spokes; ++i) {
            const int p = i == 0 ? spokes - 1 : i - 1;
            for (int j = 0; j < rings; ++j) {
                if (j < 4)
                    add_swapper(slots[i][j], slots[i][j + 1]);
                if (j < 4 && j % 2 == 0)
                    add_swapper(slots[i][j], slots[p][j + 1]);
                if (j < 4 && j % 2 == 1)
                    add_swapper(slots[p][j], slots[i][j + 1]);
                if (j < 3)
                    add_swapper(slots[i][j], slots[i][j + 2]);
            }
        }
    }

    void add_swapper(slot& a, slot& b) { swappers.add(KILN_NEW swapper(&a, &b)); }

    // Over every place in index order, the nearest within reach; the earlier one on a tie.
    slot* nearest_slot(const vec3& point)
    {
        slot* found = nullptr;
        float nearest = press_radius * press_radius;
        for (auto& spoke : slots)
            for (slot& s : spoke) {
                const float d = distance_squared_2d(s.placement.position, point);
                if (d < nearest) {
                    nearest = d;
                    found = &s;
                }
            }
        return found;
    }

    // The swapper of the selected place whose other place is nearest; the earlier one on a tie.
    void swap_towards(const vec3& point)
    {
        swapper* best = nullptr;
        float nearest = 0.0f;
        for (swapper* s : swappers) {
            if (!s->holds(selected))
                continue;
            const float d = distance_squared_2d(s->other(selected)->placement.position, point);
            if (!best || d < nearest) {
                best = s;
                nearest = d;
            }
        }
        if (best)
            best->swap();
    }
};
