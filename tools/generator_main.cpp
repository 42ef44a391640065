// Writes the run-time data of the game and of the animation editor under the folder given as
// the only argument: <folder>/hollowmere and <folder>/posecraft.

// The engine's documents are built with its tracking allocation.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "generator.h"

#include <cairo.h>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kiln_data_generator <data folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    try {
        const c_data_folder game(root / "hollowmere");
        const c_data_folder editor(root / "posecraft");
        make_engine_textures(game);
        make_engine_textures(editor);
        make_chapter_textures(game);
        make_font(game);
        make_font(editor);
        make_editor_textures(editor);
        make_beetle_animation(editor);
        // The game's grub, to open in the editor as it is.
        make_grub_animation(editor);
        make_game_sounds(game);
        make_grub_animation(game);
        make_hover_animation(game);
        make_dragonfly_animation(game);
        make_title_scene(game);
        make_menu_textures(game);
        make_level_editor_textures(game);
        make_chapter_1_textures(game);
        make_cocoon_animations(game);
        make_chapter_1_scene(game);
        make_seed_wheel_scene(game);
        make_chapter_2_textures(game);
        make_aphid_animation(game);
        make_weevil_animation(game);
        make_catcher_animation(game);
        make_chapter_2_cricket_animations(game);
        make_chapter_2_scene(game);
        make_chime_scene(game);
        make_tile_scene(game);
        make_chapter_3_textures(game);
        make_cricket_animation(game);
        make_pod_animations(game);
        make_balance_animation(game);
        make_bee_animations(game);
        make_chapter_3_scene(game);
        make_pairs_scene(game);
        make_chapter_4_textures(game);
        make_chapter_4_bee_animation(game);
        make_stag_animation(game);
        make_stick_animation(game);
        make_maggot_animation(game);
        make_chapter_4_scene(game);
        make_peg_board_scene(game);
        make_jigsaw_scene(game);
        make_chapter_5_textures(game);
        make_bug_animation(game);
        make_moth_animations(game);
        make_fern_animation(game);
        make_chapter_5_scene(game);
        make_moth_jigsaw_scene(game);
        make_night_view_scene(game);
        make_ring_lock_scene(game);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kiln_data_generator: %s\n", e.what());
        return 1;
    }
    // Drops Cairo's caches so a leak check at exit sees only our own blocks.
    cairo_debug_reset_static_data();
    return 0;
}
