#pragma once
// What the first chapter's tests share: the chapter entered on the generated game data, as every
// chapter's tests enter theirs, and the grub's way to its end.

#include "h/cstategame1.h"

#include "test_chapter_state_fixture.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_xml_parse.h"
#include "kiln2/kiln_xml_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace chapter1
{
using game_data::link_game_data;

// Replaces "c1.xml" in the working folder by the generated one changed by edit.
inline void write_changed_level(const std::function<void(c_scene&)>& edit)
{
    game_data::write_changed_level("c1.xml", edit);
}
}

class chapter1_fixture : public chapter_state_fixture<c_state_game_1>
{
protected:
    // The grub put at the end of its way, as if walked there; it hangs some 520 updates later.
    void bring_grub_to_its_end()
    {
        c_scene_character_c1* grub = chapter->character;
        c_scene_path_node* end = node("end");
        for (c_scene_path_node* n : chapter->scene.path_nodes)
            for (c_scene_path_node::path* p : n->paths)
                if (p->target == end) {
                    grub->node = n;
                    grub->path = p;
                }
        grub->path_t = 1.0f;
    }

    void hang_grub()
    {
        bring_grub_to_its_end();
        ASSERT_GT(ticks_until([&] { return chapter->character->phase == c_scene_character_c1::phase_hanging; }, 700), 0);
        ticks(1);
    }

    // The hanging grub tapped through marker 1.
    void start_thread()
    {
        hang_grub();
        ASSERT_EQ(chapter->marker1->active, 1);
        tap_world(chapter->marker1->get_position());
        ASSERT_EQ(chapter->marker1->visited, 1);
    }

    // The icon of a puzzle added as the add-puzzle event does.
    c_ui_puzzle* add_icon(uint16_t index, uint16_t remaining)
    {
        c_ui_puzzle* icon = chapter->puzzle_bar->add_puzzle(
            platform, chapter->icon_materials[index], chapter->hint_materials[index], chapter->glow_material,
            chapter->circle_material, chapter->font, remaining, static_cast<uint16_t>(index + c_state_game::first_set_id));
        chapter->puzzles.emplace(index, icon);
        return icon;
    }

    // How many hands of each kind are alive.
    template <typename T> int hands() const
    {
        int n = 0;
        for (const auto& entry : chapter->tutorials.tutorials)
            if (dynamic_cast<const T*>(entry.second))
                ++n;
        return n;
    }
};
