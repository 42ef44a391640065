#pragma once
// The glow-worm chimes of the second chapter: a memory game. The puzzle plays a sequence, each
// chime lighting one glow-worm and sounding its note; the player then taps the glow-worms in
// the same order. Three rounds of growing length must be repeated without a mistake; a mistake,
// or any press while the puzzle plays or pauses, starts again from the first round.
//
// The glow-worms are the graphics of "c2p1.xml", in scene order: graphic i is node i and sounds
// the application's glowworm_sounds[i].

#include "h/capplicationdata.h"
#include "h/cgamepuzzlescene.h"
#include "h/cscene.h"
#include "h/csceneanim.h"

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_state.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_ui.h"

#include <cstdint>

class c_game_puzzle_c2_p1 : public c_game_puzzle_scene
{
public:
    static constexpr const char* level_file = "c2p1.xml";
    static constexpr uint16_t glow_full = 200;
    static constexpr uint16_t chime_delay = 50;
    static constexpr uint16_t opening_wait = 500;
    static constexpr uint16_t round_pause = 200;
    static constexpr uint16_t mistake_pause = 100;
    static constexpr int round_count = 3;
    static constexpr std::size_t least_nodes = 8; // the highest node the rounds name is 7
    // Node indexes in playing order.
    static constexpr uint16_t rounds[round_count][6] = {{3, 2}, {6, 3, 0, 4}, {7, 4, 2, 1, 5, 6}};
    static constexpr uint16_t round_lengths[round_count] = {2, 4, 6};

    enum : uint8_t
    {
        mode_play = 0,   // the sequence plays, or waits before it
        mode_repeat = 1, // the player repeats it
        mode_mistake = 3,
    };

    struct node
    {
        c_scene_graphic* graphic = nullptr; // the glow-worm's light, in the puzzle scene
        vec3 position;
        uint16_t glow = 0; // 0 .. glow_full
    };

    struct chime
    {
        uint16_t node = 0;
        uint16_t delay = chime_delay; // ticks until the next chime
    };

    c_ptr_vector<node> nodes;
    c_ptr_vector<chime> chimes; // the current round's sequence
    uint8_t mode = mode_play;
    uint16_t timer = 0;
    uint16_t position = 0; // the next chime to play or to expect
    uint16_t round = 0;
    c_scene_anim* glow_anim = nullptr;
    uint8_t unplayable = 0; // too few glow-worms: solved on the first update

    c_game_puzzle_c2_p1() = default;
    c_game_puzzle_c2_p1(const c_game_puzzle_c2_p1&) = delete;
    c_game_puzzle_c2_p1& operator=(const c_game_puzzle_c2_p1&) = delete;

    void load(c_platform& platform)
    {
        load_scene(platform, level_file);
        completed = 0;
        mode = mode_play;
        timer = opening_wait;
        round = 0;
        set_round();
        nodes.clear();
        for (c_scene_graphic* graphic : scene.graphics) {
            graphic->quad.m_quad.set_alpha(0);
            node* n = nodes.add(KILN_NEW node);
            n->graphic = graphic;
            n->position = graphic->transform.position;
        }
        unplayable = has_enough_pieces(least_nodes, level_file) ? 0 : 1;
        glow_anim = scene.find_anim("anims/glowbig.xml");
        if (glow_anim)
            glow_anim->play_anims(c_scene_anim::change_anims_node("idle", 128, "idle", 128));
    }

    // The sequence of the current round; none past the last.
    void set_round()
    {
        chimes.clear();
        position = 0;
        if (round >= round_count)
            return;
        for (uint16_t k = 0; k < round_lengths[round]; ++k)
            chimes.add(KILN_NEW chime)->node = rounds[round][k];
    }

    void update(c_platform& platform, c_application_data& data) override
    {
        update_ui(platform, data, ui);
        if (unplayable) {
            completed = 1;
            return;
        }
        for (node* n : nodes) {
            if (n->glow > 0) {
                --n->glow;
                n->graphic->quad.m_quad.set_alpha(static_cast<uint8_t>(static_cast<float>(n->glow) / glow_full * 255.0f));
            } else {
                n->graphic->quad.m_quad.set_alpha(0);
            }
        }
        step_mode(platform, data);
        scene.update(platform);
    }

    // Presses only. While the player repeats, the nearest glow-worm within reach answers; any
    // other press is a mistake.
    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_application_data& data) override
    {
        if (ui.pointer(&platform, phase, dx, dy, this) || phase != pointer_press || unplayable)
            return;
        if (mode != mode_repeat) {
            mode = mode_mistake;
            return;
        }
        const int taken = nearest_piece(nodes, pointer_in_world(platform));
        if (taken < 0)
            return;
        KILN_ASSERT(position < chimes.size());
        if (static_cast<uint16_t>(taken) != chimes[position]->node) {
            mode = mode_mistake;
            return;
        }
        sound(platform, data, static_cast<uint16_t>(taken));
        if (++position < chimes.size())
            return;
        // The round is done: the worms celebrate, and the next round follows a pause.
        mode = mode_play;
        if (glow_anim)
            glow_anim->play_anims(c_scene_anim::change_anims_node("celebrate", 256, "idle", 128));
        ++round;
        set_round();
        timer = round_pause;
        if (chimes.empty())
            completed = 1;
    }

    uint16_t index() override { return 1; }

private:
    // Node i lights up and sounds its note.
    void sound(c_platform& platform, c_application_data& data, uint16_t i)
    {
        nodes[i]->glow = glow_full;
        if (i < c_application_data::glowworm_count)
            data.glowworm_sounds[i].play(platform);
    }

    void step_mode(c_platform& platform, c_application_data& data)
    {
        switch (mode) {
        case mode_play:
            if (timer > 0) {
                --timer;
            } else if (position < chimes.size()) {
                const chime* c = chimes[position];
                timer = c->delay;
                sound(platform, data, c->node);
                ++position;
            } else {
                position = 0;
                mode = mode_repeat;
            }
            break;
        case mode_mistake:
            mode = mode_play;
            timer = mistake_pause;
            round = 0;
            data.error.play(platform);
            set_round();
            break;
        default:
            break;
        }
    }
};
