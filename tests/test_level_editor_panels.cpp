// The level editor's panels and selections without a window: what enter shows, the add table
// with its conditions and the numbers its boxes read, the toggles of each panel, and
// previous, next and remove over three objects, one and none.

#include "test_level_editor_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using editor_ids = c_state_editor;

// The labels refresh_texts keeps, then the graphics label.
std::vector<std::string> labels(const c_state_editor& e)
{
    // Reads the eight texts in a fixed order so one vector comparison checks them all; the first
    // test relies on the graphics text sitting last, since only it differs.
    std::vector<std::string> out;
    for (const c_ui_element_text* label : {e.layer_label, e.camera_label, e.puzzle_label, e.collectible_label,
                                           e.level_label, e.anim_label, e.path_label, e.graphic_label})
        out.push_back(label->m_text.m_text);
    return out;
}
}

// SetUp has already run enter and resize, so this reads the state a freshly entered editor has
// before any id, drag or update.
TEST_F(level_editor, EnterShowsTheFilePanelOverAnEmptyScene)
{
    c_state_editor& e = ed();
    EXPECT_TRUE(e.panels[c_state_editor::panel_file]->m_enabled);
    // Starting at 1 assumes panel_file is index 0; if it were not, the file panel would be
    // expected both enabled and disabled.
    for (int k = 1; k < c_state_editor::panel_count; ++k)
        EXPECT_FALSE(e.panels[k]->m_enabled) << k;
    for (const c_ui_element_button_push* button : e.panel_buttons)
        EXPECT_TRUE(button->m_enabled);
    EXPECT_EQ(e.file_name_box->get_text(), "file.xml");
    // Seven empty texts and "none" only for graphics, so the graphics label starts with text of
    // its own while the others start blank.
    EXPECT_EQ(labels(e), (std::vector<std::string>{"", "", "", "", "", "", "", "none"}));
    EXPECT_EQ(e.autosave_countdown, 6000);
    EXPECT_EQ(e.scene.camera.area_width, 4096.0f);
    EXPECT_TRUE(e.scene.levels.empty() && e.scene.path_nodes.empty() && e.scene.cameras.empty());
    EXPECT_EQ(e.ui.m_p_active_screen, e.screen);
    // Ten buttons, then the ten panels, on the one screen.
    EXPECT_EQ(e.screen->m_elements.size(), 20u);
    // The eleventh element is panels[0], so all ten panel buttons come before any panel in the
    // screen's element order.
    EXPECT_EQ(*std::next(e.screen->m_elements.begin(), 10), e.panels[0]);
    // Indexed by panel number: adding or removing one control in a panel changes only that panel's
    // entry.
    const size_t counts[c_state_editor::panel_count] = {3, 9, 8, 8, 10, 2, 6, 18, 12, 9};
    for (int k = 0; k < c_state_editor::panel_count; ++k)
        EXPECT_EQ(e.panels[k]->m_children.size(), counts[k]) << k;
}

TEST_F(level_editor, ControlsKeepToTheLeftEdgeOfAnyWindow)
{
    // 800x600: 341.3 units beyond the square on either side. 1000x500: 1024.
    struct window_case
    {
        uint16_t w, h;
        float extra;
    };
    // The extra is half of the width beyond the height, in UI units where the height spans 2048:
    // for 800x600 that is 100 pixels times 2048/600, which is 341.3; for 1000x500, 250 pixels
    // times 2048/500, which is 1024; a window taller than wide gives none.
    for (const window_case& c : {window_case{800, 600, 200.0f * 1024.0f / 600.0f}, window_case{1000, 500, 1024.0f},
                                 window_case{600, 800, 0.0f}}) {
        set_window(c.w, c.h);
        ed().resize(platform, data);
        // Only x shifts with the window: each control keeps its place relative to the left edge,
        // and the y values checked below stay the same in all three cases.
        EXPECT_FLOAT_EQ(ed().panel_buttons[0]->m_position.m_screen_x, -896.0f - c.extra);
        // Panel buttons sit 256 units apart, so button 9 is at -896 + 2304 = 1408 before the
        // shift.
        EXPECT_FLOAT_EQ(ed().panel_buttons[9]->m_position.m_screen_x, -896.0f + 256.0f * 9 - c.extra);
        EXPECT_FLOAT_EQ(ed().panel_buttons[9]->m_position.m_screen_y, 960.0f);
        EXPECT_FLOAT_EQ(ed().layer_previous_button->m_position.m_screen_x, -896.0f - c.extra);
        EXPECT_FLOAT_EQ(ed().layer_next_button->m_position.m_screen_x, -640.0f - c.extra);
        EXPECT_FLOAT_EQ(ed().play_once_speed_box->m_position.m_screen_x, -256.0f - c.extra);
        EXPECT_FLOAT_EQ(ed().change_timeline->m_position.m_screen_y, -960.0f);
    }
}

TEST_F(level_editor, PanelButtonsShowOnePanelAtATime)
{
    // Walking from the last panel down makes panel 0 the last one opened, which the check after
    // the unknown ids depends on.
    for (int k = c_state_editor::panel_count - 1; k >= 0; --k) {
        open(k);
        for (int j = 0; j < c_state_editor::panel_count; ++j)
            EXPECT_EQ(ed().panels[j]->m_enabled, j == k) << k << " " << j;
    }
    // Ids 0 and above 72 do nothing and never discard what is queued behind them.
    for (const uint16_t unknown : {0, 73, 1000, 65535})
        EXPECT_FALSE(ed().ui_event(platform, data, unknown));
    // Still panel 0 alone, as the reverse loop left it, so none of the unknown ids switched a
    // panel.
    EXPECT_TRUE(ed().panels[0]->m_enabled);
}

TEST_F(level_editor, AddsWithoutTheirConditionAddNothing)
{
    // Each of these five adds needs a selected level, and none exists yet because no level has
    // been added.
    const uint16_t needs_level[] = {editor_ids::id_layer_add, editor_ids::id_puzzle_add, editor_ids::id_collectible_add,
                                    editor_ids::id_anim_add, editor_ids::id_graphic_add};
    // Valid file names are typed first, so the missing level, not a missing file, is what stops
    // the puzzle and graphic adds.
    type(ed().puzzle_file_box, "anims/bug.xml");
    type(ed().graphic_file_box, "seed.bmp");
    for (const uint16_t add : needs_level)
        id(add);
    EXPECT_TRUE(scene().layers.empty() && scene().puzzles.empty() && scene().collectibles.empty() &&
                scene().anims.empty() && scene().graphics.empty());

    // With a level now present, only the file names can keep puzzles and graphics out.
    add_level();
    // The placeholder puzzle file name, and bitmaps that cannot be read.
    type(ed().puzzle_file_box, "file name");
    id(editor_ids::id_puzzle_add);
    // Fixtures for the bitmap names below: a .bmp whose bytes are text, a plain file standing
    // where a folder is expected, and a folder with a bitmap's name.
    write("not_a_picture.bmp", "hello");
    write("textures/file", "x");
    std::filesystem::create_directories("textures/folder.bmp");
    // Each name fails differently: empty, absent, a directory, a path through a plain file, and a
    // file that is no picture.
    for (const char* bitmap : {"", "missing.bmp", "folder.bmp", "file/under.bmp", "../not_a_picture.bmp"}) {
        type(ed().graphic_file_box, bitmap);
        id(editor_ids::id_graphic_add);
    }
    EXPECT_TRUE(scene().puzzles.empty());
    EXPECT_TRUE(scene().graphics.empty());
}

TEST_F(level_editor, UntouchedBoxesGiveThePlaceholders)
{
    // No level is added first: a level add needs none, and the layer and collectible adds that
    // follow use the level it selects.
    id(editor_ids::id_level_add);
    ASSERT_EQ(scene().levels.size(), 1u);
    EXPECT_EQ(scene().levels.front()->name, "level name");
    EXPECT_EQ(ed().current_level, scene().levels.front());
    EXPECT_EQ(ed().level_label->m_text.m_text, "level name");

    id(editor_ids::id_layer_add);
    const c_scene_layer* layer = ed().current_layer;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->file_name, "layer_file");
    EXPECT_EQ(layer->tile_scale, 0.0f);
    EXPECT_EQ(layer->perspective_factor, 0.0f);
    EXPECT_EQ(layer->texture_size, 512);
    EXPECT_EQ(layer->transform.position, vec3(0, 0, 0));
    // The layer records its level by name as well as by being in that level's list, checked at the
    // end.
    EXPECT_EQ(layer->level_name, "level name");

    id(editor_ids::id_collectible_add);
    const c_object_collectible* seed = ed().current_collectible;
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->texture_file_name, "file name");
    EXPECT_EQ(seed->picked_file_name, "picked file name");
    EXPECT_EQ(seed->puzzle_index, 0);
    EXPECT_EQ(seed->half_width, 0.0f); // no such picture

    id(editor_ids::id_camera_add);
    ASSERT_NE(ed().current_camera, nullptr);
    EXPECT_EQ(ed().current_camera->name, "camera name");
    // The new camera's scene width equals the scene camera's area width seen on entering.
    EXPECT_EQ(ed().current_camera->scene_width, 4096.0f);

    id(editor_ids::id_path_add);
    ASSERT_NE(ed().current_path_node, nullptr);
    EXPECT_EQ(ed().current_path_node->name, "path name");
    EXPECT_TRUE(ed().current_path_node->paths.empty());

    // Each object belongs to the selected level's lists too.
    const c_scene_level* level = ed().current_level;
    EXPECT_EQ(level->layers, std::vector<c_scene_layer*>{ed().current_layer});
    EXPECT_EQ(level->collectibles, std::vector<c_object_collectible*>{ed().current_collectible});
}

TEST_F(level_editor, NumbersInBoxesReadAsTheDocumentReadsThem)
{
    struct number_case
    {
        const char* text;
        uint16_t u16;
        float f;
    };
    // Integers wrap modulo 65536 (-1 gives 65535, 70000 gives 70000 - 65536 = 4464), while the two
    // 30-digit values give 65535 and 0 instead; leading digits are read up to the first other
    // character, a leading space is skipped, and text without digits gives 0, as the untouched
    // boxes did.
    const number_case cases[] = {
        {"", 0, 0.0f},
        {"7", 7, 7.0f},
        {"12abc", 12, 12.0f},
        {"letters", 0, 0.0f},
        {"-1", 65535, -1.0f},
        {"70000", 4464, 70000.0f},
        {"123456789012345678901234567890", 65535, 1.23456789e29f},
        {"-123456789012345678901234567890", 0, -1.23456789e29f},
        {" 2.5", 2, 2.5f},
    };
    // Collectible and layer adds need a level, so without one no object would exist to read.
    add_level();
    // Every case adds a new collectible and layer, and the checks read the just-selected ones, so
    // earlier cases never mask later ones.
    for (const number_case& c : cases) {
        SCOPED_TRACE(c.text);
        type(ed().collectible_index_box, c.text);
        id(editor_ids::id_collectible_add);
        EXPECT_EQ(ed().current_collectible->puzzle_index, c.u16);
        type(ed().layer_size_box, c.text);
        id(editor_ids::id_layer_add);
        EXPECT_FLOAT_EQ(ed().current_layer->tile_scale, c.f);
    }
    type(ed().layer_size_box, "nan");
    id(editor_ids::id_layer_add);
    // A float box accepts "nan" and stores NaN rather than refusing it or falling back to 0.
    EXPECT_TRUE(std::isnan(ed().current_layer->tile_scale));
}

TEST_F(level_editor, NewObjectsAppearInTheMiddleOfTheView)
{
    add_level();
    open(c_state_editor::panel_view);
    // On the view panel a drag of (5, -3) pixels puts the camera at (-10, -6): two units per
    // pixel, opposite to the drag in x and along it in y.
    drag(5, -3);
    ASSERT_EQ(scene().camera.position, vec3(-10, -6, 0));

    // Every box an add depends on is filled, so all seven adds below succeed.
    type(ed().puzzle_file_box, "anims/bug.xml");
    type(ed().puzzle_index_box, "3");
    type(ed().graphic_name_box, "leaf");
    type(ed().graphic_file_box, "seed.bmp");
    type(ed().anim_file_box, "anims/bug.xml");
    for (const uint16_t add : {editor_ids::id_layer_add, editor_ids::id_camera_add, editor_ids::id_puzzle_add,
                               editor_ids::id_collectible_add, editor_ids::id_path_add, editor_ids::id_graphic_add})
        id(add);
    // Seeded immediately before the anim add so the draws named below come from a known starting
    // point.
    kiln::srand(1);
    id(editor_ids::id_anim_add);

    const vec3 middle(-10, -6, 0);
    // Layers ignore the view: their position stays at the origin while every other kind is placed
    // at the camera's centre.
    EXPECT_EQ(ed().current_layer->transform.position, vec3(0, 0, 0));
    EXPECT_EQ(ed().current_camera->position, middle);
    EXPECT_EQ(ed().current_puzzle->get_position(), middle);
    EXPECT_EQ(ed().current_puzzle->puzzle_index, 3);
    // The puzzle's click radius is 512 when nothing sets it.
    EXPECT_EQ(ed().current_puzzle->click_radius, 512.0f);
    EXPECT_EQ(ed().current_collectible->get_position(), middle);
    EXPECT_EQ(ed().current_path_node->transform.position, middle);
    EXPECT_EQ(ed().current_graphic->transform.position, middle);
    // Twice the picture's size in pixels.
    EXPECT_EQ(ed().current_graphic->half_width, 32.0f);
    EXPECT_EQ(ed().current_graphic->half_height, 16.0f);
    EXPECT_EQ(ed().graphic_label->m_text.m_text, "leaf");

    // srand(1) gives 41 and then 18467: the speed 32 + 41 % 32 first, then the clock.
    const c_scene_anim* anim = ed().current_anim;
    EXPECT_EQ(anim->anim_set.m_base_transform.position, middle);
    // Both speeds take the same single draw, and anim_speed stays 0.
    EXPECT_EQ(anim->play_once_speed, 41);
    EXPECT_EQ(anim->loop_speed, 41);
    EXPECT_EQ(anim->anim_speed, 0);
    EXPECT_EQ(anim->anim_position, 18467);
    EXPECT_NE(anim->current_graph, nullptr);
    EXPECT_EQ(ed().anim_label->m_text.m_text, "anims/bug.xml");
}

TEST_F(level_editor, TogglesOfAPanelExcludeEachOther)
{
    struct toggle_case
    {
        int panel;
        std::function<std::vector<c_ui_element_button_toggle*>(c_state_editor&)> toggles;
        // Presses by position in toggles, and after each the expected states.
        std::vector<std::pair<int, std::string>> steps;
    };
    // Pressing an unlit toggle lights it and clears its siblings; pressing the lit one turns it
    // off, leaving none lit.
    const toggle_case cases[] = {
        {c_state_editor::panel_layers,
         [](c_state_editor& e) { return std::vector<c_ui_element_button_toggle*>{e.layer_move_toggle, e.layer_depth_toggle}; },
         {{0, "10"}, {1, "01"}, {1, "00"}, {0, "10"}, {0, "00"}}},
        {c_state_editor::panel_collectibles,
         [](c_state_editor& e) {
             return std::vector<c_ui_element_button_toggle*>{e.collectible_move_toggle, e.collectible_rotate_toggle};
         },
         {{0, "10"}, {1, "01"}, {0, "10"}, {0, "00"}}},
        {c_state_editor::panel_graphics,
         [](c_state_editor& e) {
             return std::vector<c_ui_element_button_toggle*>{e.graphic_move_toggle, e.graphic_rotate_toggle};
         },
         {{1, "01"}, {0, "10"}, {0, "00"}}},
        {c_state_editor::panel_paths,
         [](c_state_editor& e) {
             return std::vector<c_ui_element_button_toggle*>{e.path_move_toggle, e.path_rotate_toggle, e.path_connect_toggle};
         },
         {{0, "100"}, {2, "001"}, {1, "010"}, {1, "000"}}},
        // Route mode is never switched by the others; switching it off switches them off.
        {c_state_editor::panel_anims,
         [](c_state_editor& e) {
             // Route is independent of the others: move and rotate each clear the other but leave
             // route on, and turning route off clears all three.
             return std::vector<c_ui_element_button_toggle*>{e.anim_move_toggle, e.anim_rotate_toggle, e.anim_route_toggle};
         },
         {{0, "100"}, {2, "101"}, {1, "011"}, {0, "101"}, {2, "000"}, {2, "001"}, {1, "011"}, {1, "001"}}},
        // A move toggle alone flips by itself.
        {c_state_editor::panel_cameras,
         [](c_state_editor& e) { return std::vector<c_ui_element_button_toggle*>{e.camera_move_toggle}; },
         {{0, "1"}, {0, "0"}, {0, "1"}}},
        {c_state_editor::panel_puzzles,
         [](c_state_editor& e) { return std::vector<c_ui_element_button_toggle*>{e.puzzle_move_toggle}; },
         {{0, "1"}, {0, "0"}}},
    };
    for (const toggle_case& c : cases) {
        SCOPED_TRACE(c.panel);
        open(c.panel);
        const std::vector<c_ui_element_button_toggle*> toggles = c.toggles(ed());
        for (const auto& step : c.steps) {
            // The press goes through pointer and update at the toggle's pixel, so a toggle placed
            // elsewhere on screen would fail here too.
            press(toggles[size_t(step.first)]);
            std::string states;
            for (const c_ui_element_button_toggle* t : toggles)
                states += t->is_on() ? '1' : '0';
            EXPECT_EQ(states, step.second) << "after pressing " << step.first;
        }
    }
    // A panel's toggles keep their state while it is hidden.
    open(c_state_editor::panel_layers);
    press(ed().layer_depth_toggle);
    open(c_state_editor::panel_file);
    open(c_state_editor::panel_layers);
    EXPECT_TRUE(ed().layer_depth_toggle->is_on());
}

namespace
{
// One list panel: how its objects are added, stepped through and removed.
struct list_kind
{
    // Shown by SCOPED_TRACE so a failure names the list kind.
    const char* name;
    int panel;
    uint16_t add, previous, next, remove;
    // Selections and lists are kept as void pointers so one table and one comparison can cover
    // every object type.
    std::function<void*(c_state_editor&)> selection;
    std::function<std::vector<void*>(c_state_editor&)> list;
    std::function<c_ui_element_text*(c_state_editor&)> label;
};

// Copies the list's pointers into void pointers for comparison with the selection.
template <typename T> std::vector<void*> as_void(const c_ptr_list<T>& list) { return {list.begin(), list.end()}; }
}

TEST_F(level_editor, PreviousNextAndRemoveOnThreeOneAndNone)
{
    using E = c_state_editor;
    const list_kind kinds[] = {
        {"layers", E::panel_layers, E::id_layer_add, E::id_layer_previous, E::id_layer_next, E::id_layer_remove,
         [](E& e) -> void* { return e.current_layer; }, [](E& e) { return as_void(e.scene.layers); },
         [](E& e) { return e.layer_label; }},
        {"cameras", E::panel_cameras, E::id_camera_add, E::id_camera_previous, E::id_camera_next, E::id_camera_remove,
         [](E& e) -> void* { return e.current_camera; }, [](E& e) { return as_void(e.scene.cameras); },
         [](E& e) { return e.camera_label; }},
        {"puzzles", E::panel_puzzles, E::id_puzzle_add, E::id_puzzle_previous, E::id_puzzle_next, E::id_puzzle_remove,
         [](E& e) -> void* { return e.current_puzzle; }, [](E& e) { return as_void(e.scene.puzzles); },
         [](E& e) { return e.puzzle_label; }},
        {"collectibles", E::panel_collectibles, E::id_collectible_add, E::id_collectible_previous, E::id_collectible_next,
         E::id_collectible_remove, [](E& e) -> void* { return e.current_collectible; },
         [](E& e) { return as_void(e.scene.collectibles); }, [](E& e) { return e.collectible_label; }},
        {"anims", E::panel_anims, E::id_anim_add, E::id_anim_previous, E::id_anim_next, E::id_anim_remove,
         [](E& e) -> void* { return e.current_anim; }, [](E& e) { return as_void(e.scene.anims); },
         [](E& e) { return e.anim_label; }},
        {"paths", E::panel_paths, E::id_path_add, E::id_path_previous, E::id_path_next, E::id_path_remove,
         [](E& e) -> void* { return e.current_path_node; }, [](E& e) { return as_void(e.scene.path_nodes); },
         [](E& e) { return e.path_label; }},
        {"graphics", E::panel_graphics, E::id_graphic_add, E::id_graphic_previous, E::id_graphic_next, E::id_graphic_remove,
         [](E& e) -> void* { return e.current_graphic; }, [](E& e) { return as_void(e.scene.graphics); },
         [](E& e) { return e.graphic_label; }},
        // Levels last: removing one leaves the objects above in the scene.
        {"levels", E::panel_levels, E::id_level_add, E::id_level_previous, E::id_level_next, E::id_level_remove,
         [](E& e) -> void* { return e.current_level; }, [](E& e) { return as_void(e.scene.levels); },
         [](E& e) { return e.level_label; }},
    };
    for (const list_kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // A fresh editor for each kind, so objects and selections from the kind before never carry
        // over.
        E& e = enter();
        // Levels, cameras and paths are added without a level; the three-object assertion below
        // shows their adds need none.
        if (k.panel != E::panel_levels && k.panel != E::panel_cameras && k.panel != E::panel_paths)
            add_level("base");
        // An empty puzzle file name still adds a puzzle, so the puzzle kind can reach three
        // objects.
        type(e.puzzle_file_box, "");
        // Graphics need a readable picture, so the seed bitmap is used for all three.
        type(e.graphic_file_box, "seed.bmp");
        // None: nothing moves, nothing is removed; the refreshed label is empty (the graphics
        // label too, which showed "none").
        id(k.previous);
        id(k.next);
        id(k.remove);
        EXPECT_EQ(k.selection(e), nullptr);
        EXPECT_EQ(k.label(e)->m_text.m_text, "");

        // Three: each add selects the new one.
        for (const char* name : {"one", "two", "three"}) {
            // Every name box gets the same text, so whichever kind is tested is named "one", "two"
            // or "three".
            for (c_ui_element_editbox* box : {e.layer_file_box, e.camera_name_box, e.anim_file_box, e.path_name_box,
                                              e.graphic_name_box, e.collectible_file_box, e.level_name_box})
                type(box, name);
            id(k.add);
            EXPECT_EQ(k.selection(e), k.list(e).back());
        }
        const std::vector<void*> three = k.list(e);
        ASSERT_EQ(three.size(), 3u);
        id(k.next);
        EXPECT_EQ(k.selection(e), three[2]) << "no wrap at the end";
        id(k.previous);
        id(k.previous);
        EXPECT_EQ(k.selection(e), three[0]);
        id(k.previous);
        EXPECT_EQ(k.selection(e), three[0]) << "no wrap at the start";
        id(k.next);
        EXPECT_EQ(k.selection(e), three[1]);
        // Puzzles take no name from these boxes, so their label stays empty.
        EXPECT_EQ(k.label(e)->m_text.m_text, k.panel == E::panel_puzzles ? "" : "two");

        // Removing the selection selects the first one left.
        id(k.remove);
        EXPECT_EQ(k.list(e), (std::vector<void*>{three[0], three[2]}));
        EXPECT_EQ(k.selection(e), three[0]);
        EXPECT_EQ(k.label(e)->m_text.m_text, k.panel == E::panel_puzzles ? "" : "one");
        // Removes three[0], leaving three[2] alone.
        id(k.remove);

        // One: both steps keep it.
        id(k.previous);
        id(k.next);
        EXPECT_EQ(k.selection(e), three[2]);
        // Removing the last one empties the list, clears the selection and blanks the label.
        id(k.remove);
        EXPECT_TRUE(k.list(e).empty());
        EXPECT_EQ(k.selection(e), nullptr);
        EXPECT_EQ(k.label(e)->m_text.m_text, "");
    }
}

TEST_F(level_editor, FileNamesThatAreNoFilesStillAddTheirObjects)
{
    add_level();
    std::filesystem::create_directories("folder");
    write("a_file", "x");
    using E = c_state_editor;
    struct named_box
    {
        // A pointer to member lets one loop type into a different box of whatever editor is
        // current.
        c_ui_element_editbox* E::*box;
        uint16_t add;
    };
    const named_box boxes[] = {{&E::layer_file_box, E::id_layer_add},
                               {&E::puzzle_file_box, E::id_puzzle_add},
                               {&E::collectible_file_box, E::id_collectible_add},
                               {&E::collectible_picked_box, E::id_collectible_add},
                               {&E::anim_file_box, E::id_anim_add}};
    // Counts every attempt, so the total checked below holds only if each add added exactly one
    // object.
    size_t added = 0;
    for (const named_box& b : boxes)
        for (const char* name : {"", "folder", "a_file/under.xml", "missing.xml"}) {
            SCOPED_TRACE(name);
            type(ed().*b.box, name);
            // At most the reader's one line for a name it cannot read.
            EXPECT_LE(lines_of([&] { id(b.add); }).size(), 1u);
            ++added;
        }
    // The sum covers both collectible boxes, so a name typed into either still adds a collectible.
    EXPECT_EQ(scene().layers.size() + scene().puzzles.size() + scene().collectibles.size() + scene().anims.size(), added);
    // Every panel is opened and rendered, then ten updates run, with objects whose files could not
    // be read; nothing is checked, so the test passes when these calls complete.
    for (int panel = 0; panel < E::panel_count; ++panel) {
        open(panel);
        ed().render(platform, data);
    }
    update(10);
}
