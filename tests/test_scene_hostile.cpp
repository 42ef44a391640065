// Hostile level and tile documents: each is loaded, updated for 100 ticks, drawn on a platform
// without a window, searched and written back. None may crash, hang or leak (the sanitizers
// watch); what loads is checked where it says something.

#include "test_scene_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// One hostile input: the files to write into the working folder, and what must hold of the scene
// that loads from them.
struct hostile_case
{
    // Label passed to SCOPED_TRACE, so a failure names its case.
    const char* what;
    // Pairs of relative path and raw text, written through write, which creates any parent folders
    // first.
    std::vector<std::pair<std::string, std::string>> files; // written before the load
    // Runs once, on the first load only, before the scene is exercised; the reload is exercised
    // but not checked.
    std::function<void(c_scene&)> check;
};

// Drives every public path of a scene so the sanitizers see it run on whatever a hostile document
// produced; each result is discarded.
struct scene_hostile : scene_files
{
    // Everything a state does with a scene, on whatever loaded.
    void exercise(c_scene& scene)
    {
        // Applies each camera node by name, so camera areas of zero, negative or not-a-number
        // width are put into use.
        for (const c_scene_camera_node* node : scene.cameras)
            scene.set_camera(node->name);
        // The anim time is tick * 700 cut to 16 bits, so it wraps past 65535: tick 94 gives 65800,
        // which becomes 264.
        for (int tick = 0; tick < 100; ++tick) {
            scene.update(platform);
            for (c_scene_anim* anim : scene.anims)
                anim->set_time(static_cast<uint16_t>(tick * 700));
        }
        scene.render(platform);
        // Gives the platform a fixed previous point; the platform is shared by all cases, so later
        // cases do not depend on what earlier ones left there.
        platform.m_previous.x = 123;
        platform.m_previous.y = 456;
        // The outputs of screen_to_world feed world_to_ui and contains, so any non-finite value
        // from a broken camera flows through all three.
        float x = 0, y = 0, u = 0, v = 0;
        scene.camera.screen_to_world(platform, x, y);
        scene.camera.world_to_ui(platform, x, y, u, v);
        scene.camera.pan(platform, 30, -40);
        scene.camera.set_zoom(platform, 100);
        scene.camera.contains(x, y);
        // The empty name and single letters that match the levels and path nodes of several cases;
        // find_path(name, name) asks for a path from a node to itself.
        for (const char* name : {"", "a", "focus_0", "n"}) {
            scene.find_level(name);
            scene.find_anim(name);
            scene.find_collectible(name);
            scene.find_graphic(name);
            scene.find_path_node(name);
            scene.find_path(name, name);
        }
        scene.find_puzzle(0);
        // pick_path and find_return_path run over every node and path, including paths whose
        // target_index was read from the document.
        for (c_scene_path_node* node : scene.path_nodes) {
            node->pick_path(vec2(1, 0));
            for (c_scene_path_node::path* p : node->paths)
                node->find_return_path(p);
        }
        // Writing back must not crash on anything the load kept.
        text_of(scene);
    }
};

// Returns count copies of item, with the space reserved up front; the 100,000-tile case builds its
// document this way.
std::string repeated(const std::string& item, int count)
{
    std::string out;
    out.reserve(item.size() * size_t(count));
    for (int i = 0; i < count; ++i)
        out += item;
    return out;
}
}

TEST_F(scene_hostile, DocumentsThatAreBrokenOrStrange)
{
    // A screen size of 800 by 600, so the camera conversions and zoom have a window to work
    // against.
    set_window(800, 600);
    // Values near the float limit, infinity and not-a-number, spliced into transform, value and
    // position elements below.
    const std::string huge = "x=\"1e38\" y=\"-3e38\" z=\"nan\" rotation=\"inf\"";
    const std::string nan = "x=\"nan\" y=\"nan\" z=\"nan\" rotation=\"nan\"";
    const hostile_case cases[] = {
        {"missing document", {}, [](c_scene& s) { EXPECT_TRUE(s.levels.empty()); }},
        {"truncated", {{"level.xml", "<levels><level name=\"a\"/></levels><anims><anim anim_file_name=\"x"}},
         [](c_scene& s) { EXPECT_TRUE(s.levels.empty()); }},
        {"lists without items",
         {{"level.xml", "<levels/><puzzles/><collectibles/><layers/><anims/><graphics/><path_nodes/><cameras/>"}},
         [](c_scene& s) { EXPECT_TRUE(s.levels.empty() && s.cameras.empty()); }},
        {"unknown elements",
         {{"level.xml", "<junk><levels><level name=\"deep\"/></levels></junk><levels><level name=\"a\"/><lev/>"
                        "<level name=\"b\"><extra/></level></levels><anims><thing/></anims><unknown a=\"1\"/>"}},
         [](c_scene& s) { EXPECT_EQ(names(s.levels), (std::vector<std::string>{"a", "b"})); }},
        {"not-a-number and huge placements",
         {{"anims/a.xml", "<nodes><node parent_index=\"-1\"/></nodes><graphs><graph name=\"g\"/></graphs>"},
          {"level.xml", "<levels><level name=\"a\"/></levels>"
                        "<puzzles><puzzle level_name=\"a\" click_radius=\"nan\"><transform " + huge + "/></puzzle></puzzles>"
                        "<collectibles><collectible level_name=\"a\"><transform " + nan + "/></collectible></collectibles>"
                        "<layers><layer level_name=\"a\" file_name=\"t.xml\" perspective_factor=\"nan\" tile_scale=\"1e38\"><transform " + huge + "/></layer></layers>"
                        "<anims><anim level_name=\"a\" anim_file_name=\"anims/a.xml\" anim_speed=\"99999\"><transform " + nan + "/>"
                        "<transform_graph><transform index=\"5\"><value " + huge + "/></transform><transform index=\"70000\"><value " + nan + "/></transform></transform_graph>"
                        "<anim_change_graph><anim_change index=\"-3\"><object anim_name_play_once=\"g\" anim_speed_play_once=\"-1\"/></anim_change></anim_change_graph></anim></anims>"
                        "<graphics><graphic level_name=\"a\" half_width=\"inf\" half_height=\"nan\"><transform " + nan + "/></graphic></graphics>"
                        "<path_nodes><path_node name=\"n\"><transform " + nan + "/><paths><path target_index=\"1\"/></paths></path_node>"
                        "<path_node name=\"m\"><transform " + huge + "/><paths><path target_index=\"0\"/></paths></path_node></path_nodes>"
                        "<cameras><camera name=\"c\" scene_width=\"nan\"><position " + huge + "/></camera></cameras>"},
          {"t.xml", "<hd texture_size=\"512\" tile_size=\"512\"><tiles><tile filename=\"a.bmp\" x=\"2147483647\" y=\"-2147483648\"/></tiles></hd>"}},
         [](c_scene& s) {
             // Despite an index of -3 and a play-once speed of -1, the one anim change is kept.
             EXPECT_EQ(s.anims.front()->anim_change_graph.size(), 1u);
             // A path between nodes at not-a-number and huge places is still enabled.
             EXPECT_EQ(s.find_path("n", "m")->enabled, 1);
         }},
        {"a camera area of no or negative width",
         {{"level.xml", "<levels><level name=\"a\"/></levels><cameras><camera name=\"zero\" scene_width=\"0\"/>"
                        "<camera name=\"negative\" scene_width=\"-4096\"/></cameras>"
                        "<path_nodes><path_node name=\"n\"><paths><path target_index=\"1\"/></paths></path_node>"
                        "<path_node name=\"m\"><transform x=\"10\"/></path_node></path_nodes>"}},
         [](c_scene& s) {
             // A negative width is taken as written rather than corrected.
             s.set_camera("negative");
             EXPECT_EQ(s.camera.width, -4096.0f);
             // No camera is tied to the path from n to m.
             EXPECT_EQ(s.find_path("n", "m")->camera, nullptr);
         }},
        {"layers whose tile files are missing, lack hd, or have a texture size of 0",
         {{"level.xml", "<levels><level name=\"a\"/></levels><layers><layer level_name=\"a\" file_name=\"missing.xml\" tile_scale=\"1\"/>"
                        "<layer level_name=\"a\" file_name=\"no_hd.xml\" tile_scale=\"1\"/><layer level_name=\"a\" file_name=\"zero.xml\" tile_scale=\"1\"/>"
                        "<layer level_name=\"a\" file_name=\"level.xml\"/><layer level_name=\"a\"/></layers>"},
          {"no_hd.xml", "<tiles><tile filename=\"a.bmp\"/></tiles>"},
          {"zero.xml", "<hd texture_size=\"0\" tile_size=\"0\"><tiles><tile filename=\"a.bmp\"/></tiles></hd>"}},
         [](c_scene& s) {
             std::vector<size_t> counts;
             for (const c_scene_layer* layer : s.layers)
                 counts.push_back(layer->tiles.size());
             // Of the five layers, only the one whose tile file has a texture size of 0 holds a
             // tile; the missing file, the file without hd, the level document used as a tile file
             // and the layer without a file name give none.
             EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 1, 0, 0}));
         }},
        {"a layer of 100,000 tiles",
         {{"level.xml", "<levels><level name=\"a\"/></levels><layers><layer level_name=\"a\" file_name=\"big.xml\" tile_scale=\"1\"/></layers>"},
          {"big.xml", "<hd texture_size=\"512\" tile_size=\"512\"><tiles>" +
                          repeated("<tile filename=\"t.bmp\" x=\"512\" y=\"512\" size=\"512\"/>", 100000) + "</tiles></hd>"}},
         [](c_scene& s) { EXPECT_EQ(s.layers.front()->tiles.size(), 100000u); }},
        {"an anim and a marker naming missing documents, a collectible without its bitmap",
         {{"level.xml", "<levels><level name=\"a\"/></levels><anims><anim level_name=\"a\" anim_file_name=\"gone.xml\" anim_speed=\"100\"/></anims>"
                        "<puzzles><puzzle level_name=\"a\" anim_file_name=\"gone.xml\"/></puzzles>"
                        "<collectibles><collectible level_name=\"a\" texture_file_name=\"gone.bmp\"/></collectibles>"}},
         [](c_scene& s) {
             // An anim whose document is missing has no graph, and a collectible without its
             // bitmap has no width and a quad corner at the origin.
             EXPECT_EQ(s.anims.front()->current_graph, nullptr);
             EXPECT_EQ(s.collectibles.front()->half_width, 0.0f);
             EXPECT_EQ(s.collectibles.front()->quad.m_quad.m_p_positions[2], vec3(0, 0, 0));
         }},
        {"objects of no level and repeated level names",
         {{"level.xml", "<levels><level name=\"a\"/><level name=\"a\"/></levels>"
                        "<graphics><graphic level_name=\"b\" name=\"lost\"/><graphic level_name=\"a\" name=\"twice\"/></graphics>"}},
         [](c_scene& s) {
             // The graphic of level "b" joins no level, while "twice" is linked into both levels
             // named "a"; removing it empties the second of them.
             EXPECT_EQ(s.levels.front()->graphics.size(), 1u);
             EXPECT_EQ(s.levels.back()->graphics.size(), 1u);
             EXPECT_TRUE(s.remove_graphic(s.find_graphic("twice")));
             EXPECT_TRUE(s.levels.back()->graphics.empty());
         }},
        {"two path nodes at one place",
         {{"level.xml", "<path_nodes><path_node name=\"n\"><paths><path target_index=\"1\"/></paths></path_node>"
                        "<path_node name=\"m\"><paths><path target_index=\"0\"/><path target_index=\"1\"/></paths></path_node></path_nodes>"}},
         [](c_scene& s) {
             // Two nodes both at the default place, with paths to each other and one path from m
             // to itself, leave no way to pick in any of the four directions.
             for (const c_scene_path_node* node : s.path_nodes)
                 for (const vec2& d : {vec2(1, 0), vec2(0, 1), vec2(-1, 0), vec2(0, -1)})
                     EXPECT_EQ(node->pick_path(d), nullptr);
         }},
    };
    for (const hostile_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing level.xml first means the missing-document case loads nothing; tile and anim
        // files written by earlier cases stay on disk.
        std::filesystem::remove("level.xml");
        for (const auto& file : c.files)
            write(file.first, file.second);
        // A fresh scene for each case, loaded against the shared platform.
        c_scene scene;
        scene.load(&platform, "level.xml");
        c.check(scene);
        exercise(scene);
        // The same scene loads again over what it holds.
        scene.load(&platform, "level.xml");
        // The reloaded scene is run through every call again, so state left from the first load
        // must not break it.
        exercise(scene);
    }
}
