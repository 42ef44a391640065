// The level editor's files without a window: the autosave and when it writes, loads that fail
// (the open level and its selections stay, one line says why), odd documents that load, the
// writer (target indices, the document's text, failures that keep the old file) and a round
// trip of every kind of object built by the editor's own operations.

#include "test_level_editor_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
using E = c_state_editor;

// Returns the file's inode number, or 0 when stat fails. The autosave checks expect each autosave
// to leave a new inode, so an unchanged inode shows that nothing was written.
ino_t inode_of(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The files of the working folder whose names start with prefix.
std::vector<std::string> files_starting(const std::string& prefix)
{
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            out.push_back(entry.path().filename().string());
    return out;
}

// Formats a float with %f, six decimals. Values are then compared the way the saved document
// prints them: 1.5 gives "1.500000".
std::string f(float v)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(v));
    return text;
}

// Position x, y, z and rotation as four %f texts joined by spaces. Round-trip checks compare them
// as text, so differences past six decimals do not count.
std::string placement(const transform& t)
{
    return f(t.position.x) + " " + f(t.position.y) + " " + f(t.position.z) + " " + f(t.rotation);
}
}

TEST_F(level_editor, AnIdleEditorNeverWritesOverTheLastBackup)
{
    // A backup from an earlier run. Three full countdowns with no edit must leave it byte for
    // byte.
    write("autosave.xml", "the previous session's backup");
    update(6001 * 3);
    EXPECT_EQ(read_file("autosave.xml"), "the previous session's backup");
    // Looking around is no edit either.
    open(E::panel_view);
    // Panning and zooming the view must not count as edits, so the next countdown writes nothing
    // either.
    drag(40, 40);
    id(E::id_zoom_in);
    open(E::panel_file);
    update(6001);
    EXPECT_EQ(read_file("autosave.xml"), "the previous session's backup");
}

TEST_F(level_editor, AnEditIsAutosavedInThe6001stUpdateAfterIt)
{
    // The countdown starts at enter: the edit comes half way through it.
    update(3000);
    add_level("first");
    // With 3000 updates before the edit and 3000 after, the 6000 updates since enter are not yet
    // enough. The write comes with update 6001 counted from enter, only 3001 after the edit.
    update(3000);
    EXPECT_FALSE(exists("autosave.xml"));
    update(1);
    ASSERT_TRUE(exists("autosave.xml"));
    EXPECT_NE(read_file("autosave.xml").find("<level name=\"first\"/>"), std::string::npos);
    EXPECT_FALSE(ed().edited);
    // After the write, edited is cleared and the countdown restarts at 6000.
    EXPECT_EQ(ed().autosave_countdown, 6000);

    // The next edit is written 6001 updates after the last autosave; nothing in between.
    const ino_t written = inode_of("autosave.xml");
    add_level("second");
    // The second edit waits out the restarted countdown: 6000 updates leave the file as it was,
    // and the next one writes it.
    update(6000);
    EXPECT_EQ(inode_of("autosave.xml"), written);
    update(1);
    EXPECT_NE(inode_of("autosave.xml"), written);
    EXPECT_NE(read_file("autosave.xml").find("<level name=\"second\"/>"), std::string::npos);

    // Without an edit since, the next turn writes nothing.
    const ino_t again = inode_of("autosave.xml");
    // With no edit since the last write, a full countdown leaves the inode unchanged.
    update(6001);
    EXPECT_EQ(inode_of("autosave.xml"), again);

    // A save of the document is the backup: the autosave does not follow it.
    add_level("third");
    // The explicit save writes file.xml and clears the pending edit. The next countdown then has
    // nothing to write, and autosave.xml keeps its inode.
    id(E::id_save);
    EXPECT_TRUE(exists("file.xml"));
    update(6001);
    EXPECT_EQ(inode_of("autosave.xml"), again);
}

TEST_F(level_editor, AFailedAutosaveSaysSoAndTriesAgain)
{
    // A folder named autosave.xml makes the autosave's write fail.
    std::filesystem::create_directories("autosave.xml");
    add_level();
    update(6000);
    // The failing update prints exactly one error line. edited stays set, so the edit is still
    // pending for the next try.
    const std::vector<std::string> lines = lines_of([&] { update(1); });
    EXPECT_EQ(lines, std::vector<std::string>{"ERROR : file write error : autosave.xml"});
    EXPECT_TRUE(ed().edited);
    std::filesystem::remove("autosave.xml");
    // Once the folder is gone, the next full countdown writes a regular file and clears edited.
    update(6001);
    EXPECT_TRUE(std::filesystem::is_regular_file("autosave.xml"));
    EXPECT_FALSE(ed().edited);
}

TEST_F(level_editor, ALoadThatFailsKeepsTheLevelAndItsSelections)
{
    // A level with objects of several kinds and a selection in each of their panels.
    add_level("kept");
    type(ed().graphic_file_box, "seed.bmp");
    type(ed().graphic_name_box, "leaf");
    id(E::id_graphic_add);
    id(E::id_collectible_add);
    add_node("n", 0, 0);
    id(E::id_camera_add);
    // The five selections are kept as raw pointers, so each failed load can be checked to leave
    // the very same objects selected, not merely equal ones.
    const std::vector<void*> selections = {ed().current_level, ed().current_graphic, ed().current_collectible,
                                           ed().current_path_node, ed().current_camera};
    const std::string labels = ed().level_label->m_text.m_text + "|" + ed().graphic_label->m_text.m_text + "|" +
                               ed().path_label->m_text.m_text + "|" + ed().camera_label->m_text.m_text;
    // The scene as text before any load. Each failed load must leave exactly this text.
    const std::string before = text_of(scene());

    write("empty.xml", "");
    write("truncated.xml", "<levels><level name=\"a\"/></levels><graphics><graphic");
    // Well-formed XML that is no level document still fails with a read error.
    write("data.xml", "<?xml version=\"1.0\"?>\n<persistent_data chapters_complete=\"2\"/>\n");
    write("blank.xml", "   \n  ");
    // a_file is a plain file, so a_file/level.xml cannot be opened.
    write("a_file", "x");
    std::filesystem::create_directories("folder.xml");
    struct failing_load
    {
        const char* name;
        const char* line; // its start
    };
    // Each failure prints a single line that starts with the listed text. For the empty and blank
    // files only the ERROR prefix is fixed.
    const failing_load cases[] = {
        {"missing.xml", "ERROR : file read error : missing.xml"},
        {"folder.xml", "ERROR : file read error : folder.xml"},
        {"empty.xml", "ERROR : "},
        {"blank.xml", "ERROR : "},
        {"truncated.xml", "ERROR : xml parse error : truncated.xml"},
        {"data.xml", "ERROR : file read error : data.xml"},
        {"", "ERROR : file read error : "},
        {"a_file/level.xml", "ERROR : file read error : a_file/level.xml"},
    };
    for (const failing_load& c : cases) {
        SCOPED_TRACE(c.name);
        type(ed().file_name_box, c.name);
        const std::vector<std::string> lines = lines_of([&] { id(E::id_load); });
        ASSERT_EQ(lines.size(), 1u);
        // rfind from 0 checks that the line starts with the expected text; the rest of the line is
        // free.
        EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
        EXPECT_EQ(text_of(scene()), before);
        EXPECT_EQ((std::vector<void*>{ed().current_level, ed().current_graphic, ed().current_collectible,
                                      ed().current_path_node, ed().current_camera}),
                  selections);
        EXPECT_EQ(ed().level_label->m_text.m_text + "|" + ed().graphic_label->m_text.m_text + "|" +
                      ed().path_label->m_text.m_text + "|" + ed().camera_label->m_text.m_text,
                  labels);
    }
    // The edits are still to be saved: the next autosave writes them.
    update(6001);
    // The autosave writes exactly the text the scene had before, so the failed loads left no trace
    // in it.
    EXPECT_EQ(read_file("autosave.xml"), before);

    // A document of eight empty lists is a level: loading it empties the scene.
    write("nothing.xml", "<levels/><puzzles/><collectibles/><layers/><anims/><graphics/><path_nodes/><cameras/>");
    type(ed().file_name_box, "nothing.xml");
    // This load prints nothing, empties every list, clears all five selections and the level
    // label, and leaves edited cleared.
    EXPECT_TRUE(lines_of([&] { id(E::id_load); }).empty());
    EXPECT_TRUE(scene().levels.empty() && scene().graphics.empty() && scene().path_nodes.empty() &&
                scene().cameras.empty() && scene().collectibles.empty());
    EXPECT_EQ((std::vector<void*>{ed().current_level, ed().current_graphic, ed().current_collectible,
                                  ed().current_path_node, ed().current_camera}),
              std::vector<void*>(5, nullptr));
    EXPECT_EQ(ed().level_label->m_text.m_text, "");
    EXPECT_FALSE(ed().edited);
}

TEST_F(level_editor, OddDocumentsLoadWithoutHarm)
{
    struct odd_document
    {
        const char* what;
        std::string text;
        // Number of error lines the load must print for this document.
        size_t lines;
    };
    // Not-a-number in every coordinate and in rotation, reused for puzzles, path nodes and camera
    // positions.
    const std::string nan = "x=\"nan\" y=\"nan\" z=\"nan\" rotation=\"nan\"";
    const odd_document cases[] = {
        {"a path to no node", "<path_nodes><path_node name=\"a\"><paths><path target_index=\"1\"/><path target_index=\"9\"/>"
                              "<path target_index=\"0\"/></paths></path_node></path_nodes>", 1},
        {"one-way and duplicate paths",
         "<path_nodes><path_node name=\"a\"><transform x=\"5\"/><paths><path target_index=\"1\"/><path target_index=\"1\"/>"
         "</paths></path_node><path_node name=\"b\"/></path_nodes>", 0},
        {"nodes at one spot",
         "<path_nodes><path_node name=\"a\"><paths><path target_index=\"1\"/></paths></path_node>"
         "<path_node name=\"b\"><paths><path target_index=\"0\"/></paths></path_node></path_nodes>", 0},
        {"shared and unknown level names",
         "<levels><level name=\"a\"/><level name=\"a\"/></levels><graphics><graphic level_name=\"a\" name=\"g\" "
         "file_name=\"seed.bmp\"/><graphic level_name=\"nowhere\" name=\"lost\"/></graphics>", 0},
        {"not-a-number everywhere",
         "<levels><level name=\"a\"/></levels><puzzles><puzzle level_name=\"a\" click_radius=\"nan\"><transform " + nan +
             "/></puzzle></puzzles><layers><layer level_name=\"a\" file_name=\"layers/two.xml\" tile_scale=\"nan\" "
             "perspective_factor=\"nan\"/></layers><path_nodes><path_node name=\"a\"><transform " + nan +
             "/><paths><path target_index=\"0\"/></paths></path_node></path_nodes><cameras><camera name=\"c\" "
             "scene_width=\"nan\"><position " + nan + "/></camera></cameras>", 0},
        {"missing tile, animation and picture files",
         "<levels><level name=\"a\"/></levels><layers><layer level_name=\"a\" file_name=\"gone.xml\"/></layers>"
         "<anims><anim level_name=\"a\" anim_file_name=\"anims/gone.xml\"/></anims><puzzles><puzzle level_name=\"a\" "
         "anim_file_name=\"anims/gone.xml\"/></puzzles><graphics><graphic level_name=\"a\" file_name=\"gone.bmp\"/>"
         "</graphics><collectibles><collectible level_name=\"a\" texture_file_name=\"gone.bmp\"/></collectibles>", 0},
    };
    for (const odd_document& c : cases) {
        SCOPED_TRACE(c.what);
        E& e = enter();
        write("odd.xml", c.text);
        type(e.file_name_box, "odd.xml");
        const std::vector<std::string> lines = lines_of([&] { id(E::id_load); });
        EXPECT_EQ(lines.size(), c.lines);
        // No path kept after the load may point nowhere.
        for (const c_scene_path_node* node : scene().path_nodes)
            for (const c_scene_path_node::path* p : node->paths)
                EXPECT_NE(p->target, nullptr);
        // Everything the editor does with a scene, under the sanitizers.
        for (int panel = 0; panel < E::panel_count; ++panel) {
            open(panel);
            e.render(platform, data);
            drag(3, 3);
        }
        update(10);
        id(E::id_disconnect_all);
        id(E::id_path_remove);
        type(e.file_name_box, "odd_saved.xml");
        EXPECT_TRUE(lines_of([&] { id(E::id_save); }).empty());
    }
    // The dropped paths' line names the document.
    write("odd.xml", cases[0].text);
    // Loaded straight into a new scene, the same document still loads successfully. Its one line
    // names the file and the count of 2 dropped paths.
    EXPECT_EQ(lines_of([&] { c_scene s; EXPECT_TRUE(s.load(&platform, "odd.xml")); }),
              std::vector<std::string>{"ERROR : path target error : odd.xml : 2 paths lead to no node and were dropped"});
}

TEST_F(level_editor, SavedPathsNameTheirTargetsByPosition)
{
    c_scene_path_node* n0 = add_node("N0", 0, 0);
    add_node("N1", 100, 0);
    c_scene_path_node* n2 = add_node("N2", 200, 0);
    // N0 connects to N2. N1 lies between them and takes no part.
    connect_path_nodes(n0, n2, scene().cameras, "", 0);
    id(E::id_save);
    // The save sets each path's target_index to the target's position in the node list: N0's half
    // points at position 2, and N2's return half at 0.
    EXPECT_EQ(n0->paths.front()->target_index, 2);
    EXPECT_EQ(n2->paths.front()->target_index, 0);
    const std::string text = read_file("file.xml");
    EXPECT_NE(text.find("<path target_index=\"2\" animation_name=\"\" animtion_speed=\"0\"/>"), std::string::npos);
    EXPECT_NE(text.find("<path target_index=\"0\" animation_name=\"\" animtion_speed=\"0\"/>"), std::string::npos);
}

TEST_F(level_editor, TheWriterWritesTheLevelDocument)
{
    // One of each kind, made with the editor's own controls.
    add_level("l");
    // Seeds the generator so the anim_position in the expected text below, 18467, comes out the
    // same on every run.
    kiln::srand(1);
    type(ed().layer_file_box, "layers/two.xml");
    type(ed().layer_size_box, "2");
    type(ed().puzzle_file_box, "anims/bug.xml");
    type(ed().puzzle_index_box, "4");
    type(ed().collectible_file_box, "seed.bmp");
    type(ed().collectible_picked_box, "seed_picked.bmp");
    type(ed().collectible_index_box, "5");
    type(ed().anim_file_box, "anims/bug.xml");
    type(ed().graphic_name_box, "g");
    type(ed().graphic_file_box, "seed.bmp");
    type(ed().camera_name_box, "c");
    for (const uint16_t add : {E::id_layer_add, E::id_puzzle_add, E::id_collectible_add, E::id_anim_add,
                               E::id_graphic_add, E::id_camera_add})
        id(add);
    ed().current_puzzle->visited = 1; // runtime flags are never saved
    ed().current_puzzle->active = 1;
    ed().current_collectible->visible = 0;
    // One animation change at time 7, which is written below as anim_change index 7.
    ed().change_timeline->m_value = 7;
    type(ed().play_once_name_box, "up");
    type(ed().play_once_speed_box, "1");
    type(ed().loop_name_box, "fly");
    type(ed().loop_speed_box, "2");
    id(E::id_add_anim_change);
    c_scene_path_node* n = add_node("n", 0, 0);
    type(ed().path_animation_box, "hop");
    type(ed().path_speed_box, "3");
    open(E::panel_paths);
    press(ed().path_connect_toggle);
    // The press lands on n's own world position with n selected, so n connects to itself. The
    // result is two paths, each saved with target index 0.
    press_scene(world_pixel_x(0), world_pixel_y(0));
    ASSERT_EQ(n->paths.size(), 2u);
    // A particle emitter of the level is drawn and updated but never saved.
    scene().particles.add(KILN_NEW c_scene_particle(&platform, "glow.bmp", "l"));
    id(E::id_save);

    // Every transform line ends this way, with z and rotation 0 printed to six decimals.
    const char* z = "z=\"0.000000\" rotation=\"0.000000\"/>\n";
    const std::string path = "\t\t\t<path target_index=\"0\" animation_name=\"hop\" animtion_speed=\"3\"/>\n";
    // Lists come in the order levels, puzzles, collectibles, layers, anims, graphics, path_nodes,
    // cameras, tab-indented, with six decimals per float and a blank line at the end.
    // transform_graph is empty because no route key was set, and the particle added above is
    // absent.
    const std::string expected =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") +
        "<levels>\n\t<level name=\"l\"/>\n</levels>\n"
        "<puzzles>\n\t<puzzle anim_file_name=\"anims/bug.xml\" puzzle_index=\"4\" level_name=\"l\" click_radius=\"512.000000\">\n"
        "\t\t<transform x=\"0.000000\" y=\"0.000000\" " + z + "\t</puzzle>\n</puzzles>\n"
        "<collectibles>\n\t<collectible texture_file_name=\"seed.bmp\" picked_file_name=\"seed_picked.bmp\" puzzle_index=\"5\" level_name=\"l\">\n"
        "\t\t<transform x=\"0.000000\" y=\"0.000000\" " + z + "\t</collectible>\n</collectibles>\n"
        "<layers>\n\t<layer level_name=\"l\" file_name=\"layers/two.xml\" perspective_factor=\"0.000000\" tile_scale=\"2.000000\">\n"
        "\t\t<transform x=\"0.000000\" y=\"0.000000\" " + z + "\t</layer>\n</layers>\n"
        "<anims>\n\t<anim anim_file_name=\"anims/bug.xml\" level_name=\"l\" anim_position=\"18467\" anim_speed=\"0\">\n"
        "\t\t<transform x=\"0.000000\" y=\"0.000000\" " + z +
        "\t\t<transform_graph/>\n"
        "\t\t<anim_change_graph>\n\t\t\t<anim_change index=\"7\">\n"
        "\t\t\t\t<object anim_name_play_once=\"up\" anim_speed_play_once=\"1\" anim_name_loop=\"fly\" anim_speed_loop=\"2\"/>\n"
        "\t\t\t</anim_change>\n\t\t</anim_change_graph>\n\t</anim>\n</anims>\n"
        "<graphics>\n\t<graphic level_name=\"l\" name=\"g\" file_name=\"seed.bmp\" half_width=\"32.000000\" half_height=\"16.000000\">\n"
        "\t\t<transform x=\"0.000000\" y=\"0.000000\" " + z + "\t</graphic>\n</graphics>\n"
        "<path_nodes>\n\t<path_node name=\"n\">\n\t\t<transform x=\"0.000000\" y=\"0.000000\" " + z +
        "\t\t<paths>\n" + path + path + "\t\t</paths>\n\t</path_node>\n</path_nodes>\n"
        "<cameras>\n\t<camera scene_width=\"4096.000000\" name=\"c\">\n"
        "\t\t<position x=\"0.000000\" y=\"0.000000\" z=\"0.000000\"/>\n\t</camera>\n</cameras>\n\n";
    EXPECT_EQ(read_file("file.xml"), expected);
}

TEST_F(level_editor, AFailedSaveKeepsTheOldFileWhole)
{
    add_level("new");
    write("level.xml", "the old bytes");
    std::filesystem::create_directories("folder.xml");

    // A folder by that name.
    type(ed().file_name_box, "folder.xml");
    EXPECT_EQ(lines_of([&] { id(E::id_save); }), std::vector<std::string>{"ERROR : file write error : folder.xml"});
    EXPECT_TRUE(std::filesystem::is_directory("folder.xml"));
    // A failed save leaves edited set, so the edit is still pending.
    EXPECT_TRUE(ed().edited);

    // A file that cannot grow past 100 bytes: the write fails half way (the captured line is
    // shorter).
    type(ed().file_name_box, "level.xml");
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // Crossing RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it makes
    // the write call fail instead, so the editor sees an error.
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old_limit;
    limit.rlim_cur = 100;
    // Soft limit of 100 bytes; the document is longer, so its write is cut short.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const std::vector<std::string> lines = lines_of([&] { id(E::id_save); });
    // The limit and handler are restored before any expectation runs, so later writes in the test
    // are not limited.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(lines, std::vector<std::string>{"ERROR : file write error : level.xml"});
    // The target still holds the old bytes after the cut-short write.
    EXPECT_EQ(read_file("level.xml"), "the old bytes");
    EXPECT_TRUE(ed().edited);

    // No temporary file is left behind; names that are no file fail the same way.
    for (const char* name : {"", "level.xml/under.xml", "missing_folder/level.xml"}) {
        type(ed().file_name_box, name);
        EXPECT_EQ(lines_of([&] { id(E::id_save); }), std::vector<std::string>{std::string("ERROR : file write error : ") + name});
    }
    // Only the exact names remain: no partial or temporary sibling of level.xml or folder.xml, and
    // nothing starting with .tmp.
    EXPECT_EQ(files_starting("level.xml"), std::vector<std::string>{"level.xml"});
    EXPECT_EQ(files_starting("folder.xml"), std::vector<std::string>{"folder.xml"});
    EXPECT_TRUE(files_starting(".tmp").empty());
    EXPECT_TRUE(ed().edited);
}

// A folder left where the save's temporary goes: the level is saved all the same, whole.
TEST_F(level_editor, ASavePastAFolderNamedLikeTheTemporaryIsWhole)
{
    add_level("new");
    type(ed().file_name_box, "plain.xml");
    // plain.xml, saved with nothing in the way, is the reference the obstructed save must match
    // byte for byte.
    id(E::id_save);
    // A folder sits at level.xml.tmp, next to the target.
    std::filesystem::create_directories("level.xml.tmp");
    type(ed().file_name_box, "level.xml");
    // Set by hand so the save's clearing of it can be seen.
    ed().edited = true;
    EXPECT_TRUE(lines_of([&] { id(E::id_save); }).empty());
    EXPECT_EQ(read_file("level.xml"), read_file("plain.xml"));
    EXPECT_FALSE(ed().edited);
    // The folder is left in place and no other file starting with level.xml appears.
    EXPECT_TRUE(std::filesystem::is_directory("level.xml.tmp"));
    std::vector<std::string> files = files_starting("level.xml");
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"level.xml", "level.xml.tmp"}));
}

TEST_F(level_editor, EveryKindSurvivesASaveAndALoad)
{
    // Built with the editor's operations: two levels, each kind placed, moved and turned.
    add_level("back");
    add_level("front");
    kiln::srand(7);
    // Each add below follows an at(), so objects are made with the view at different spots. The
    // camera area's loaded position (100, 100, 0) is the view position set before its add.
    const auto at = [&](const vec3& where) { scene().camera.position = where; };
    type(ed().layer_file_box, "layers/two.xml");
    type(ed().layer_size_box, "1.5");
    at(vec3(0, 0, 0));
    id(E::id_layer_add);
    open(E::panel_layers);
    press(ed().layer_depth_toggle);
    // A depth drag of 13 pixels gives the layer a non-zero perspective factor to carry through the
    // file.
    drag(13, 0);
    type(ed().puzzle_file_box, "anims/bug.xml");
    type(ed().puzzle_index_box, "9");
    at(vec3(-300, 25.5f, 0));
    id(E::id_puzzle_add);
    ed().current_puzzle->click_radius = 300.25f;
    type(ed().collectible_file_box, "seed.bmp");
    type(ed().collectible_picked_box, "seed_picked.bmp");
    type(ed().collectible_index_box, "9");
    at(vec3(40, 50, 0));
    id(E::id_collectible_add);
    open(E::panel_collectibles);
    press(ed().collectible_rotate_toggle);
    drag(-33, 0);
    // Switching to back puts the anim and graphic added after this in back, as the level name
    // checks below expect.
    ed().current_level = scene().levels.front();
    type(ed().anim_file_box, "anims/bug.xml");
    at(vec3(1000, 2000, 0));
    id(E::id_anim_add);
    open(E::panel_anims);
    press(ed().anim_route_toggle);
    press(ed().anim_move_toggle);
    // The first key last: a loaded animation stands there, as this one does now.
    ed().transform_timeline->m_value = 40000;
    // The key at 40000 holds the moved placement. Then key 0 is added, which the load makes the
    // animation's standing placement.
    drag(300, -100);
    ed().transform_timeline->m_value = 0;
    drag(1, 1);
    ed().change_timeline->m_value = 20000;
    type(ed().play_once_name_box, "fly");
    type(ed().play_once_speed_box, "900");
    id(E::id_add_anim_change);
    type(ed().graphic_name_box, "leaf");
    type(ed().graphic_file_box, "seed.bmp");
    at(vec3(-7, -8, 0));
    id(E::id_graphic_add);
    open(E::panel_graphics);
    press(ed().graphic_rotate_toggle);
    drag(50, 0);
    type(ed().camera_name_box, "wide");
    at(vec3(100, 100, 0));
    id(E::id_camera_add);
    c_scene_path_node* a = add_node("a", 10, 10);
    c_scene_path_node* b = add_node("b", 5000, 10);
    c_scene_path_node* c = add_node("c", 5000, 900);
    // b is turned so that a non-zero rotation is carried through the save and the load.
    b->transform.set_rotation(0.5f);
    connect_path_nodes(a, b, scene().cameras, "climb", 12);
    connect_path_nodes(b, c, scene().cameras, "", 0);
    // c's self-connection gives c two paths, both named spin at speed 1.
    connect_path_nodes(c, c, scene().cameras, "spin", 1);
    scene().camera.position = vec3(0, 0, 0);
    id(E::id_save);
    const std::string first = read_file("file.xml");

    c_scene loaded;
    // A second scene loads the file on its own. Each object is then compared with the editor's
    // scene, with floats compared through f().
    ASSERT_TRUE(loaded.load(&platform, "file.xml"));
    c_scene& s = scene();
    ASSERT_EQ(loaded.levels.size(), 2u);
    ASSERT_EQ(loaded.layers.size(), 1u);
    ASSERT_EQ(loaded.puzzles.size(), 1u);
    ASSERT_EQ(loaded.collectibles.size(), 1u);
    ASSERT_EQ(loaded.anims.size(), 1u);
    ASSERT_EQ(loaded.graphics.size(), 1u);
    ASSERT_EQ(loaded.path_nodes.size(), 3u);
    ASSERT_EQ(loaded.cameras.size(), 1u);

    const c_scene_layer* l0 = s.layers.front();
    const c_scene_layer* l1 = loaded.layers.front();
    EXPECT_EQ(l1->level_name, l0->level_name);
    EXPECT_EQ(l1->file_name, l0->file_name);
    EXPECT_EQ(f(l1->perspective_factor), f(l0->perspective_factor));
    EXPECT_EQ(f(l1->tile_scale), "1.500000");
    EXPECT_EQ(placement(l1->transform), placement(l0->transform));
    // Loading the layer's file gives it two tiles.
    EXPECT_EQ(l1->tiles.size(), 2u);

    const c_object_puzzle* p0 = s.puzzles.front();
    const c_object_puzzle* p1 = loaded.puzzles.front();
    EXPECT_EQ(p1->anim_file_name, p0->anim_file_name);
    EXPECT_EQ(p1->puzzle_index, 9);
    EXPECT_EQ(p1->level_name, "front");
    EXPECT_EQ(f(p1->click_radius), "300.250000");
    EXPECT_EQ(placement(p1->anim_set.m_base_transform), placement(p0->anim_set.m_base_transform));

    const c_object_collectible* c0 = s.collectibles.front();
    const c_object_collectible* c1 = loaded.collectibles.front();
    EXPECT_EQ(c1->texture_file_name, "seed.bmp");
    EXPECT_EQ(c1->picked_file_name, "seed_picked.bmp");
    EXPECT_EQ(c1->puzzle_index, 9);
    EXPECT_EQ(c1->half_width, 32.0f);
    EXPECT_EQ(placement(c1->transform), placement(c0->transform));
    EXPECT_NE(c1->transform.rotation, 0.0f);

    const c_scene_anim* a0 = s.anims.front();
    const c_scene_anim* a1 = loaded.anims.front();
    EXPECT_EQ(a1->anim_file_name, a0->anim_file_name);
    EXPECT_EQ(a1->level_name, "back");
    EXPECT_EQ(a1->anim_position, a0->anim_position);
    EXPECT_EQ(a1->anim_speed, 0);
    ASSERT_EQ(a1->m_transforms.size(), 2u);
    for (const auto& key : a0->m_transforms)
        EXPECT_EQ(placement(a1->m_transforms.at(key.first)), placement(key.second)) << key.first;
    // A loaded animation stands at its first key.
    EXPECT_EQ(placement(a1->anim_set.m_base_transform), placement(a0->m_transforms.begin()->second));
    ASSERT_EQ(a1->anim_change_graph.size(), 1u);
    const c_scene_anim::change_anims_node* change = a1->anim_change_graph.at(20000);
    EXPECT_EQ(change->anim_name_play_once, "fly");
    EXPECT_EQ(change->anim_speed_play_once, 900);

    const c_scene_graphic* g0 = s.graphics.front();
    const c_scene_graphic* g1 = loaded.graphics.front();
    EXPECT_EQ(g1->name, "leaf");
    EXPECT_EQ(g1->file_name, "seed.bmp");
    EXPECT_EQ(g1->level_name, "back");
    EXPECT_EQ(g1->half_width, 32.0f);
    EXPECT_EQ(g1->half_height, 16.0f);
    EXPECT_EQ(placement(g1->transform), placement(g0->transform));

    const c_scene_camera_node* k1 = loaded.cameras.front();
    EXPECT_EQ(k1->name, "wide");
    EXPECT_EQ(k1->scene_width, 4096.0f);
    EXPECT_EQ(k1->position, vec3(100, 100, 0));

    // Level links: each level lists its own objects.
    const c_scene_level* back = loaded.levels.front();
    const c_scene_level* front = loaded.levels.back();
    EXPECT_EQ(back->name, "back");
    EXPECT_EQ(back->anims, std::vector<c_scene_anim*>{loaded.anims.front()});
    EXPECT_EQ(back->graphics, std::vector<c_scene_graphic*>{loaded.graphics.front()});
    EXPECT_TRUE(back->layers.empty());
    EXPECT_EQ(front->layers, std::vector<c_scene_layer*>{loaded.layers.front()});
    EXPECT_EQ(front->puzzles, std::vector<c_object_puzzle*>{loaded.puzzles.front()});
    EXPECT_EQ(front->collectibles, std::vector<c_object_collectible*>{loaded.collectibles.front()});

    // Every connection has both halves, with its name, speed and geometry.
    const std::vector<c_scene_path_node*> nodes0 = items(s.path_nodes);
    const std::vector<c_scene_path_node*> nodes1 = items(loaded.path_nodes);
    for (size_t i = 0; i < nodes0.size(); ++i) {
        SCOPED_TRACE(nodes0[i]->name);
        EXPECT_EQ(nodes1[i]->name, nodes0[i]->name);
        EXPECT_EQ(placement(nodes1[i]->transform), placement(nodes0[i]->transform));
        ASSERT_EQ(nodes1[i]->paths.size(), nodes0[i]->paths.size());
        for (size_t j = 0; j < nodes0[i]->paths.size(); ++j) {
            const c_scene_path_node::path* q0 = nodes0[i]->paths[j];
            const c_scene_path_node::path* q1 = nodes1[i]->paths[j];
            EXPECT_EQ(q1->target->name, q0->target->name);
            EXPECT_EQ(q1->animation_name, q0->animation_name);
            EXPECT_EQ(q1->animtion_speed, q0->animtion_speed);
            EXPECT_EQ(f(q1->length), f(q0->length));
            EXPECT_EQ(q1->facing, q0->facing);
            // The loaded node must find the other half of each path, carrying the same name and
            // speed.
            const c_scene_path_node::path* back_path = nodes1[i]->find_return_path(q1);
            ASSERT_NE(back_path, nullptr);
            EXPECT_EQ(back_path->animation_name, q1->animation_name);
            EXPECT_EQ(back_path->animtion_speed, q1->animtion_speed);
        }
    }

    // Written again, the loaded scene gives the same bytes.
    ASSERT_TRUE(loaded.save(&platform, "again.xml"));
    EXPECT_EQ(read_file("again.xml"), first);
}
