#pragma once
// The data generator: each kind of asset has its own source file with one entry point that
// writes its files into a program's data folder.

#include <filesystem>
#include <string>

// One program's data folder, such as data/hollowmere.
class c_data_folder
{
public:
    explicit c_data_folder(const std::filesystem::path& root) : m_root(root) {}

    // The full path of a file given relative to the folder; its parent folders are created.
    std::filesystem::path file(const std::string& relative) const
    {
        const std::filesystem::path path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        return path;
    }

private:
    std::filesystem::path m_root;
};

// textures_engine.cpp: the textures the engine's own screens and widgets use.
void make_engine_textures(const c_data_folder& folder);
// textures_chapter.cpp: the chapter screen's buttons, tutorial hand, puzzle-bar circle and
// trail dot.
void make_chapter_textures(const c_data_folder& folder);
// anims_grub.cpp: the grub creature's animation document and its texture.
void make_grub_animation(const c_data_folder& folder);
// anims_hover.cpp, anims_dragonfly.cpp: the title scene's two insects and their textures.
void make_hover_animation(const c_data_folder& folder);
void make_dragonfly_animation(const c_data_folder& folder);
// scene_c0.cpp: the title scene's level document, its layers' tile files and pictures.
void make_title_scene(const c_data_folder& folder);
// textures_menu.cpp: the title menu's title, chapter tiles, logo, light wash and pollen.
// textures_c1.cpp: the first chapter's thread, collectibles, and its puzzle icons and hints.
void make_chapter_1_textures(const c_data_folder& folder);
// anims_cocoon.cpp: the first chapter's two cocoons and their textures.
void make_cocoon_animations(const c_data_folder& folder);
// scene_c1.cpp: the first chapter's level document, its layers' tile files and pictures.
void make_chapter_1_scene(const c_data_folder& folder);
// scene_c1p2.cpp: the seed wheel's level document, its picture and the five seeds.
void make_seed_wheel_scene(const c_data_folder& folder);
// scene_c2p1.cpp, scene_c2p3.cpp: the second chapter's glow-worm chimes and picture tiles, with
// their pictures and the big glow-worm's animation.
void make_chime_scene(const c_data_folder& folder);
// textures_c2.cpp, anims_aphid.cpp, anims_weevil.cpp, anims_catcher.cpp, anims_crickets_c2.cpp,
// scene_c2.cpp: the second chapter's pictures, creatures and level document.
void make_chapter_2_textures(const c_data_folder& folder);
void make_aphid_animation(const c_data_folder& folder);
void make_weevil_animation(const c_data_folder& folder);
void make_catcher_animation(const c_data_folder& folder);
void make_chapter_2_cricket_animations(const c_data_folder& folder);
void make_chapter_2_scene(const c_data_folder& folder);
void make_tile_scene(const c_data_folder& folder);
// textures_c5.cpp: the fifth chapter's door, mushroom step, collectibles, icons and hints.
void make_chapter_5_textures(const c_data_folder& folder);
// anims_5bug.cpp, anims_moth.cpp, anims_fern.cpp: the fifth chapter's shield bug, its two moths
// and its fern.
void make_bug_animation(const c_data_folder& folder);
void make_moth_animations(const c_data_folder& folder);
void make_fern_animation(const c_data_folder& folder);
// scene_c5.cpp: the fifth chapter's level document, its layers' tile files and pictures.
void make_chapter_5_scene(const c_data_folder& folder);
// scene_c5p1.cpp, scene_c5p4.cpp, scene_c5p7.cpp: its jigsaw, night view and ring lock.
void make_moth_jigsaw_scene(const c_data_folder& folder);
void make_night_view_scene(const c_data_folder& folder);
void make_ring_lock_scene(const c_data_folder& folder);
void make_menu_textures(const c_data_folder& folder);
// textures_c3.cpp: the third chapter's collectibles, petal, and its puzzle icons and hints.
void make_chapter_3_textures(const c_data_folder& folder);
// anims_cricket.cpp, anims_pod.cpp, anims_balance.cpp, anims_bee.cpp: the third chapter's
// cricket, seed pods, balance and bee, with their textures.
void make_cricket_animation(const c_data_folder& folder);
void make_pod_animations(const c_data_folder& folder);
void make_balance_animation(const c_data_folder& folder);
void make_bee_animations(const c_data_folder& folder);
// scene_c3.cpp: the third chapter's level document, its layers' tile files and pictures.
void make_chapter_3_scene(const c_data_folder& folder);
// scene_c3p2.cpp: the pairs puzzle's level document, its picture, the leaf and the beetles.
void make_pairs_scene(const c_data_folder& folder);
// textures_c4.cpp: the fourth chapter's collectibles, petals, peg board pieces, icons and hints.
void make_chapter_4_textures(const c_data_folder& folder);
// anims_bee_c4.cpp, anims_stag.cpp, anims_stick.cpp, anims_maggot.cpp: the fourth chapter's creatures.
void make_chapter_4_bee_animation(const c_data_folder& folder);
void make_stag_animation(const c_data_folder& folder);
void make_stick_animation(const c_data_folder& folder);
void make_maggot_animation(const c_data_folder& folder);
// scene_c4.cpp: the fourth chapter's level document, its layers' tile files and pictures.
void make_chapter_4_scene(const c_data_folder& folder);
// scene_c4p3.cpp, scene_c4p5.cpp: the peg board's and the jigsaw's scenes and pictures.
void make_peg_board_scene(const c_data_folder& folder);
void make_jigsaw_scene(const c_data_folder& folder);
// sounds.cpp: the game's music loops, effects and chimes.
void make_game_sounds(const c_data_folder& folder);
// font.cpp: the bitmap font's page and description.
void make_font(const c_data_folder& folder);
// textures_level_editor.cpp: the level editor's path node mark.
void make_level_editor_textures(const c_data_folder& folder);
// textures_editor.cpp: the animation editor's own textures.
void make_editor_textures(const c_data_folder& folder);
// anims_beetle.cpp: the animation editor's sample document, a beetle, and its textures.
void make_beetle_animation(const c_data_folder& folder);
