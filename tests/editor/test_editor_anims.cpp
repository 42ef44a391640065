// The animations mode without a window: its panel, what entering selects, keying by dragging,
// graphic keys, "load pose", "remove point" and "remove channel", the key marks on the
// timeline, playback and its speed, and the overlay's own switch.

#include "editor_fixture.h"

#include <string>
#include <vector>

namespace
{
// Timeline mark lists, compared as whole vectors. Times run from 0 to 65535 across one loop of an
// animation: 65000 + 1024 wraps to 488 in the playback test.
typedef std::vector<unsigned short> marks;

// Each test starts in the animations mode, with a two-node document already built and the mode
// already entered.
class anims_mode : public editor_test::editor_fixture
{
protected:
    // Pointers into the document that SetUp builds; the tests compare selections and node graphics
    // against them.
    c_anim_graphic* m_p_shell = nullptr;
    c_anim_graphic* m_p_head_graphic = nullptr;
    c_anim_node* m_p_body = nullptr;
    c_anim_node* m_p_head = nullptr;

    // The animations mode the editor holds. It is reachable, and can be inspected, even while
    // another mode is current.
    c_edit_state_anims& mode() { return *static_cast<c_edit_state_anims*>(m_p_state->m_p_anims_state); }

    // A body at the origin with its head at (256, 0); the graphics "shell" and "head".
    void SetUp() override
    {
        // The base SetUp runs first, so the scratch folder and the started application exist
        // before the document is filled.
        editor_fixture::SetUp();
        c_anim_set& set = document();
        m_p_shell = set.m_graphics.add(KILN_NEW c_anim_graphic);
        m_p_shell->set_name("shell");
        m_p_head_graphic = set.m_graphics.add(KILN_NEW c_anim_graphic);
        m_p_head_graphic->set_name("head");
        // Each node starts by showing its own graphic: the body shows "shell" and the head shows
        // "head". Entering the mode and the select tool both pick these up.
        m_p_body = set.m_nodes.add(KILN_NEW c_anim_node(m_p_shell));
        m_p_body->set_name("body");
        m_p_head = set.m_nodes.add(KILN_NEW c_anim_node(m_p_head_graphic));
        m_p_head->set_name("head");
        // This position is local to the body, which stays at the origin, so the head's world place
        // is also (256, 0).
        m_p_head->m_local.position = vec3(256, 0, 0);
        m_p_body->add_child(m_p_head);
        set.m_p_root = m_p_body;
        // The mode is entered only after the document is complete, so entering selects this body
        // as the first node and its shell as the graphic.
        send(c_state_editor::id_anims);
    }

    // Types the name into the creator box and sends edit_id_add. The result is the mode's selected
    // animation, so this relies on an added animation becoming the selected one.
    c_anim_graph* add(const std::string& name)
    {
        type(mode().m_p_creator->m_p_name_box, name);
        send(edit_id_add);
        return mode().m_p_selected_graph;
    }

    // Acts as a click would: the button is shown on, and its id reaches the state, which is where
    // the tool is chosen.
    void use(c_ui_element_button_toggle* tool)
    {
        tool->turn_on();
        send(tool->m_id);
    }

    // Writes the timeline directly, without an event. Nothing is evaluated until id_timeline, a
    // drag or another event uses the new time.
    void set_time(uint16_t t) { mode().m_p_timeline->m_value = t; }

    // A drag in the middle of the window, where no widget is.
    void drag_by(int16_t dx, int16_t dy, uint8_t phase = pointer_drag)
    {
        // The window's centre (320, 240) on the 640 x 480 platform. A negative dx or dy passes
        // through uint16_t and reads back as a signed value, so -30 arrives as -30.
        cursor(320, 240);
        state().pointer(m_platform, phase, uint16_t(dx), uint16_t(dy), data());
    }

    // Copies of the timeline's marks for the selected node: one list for its transform keys, one
    // for its graphic keys.
    marks transform_marks() { return mode().m_p_timeline->m_marks; }
    marks graphic_marks() { return mode().m_p_timeline->m_graphic_marks; }

    std::string text(const c_ui_element_selector* s) { return s->m_p_item_text->m_text.m_text; }

    // Uses at(), so a missing key ends the test with an exception instead of reading a default
    // transform.
    const transform& key(const c_anim_graph* graph, const c_anim_node* node, uint16_t t)
    {
        return graph->find_transform_track(node)->m_values.at(t);
    }
};
}

TEST_F(anims_mode, ThePanelFollowsItsTableWithTheSkeletonShownAndSpeed1024)
{
    c_edit_state_anims& m = mode();
    // Copied into a vector so that the order of the panel's children can be compared with the
    // table in one check.
    const std::vector<i_ui_element*> children(m.m_p_panel->m_children.begin(), m.m_p_panel->m_children.end());
    const std::vector<i_ui_element*> expected = {
        m.m_p_pose_selector,      m.m_p_graph_selector,    m.m_p_creator,          m.m_p_select_tool,
        m.m_p_move_tool,          m.m_p_rotate_tool,       m.m_p_depth_tool,       m.m_p_depth_text,
        m.m_p_timeline,           m.m_p_play_toggle,       m.m_p_faster_button,    m.m_p_slower_button,
        m.m_p_speed_text,         m.m_p_graphic_selector,  m.m_p_remove_channel_button,
        m.m_p_remove_point_button, m.m_p_load_pose_button, m.m_p_skeleton_toggle};
    EXPECT_EQ(children, expected);

    struct selector_row
    {
        c_ui_element_selector* selector;
        float x, y;
        uint8_t anchor;
        const char* title;
        uint16_t previous, next;
    };
    // Each row gives a position in UI units, an anchor, a title and the ids of the previous and
    // next buttons. The graphics selector mirrors the other two on the right side.
    for (const selector_row& r : {selector_row{m.m_p_pose_selector, -768, 832, ui_anchor_left, "poses:", 6, 7},
                                  selector_row{m.m_p_graph_selector, -768, 448, ui_anchor_left, "anims:", 4, 5},
                                  selector_row{m.m_p_graphic_selector, 768, 832, ui_anchor_right, "graphics:", 8, 9}}) {
        SCOPED_TRACE(r.title);
        EXPECT_EQ(r.selector->m_position.m_x, r.x);
        EXPECT_EQ(r.selector->m_position.m_y, r.y);
        EXPECT_EQ(r.selector->m_position.m_anchor, r.anchor);
        EXPECT_EQ(r.selector->m_p_title->m_text.m_text, r.title);
        EXPECT_EQ(r.selector->m_p_previous_button->m_id, r.previous);
        EXPECT_EQ(r.selector->m_p_next_button->m_id, r.next);
    }

    struct button_row
    {
        c_ui_element_button_push* button;
        float x, y;
        uint8_t anchor;
        float half_width;
        const char* caption;
        uint16_t id, off_id;
    };
    for (const button_row& r : {
             // The four tools share the off id 19. Push buttons carry 0 here, which is never
             // checked, because only toggles reach the off-id check.
             button_row{m.m_p_select_tool, -768, -448, ui_anchor_left, 256, "select", 15, 19},
             button_row{m.m_p_move_tool, -768, -576, ui_anchor_left, 256, "move", 16, 19},
             button_row{m.m_p_rotate_tool, -768, -704, ui_anchor_left, 256, "rotate", 17, 19},
             button_row{m.m_p_depth_tool, -768, -832, ui_anchor_left, 256, "depth", 18, 19},
             button_row{m.m_p_play_toggle, 1088, -960, ui_anchor_left, 64, ">", 23, 24},
             button_row{m.m_p_faster_button, 1216, -960, ui_anchor_left, 64, "+", 25, 0},
             button_row{m.m_p_slower_button, 1344, -960, ui_anchor_left, 64, "-", 26, 0},
             button_row{m.m_p_remove_channel_button, 768, 448, ui_anchor_right, 256, "remove channel", 21, 0},
             button_row{m.m_p_remove_point_button, 768, 320, ui_anchor_right, 256, "remove point", 22, 0},
             button_row{m.m_p_load_pose_button, 768, 192, ui_anchor_right, 256, "load pose", 11, 0},
             button_row{m.m_p_skeleton_toggle, 768, 64, ui_anchor_right, 256, "show skeleton", 27, 28}}) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(r.button->m_position.m_x, r.x);
        EXPECT_EQ(r.button->m_position.m_y, r.y);
        EXPECT_EQ(r.button->m_position.m_anchor, r.anchor);
        EXPECT_EQ(r.button->m_half_width, r.half_width);
        EXPECT_EQ(r.button->m_half_height, 64.0f);
        EXPECT_EQ(r.button->m_caption.m_text, r.caption);
        EXPECT_EQ(r.button->m_id, r.id);
        EXPECT_EQ(r.button->m_quad.m_p_material->m_p_texture->m_name, "ui_button.bmp");
        // Only toggles have an off id and an on state. Id 27 is "show skeleton", the one toggle
        // that starts on.
        if (auto* toggle = dynamic_cast<c_ui_element_button_toggle*>(r.button)) {
            EXPECT_EQ(toggle->m_off_id, r.off_id);
            EXPECT_EQ(toggle->is_on(), r.id == 27) << "only the skeleton is shown at first";
        }
    }

    EXPECT_EQ(m.m_p_timeline->m_position.m_x, 0.0f);
    EXPECT_EQ(m.m_p_timeline->m_position.m_y, -960.0f);
    EXPECT_EQ(m.m_p_timeline->m_position.m_anchor, ui_anchor_left);
    EXPECT_EQ(m.m_p_timeline->m_id, 20);
    EXPECT_EQ(m.m_p_timeline->m_p_material->m_p_texture->m_name, "dot.bmp");
    EXPECT_FALSE(m.m_p_timeline->m_p_material->m_additive);
    // The speed read-out sits one step of 192 units right of the "-" button at 1344, so 1344 + 192
    // = 1536.
    EXPECT_EQ(m.m_p_speed_text->m_position.m_x, 1536.0f);
    EXPECT_EQ(m.m_p_speed_text->m_text.m_text, "1024");
    EXPECT_EQ(m.m_p_depth_text->m_position.m_x, -400.0f);
    EXPECT_EQ(m.m_speed, 1024);
    EXPECT_EQ(m.m_playing, 0);
    EXPECT_EQ(m.m_skeleton.m_enabled, 1);
    EXPECT_EQ(m.m_p_marker_material->m_p_texture->m_name, "dot.bmp");
}

TEST_F(anims_mode, EnteringSelectsTheFirstOfEachListAndTheNodesOwnGraphicWithoutEvaluating)
{
    c_edit_state_anims& m = mode();
    EXPECT_EQ(text(m.m_p_graph_selector), "none");
    EXPECT_EQ(text(m.m_p_pose_selector), "none");
    EXPECT_EQ(m.m_p_selected_node, m_p_body);
    EXPECT_EQ(m.m_p_selected_graphic, m_p_shell) << "the body's own";
    EXPECT_EQ(text(m.m_p_graphic_selector), "shell");
    EXPECT_EQ(m.m_p_depth_text->m_text.m_text, "0");

    // The body's key at time 0 holds x 77 while the node itself is left at 5. If entering
    // evaluated the animation, x would read 77.
    c_anim_graph* walk = add("walk");
    walk->ensure_transform_track(m_p_body);
    m_p_body->m_local.position.x = 77;
    walk->set_transform_key(0, m_p_body);
    m_p_body->m_local.position.x = 5;
    document().m_poses.add(KILN_NEW c_anim_pose)->set_name("rest");
    // A first node that shows no graphic leaves the first graphic selected in the selector.
    m_p_body->m_p_graphic = nullptr;
    // Leaving and entering again runs the entering step once more, now with an animation and a
    // pose in the lists.
    send(c_state_editor::id_nodes);
    send(c_state_editor::id_anims);
    EXPECT_EQ(m.m_p_selected_graph, walk);
    EXPECT_EQ(text(m.m_p_graph_selector), "walk");
    EXPECT_EQ(text(m.m_p_pose_selector), "rest");
    EXPECT_EQ(m.m_p_selected_graphic, nullptr);
    EXPECT_EQ(text(m.m_p_graphic_selector), "shell");
    // The selected body's track shows its two end keys, 0 and 65535, as marks.
    EXPECT_EQ(transform_marks(), (marks{0, 65535}));
    EXPECT_EQ(m_p_body->m_local.position.x, 5.0f) << "not evaluated";
}

TEST_F(anims_mode, DraggingKeysTheWholeTransformAtTheCurrentTime)
{
    c_edit_state_anims& m = mode();
    m.m_p_selected_node = m_p_head;
    use(m.m_p_move_tool);

    // Without an animation the tools change the node only.
    drag_by(10, 0);
    // Outside an animation the move tool adds dx straight to the position: 256 + 10 = 266.
    EXPECT_EQ(m_p_head->m_local.position, vec3(266, 0, 0));

    c_anim_graph* walk = add("walk");
    EXPECT_TRUE(walk->m_transforms.empty());
    set_time(30000);
    send(c_edit_state_anims::id_timeline);
    EXPECT_EQ(m_p_head->m_local.position.x, 266.0f) << "scrubbing a fresh animation changes nothing";

    // Presses and releases do nothing; the first drag makes the track around the old transform.
    drag_by(0, 0, pointer_press);
    drag_by(5, 5, pointer_release);
    EXPECT_TRUE(walk->m_transforms.empty());
    // The first drag creates the head's track with end keys at 0 and 65535 holding (266, 0, 0). It
    // then keys 30000 with window dy -6 turned into scene y +6, giving (270, 6, 0).
    drag_by(4, -6);
    EXPECT_EQ(transform_marks(), (marks{0, 30000, 65535}));
    EXPECT_EQ(key(walk, m_p_head, 0).position, vec3(266, 0, 0));
    EXPECT_EQ(key(walk, m_p_head, 65535).position, vec3(266, 0, 0));
    EXPECT_EQ(key(walk, m_p_head, 30000).position, vec3(270, 6, 0));

    // Again at the same time: replaced, no mark added; a rotation keys position and angle.
    use(m.m_p_rotate_tool);
    // The drag replaces the key at 30000 with the whole transform. The position stays (270, 6) and
    // the angle becomes 10 / 100 = 0.1.
    drag_by(10, 0);
    EXPECT_EQ(transform_marks(), (marks{0, 30000, 65535}));
    EXPECT_EQ(key(walk, m_p_head, 30000).position, vec3(270, 6, 0));
    EXPECT_NEAR(key(walk, m_p_head, 30000).get_rotation(), 0.1f, 1e-6f);

    use(m.m_p_depth_tool);
    set_time(100);
    // The depth tool takes dx / 100: -30 gives z -0.3. The read-out shows z × 100 as "-30".
    // Graphic tracks are left alone.
    drag_by(-30, 0);
    EXPECT_EQ(transform_marks(), (marks{0, 100, 30000, 65535}));
    EXPECT_NEAR(key(walk, m_p_head, 100).position.z, -0.3f, 1e-6f);
    EXPECT_EQ(m.m_p_depth_text->m_text.m_text, "-30");
    EXPECT_TRUE(walk->m_graphics.empty());

    // Scrubbing evaluates: halfway between two keys.
    set_time(50);
    send(c_edit_state_anims::id_timeline);
    EXPECT_NEAR(m_p_head->m_local.position.x, 268.0f, 1e-3f);
}

TEST_F(anims_mode, RemovingPointsAndChannelsDeletesKeysThenEmptyTracks)
{
    c_edit_state_anims& m = mode();
    c_anim_graph* walk = add("walk");
    m.m_p_selected_node = m_p_head;
    use(m.m_p_move_tool);
    set_time(30000);
    // The head's move at 30000 creates its track: 256 at both ends and 266 at 30000.
    drag_by(10, 0);
    m.m_p_selected_graphic = m_p_head_graphic;
    // With the head's graphic selected, stepping back picks "shell" and keys it for the head at
    // 30000.
    send(edit_id_third_previous); // shell, keyed at 30000
    ASSERT_EQ(graphic_marks(), (marks{30000}));
    EXPECT_EQ(m_p_head->m_p_graphic, m_p_shell) << "evaluated";

    // No key at that time: nothing changes, but the node is evaluated again.
    set_time(500);
    // Time 500 has no key to remove, so the reset x proves the head is evaluated again: 256 + 10 ×
    // 500 / 30000 ≈ 256.17.
    m_p_head->m_local.position.x = -1;
    send(c_edit_state_anims::id_remove_point);
    EXPECT_EQ(transform_marks(), (marks{0, 30000, 65535}));
    EXPECT_NEAR(m_p_head->m_local.position.x, 256.0f + 10.0f * 500 / 30000, 1e-3f);

    // Both tracks lose their key at the time; the graphic track, left empty, goes with its marks.
    set_time(30000);
    send(c_edit_state_anims::id_remove_point);
    EXPECT_EQ(transform_marks(), (marks{0, 65535}));
    EXPECT_EQ(graphic_marks(), marks{});
    EXPECT_TRUE(walk->m_graphics.empty());
    // Removing the two end keys leaves the transform track empty, and the empty track goes away
    // with its marks.
    set_time(0);
    send(c_edit_state_anims::id_remove_point);
    set_time(65535);
    send(c_edit_state_anims::id_remove_point);
    EXPECT_TRUE(walk->m_transforms.empty());
    EXPECT_EQ(transform_marks(), marks{});

    // A channel: both tracks, the node keeping what it has.
    set_time(2000);
    // A drag at 2000 creates a fresh transform track. Stepping on then keys the graphic "head", so
    // both kinds of track exist before the channel is removed.
    drag_by(10, 0);
    send(edit_id_third_next);
    // Set after the last evaluation: removing the channel must not evaluate, so 12345 survives.
    m_p_head->m_local.position.x = 12345;
    send(c_edit_state_anims::id_remove_channel);
    EXPECT_TRUE(walk->m_transforms.empty());
    EXPECT_TRUE(walk->m_graphics.empty());
    EXPECT_EQ(m_p_head->m_local.position.x, 12345.0f);
    EXPECT_EQ(m_p_head->m_p_graphic, m_p_head_graphic);
    EXPECT_EQ(transform_marks(), marks{});
    EXPECT_EQ(graphic_marks(), marks{});

    // Without a node selected nothing is removed.
    drag_by(10, 0);
    m.m_p_selected_node = nullptr;
    send(c_edit_state_anims::id_remove_channel);
    EXPECT_EQ(walk->m_transforms.size(), 1u);
}

TEST_F(anims_mode, SteppingGraphicsKeysTheGraphicOnlyWithANodeAndAnAnimation)
{
    c_edit_state_anims& m = mode();
    // No animation: the name shows, nothing is keyed.
    send(edit_id_third_next);
    EXPECT_EQ(text(m.m_p_graphic_selector), "head");
    EXPECT_EQ(m_p_body->m_p_graphic, m_p_shell);

    c_anim_graph* walk = add("walk");
    m.m_p_selected_node = nullptr;
    send(edit_id_third_previous);
    EXPECT_EQ(text(m.m_p_graphic_selector), "shell");
    EXPECT_TRUE(walk->m_graphics.empty()) << "no node, no key";

    m.m_p_selected_node = m_p_body;
    set_time(4000);
    // At 4000 stepping from "shell" to "head" writes one graphic key for the body, marks it and
    // evaluates it onto the node.
    send(edit_id_third_next);
    ASSERT_EQ(walk->m_graphics.size(), 1u);
    EXPECT_EQ(walk->m_graphics[0]->m_values.size(), 1u) << "only this key";
    EXPECT_EQ(walk->m_graphics[0]->m_values.at(4000)->m_p_graphic, m_p_head_graphic);
    EXPECT_EQ(graphic_marks(), (marks{4000}));
    EXPECT_EQ(m_p_body->m_p_graphic, m_p_head_graphic) << "evaluated: the node shows it";
    // "head" is the last of the two graphics, so stepping on neither moves nor keys.
    send(edit_id_third_next);
    EXPECT_EQ(walk->m_graphics[0]->m_values.size(), 1u) << "no step past the last, no key";

    // Without a graphic selected stepping does nothing.
    m.m_p_selected_graphic = nullptr;
    send(edit_id_third_previous);
    EXPECT_EQ(walk->m_graphics[0]->m_values.at(4000)->m_p_graphic, m_p_head_graphic);
}

TEST_F(anims_mode, LoadPoseKeysEveryNodeOfThePoseAtTheCurrentTime)
{
    c_anim_pose* crouch = document().m_poses.add(KILN_NEW c_anim_pose);
    m_p_body->m_local.position = vec3(0, -40, 0);
    m_p_head->m_local.position = vec3(200, -20, 0);
    // The pose records each node's current local transform. The nodes are then put back, so
    // loading the pose visibly changes them.
    crouch->capture(document().m_nodes);
    m_p_body->m_local.position = vec3();
    m_p_head->m_local.position = vec3(256, 0, 0);
    // Entering again lets the pose selector pick up the pose added after SetUp entered the mode.
    send(c_state_editor::id_anims);

    // Without an animation: only the pose on the nodes.
    send(edit_id_load);
    EXPECT_EQ(m_p_head->m_local.position, vec3(200, -20, 0));
    m_p_head->m_local.position = vec3(256, 0, 0);
    m_p_body->m_local.position = vec3();

    c_anim_graph* walk = add("walk");
    // The body's track brings end keys at 0 and 65535 holding the zero position.
    walk->ensure_transform_track(m_p_body); // the body has a track, the head none
    set_time(20000);
    send(edit_id_load);
    // The head gains a new track whose ends and key at 20000 all hold the pose's transform. The
    // body's existing track gains only the key at 20000.
    ASSERT_EQ(walk->m_transforms.size(), 2u);
    EXPECT_EQ(key(walk, m_p_body, 0).position, vec3()) << "an existing track keeps its ends";
    EXPECT_EQ(key(walk, m_p_body, 20000).position, vec3(0, -40, 0));
    for (uint16_t t : {0, 20000, 65535})
        EXPECT_EQ(key(walk, m_p_head, t).position, vec3(200, -20, 0)) << t;
    EXPECT_EQ(transform_marks(), (marks{0, 20000, 65535})) << "the body's";

    // Entries without a node are skipped.
    crouch->m_transforms[0]->m_p_node = nullptr;
    set_time(100);
    send(edit_id_load);
    EXPECT_EQ(walk->find_transform_track(m_p_body)->m_values.count(100), 0u);
    EXPECT_EQ(walk->find_transform_track(m_p_head)->m_values.count(100), 1u);
}

// With no animation selected nothing refreshes the key marks, which used to be what refreshed
// the depth read-out: it kept the node's depth from before the pose.
TEST_F(anims_mode, LoadPoseWithoutAnAnimationShowsTheSelectedNodesNewDepth)
{
    c_anim_pose* dive = document().m_poses.add(KILN_NEW c_anim_pose);
    m_p_body->m_local.position.z = -0.3f;
    dive->capture(document().m_nodes);
    m_p_body->m_local.position.z = 0.5f;
    send(c_state_editor::id_anims);
    c_edit_state_anims& m = mode();
    ASSERT_EQ(m.m_p_selected_graph, nullptr);
    m.m_p_selected_node = m_p_body;
    // Called directly so the read-out shows z × 100 for the selected body, 0.5 as "50", before the
    // pose is loaded.
    m.show_depth();
    ASSERT_EQ(m.m_p_depth_text->m_text.m_text, "50");

    send(edit_id_load);
    EXPECT_EQ(m_p_body->m_local.position.z, -0.3f);
    EXPECT_EQ(m.m_p_depth_text->m_text.m_text, "-30");
}

TEST_F(anims_mode, SteppingAnimationsEvaluatesNothingAndPlaybackLoops)
{
    c_edit_state_anims& m = mode();
    c_anim_graph* up = add("up");
    c_anim_graph* down = add("down");
    // Two hand-built tracks for the body, each with a single key at 0: x 100 for "up" and -100 for
    // "down".
    for (auto [graph, x] : {std::pair<c_anim_graph*, float>{up, 100}, {down, -100}}) {
        c_anim_graph::graph_transform* track = graph->m_transforms.add(KILN_NEW c_anim_graph::graph_transform);
        track->m_p_node = m_p_body;
        transform t;
        t.position.x = x;
        track->set_key(0, t);
    }
    // "down", added last, was selected; stepping back selects "up" but leaves the body's x at 0.
    send(edit_id_previous);
    EXPECT_EQ(m.m_p_selected_graph, up);
    EXPECT_EQ(m_p_body->m_local.position.x, 0.0f) << "not evaluated";

    // Playing: the time goes on by the speed round the loop, evaluated at every update.
    send(c_edit_state_anims::id_play);
    EXPECT_EQ(m.m_playing, 1);
    // 65000 + 1024 = 66024 wraps to 488. With only one key, "up" evaluates to x 100. The depth
    // read-out is refreshed from z 0.5 as "50".
    set_time(65000);
    m_p_body->m_local.position.z = 0.5f;
    state().update(m_platform, data());
    EXPECT_EQ(m.m_p_timeline->m_value, 488);
    EXPECT_EQ(m_p_body->m_local.position.x, 100.0f);
    EXPECT_EQ(m.m_p_depth_text->m_text.m_text, "50");

    // Another mode is current: the flag stays, the time stands still.
    send(c_state_editor::id_poses);
    state().update(m_platform, data());
    EXPECT_EQ(m.m_p_timeline->m_value, 488);
    EXPECT_EQ(m.m_playing, 1);
    send(c_state_editor::id_anims);

    // Without an animation the time moves and nothing else.
    send(edit_id_remove);
    send(edit_id_remove);
    EXPECT_EQ(m.m_p_selected_graph, nullptr);
    m_p_body->m_local.position.x = 7;
    state().update(m_platform, data());
    // 488 + 1024 = 1512; the time advances, but nothing is evaluated.
    EXPECT_EQ(m.m_p_timeline->m_value, 488 + 1024);
    EXPECT_EQ(m_p_body->m_local.position.x, 7.0f);

    send(c_edit_state_anims::id_stop);
    state().update(m_platform, data());
    EXPECT_EQ(m.m_p_timeline->m_value, 488 + 1024);
}

TEST_F(anims_mode, PlusAndMinusChangeTheSpeedByATenthAndPlusAlwaysRaisesIt)
{
    c_edit_state_anims& m = mode();
    struct row
    {
        uint16_t from;
        uint16_t id;
        std::vector<uint16_t> after;
    };
    // The rows fit minus as × 0.9 with the fraction dropped (1024 → 921.6 → 921), and plus as ÷
    // 0.9 (1024 → 1137.8 → 1137). Plus always adds at least 1 (8 → 9, 0 → 1) and stops at 65535.
    const row rows[] = {
        {1024, c_edit_state_anims::id_faster, {1137, 1263, 1403}},
        {1024, c_edit_state_anims::id_slower, {921, 828, 745}},
        {8, c_edit_state_anims::id_faster, {9, 10, 11}},
        {0, c_edit_state_anims::id_faster, {1, 2}},
        {58983, c_edit_state_anims::id_faster, {65535, 65535}},
        {65535, c_edit_state_anims::id_slower, {58981}},
        {1, c_edit_state_anims::id_slower, {0, 0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.from << " id " << r.id);
        m.set_speed(r.from);
        for (uint16_t expected : r.after) {
            send(r.id);
            EXPECT_EQ(m.m_speed, expected);
            EXPECT_EQ(m.m_p_speed_text->m_text.m_text, std::to_string(expected));
        }
    }
    m.set_speed(1024);
    // Each step drops the fraction, so fifty steps from 1024 reach 0, since 1 × 0.9 becomes 0.
    for (int i = 0; i < 50; ++i)
        send(c_edit_state_anims::id_slower);
    EXPECT_EQ(m.m_speed, 0);
    send(c_edit_state_anims::id_faster);
    EXPECT_EQ(m.m_speed, 1) << "a stopped speed can be raised again";
}

TEST_F(anims_mode, TheSelectToolTakesTheNodesGraphicAndMarksAndTheSkeletonSwitchIsThisModesOwn)
{
    c_edit_state_anims& m = mode();
    c_anim_graph* walk = add("walk");
    // A graphic key at 900 for the head; nothing evaluates it onto the head before the press.
    walk->set_graphic_key(900, m_p_head, m_p_shell);
    use(m.m_p_select_tool);
    cursor(380, 240); // (256, 0)
    // The press selects the head. The selected graphic is the head's own, not the keyed shell, and
    // the marks come from the head's graphic track.
    state().pointer(m_platform, pointer_press, 0, 0, data());
    EXPECT_EQ(m.m_p_selected_node, m_p_head);
    EXPECT_EQ(m.m_p_selected_graphic, m_p_head_graphic);
    EXPECT_EQ(text(m.m_p_graphic_selector), "head");
    EXPECT_EQ(graphic_marks(), (marks{900}));
    state().pointer(m_platform, pointer_drag, 30, 0, data());
    EXPECT_EQ(m_p_head->m_local.position.x, 256.0f) << "select moves nothing";

    m.m_p_skeleton_toggle->turn_off();
    // Each mode has its own skeleton overlay, so hiding it here leaves the nodes and poses
    // overlays enabled.
    send(c_edit_state_anims::id_hide_skeleton);
    EXPECT_EQ(m.m_skeleton.m_enabled, 0);
    EXPECT_EQ(static_cast<c_edit_state_nodes*>(state().m_p_nodes_state)->m_skeleton.m_enabled, 1);
    EXPECT_EQ(static_cast<c_edit_state_poses*>(state().m_p_poses_state)->m_skeleton.m_enabled, 1);
    // With the overlay off, rendering builds no marker buffers. Shown again, it builds two with
    // the two nodes here.
    m.render(m_platform);
    EXPECT_TRUE(m.m_skeleton.m_marker_buffers.empty());
    send(c_edit_state_anims::id_show_skeleton);
    m.render(m_platform);
    EXPECT_EQ(m.m_skeleton.m_marker_buffers.size(), 2u);
}
