// Scene animations: the graph clock's three states, the route clock's changes and placements,
// and many objects of one document.

#include "test_scene_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{
// Builds a transform at (x, y, 0) with the given rotation.
transform at(float x, float y, float rotation = 0.0f)
{
    transform t;
    t.position = vec3(x, y, 0.0f);
    t.set_rotation(rotation);
    return t;
}

struct scene_anim : scene_files
{
    void SetUp() override
    {
        scene_files::SetUp();
        // The document holds four graphs in this order; "fly", the first, is the one a new object
        // starts on.
        write_anim("anims/moth.xml", {"fly", "takeoff", "land", "idle"});
    }

    c_scene_anim make(uint16_t position = 0, uint16_t speed = 0)
    {
        // Placed at (5, 6) in level "l"; position and speed default to 0.
        return c_scene_anim(&platform, 5, 6, "anims/moth.xml", "l", position, speed);
    }

    // Returns "none" when there is no graph, so a missing graph compares as a string.
    static std::string graph_name(const c_scene_anim& a) { return a.current_graph ? a.current_graph->m_name : "none"; }
};
}

TEST_F(scene_anim, SetUpAndTheFreeClock)
{
    // The speed given here goes to the play-once and loop speeds; the running speed starts at 0,
    // so advance leaves the position where it was.
    c_scene_anim a(&platform, 5, 6, "anims/moth.xml", "l", 65000, 40);
    EXPECT_EQ(a.anim_speed, 0);
    EXPECT_EQ(a.play_once_speed, 40);
    EXPECT_EQ(a.loop_speed, 40);
    EXPECT_EQ(a.anim_set.m_base_transform.position, vec3(5, 6, 0));
    EXPECT_EQ(graph_name(a), "fly"); // the first graph
    // Speed 0 read from a document: a still frame.
    a.advance();
    EXPECT_EQ(a.anim_position, 65000);
    a.anim_speed = 1000;
    a.advance();
    // 65000 + 1000 = 66000, minus 65536 gives 464.
    EXPECT_EQ(a.anim_position, 464); // wraps at 65536
    EXPECT_EQ(a.state, c_scene_anim::state_free);

    // No graphs: nothing to draw with, nothing breaks.
    c_scene_anim empty(nullptr, 0, 0, "anims/none.xml", "l", 0, 0);
    EXPECT_EQ(empty.current_graph, nullptr);
    empty.advance();
    empty.render(platform);
}

TEST_F(scene_anim, PlayOnceThenLoop)
{
    struct step
    {
        const char* what;
        const char* once;
        uint16_t once_speed;
        const char* loop;
        uint16_t loop_speed;
        int ticks;
        const char* graph;
        int state;
        uint16_t position;
    };
    // Each row: play_anims (unless once is null), then ticks of advance, then what shows.
    const step steps[] = {
        {"play once at 1024 starts at 0", "takeoff", 1024, "fly", 2048, 0, "takeoff", 1, 0},
        {"63 ticks are still the play-once graph", nullptr, 0, nullptr, 0, 63, "takeoff", 1, 64512},
        {"the 64th ends it without wrapping", nullptr, 0, nullptr, 0, 1, "fly", 2, 0},
        {"the loop runs at its own speed", nullptr, 0, nullptr, 0, 32, "fly", 2, 0},
        {"a missing play-once graph keeps graph, clock and state", "nothing", 7, "idle", 100, 0, "fly", 2, 0},
        {"but takes the speeds", nullptr, 0, nullptr, 0, 3, "fly", 2, 300},
        {"a missing loop graph leaves none at the end", "land", 30000, "nothing", 5, 2, "land", 1, 60000},
        {"and the last pose stays", nullptr, 0, nullptr, 0, 1, "none", 2, 0},
        {"looping on no graph still counts", nullptr, 0, nullptr, 0, 4, "none", 2, 20},
    };
    // One object runs through every row, so each row starts from the graph, state and clock the
    // previous row left.
    c_scene_anim a = make();
    for (const step& s : steps) {
        SCOPED_TRACE(s.what);
        // Trace: takeoff at 1024 for 63 ticks reaches 64512. The 64th tick would pass 65536, so it
        // ends the play-once and switches to fly at 0 in state 2. 32 ticks at 2048 make exactly
        // 65536 and wrap to 0. Later, land at 30000 reaches 60000 after 2 ticks; the next would
        // pass 65536, and with no loop graph none is left. Four ticks at loop speed 5 then give
        // 20.
        if (s.once)
            a.play_anims(c_scene_anim::change_anims_node(s.once, s.once_speed, s.loop, s.loop_speed));
        for (int i = 0; i < s.ticks; ++i)
            a.advance();
        EXPECT_EQ(graph_name(a), s.graph);
        EXPECT_EQ(a.state, s.state);
        EXPECT_EQ(a.anim_position, s.position);
        // Drawing every row covers drawing with each graph, including none.
        a.render(platform);
    }
}

TEST_F(scene_anim, RouteChangesAndPlacements)
{
    c_scene_anim a = make();
    // Placement keys at route times 1000, 2000 and 4000.
    a.m_transforms[1000] = at(100, 0, 1.0f);
    a.m_transforms[2000] = at(300, 200, -1.0f);
    a.m_transforms[4000] = at(300, 600, 3.0f);
    a.set_change(1000, c_scene_anim::change_anims_node("takeoff", 10, "fly", 20));
    a.set_change(3000, c_scene_anim::change_anims_node("land", 10, "idle", 20));
    // A second change at the same time replaces the first, so there are still two changes and the
    // loop speed is 21.
    a.set_change(3000, c_scene_anim::change_anims_node("land", 11, "idle", 21)); // overwrites
    ASSERT_EQ(a.anim_change_graph.size(), 2u);
    EXPECT_EQ(a.anim_change_graph.at(3000)->anim_speed_loop, 21);

    struct route_case
    {
        const char* what;
        uint16_t t;
        const char* graph; // after the call
        uint16_t position;
        float x, y, rotation;
    };
    const route_case cases[] = {
        {"before the first key: its placement, no change", 500, "fly", 0, 100, 0, 1.0f},
        {"reaching a change plays it", 1000, "takeoff", 0, 100, 0, 1.0f},
        {"between keys: on the line; the key at the previous time plays again", 1500, "takeoff", 0, 200, 100, 0.0f},
        {"a quarter of the way back: going back applies nothing", 1250, "takeoff", 10, 150, 50, 0.5f},
        {"before the first key again", 900, "takeoff", 20, 100, 0, 1.0f},
        {"from 900 past 1000 again", 1001, "takeoff", 0, 100.2f, 0.2f, 0.998f},
        {"a key exactly, no change passed", 2000, "takeoff", 10, 300, 200, -1.0f},
        {"passing 3000", 3500, "land", 0, 300, 500, 2.0f},
        {"beyond the last key: the last placement", 60000, "land", 11, 300, 600, 3.0f},
    };
    for (const route_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Trace: 1000 plays takeoff. 1500 replays it, since the previous time 1000 counts, and
        // sits halfway: (200, 100, 0). 1250 is a backward move, so the clock advanced to 10 stays.
        // 1001 passes 1000 again, giving x = 100 + 200/1000 = 100.2 and rotation 1 - 2/1000 =
        // 0.998. 3500 passes 3000 to land, three quarters from 2000 to 4000: y = 200 + 400 * 0.75
        // = 500, rotation -1 + 4 * 0.75 = 2. At 60000 the land speed 11 shows.
        a.advance(); // the clock moves between calls; a played change restarts it
        a.set_time(c.t);
        EXPECT_EQ(a.route_time, c.t);
        EXPECT_EQ(graph_name(a), c.graph);
        EXPECT_EQ(a.anim_position, c.position);
        const transform& p = a.anim_set.m_base_transform;
        EXPECT_NEAR(p.position.x, c.x, 1e-3f);
        EXPECT_NEAR(p.position.y, c.y, 1e-3f);
        EXPECT_NEAR(p.get_rotation(), c.rotation, 1e-5f);
    }

    // Repeating a time that is a key re-applies its change every time, restarting the graph.
    a.set_time(2999);
    // Going back from 60000 to 2999 applies nothing; moving to 3000 then passes the change and
    // restarts land at 0.
    a.advance();
    a.set_time(3000);
    EXPECT_EQ(a.anim_position, 0);
    a.advance();
    a.set_time(3000);
    EXPECT_EQ(graph_name(a), "land");
    EXPECT_EQ(a.anim_position, 0);
    a.advance();
    EXPECT_EQ(a.anim_position, 11);
    a.set_time(3000);
    EXPECT_EQ(a.anim_position, 0);
    // The previous route time itself is applied again: both ends are inclusive.
    a.play_anims(c_scene_anim::change_anims_node("idle", 5, "idle", 5));
    // The range 3000 to 3001 includes 3000, so land replaces the idle just played.
    a.set_time(3001);
    EXPECT_EQ(graph_name(a), "land");
}

// A scene of 20 objects of one animation and 3 collectibles of its picture reads the document
// once and the picture's headers once; every object still gets a set of its own.
TEST_F(scene_anim, ObjectsOfOneDocumentShareItsReadingAndAnimateApart)
{
    write_bitmap("moth.bmp", 16, 8);
    {
        c_anim_set moth;
        // Rebuilds moth.xml as one node whose fly graph moves x from 0 at key 0 to 60000 at key
        // 60000, so the node's x equals the animation position.
        moth.m_materials.add(KILN_NEW c_anim_material)->m_texture_file_name = "moth.bmp";
        moth.m_graphics.add(KILN_NEW c_anim_graphic);
        moth.m_nodes.add(KILN_NEW c_anim_node);
        c_anim_graph* fly = moth.m_graphs.add(KILN_NEW c_anim_graph);
        fly->m_name = "fly";
        c_anim_graph::graph_transform* track = fly->m_transforms.add(KILN_NEW c_anim_graph::graph_transform);
        track->set_key(0, at(0, 0));
        track->set_key(60000, at(60000, 0));
        moth.link();
        ASSERT_TRUE(moth.save(nullptr, "anims/moth.xml"));
    }
    std::string level = "<levels><level name=\"l\"/></levels><anims>";
    for (int i = 0; i < 20; ++i)
        level += "<anim anim_file_name=\"anims/moth.xml\" level_name=\"l\" anim_position=\"" + std::to_string(i * 3000) +
                 "\"/>";
    level += "</anims><collectibles>";
    for (int i = 0; i < 3; ++i)
        level += "<collectible texture_file_name=\"moth.bmp\" level_name=\"l\"/>";
    write("level.xml", level + "</collectibles>");

    static std::map<std::string, int> s_opens;
    s_opens.clear();
    // The probe lambda captures nothing; the counts go to a static map it can reach.
    c_file::m_p_open_probe = [](const std::string& path) { ++s_opens[path]; };
    c_scene scene;
    const bool loaded = scene.load(&platform, "level.xml");
    // Cleared before the ASSERT so a failed load doesn't leave the probe set for later tests.
    c_file::m_p_open_probe = nullptr;
    ASSERT_TRUE(loaded);
    EXPECT_EQ(s_opens["anims/moth.xml"], 1);
    // The picture is opened under "textures/"; one open serves both the anims and the
    // collectibles.
    EXPECT_EQ(s_opens["textures/moth.bmp"], 1);
    ASSERT_EQ(scene.anims.size(), 20u);
    for (const c_object_collectible* c : scene.collectibles)
        EXPECT_EQ(c->half_width, 32.0f);

    // Distinct node pointers show that each object has its own set even though the document was
    // read once.
    std::set<const c_anim_node*> nodes;
    for (c_scene_anim* a : scene.anims) {
        ASSERT_EQ(a->anim_set.m_nodes.size(), 1u);
        EXPECT_EQ(a->anim_set.m_materials[0]->m_width, 16);
        nodes.insert(a->anim_set.m_nodes[0]);
        a->anim_speed = 100;
        a->advance();
        a->render(platform);
    }
    EXPECT_EQ(nodes.size(), 20u) << "a set of nodes for every object";
    int i = 0;
    for (const c_scene_anim* a : scene.anims)
        EXPECT_NEAR(a->anim_set.m_nodes[0]->m_local.position.x, i++ * 3000 + 100, 0.5);
}
