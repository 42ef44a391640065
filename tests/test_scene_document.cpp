// The level document both ways, level linking, the finders and removal.

#include "test_scene_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A placement at (x, y) with z at 0 and the given rotation.
transform at(float x, float y, float rotation = 0.0f)
{
    transform t;
    t.position = vec3(x, y, 0.0f);
    t.set_rotation(rotation);
    return t;
}

struct scene_document : scene_files
{
    // One object of every kind over two levels, with runtime flags set that must not be saved.
    void build_every_kind(c_scene& scene)
    {
        // The bug file's three graphs; with walk listed first, a loaded anim starts its clock on
        // walk.
        write_anim("anims/bug.xml", {"walk", "jump", "idle"});
        // As in the layer test: texture size 512, tile size 512, two tiles.
        write_tiles("layers/back.xml", 512, 512, 2);
        write_bitmap("seed.bmp", 16, 8);

        scene.levels.add(KILN_NEW c_scene_level("back"));
        scene.levels.add(KILN_NEW c_scene_level("front"));
        // Placed at (10, 20) with puzzle index 3 on level front; the reload checks both.
        c_object_puzzle* puzzle = scene.puzzles.add(KILN_NEW c_object_puzzle(&platform, 10, 20, "anims/bug.xml", 3, "front"));
        puzzle->click_radius = 300.0f;
        // Runtime flags that the document must drop: they reload as 0.
        puzzle->visited = 1;
        puzzle->active = 1;
        c_object_collectible* seed =
            scene.collectibles.add(KILN_NEW c_object_collectible(&platform, 30, 40, "seed.bmp", "seed_picked.bmp", 3, "front"));
        // Reloads as 1; the rotation, unlike the flag, is saved.
        seed->visible = 0;
        seed->transform.set_rotation(0.25f);
        scene.layers.add(KILN_NEW c_scene_layer(&platform, "layers/back.xml", 2.5f, 5, 6, 0.5f, "back"));

        // The format test shows the sixth and seventh arguments written as anim_position and
        // anim_speed; anim_speed is then set to 7, and the placement at (1, 2) is replaced below.
        c_scene_anim* bug = scene.anims.add(KILN_NEW c_scene_anim(&platform, 1, 2, "anims/bug.xml", "front", 100, 40));
        bug->anim_speed = 7;
        // Route keys at times 0, 1000 and 3000; the reload expects all three.
        bug->m_transforms[0] = at(0, 0);
        bug->m_transforms[1000] = at(100, 50, 0.5f);
        bug->m_transforms[3000] = at(200, 0, -0.5f);
        // At time 500: play jump once at step 1024, then loop idle at 512.
        bug->set_change(500, c_scene_anim::change_anims_node("jump", 1024, "idle", 512));
        // An empty loop name with speed 0 is kept and written as it is.
        bug->set_change(2500, c_scene_anim::change_anims_node("walk", 300, "", 0));
        bug->set_time(600); // runtime state: route time, graphs, clock
        bug->visible = 0;
        // The document holds the placement a load starts from: the route's first key.
        bug->anim_set.m_base_transform = bug->m_transforms.begin()->second;

        // The format test writes the third and fourth numbers as half_width and half_height, after
        // a placement from the first two.
        scene.graphics.add(KILN_NEW c_scene_graphic(&platform, 7, 8, 50, 60, "leaf", "leaf.bmp", "back"));

        c_scene_path_node* a = scene.path_nodes.add(KILN_NEW c_scene_path_node("a"));
        c_scene_path_node* b = scene.path_nodes.add(KILN_NEW c_scene_path_node("b"));
        a->transform = at(0, 0, 0.1f);
        b->transform = at(300, 400);
        c_scene_path_node::path* ab = a->paths.add(KILN_NEW c_scene_path_node::path(b));
        // target_index is set by hand to the target's place in path_nodes, a at 0 and b at 1,
        // because that index is what the document stores.
        ab->target_index = 1;
        c_scene_path_node::path* ba = b->paths.add(KILN_NEW c_scene_path_node::path(a));
        ba->target_index = 0;
        ba->animation_name = "climb";
        ba->animtion_speed = 12;
        // Disabled here, but the reload finds it enabled again.
        ba->enabled = 0;

        c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
        camera->position = vec3(100, 200, 0);
        // A width other than the 2048 that an unset camera writes.
        camera->scene_width = 3000;
        camera->name = "main";
    }
};
}

TEST_F(scene_document, EveryKindReadsBackToTheSameTextWithoutRuntimeState)
{
    c_scene scene;
    build_every_kind(scene);
    // The first text is kept both as the file to load and as the expected result of writing the
    // loaded scene.
    const std::string first = text_of(scene);
    write("level.xml", first);

    c_scene loaded;
    loaded.load(&platform, "level.xml");
    // Equal text shows that loading rebuilt every object kind with the values that get written.
    EXPECT_EQ(text_of(loaded), first);

    // Neither runtime flags nor clocks are part of the document.
    for (const char* runtime : {"visited", "active", "visible", "enabled", "route_time", "state", "particle",
                                "character", "target\"", "length", "play_once_speed", "texture_size"})
        EXPECT_EQ(first.find(runtime), std::string::npos) << runtime;

    // And they come back at their construction values.
    EXPECT_EQ(names(loaded.levels), (std::vector<std::string>{"back", "front"}));
    const c_object_puzzle* puzzle = loaded.puzzles.front();
    EXPECT_EQ(puzzle->visited, 0);
    EXPECT_EQ(puzzle->active, 0);
    // The click radius is saved, unlike the flags above.
    EXPECT_EQ(puzzle->click_radius, 300.0f);
    EXPECT_EQ(puzzle->get_position(), vec3(10, 20, 0));
    EXPECT_EQ(loaded.collectibles.front()->visible, 1);
    EXPECT_FLOAT_EQ(loaded.collectibles.front()->transform.get_rotation(), 0.25f);
    const c_scene_anim* bug = loaded.anims.front();
    EXPECT_EQ(bug->visible, 1);
    EXPECT_EQ(bug->route_time, 0);
    EXPECT_EQ(bug->state, c_scene_anim::state_free);
    EXPECT_EQ(bug->m_transforms.size(), 3u);
    // Two changes, looked up by their times 500 and 2500.
    ASSERT_EQ(bug->anim_change_graph.size(), 2u);
    EXPECT_EQ(bug->anim_change_graph.at(500)->anim_name_loop, "idle");
    EXPECT_EQ(bug->anim_change_graph.at(2500)->anim_speed_play_once, 300);
    // The route's first placement stands; the graph clock starts on the first graph.
    EXPECT_EQ(bug->anim_set.m_base_transform.position, vec3(0, 0, 0));
    // Set by loading, although the document stores no clock or graph.
    ASSERT_NE(bug->current_graph, nullptr);
    EXPECT_EQ(bug->current_graph->m_name, "walk");
    // Looked up by node names, b to a.
    const c_scene_path_node::path* climb = loaded.find_path("b", "a");
    ASSERT_NE(climb, nullptr);
    EXPECT_EQ(climb->enabled, 1);
    EXPECT_EQ(climb->animtion_speed, 12);
    // The index 0 from the document has been resolved back to the node pointer.
    EXPECT_EQ(climb->target, loaded.find_path_node("a"));
}

// The names and order of every element and attribute, on a small scene.
TEST_F(scene_document, WritesTheDocumentFormat)
{
    // bee.xml has a single graph, fly, for the anim to load.
    write_anim("bee.xml", {"fly"});
    c_scene scene;
    scene.levels.add(KILN_NEW c_scene_level("l"));
    // An empty animation file name is still written as anim_file_name="".
    c_object_puzzle* marker = scene.puzzles.add(KILN_NEW c_object_puzzle(nullptr, 1, 2, "", 4, "l"));
    marker->click_radius = 8.0f;
    scene.collectibles.add(KILN_NEW c_object_collectible(nullptr, 3, 4, "c.bmp", "p.bmp", 5, "l"));
    // The format shows the arguments as file, tile_scale 1, x 0, y 0 and perspective_factor 0.5.
    scene.layers.add(KILN_NEW c_scene_layer(nullptr, "t.xml", 1, 0, 0, 0.5f, "l"));
    c_scene_anim* bee = scene.anims.add(KILN_NEW c_scene_anim(nullptr, 0, 0, "bee.xml", "l", 6, 0));
    bee->m_transforms[9] = at(1, 2);
    bee->set_change(7, c_scene_anim::change_anims_node("up", 1, "fly", 2));
    scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, 0, 0, 10, 20, "g", "g.bmp", "l"));
    c_scene_path_node* node = scene.path_nodes.add(KILN_NEW c_scene_path_node("n"));
    // A path back to its own node is written with target_index 0.
    c_scene_path_node::path* self = node->paths.add(KILN_NEW c_scene_path_node::path(node));
    self->animation_name = "hop";
    self->animtion_speed = 3;
    c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
    camera->name = "c";

    // Every transform element ends with a zero z and rotation and closes on its own line.
    const char* z = "z=\"0.000000\" rotation=\"0.000000\"/>\n";
    // The order is fixed: levels, puzzles, collectibles, layers, anims, graphics, path_nodes,
    // cameras; tabs indent each level, and the text ends with one blank line.
    const std::string expected =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") +
        "<levels>\n\t<level name=\"l\"/>\n</levels>\n"
        "<puzzles>\n\t<puzzle anim_file_name=\"\" puzzle_index=\"4\" level_name=\"l\" click_radius=\"8.000000\">\n"
        "\t\t<transform x=\"1.000000\" y=\"2.000000\" " + z + "\t</puzzle>\n</puzzles>\n"
        "<collectibles>\n\t<collectible texture_file_name=\"c.bmp\" picked_file_name=\"p.bmp\" puzzle_index=\"5\" level_name=\"l\">\n"
        "\t\t<transform x=\"3.000000\" y=\"4.000000\" " + z + "\t</collectible>\n</collectibles>\n"
        "<layers>\n\t<layer level_name=\"l\" file_name=\"t.xml\" perspective_factor=\"0.500000\" tile_scale=\"1.000000\">\n"
        "\t\t<transform x=\"0.000000\" y=\"0.000000\" " + z + "\t</layer>\n</layers>\n"
        "<anims>\n\t<anim anim_file_name=\"bee.xml\" level_name=\"l\" anim_position=\"6\" anim_speed=\"0\">\n"
        "\t\t<transform x=\"0.000000\" y=\"0.000000\" " + z +
        "\t\t<transform_graph>\n\t\t\t<transform index=\"9\">\n\t\t\t\t<value x=\"1.000000\" y=\"2.000000\" " + z +
        "\t\t\t</transform>\n\t\t</transform_graph>\n"
        "\t\t<anim_change_graph>\n\t\t\t<anim_change index=\"7\">\n"
        "\t\t\t\t<object anim_name_play_once=\"up\" anim_speed_play_once=\"1\" anim_name_loop=\"fly\" anim_speed_loop=\"2\"/>\n"
        "\t\t\t</anim_change>\n\t\t</anim_change_graph>\n\t</anim>\n</anims>\n"
        "<graphics>\n\t<graphic level_name=\"l\" name=\"g\" file_name=\"g.bmp\" half_width=\"10.000000\" half_height=\"20.000000\">\n"
        "\t\t<transform x=\"0.000000\" y=\"0.000000\" " + z + "\t</graphic>\n</graphics>\n"
        "<path_nodes>\n\t<path_node name=\"n\">\n\t\t<transform x=\"0.000000\" y=\"0.000000\" " + z +
        "\t\t<paths>\n\t\t\t<path target_index=\"0\" animation_name=\"hop\" animtion_speed=\"3\"/>\n\t\t</paths>\n"
        "\t</path_node>\n</path_nodes>\n"
        "<cameras>\n\t<camera scene_width=\"2048.000000\" name=\"c\">\n"
        "\t\t<position x=\"0.000000\" y=\"0.000000\" z=\"0.000000\"/>\n\t</camera>\n</cameras>\n\n";
    EXPECT_EQ(text_of(scene), expected);

    // An empty scene still writes all eight lists, in order.
    c_scene empty;
    // Each empty list still appears as a self-closing element.
    EXPECT_EQ(text_of(empty), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<levels/>\n<puzzles/>\n<collectibles/>\n"
                              "<layers/>\n<anims/>\n<graphics/>\n<path_nodes/>\n<cameras/>\n\n");
}

TEST_F(scene_document, LoadingTwiceKeepsOneLevelEntryPerObjectAndFindersTakeTheFirst)
{
    write_anim("anims/a.xml", {"fly"});
    // Duplicates on purpose: two puzzles with index 2, two collectibles on s.bmp, two anims on
    // front, two graphics named g, two path nodes named n and two cameras named c.
    write("level.xml",
          "<levels><level name=\"front\"/><level name=\"back\"/></levels>"
          "<puzzles><puzzle puzzle_index=\"2\" level_name=\"front\"/><puzzle puzzle_index=\"2\" level_name=\"back\"/></puzzles>"
          "<collectibles><collectible texture_file_name=\"s.bmp\" level_name=\"front\"/>"
          "<collectible texture_file_name=\"s.bmp\" level_name=\"back\"/></collectibles>"
          "<layers><layer file_name=\"none.xml\" level_name=\"back\"/></layers>"
          "<anims><anim anim_file_name=\"anims/a.xml\" level_name=\"front\"/><anim anim_file_name=\"anims/a.xml\" level_name=\"front\"/></anims>"
          "<graphics><graphic name=\"g\" level_name=\"back\"/><graphic name=\"g\" level_name=\"front\"/></graphics>"
          "<path_nodes><path_node name=\"n\"><paths><path target_index=\"1\"/></paths></path_node>"
          "<path_node name=\"m\"/><path_node name=\"n\"><paths><path target_index=\"0\"/></paths></path_node></path_nodes>"
          "<cameras><camera name=\"c\" scene_width=\"100\"/><camera name=\"c\" scene_width=\"200\"/></cameras>");
    c_scene scene;
    scene.load(&platform, "level.xml");
    // A second load of the same file must replace the first one's objects and level entries, not
    // add to them.
    scene.load(&platform, "level.xml");

    c_scene_level* front = scene.find_level("front");
    c_scene_level* back = scene.find_level("back");
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->puzzles.size(), 1u);
    EXPECT_EQ(front->collectibles.size(), 1u);
    // Both anims name front, so front lists two, and the scene's list holds two, not four.
    EXPECT_EQ(front->anims.size(), 2u);
    EXPECT_EQ(front->graphics.size(), 1u);
    // The only layer names back.
    EXPECT_EQ(front->layers.size(), 0u);
    EXPECT_EQ(back->puzzles.size(), 1u);
    EXPECT_EQ(back->layers.size(), 1u);
    EXPECT_EQ(back->graphics.size(), 1u);
    EXPECT_EQ(scene.anims.size(), 2u);

    // Each finder returns the first match in list order, or null.
    EXPECT_EQ(scene.find_puzzle(2), scene.puzzles.front());
    // List order decides: the front puzzle comes first in the file.
    EXPECT_EQ(scene.find_puzzle(2)->level_name, "front");
    EXPECT_EQ(scene.find_collectible("s.bmp"), scene.collectibles.front());
    EXPECT_EQ(scene.find_anim("anims/a.xml"), scene.anims.front());
    // The first graphic named g is the one on back.
    EXPECT_EQ(scene.find_graphic("g")->level_name, "back");
    EXPECT_EQ(scene.find_path_node("n"), scene.path_nodes.front());
    // The first n's only path has target_index 1, which is m.
    EXPECT_EQ(scene.find_path("n", "m"), scene.path_nodes.front()->paths.front());
    EXPECT_EQ(scene.find_level("nowhere"), nullptr);
    EXPECT_EQ(scene.find_puzzle(3), nullptr);
    EXPECT_EQ(scene.find_collectible("t.bmp"), nullptr);
    EXPECT_EQ(scene.find_anim("anims/b.xml"), nullptr);
    EXPECT_EQ(scene.find_graphic("h"), nullptr);
    EXPECT_EQ(scene.find_path_node("x"), nullptr);
    EXPECT_EQ(scene.find_path("x", "m"), nullptr); // no such node
    EXPECT_EQ(scene.find_path("m", "n"), nullptr); // a node without paths
    // Only the first node of a name is asked: the second "n" leads back to the first.
    EXPECT_EQ(scene.find_path("n", "n"), nullptr);

    // The first camera of a name sets the view.
    scene.set_camera("c");
    // set_camera copies the first matching camera's scene_width, 100, into the view width.
    EXPECT_EQ(scene.camera.width, 100.0f);
    scene.set_camera("none");
    // An unknown name leaves the view as it was.
    EXPECT_EQ(scene.camera.width, 100.0f);

    // A missing document empties the scene.
    scene.load(&platform, "missing.xml");
    // Every list is emptied, not only the levels.
    EXPECT_TRUE(scene.levels.empty() && scene.anims.empty() && scene.path_nodes.empty() && scene.cameras.empty());
    EXPECT_EQ(scene.find_level("front"), nullptr);
}

TEST_F(scene_document, RemovalDeletesTheObjectAndUnlinksItFromEveryLevelOfItsName)
{
    // Level name a appears twice; the graphic names a level that does not exist, and the puzzle
    // carries no index.
    write("level.xml", "<levels><level name=\"a\"/><level name=\"b\"/><level name=\"a\"/></levels>"
                       "<collectibles><collectible texture_file_name=\"x.bmp\" level_name=\"a\"/>"
                       "<collectible texture_file_name=\"y.bmp\" level_name=\"b\"/></collectibles>"
                       "<layers><layer file_name=\"t.xml\" level_name=\"a\"/></layers>"
                       "<graphics><graphic name=\"g\" level_name=\"nowhere\"/></graphics>"
                       "<anims><anim anim_file_name=\"q.xml\" level_name=\"b\"/></anims>"
                       "<puzzles><puzzle level_name=\"b\"/></puzzles>");
    c_scene scene;
    scene.load(&platform, "level.xml");
    // Level pointers are copied out so their lists can be checked after the removals.
    std::vector<c_scene_level*> levels(scene.levels.begin(), scene.levels.end());
    ASSERT_EQ(levels.size(), 3u);
    ASSERT_EQ(levels[2]->collectibles.size(), 1u); // the repeated name links it twice

    // Removal returns true here, drops the object from the scene list and from both levels named
    // a.
    EXPECT_TRUE(scene.remove_collectible(scene.find_collectible("x.bmp")));
    EXPECT_EQ(scene.collectibles.size(), 1u);
    EXPECT_TRUE(levels[0]->collectibles.empty());
    EXPECT_TRUE(levels[2]->collectibles.empty()); // no level keeps the deleted pointer
    // Level b keeps y.bmp, which was not removed.
    EXPECT_EQ(levels[1]->collectibles.size(), 1u);

    EXPECT_TRUE(scene.remove_layer(scene.layers.front()));
    // The layer named a, so both a levels lose it.
    EXPECT_TRUE(levels[0]->layers.empty() && levels[2]->layers.empty());
    EXPECT_TRUE(scene.remove_anim(scene.anims.front()));
    // The anim and the puzzle both named b.
    EXPECT_TRUE(scene.remove_puzzle(scene.puzzles.front()));
    EXPECT_TRUE(levels[1]->anims.empty() && levels[1]->puzzles.empty());
    // Deleted all the same, but no level listed it.
    EXPECT_FALSE(scene.remove_graphic(scene.find_graphic("g")));
    // The graphic is gone from the scene even though the call returned false.
    EXPECT_TRUE(scene.graphics.empty());
    // Not in the scene at all.
    EXPECT_FALSE(scene.remove_graphic(nullptr));

    // Added later by a state: in the scene list and in the level's list.
    c_scene_graphic* wash = scene.graphics.add(KILN_NEW c_scene_graphic(&platform, 0, 0, 5000, 5000, "w", "w.bmp", "b"));
    // Linked by hand, so the removal has a level entry to clear.
    levels[1]->graphics.push_back(wash);
    EXPECT_TRUE(scene.remove_graphic(wash));
    EXPECT_TRUE(levels[1]->graphics.empty());

    c_scene_path_node* node = scene.path_nodes.add(KILN_NEW c_scene_path_node("n"));
    // Path nodes belong to no level, so the result only reflects the scene list.
    EXPECT_TRUE(scene.remove_path_node(node));
    // The second call does not find the pointer in the list any more and returns false.
    EXPECT_FALSE(scene.remove_path_node(node));
    EXPECT_TRUE(scene.path_nodes.empty());
}

TEST_F(scene_document, LayerTilesQuadAndParallax)
{
    // Half a texel inside every edge; the quad is half the tile's scaled size each way.
    write_tiles("t.xml", 256, 64, 3);
    // Scale 2, placed at (10, 20), perspective factor 0.5, on level l.
    c_scene_layer layer(&platform, "t.xml", 2.0f, 10, 20, 0.5f, "l");
    EXPECT_EQ(layer.texture_size, 256);
    EXPECT_EQ(layer.tile_size, 64);
    ASSERT_EQ(layer.tiles.size(), 3u);
    EXPECT_EQ(layer.tiles[2]->filename, "tile2.bmp");
    // Tile 2 sits 128 pixels in, two tile sizes of 64.
    EXPECT_EQ(layer.tiles[2]->x, 128);
    EXPECT_NE(layer.tiles[2]->material, nullptr);
    // Half a texel of a 256 texture.
    const float e = 0.5f / 256.0f;
    // Half of 64 * 2 each way, so the corners are at plus or minus 64.
    EXPECT_EQ(layer.quad.m_p_positions[0], vec3(-64, 64, 0));
    EXPECT_EQ(layer.quad.m_p_positions[2], vec3(64, -64, 0));
    EXPECT_EQ(layer.quad.m_p_uvs[0], vec2(e, e));
    EXPECT_EQ(layer.quad.m_p_uvs[2], vec2(1 - e, 1 - e));
    // The quad is drawn untinted: every corner is opaque white.
    EXPECT_EQ(layer.quad.m_p_colours[3], rgba(255, 255, 255, 255));

    // Only the first "hd" counts; without one there are no tiles; a texture size of 0 has no inset.
    write("two.xml", "<hd texture_size=\"0\" tile_size=\"10\"><tiles><tile filename=\"a.bmp\"/></tiles></hd>"
                     "<hd texture_size=\"4\" tile_size=\"20\"><tiles><tile/><tile/></tiles></hd>");
    // The first hd gives tile size 10, one tile and a zero inset; the second hd's four and two
    // tiles never count.
    c_scene_layer first(nullptr, "two.xml", 1.0f, 0, 0, 0, "l");
    EXPECT_EQ(first.tiles.size(), 1u);
    EXPECT_EQ(first.tile_size, 10);
    EXPECT_EQ(first.quad.m_p_uvs[0], vec2(0, 0));
    EXPECT_EQ(first.tiles[0]->material, nullptr); // no platform, no material
    write("no_hd.xml", "<tiles><tile filename=\"a.bmp\"/></tiles>");
    // A file without hd and a file that is not there both end with no tiles.
    for (const char* file : {"no_hd.xml", "missing.xml"}) {
        c_scene_layer none(&platform, file, 1.0f, 0, 0, 0, "l");
        EXPECT_TRUE(none.tiles.empty()) << file;
    }

    // Parallax: the factor times the camera's position moves the layer; tiles sit at their
    // pixel offset times the scale, y downwards.
    struct parallax_case
    {
        float factor, x, y;
    };
    // Position = (10, 20) + factor * (1000, 500): at 0.5 that is (510, 270).
    for (const parallax_case& c : {parallax_case{0.0f, 10, 20}, {0.5f, 510, 270}, {1.0f, 1010, 520}}) {
        SCOPED_TRACE(c.factor);
        layer.perspective_factor = c.factor;
        // The camera at (1000, 500).
        const transform t = layer.placement(1000, 500);
        EXPECT_EQ(t.position, vec3(c.x, c.y, 0));
        c_scene_layer::c_tile tile;
        tile.x = 64;
        tile.y = 32;
        // Tile (64, 32) at scale 2 moves 128 right and 64 down from the layer's placement.
        EXPECT_EQ(layer.tile_placement(t, tile).position, vec3(c.x + 128, c.y - 64, 0));
    }
}
