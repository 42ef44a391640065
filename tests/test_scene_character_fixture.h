/*
 * Builds the shared world for the character tests: camera nodes and path nodes held in owning
 * lists, paths computed as they are connected, and an animation document written to disk before
 * any character loads it. SetUp adds both cameras before any connect, since connect hands the
 * camera list to each path's compute. The pointer helpers turn a world point into a pixel on the
 * platform's previous pointer and then call touch with the event kind. lead chains a press and a
 * drag and asserts that the drag took hold, and update ticks the character with the fixture's
 * cameras and view camera.
 */
#pragma once
// What the character tests share: a small walk graph with two camera areas, an animation of
// two nodes with its default pose and five empty graphs, and a pointer placed at world points.
//
//                      g (3000, 2000)
//                      | animated "climb" at 1024 one way, walked back
//                      d (3000, 1000)
//                     /
//   a ---- b ---- c                    all paths both ways unless said
// (-2000) (0)  (2000)
//                     \ .
//                      e (3000, -1000) ------ f (6500, -1000): into the east camera area
//
// The view camera shows 5 world units a pixel (width 2000 at 800 x 600) around the origin.

#include "h/cscenecharacter.h"

#include "test_scene_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

// Derives from scene_files for its SetUp and file writers; gtest builds a fresh fixture for each
// test, so every member below starts over.
class character_network : public scene_files
{
protected:
    // These lists own the camera and path nodes; west, east and a to g are raw pointers into them.
    c_ptr_list<c_scene_camera_node> cameras;
    c_ptr_list<c_scene_path_node> nodes;
    // The view camera that point_at projects through and that update passes to the character.
    c_scene_camera camera;
    c_scene_camera_node* west = nullptr;
    c_scene_camera_node* east = nullptr;
    c_scene_path_node *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr, *f = nullptr, *g = nullptr;

    // Written by SetUp with its default pose and with nodes and graphs, so every test can load it.
    static constexpr const char* walker = "anims/walker.xml";
    // World units a tick.
    static constexpr float walker_speed = 10.0f;
    // The graph clock's step a tick.
    static constexpr uint16_t walker_step = 1000;

    void SetUp() override
    {
        scene_files::SetUp();
        // 800 x 600 matches the fixed 400, 300 centre and the 800 divisor in point_at.
        set_window(800, 600);
        // At 800 pixels this gives 2 * 2000 / 800 = 5 world units a pixel in point_at.
        camera.width = camera.target_width = 2000.0f;
        west = add_camera(0, 0);
        east = add_camera(10000, 0);
        a = add_node("a", -2000, 0);
        b = add_node("b", 0, 0);
        c = add_node("c", 2000, 0);
        d = add_node("d", 3000, 1000);
        e = add_node("e", 3000, -1000);
        f = add_node("f", 6500, -1000);
        g = add_node("g", 3000, 2000);
        connect_both(a, b);
        connect_both(b, c);
        connect_both(c, d);
        connect_both(c, e);
        connect_both(e, f);
        // Only d -> g carries an animation, climb at step 1024; g -> d is plain, so the climb goes
        // one way.
        connect(d, g, "climb", 1024);
        connect(g, d);
        // The full walker: a default pose, two nodes and five graphs.
        write_walker(walker, true, true);
    }

    c_scene_camera_node* add_camera(float x, float y)
    {
        c_scene_camera_node* camera_node = cameras.add(KILN_NEW c_scene_camera_node);
        camera_node->position = vec3(x, y, 0);
        // Every camera area is 4096 wide, which is the target width the view camera takes on
        // entering the east area.
        camera_node->scene_width = 4096;
        return camera_node;
    }

    c_scene_path_node* add_node(const char* name, float x, float y)
    {
        c_scene_path_node* n = nodes.add(KILN_NEW c_scene_path_node(name));
        n->transform.position = vec3(x, y, 0);
        return n;
    }

    c_scene_path_node::path* connect(c_scene_path_node* from, c_scene_path_node* to, const char* animation = "",
                                     uint16_t speed = 0)
    {
        // The path joins from's list first; compute runs last, once the name and speed are set,
        // and is given the camera list.
        c_scene_path_node::path* p = from->paths.add(KILN_NEW c_scene_path_node::path(to));
        p->animation_name = animation;
        p->animtion_speed = speed;
        p->compute(*from, cameras);
        return p;
    }

    void connect_both(c_scene_path_node* x, c_scene_path_node* y)
    {
        connect(x, y);
        connect(y, x);
    }

    // Linear search for the first path from 'from' whose target is 'to'; when there is none it
    // records a non-fatal failure and returns null, so the test carries on.
    static c_scene_path_node::path* path_to(const c_scene_path_node* from, const c_scene_path_node* to)
    {
        for (c_scene_path_node::path* p : from->paths)
            if (p->target == to)
                return p;
        ADD_FAILURE() << "no path " << from->name << " -> " << to->name;
        return nullptr;
    }

    // Two nodes: "body" and its child "head" 100 units ahead; the pose "default" holds both;
    // the graphs are those the character plays, plus "climb", without tracks.
    void write_walker(const std::string& path, bool with_default_pose, bool with_nodes_and_graphs) const
    {
        c_anim_set set;
        if (with_nodes_and_graphs) {
            c_anim_node* body = set.m_nodes.add(KILN_NEW c_anim_node);
            body->m_name = "body";
            body->m_child_indices = {1};
            c_anim_node* head = set.m_nodes.add(KILN_NEW c_anim_node);
            head->m_name = "head";
            head->m_parent_index = 0;
            head->m_local.position = vec3(100, 0, 0);
            for (const char* name : {"walk", "turn", "idle", "action", "climb"})
                set.m_graphs.add(KILN_NEW c_anim_graph)->m_name = name;
        }
        if (with_default_pose) {
            c_anim_pose* pose = set.m_poses.add(KILN_NEW c_anim_pose);
            pose->m_name = "default";
            // One entry for each animation node, copied from its local transform; with no nodes
            // the pose exists but holds no entries.
            for (uint16_t i = 0; i < set.m_nodes.size(); ++i) {
                c_anim_pose::node_transform* entry = pose->m_transforms.add(KILN_NEW c_anim_pose::node_transform);
                entry->m_node_index = i;
                entry->m_transform = set.m_nodes[i]->m_local;
            }
        }
        c_xml_document document;
        c_xml_serializer s(&document, c_xml_serializer::mode_write);
        set.serialize(nullptr, &document, s);
        // Creates the parent folder, anims for the walker, before the write.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // A failed write ends only this helper, through ASSERT_TRUE's early return, and marks the
        // test as failed.
        ASSERT_TRUE(write_xml_document(document, path));
    }

    // The generated game's grub.
    void link_game_grub() const
    {
        // std::filesystem::create_symlink throws if anims/grub.xml already exists or cannot be
        // made.
        std::filesystem::create_symlink(std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere" / "anims" / "grub.xml",
                                        "anims/grub.xml");
    }

    // The platform's pointer over a world point.
    void point_at(float x, float y)
    {
        const vec3 centre = camera.position + camera.pan_offset;
        // World units a pixel, with 800 fixed rather than read from the window: width 2000 gives
        // 5.
        const float units = 2.0f * camera.width / 800.0f;
        // Screen y runs down: the world point (300, 400) with the camera at the origin lands on
        // pixel (400 + 60, 300 - 80) = (460, 220).
        platform.m_previous.x = static_cast<int16_t>(std::lround(400.0f + (x - centre.x) / units));
        platform.m_previous.y = static_cast<int16_t>(std::lround(300.0f - (y - centre.y) / units));
    }

    bool press(c_scene_character& character, const vec3& at, uint32_t& result)
    {
        // The pointer moves before touch, so touch gets the pixel and the world point of one spot.
        point_at(at.x, at.y);
        return character.touch(platform, pointer_press, at, result);
    }

    bool drag_to(c_scene_character& character, float x, float y, uint32_t& result)
    {
        point_at(x, y);
        return character.touch(platform, pointer_drag, vec3(x, y, 0), result);
    }

    bool release(c_scene_character& character, uint32_t& result)
    {
        // A release sends the origin as its world point and leaves the pointer where the last
        // press or drag put it.
        return character.touch(platform, pointer_release, vec3(), result);
    }

    // Takes hold of the character and drags to a world point.
    void lead(c_scene_character& character, float x, float y)
    {
        uint32_t result = 0;
        // Pressing on the character's own position keeps the press inside its touch radius.
        ASSERT_TRUE(press(character, character.get_position(), result));
        ASSERT_TRUE(drag_to(character, x, y, result));
        // A single drag has to reach the drag threshold and report 2; a lead to x = 1000 from the
        // origin moves the pointer 200 pixels.
        ASSERT_EQ(result, 2u);
        ASSERT_EQ(character.dragging, 1);
    }

    void update(c_scene_character& character, int ticks = 1)
    {
        // Each tick passes the fixture's camera list and view camera.
        for (int i = 0; i < ticks; ++i)
            character.update(platform, cameras, camera);
    }
};
