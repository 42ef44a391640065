#pragma once
// The credits: large blocks of text that scroll through the title scene in world space, below
// the view's centre, as a procession that never ends. A block enters at the right of the
// camera, moves left and goes back to the end of the queue once it has passed the left side.

#include "h/cscene.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_type_rgba.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_ui_component_text.h"
#include "kiln2/kiln_ui_font.h"

#include <cstdint>
#include <ctime>
#include <string>

class c_credits_manager
{
public:
    // A block of the procession; the base draws nothing.
    class credit_node
    {
    public:
        float width = 0.0f; // extent along the scroll, used only for spacing
        ::transform transform; // x is the scroll position

        virtual ~credit_node() = default;
        virtual void render(c_platform&) const {}
    };

    class credit_text : public credit_node
    {
    public:
        c_ui_component_text text;

        credit_text(float block_width, const std::string& s, c_ui_font* font)
        {
            width = block_width;
            text.set_font(font);
            text.set_alignment(0);
            text.set_scale(5.0f);
            text.set_wrap_width(2000);
            text.set_text(s, rgba(255, 255, 255, 255));
        }

        void render(c_platform& platform) const override { text.draw(&platform, transform); }
    };

    static constexpr float speed = 10.0f;
    static constexpr float margin = 5000.0f; // blocks enter and leave this far from the camera
    static constexpr float entry_y = -1400.0f;
    static constexpr float text_width = 4000.0f;
    static constexpr float gap_width = 12000.0f;
    static constexpr int opening_variants = 2;
    static constexpr int block_count = 22;

    c_ptr_list<credit_node> waiting; // in the order they will enter
    c_ptr_list<credit_node> active;  // on show, oldest first
    float distance = 0.0f;           // scrolled since the last block entered

    c_credits_manager() = default;
    c_credits_manager(const c_credits_manager&) = delete;
    c_credits_manager& operator=(const c_credits_manager&) = delete;

    // Once per menu enter: reseeds the game's generator, picks one of the two openings, then
    // the fixed blocks and a long empty gap before the procession starts again.
    void build(c_ui_font* font)
    {
        waiting.clear();
        active.clear();
        distance = 0.0f;
        kiln::srand(static_cast<uint32_t>(std::time(nullptr)));
        const int r = kiln::rand() % opening_variants;
        add(text_width, opening_text(r), font);
        for (int i = 0; i < block_count; ++i)
            add(text_width, block_text(i), font);
        add(gap_width, "", font);
    }

    void add(float width, const std::string& text, c_ui_font* font)
    {
        waiting.add(KILN_NEW credit_text(width, text, font));
    }

    // One 60 Hz step against the scene camera's x. Blocks move between the lists without
    // allocating: at most one enters and one leaves a step.
    void update(const c_scene& scene)
    {
        const float camera_x = scene.camera.position.x;
        for (credit_node* node : active)
            node->transform.position.x -= speed;
        distance += speed;

        float gap = 0.0f;
        if (!active.empty())
            gap += active.back()->width / 2.0f;
        if (!waiting.empty())
            gap += waiting.front()->width / 2.0f;
        if (!waiting.empty() && gap < distance) {
            credit_node* node = waiting.front();
            active.splice(active.end(), waiting, waiting.begin());
            node->transform.position.x = camera_x + margin;
            node->transform.position.y = entry_y;
            distance = 0.0f;
        }

        if (!active.empty() && active.front()->transform.position.x < camera_x - margin)
            waiting.splice(waiting.end(), active, active.begin());
    }

    void render(c_platform& platform) const
    {
        for (const credit_node* node : active)
            node->render(platform);
    }

    // Each block is a role and invented names, plain ASCII, at most four lines of at most
    // 2000 units at the credits' scale.
    static const char* opening_text(int variant)
    {
        static const char* const texts[opening_variants] = {
            "Hollowmere\nA tale of small things\nin a wide meadow",
            "Hollowmere\nMade with care\nby the people of Qvex",
        };
        return texts[variant];
    }

    static const char* block_text(int index)
    {
        static const char* const texts[block_count] = {
            "Game design\nWren Ashdown\nPip Calloway",
            "Story\nMarigold Fenwick",
            "Art direction\nHollis Brightwater",
            "Scene painting\nJuno Larkspur\nEdda Thornby",
            "Creature design\nTobin Reedwell\nSaffi Quillon",
            "Animation\nOona Bracken\nCasper Wendle\nLinnet Moss",
            "Programming\nAlder Pennick\nRosalind Hatch",
            "Engine\nMerritt Vance",
            "Tools\nIvo Castellane",
            "Level design\nNell Ambergate\nFinch Orlow",
            "Puzzle design\nCorin Maddox\nTeodora Plum",
            "Music\nAugustin Fairweather",
            "Sound design\nBryony Kettle",
            "Writing\nMabel Sorrel\nDorian Quaile",
            "User interface\nLark Benedetti",
            "Production\nHettie Graves",
            "Testing\nRowan Pike\nElsie Marchbank\nOtto Brannock",
            "Player support\nGideon Brisk",
            "Translation\nYara Holt\nSven Aldous",
            "Our families\nfor their patience",
            "Special thanks\nthe meadow, the pond\nand everyone who\nstopped to look",
            "Thank you\nfor playing",
        };
        return texts[index];
    }
};
