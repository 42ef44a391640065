// The walk graph: path geometry, camera areas, picking a path by the drag's direction, return
// paths and disconnecting, and a document whose path points nowhere.

#include "test_scene_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
constexpr float pi_f = 3.14159265f;

// Fixture that adds camera areas to the scene files fixture. Each path computed through connect
// sees only the cameras added so far, so any camera a case depends on must be added before that
// connect call.
struct scene_path : scene_files
{
    // Camera areas handed to every path's compute, in the order they were added. Where areas
    // overlap, that order decides which one wins.
    c_ptr_list<c_scene_camera_node> cameras;

    c_scene_camera_node* add_camera(const char* name, float x, float y, float width)
    {
        c_scene_camera_node* c = cameras.add(KILN_NEW c_scene_camera_node);
        c->name = name;
        c->position = vec3(x, y, 0);
        c->scene_width = width;
        return c;
    }

    // Sets only position and rotation. z stays 0, so all path geometry below is in the x-y plane.
    static void place(c_scene_path_node& node, float x, float y, float rotation = 0.0f)
    {
        node.transform.position = vec3(x, y, 0);
        node.transform.set_rotation(rotation);
    }

    // A path from a to b, computed.
    c_scene_path_node::path* connect(c_scene_path_node& a, c_scene_path_node& b, const char* animation = "")
    {
        // The target is fixed when the path is built, and compute takes the start node and the
        // camera list. Moving a node later changes nothing until compute runs again, which the
        // camera-keeping check relies on.
        c_scene_path_node::path* p = a.paths.add(KILN_NEW c_scene_path_node::path(&b));
        p->animation_name = animation;
        p->compute(a, cameras);
        return p;
    }
};
}

TEST_F(scene_path, ComputeGeometryFacingCameraAndAnimation)
{
    c_scene_camera_node* left = add_camera("left", 0, 0, 1000);
    c_scene_camera_node* right = add_camera("right", 2000, 0, 1000);
    // Each case places a and b, connects them, and lists the expected length, unit direction,
    // facing flag, camera, and the automatic and animation flags.
    struct compute_case
    {
        const char* what;
        float ax, ay, a_rotation, bx, by, b_rotation;
        const char* animation;
        float length, dx, dy;
        int facing;
        c_scene_camera_node* camera;
        int auto_path, anim_path;
    };
    // Worked case: 300 along x and 400 along y give length 500 and direction (0.6, 0.8). Facing
    // follows the direction in the nodes' own frame, which is turned by the mean of both
    // rotations. A camera and auto_path 1 appear only when an end leaves its area, and anim_path
    // is 1 exactly when an animation is named.
    const compute_case cases[] = {
        {"along +x, one area", 0, 0, 0, 300, 400, 0, "", 500, 0.6f, 0.8f, 1, nullptr, 0, 0},
        {"along -x", 300, 0, 0, 0, 0, 0, "", 300, -1, 0, 0, nullptr, 0, 0},
        {"along +x between nodes turned by 2 rad: -x in their frame", 0, 0, 2.0f, 100, 0, 2.0f, "", 100, 1, 0, 0, nullptr, 0, 0},
        {"left along nodes turned a half turn face +x", 300, 0, pi_f, 0, 0, pi_f, "", 300, -1, 0, 1, nullptr, 0, 0},
        {"the mean of both turns, not either alone", 0, 0, 2.0f, 100, 100, 3.0f, "", 141.42136f, 0.70710677f, 0.70710677f, 0, nullptr, 0, 0},
        {"into another area", 500, 0, 0, 1600, 0, 0, "", 1100, 1, 0, 1, right, 1, 0},
        {"out of every area", 500, 0, 0, 500, 900, 0, "", 900, 0, 1, 0, nullptr, 1, 0},
        {"with an animation", 0, 0, 0, 0, 100, 0, "climb", 100, 0, 1, 0, nullptr, 1, 1},
        {"both", 1600, 0, 0, 500, 0, 0, "hop", 1100, -1, 0, 0, left, 1, 1},
    };
    for (const compute_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh nodes for each case, so no path from an earlier case is left on a.
        c_scene_path_node a("a"), b("b");
        place(a, c.ax, c.ay, c.a_rotation);
        place(b, c.bx, c.by, c.b_rotation);
        const c_scene_path_node::path* p = connect(a, b, c.animation);
        EXPECT_FLOAT_EQ(p->length, c.length);
        EXPECT_NEAR(p->direction.x, c.dx, 1e-6f);
        EXPECT_NEAR(p->direction.y, c.dy, 1e-6f);
        EXPECT_EQ(p->facing, c.facing);
        EXPECT_EQ(p->camera, c.camera);
        EXPECT_EQ(p->auto_path, c.auto_path);
        EXPECT_EQ(p->anim_path, c.anim_path);
        // Every freshly computed path starts enabled.
        EXPECT_EQ(p->enabled, 1);
    }

    // The camera stays when a later compute finds both ends in one area.
    c_scene_path_node a("a"), b("b");
    place(a, 500, 0);
    place(b, 1600, 0);
    c_scene_path_node::path* p = connect(a, b);
    // Moving b back and recomputing clears auto_path but keeps the camera found by the first
    // compute.
    place(b, 600, 0);
    p->compute(a, cameras);
    EXPECT_EQ(p->camera, right);
    EXPECT_EQ(p->auto_path, 0);

    // Areas exclude their bounds; the first one in list order wins.
    add_camera("wide", 0, 0, 5000);
    // (999, 499) lies inside left even though right and wide also exist. (1000, 0) sits on left's
    // bound, so it falls to wide, the last camera added.
    EXPECT_EQ(find_camera_area(vec3(999, 499, 0), cameras), left);
    EXPECT_EQ(find_camera_area(vec3(1000, 0, 0), cameras), cameras.back());
    EXPECT_EQ(find_camera_area(vec3(0, 2500, 0), cameras), nullptr);
}

TEST_F(scene_path, SignedAngle)
{
    const vec2 x(1, 0), y(0, 1);
    // A positive angle turns counter-clockwise from the first vector to the second. The sign of a
    // half turn is not fixed, so only its size is checked.
    EXPECT_FLOAT_EQ(signed_angle(x, y), pi_f / 2);
    EXPECT_FLOAT_EQ(signed_angle(y, x), -pi_f / 2);
    EXPECT_NEAR(std::fabs(signed_angle(x, vec2(-1, 0))), pi_f, 1e-6f);
    EXPECT_NEAR(signed_angle(vec2(0.6f, 0.8f), vec2(-0.8f, 0.6f)), pi_f / 2, 1e-6f);
    // Along some diagonals the dot product of a direction with itself rounds above 1; a drag
    // straight along such a path still picks it.
    c_scene_path_node start("start"), end("end");
    place(end, 1, 4);
    const c_scene_path_node::path* slope = connect(start, end);
    // Normalised the same way as the path's direction. The assertion below proves this input
    // really hits the rounding case, so the later checks are not empty.
    vec2 d(1.0f, 4.0f);
    d.normalise();
    ASSERT_GT(d.x * slope->direction.x + d.y * slope->direction.y, 1.0f);
    const float same = signed_angle(d, slope->direction);
    EXPECT_FALSE(std::isnan(same));
    // Must be exactly zero, not just small, for the drag to count as straight along the path.
    EXPECT_EQ(same, 0.0f);
    EXPECT_EQ(start.pick_path(d), slope);
}

TEST_F(scene_path, PickPathReturnPathAndRemoval)
{
    c_scene_path_node hub("hub"), east("east"), north("north"), west("west"), twin("twin");
    place(east, 100, 0);
    place(north, 0, 100);
    place(west, -100, 0);
    place(twin, 50, 0); // the same direction as east
    // Connection order matters: ties go to the earlier path in the list, so east, added before
    // twin, wins a straight east drag.
    c_scene_path_node::path* to_east = connect(hub, east);
    c_scene_path_node::path* to_north = connect(hub, north);
    c_scene_path_node::path* to_twin = connect(hub, twin);
    c_scene_path_node::path* to_west = connect(hub, west);

    struct pick_case
    {
        const char* what;
        float dx, dy;
        c_scene_path_node::path* expected;
    };
    // 1.4 rad is the widest angle from a path at which a drag still picks it. These two values
    // test it 0.01 rad on either side.
    const float beyond = 1.41f, within = 1.39f;
    const pick_case cases[] = {
        {"straight east: the earlier of two equal paths", 1, 0, to_east},
        {"nearer north than east", 0.6f, 0.8f, to_north},
        {"west", -1, 0, to_west},
        {"south: every path 1.4 rad or more away", 0, -1, nullptr},
        {"just within 1.4 rad of east", std::cos(-within), std::sin(-within), to_east},
        {"just beyond it", std::cos(-beyond), std::sin(-beyond), nullptr},
    };
    for (const pick_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hub.pick_path(vec2(c.dx, c.dy)), c.expected);
    }
    // With east disabled, twin is the only path left in the same direction.
    to_east->enabled = 0;
    EXPECT_EQ(hub.pick_path(vec2(1, 0)), to_twin);
    to_twin->enabled = 0;
    EXPECT_EQ(hub.pick_path(vec2(1, 0)), nullptr); // disabled paths are skipped
    to_north->enabled = 0;
    to_west->enabled = 0;
    // North and west are disabled too, so no path in any direction can be picked.
    EXPECT_EQ(hub.pick_path(vec2(0, 1)), nullptr);

    // A return path, and a one-way path without one.
    c_scene_path_node::path* back = connect(north, hub);
    EXPECT_EQ(hub.find_return_path(to_north), back);
    EXPECT_EQ(north.find_return_path(back), to_north);
    EXPECT_EQ(hub.find_return_path(to_west), nullptr);
    // A null path has no return path.
    EXPECT_EQ(hub.find_return_path(nullptr), nullptr);

    // Removing the paths to a node; a node connected to itself drops its own loops.
    connect(hub, hub);
    connect(hub, hub);
    hub.remove_paths_to(&hub);
    // ASSERT so that the count after removing east is measured from a known four.
    ASSERT_EQ(hub.paths.size(), 4u);
    hub.remove_paths_to(&east);
    EXPECT_EQ(hub.paths.size(), 3u);
    for (const c_scene_path_node::path* p : hub.paths)
        EXPECT_NE(p->target, &east);

    // Two nodes at one place: a path of no length is never picked, whatever the drag.
    c_scene_path_node here("here"), same("same");
    // A path of no length gets direction (0, 0), which no drag direction can match.
    const c_scene_path_node::path* still = connect(here, same);
    EXPECT_EQ(still->length, 0.0f);
    EXPECT_EQ(still->direction, vec2(0, 0));
    for (const vec2& d : {vec2(1, 0), vec2(0, 1), vec2(-1, 0), vec2(0, -1), vec2(0.6f, -0.8f)})
        EXPECT_EQ(here.pick_path(d), nullptr);
}

TEST_F(scene_path, LoadingLinksTargetsByPosition)
{
    // Targets are given by target_index, the node's position in the document: 2 is c and 0 is a.
    // The attribute spelling animtion_speed matches the field read back below.
    write("level.xml", "<path_nodes>"
                       "<path_node name=\"a\"><transform x=\"0\" y=\"0\"/><paths><path target_index=\"2\" animation_name=\"jump\" animtion_speed=\"9\"/></paths></path_node>"
                       "<path_node name=\"b\"><transform x=\"0\" y=\"50\"/><paths><path target_index=\"0\"/></paths></path_node>"
                       "<path_node name=\"c\"><transform x=\"30\" y=\"40\"/></path_node>"
                       "</path_nodes><cameras><camera name=\"k\" scene_width=\"45\"/></cameras>");
    c_scene scene;
    scene.load(&platform, "level.xml");
    const c_scene_path_node::path* ac = scene.find_path("a", "c");
    ASSERT_NE(ac, nullptr);
    EXPECT_EQ(ac->target, scene.find_path_node("c"));
    // The straight line from (0, 0) to (30, 40) is exactly 50.
    EXPECT_EQ(ac->length, 50.0f);
    EXPECT_EQ(ac->animtion_speed, 9);
    EXPECT_EQ(ac->anim_path, 1);
    EXPECT_EQ(ac->camera, nullptr); // out of the camera's area at c
    EXPECT_EQ(ac->auto_path, 1);
    // The path from b to a enters the camera's area at a, so it takes that camera.
    EXPECT_EQ(scene.find_path("b", "a")->camera, scene.cameras.front()); // into the area at a
}

TEST_F(scene_path, APathIntoNowhereIsDroppedWithOneLine)
{
    // Node a is the only node, at index 0. Of its three targets, indices 1 and 65535 name no node.
    write("level.xml", "<path_nodes><path_node name=\"a\"><paths><path target_index=\"1\"/><path target_index=\"0\"/>"
                       "<path target_index=\"65535\"/></paths></path_node></path_nodes>");
    c_scene scene;
    testing::internal::CaptureStdout();
    // Loading still succeeds, and both dropped paths are reported together in a single line.
    EXPECT_TRUE(scene.load(&platform, "level.xml"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR : path target error : level.xml : 2 paths lead to no node and were dropped\n");
    const c_scene_path_node* a = scene.find_path_node("a");
    ASSERT_EQ(a->paths.size(), 1u);
    // Only the self-loop to index 0 remains.
    EXPECT_EQ(a->paths.front()->target, a);
}

TEST_F(scene_path, SavingAPathIntoNowhereStops)
{
    // The editor keeps every target in the scene; a path whose target is not there is a fault
    // of the program, not of a document.
    c_scene scene;
    // a belongs to the scene, but its path's target elsewhere does not.
    c_scene_path_node* a = scene.path_nodes.add(KILN_NEW c_scene_path_node("a"));
    c_scene_path_node elsewhere("elsewhere");
    a->paths.add(KILN_NEW c_scene_path_node::path(&elsewhere));
    // EXPECT_DEATH runs the save in a child process. The message must match an assertion raised
    // from a file whose name contains cscenepath.
    EXPECT_DEATH(scene.save(&platform, "level.xml"), "Assertion failed: 0, file .*cscenepath");
}
