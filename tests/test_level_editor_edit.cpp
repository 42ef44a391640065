// Editing in the level editor without a window: drags in every panel with its toggles, the view
// drag and the zoom, connecting path nodes (nearest, ties, the distance limit), disconnecting and
// removing them (self-connections and one-way paths of a loaded document included), removing
// camera areas that paths lead into, removal with shared level names, and the two timelines with
// their changes.

#include "test_level_editor_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using E = c_state_editor;
using toggle_of = c_ui_element_button_toggle* E::*;

// Wraps a bare position in an otherwise default transform. Camera areas hold only a vec3, so this
// lets their rows read back through the same transform-returning placement callback as the other
// kinds.
transform placed(const vec3& position)
{
    transform t;
    t.position = position;
    return t;
}

// One row of the drag table. It gives the panel to open and the add command that creates and
// selects the object. It also says how to read that object's placement back, which toggles to
// press first, and what the drag should leave.
struct drag_case
{
    const char* what;
    // One of E's panel constants. panel_levels marks the row whose selection belongs to a panel
    // that is not open.
    int panel;
    // Command id sent once before the drag to create the object that becomes the selection.
    uint16_t add;
    std::function<transform(E&)> placement; // of the selection
    std::vector<toggle_of> toggles;         // pressed before the drag
    vec3 position;                          // after a drag of (10, -4) pixels from (0, 0)
    // True when the drag should turn the selection by the value computed at the top of the test
    // rather than move it.
    bool turned;
};

// Lists each path's target in the node's own path order, so a whole connection list can be
// compared at once. Duplicates stay in: a self-connection shows up as the node twice.
std::vector<const c_scene_path_node*> targets_of(const c_scene_path_node* node)
{
    std::vector<const c_scene_path_node*> out;
    for (const c_scene_path_node::path* p : node->paths)
        out.push_back(p->target);
    return out;
}
}

TEST_F(level_editor, DragsMoveAndTurnTheSelectionOfTheOpenPanel)
{
    // Expected turn for a 10-pixel horizontal drag at 0.02 per pixel. The product is computed in
    // double and rounded once to float, giving about 0.2.
    const float turn = static_cast<float>(10.0 * static_cast<double>(0.02f));
    // A drag of (10, -4) pixels moves the selection to (10, 4, 0): the horizontal offset keeps its
    // sign and the vertical one is flipped.
    const vec3 moved(10, 4, 0);
    const vec3 still(0, 0, 0);
    // Placement readers shared by the move and rotate rows of the same kind.
    const auto collectible = [](E& e) { return e.current_collectible->transform; };
    const auto anim = [](E& e) { return e.current_anim->anim_set.m_base_transform; };
    const auto node = [](E& e) { return e.current_path_node->transform; };
    const auto graphic = [](E& e) { return e.current_graphic->transform; };
    // Each kind is tried with the toggles it offers: move, rotate, or nothing pressed. Connect, a
    // camera area with nothing on, and a selection whose panel is closed must all leave the
    // placement still. The row that presses rotate and then move expects a move and no turn, so
    // pressing move turned rotate off.
    const drag_case cases[] = {
        {"layer, move", E::panel_layers, E::id_layer_add, [](E& e) { return e.current_layer->transform; },
         {&E::layer_move_toggle}, moved, false},
        {"camera area, move", E::panel_cameras, E::id_camera_add, [](E& e) { return placed(e.current_camera->position); },
         {&E::camera_move_toggle}, moved, false},
        {"camera area, nothing on", E::panel_cameras, E::id_camera_add,
         [](E& e) { return placed(e.current_camera->position); }, {}, still, false},
        {"puzzle, move", E::panel_puzzles, E::id_puzzle_add,
         [](E& e) { return e.current_puzzle->anim_set.m_base_transform; }, {&E::puzzle_move_toggle}, moved, false},
        {"collectible, move", E::panel_collectibles, E::id_collectible_add, collectible, {&E::collectible_move_toggle},
         moved, false},
        {"collectible, rotate", E::panel_collectibles, E::id_collectible_add, collectible,
         {&E::collectible_rotate_toggle}, still, true},
        {"collectible, nothing on", E::panel_collectibles, E::id_collectible_add, collectible, {}, still, false},
        {"anim, move", E::panel_anims, E::id_anim_add, anim, {&E::anim_move_toggle}, moved, false},
        {"anim, rotate", E::panel_anims, E::id_anim_add, anim, {&E::anim_rotate_toggle}, still, true},
        {"path node, move", E::panel_paths, E::id_path_add, node, {&E::path_move_toggle}, moved, false},
        {"path node, rotate", E::panel_paths, E::id_path_add, node, {&E::path_rotate_toggle}, still, true},
        {"path node, connect", E::panel_paths, E::id_path_add, node, {&E::path_connect_toggle}, still, false},
        {"graphic, move", E::panel_graphics, E::id_graphic_add, graphic, {&E::graphic_move_toggle}, moved, false},
        {"graphic, rotate", E::panel_graphics, E::id_graphic_add, graphic, {&E::graphic_rotate_toggle}, still, true},
        {"graphic, rotate then move: the last pressed wins", E::panel_graphics, E::id_graphic_add, graphic,
         {&E::graphic_rotate_toggle, &E::graphic_move_toggle}, moved, false},
        {"graphic selected, move on, the levels panel open", E::panel_levels, E::id_graphic_add, graphic, {}, still,
         false},
    };
    // enter() is called for every row, so toggles, selections and objects of the previous row
    // cannot leak into the next one.
    for (const drag_case& c : cases) {
        SCOPED_TRACE(c.what);
        E& e = enter();
        add_level();
        type(e.puzzle_file_box, "");
        // The file boxes are filled before every add, whichever kind the row creates, so each add
        // command has the names it reads.
        type(e.graphic_file_box, "seed.bmp");
        type(e.anim_file_box, "anims/bug.xml");
        id(c.add);
        // Only the levels-panel row turns graphic move on, and it does so directly while another
        // panel is open. This shows that a toggle of a closed panel does not steer drags.
        if (c.panel == E::panel_levels)
            e.graphic_move_toggle->turn_on();
        open(c.panel);
        for (const toggle_of t : c.toggles)
            press(e.*t);
        // Cleared so the check below sees only what the drag sets: edited must become true exactly
        // when the placement moved or turned.
        e.edited = false;
        drag(10, -4);
        const transform after = c.placement(e);
        EXPECT_EQ(after.position, c.position);
        EXPECT_FLOAT_EQ(after.rotation, c.turned ? turn : 0.0f);
        EXPECT_EQ(e.edited, c.position != still || c.turned);
        // Presses and releases never move anything; only drags do.
        press_scene(scene_x, scene_y);
        // The release goes straight to the editor at (30, 30). Together with the scene press
        // above, it must leave the position exactly where the drag put it.
        e.pointer(platform, pointer_release, 30, 30, data);
        EXPECT_EQ(c.placement(e).position, c.position);
    }
}

TEST_F(level_editor, DepthDragsChangeTheLayersPerspective)
{
    add_level();
    id(E::id_layer_add);
    open(E::panel_layers);
    press(ed().layer_depth_toggle);
    // With depth on, a drag of (-25, 7) changes only the perspective factor, to -25 * 0.02, about
    // -0.5. The vertical offset and the layer's position are untouched.
    drag(-25, 7);
    EXPECT_FLOAT_EQ(ed().current_layer->perspective_factor, static_cast<float>(-25.0 * static_cast<double>(0.02f)));
    EXPECT_EQ(ed().current_layer->transform.position, vec3(0, 0, 0));
    // Offsets are signed 16-bit pixels.
    press(ed().layer_move_toggle);
    // 65535 and 65534 read as signed 16-bit values are -1 and -2. Flipping the vertical sign turns
    // -2 into +2, which gives (-1, 2, 0).
    drag(static_cast<uint16_t>(65535), static_cast<uint16_t>(65534));
    EXPECT_EQ(ed().current_layer->transform.position, vec3(-1, 2, 0));
}

TEST_F(level_editor, RouteModeKeysTheAnimationAtTheTimelinesValue)
{
    add_level();
    type(ed().anim_file_box, "anims/bug.xml");
    id(E::id_anim_add);
    c_scene_anim* anim = ed().current_anim;
    open(E::panel_anims);
    press(ed().anim_move_toggle);
    press(ed().anim_route_toggle);
    // Route mode keys at the transform timeline's value, which is set here directly rather than
    // through its control.
    ed().transform_timeline->m_value = 1000;
    drag(10, 0);
    // One key at time 1000 holding the moved position (10, 0, 0), and one mark for it on the
    // transform timeline.
    ASSERT_EQ(anim->m_transforms.size(), 1u);
    EXPECT_EQ(anim->m_transforms.at(1000).position, vec3(10, 0, 0));
    EXPECT_EQ(ed().transform_timeline->m_marks, std::vector<unsigned short>{1000});

    // Turning replaces the key; the move toggle went off with it.
    press(ed().anim_rotate_toggle);
    // A second drag at the same time keeps a single entry. The position from the first drag stays
    // and the rotation becomes 5 * 0.02, about 0.1.
    drag(5, 0);
    ASSERT_EQ(anim->m_transforms.size(), 1u);
    EXPECT_EQ(anim->m_transforms.at(1000).position, vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(anim->m_transforms.at(1000).rotation, static_cast<float>(5.0 * static_cast<double>(0.02f)));

    // Route mode alone keys the placement where it stands.
    press(ed().anim_rotate_toggle);
    ASSERT_TRUE(ed().anim_route_toggle->is_on());
    // The new key at 3000 copies the placement (10, 0, 0) as it stands: the (1, 1) drag changes
    // nothing with neither move nor rotate on. Marks become 1000 and 3000.
    ed().transform_timeline->m_value = 3000;
    drag(1, 1);
    EXPECT_EQ(ed().transform_timeline->m_marks, (std::vector<unsigned short>{1000, 3000}));
    EXPECT_EQ(anim->m_transforms.at(3000).position, vec3(10, 0, 0));
}

TEST_F(level_editor, TheViewFollowsThePointerAtTwiceItsSpeedAndZooms)
{
    open(E::panel_view);
    // The camera goes against the pointer at twice the offset, in world terms: x 5 becomes -10,
    // and y -3 becomes -6 once the vertical flip is applied.
    drag(5, -3);
    EXPECT_EQ(scene().camera.position, vec3(-10, -6, 0));

    const float start = scene().camera.width;
    press(ed().zoom_in_button);
    // One zoom in multiplies the width by 0.9, from 4096 to about 3686.4.
    EXPECT_EQ(scene().camera.width, static_cast<float>(4096.0 * static_cast<double>(0.9f)));
    press(ed().zoom_in_button);
    press(ed().zoom_out_button);
    press(ed().zoom_out_button);
    // After two ins and two outs the width is only compared to within 0.01, because repeated float
    // products need not land exactly on the start.
    EXPECT_NEAR(scene().camera.width, start, 0.01f);
    for (int i = 0; i < 200; ++i)
        id(E::id_zoom_in); // no limits
    EXPECT_LT(scene().camera.width, 1.0f);
    // target_width stays at 4096 through all the zooms; only the width itself moves.
    EXPECT_EQ(scene().camera.target_width, 4096.0f);

    // A camera area takes the editor's area width whatever the zoom; only "center camera" moves
    // the view to it.
    id(E::id_camera_add);
    // The new area's scene_width is 4096 even though the view width is now below 1.
    EXPECT_EQ(ed().current_camera->scene_width, 4096.0f);
    ed().current_camera->position = vec3(300, 200, 7);
    // The puzzle count is recorded so the check can show that centering on an area adds nothing to
    // the scene.
    const size_t puzzles = scene().puzzles.size();
    id(E::id_center_camera);
    EXPECT_EQ(scene().camera.position, vec3(300, 200, 7));
    EXPECT_EQ(scene().puzzles.size(), puzzles);
    // With no area selected, center camera leaves the view where the previous centering put it.
    ed().current_camera = nullptr;
    id(E::id_center_camera);
    EXPECT_EQ(scene().camera.position, vec3(300, 200, 7));

    // Updates leave the view where the editor put it.
    update(100);
    EXPECT_EQ(scene().camera.position, vec3(300, 200, 7));
}

TEST_F(level_editor, EventsTheUiTakesNeverReachTheScene)
{
    add_level();
    type(ed().graphic_file_box, "seed.bmp");
    id(E::id_graphic_add);
    open(E::panel_graphics);
    press(ed().graphic_move_toggle);
    // A drag over an edit box is the box's.
    const c_ui_element_editbox* box = ed().graphic_name_box;
    // The drag starts at the name box's screen position converted to pixels. The UI takes it, so
    // the graphic stays at the origin even with move on.
    drag(10, 10, pixel_x(box->m_position.m_screen_x), pixel_y(box->m_position.m_screen_y));
    EXPECT_EQ(ed().current_graphic->transform.position, vec3(0, 0, 0));

    // A press on a control with "connect" on connects nothing.
    c_scene_path_node* a = add_node("a", 0, 0);
    open(E::panel_paths);
    press(ed().path_connect_toggle);
    // A press on the path name box must neither connect a nor turn the connect toggle off.
    press(ed().path_name_box);
    EXPECT_TRUE(a->paths.empty());
    EXPECT_TRUE(ed().path_connect_toggle->is_on());
}

TEST_F(level_editor, ConnectTakesTheNearestNodeWithinReach)
{
    open(E::panel_paths);
    float x = 0, y = 0;
    cursor(scene_x, scene_y);
    // Converts the pixel where scene presses land into world coordinates, so nodes can be placed
    // at known distances from that point.
    scene().camera.screen_to_world(platform, x, y);

    // Nearest: b, though a is selected and c lies further on.
    c_scene_path_node* b = add_node("b", x + 300, y);
    c_scene_path_node* c = add_node("c", x + 900, y);
    // a is added last and is the node the connection starts from, 2000 left of the press. b is 300
    // to the right of the press and c is 900.
    c_scene_path_node* a = add_node("a", x - 2000, y);
    type(ed().path_animation_box, "hop");
    // The animation name and speed typed here are copied into both halves of the new connection.
    type(ed().path_speed_box, "12");
    press(ed().path_connect_toggle);
    press_scene(scene_x, scene_y);
    ASSERT_EQ(targets_of(a), std::vector<const c_scene_path_node*>{b});
    ASSERT_EQ(targets_of(b), std::vector<const c_scene_path_node*>{a});
    EXPECT_TRUE(c->paths.empty());
    for (const c_scene_path_node::path* p : {a->paths.front(), b->paths.front()}) {
        EXPECT_EQ(p->animation_name, "hop");
        EXPECT_EQ(p->animtion_speed, 12);
        // 2300 is the distance from a at -2000 to b at +300. Both halves carry the same length.
        EXPECT_FLOAT_EQ(p->length, 2300.0f);
        EXPECT_EQ(p->anim_path, 1);
    }
    // Each half's direction is the unit vector toward its other end: right from a to b, and left
    // from b back to a.
    EXPECT_EQ(a->paths.front()->direction, vec2(1, 0));
    EXPECT_EQ(b->paths.front()->direction, vec2(-1, 0));
    // A connect that finds a node turns the toggle off and leaves a selected, as its label shows.
    EXPECT_FALSE(ed().path_connect_toggle->is_on());
    EXPECT_EQ(ed().path_label->m_text.m_text, "a");

    // Removing b takes both halves of the connection.
    ed().current_path_node = b;
    id(E::id_path_remove);
    EXPECT_TRUE(a->paths.empty());
    // Removing b also drops the half that a held into it. c, now first in the list, becomes the
    // selection.
    EXPECT_EQ(items(scene().path_nodes), (std::vector<c_scene_path_node*>{c, a}));
    EXPECT_EQ(ed().current_path_node, c);
}

TEST_F(level_editor, ConnectTiesGoToTheEarlierNodeAndNothingFarIsTaken)
{
    open(E::panel_paths);
    float x = 0, y = 0;
    cursor(scene_x, scene_y);
    scene().camera.screen_to_world(platform, x, y);
    // first and second are both 100 from the press, and the tie goes to first, the earlier node in
    // the list. second, added last, is the node connected from.
    c_scene_path_node* first = add_node("first", x + 100, y);
    c_scene_path_node* second = add_node("second", x - 100, y);
    press(ed().path_connect_toggle);
    press_scene(scene_x, scene_y);
    EXPECT_EQ(targets_of(second), std::vector<const c_scene_path_node*>{first});

    // 65536 away is out of reach, and the toggle stays on; a unit nearer is taken.
    enter();
    open(E::panel_paths);
    // far is the only node and the selection, 65536 world units from the press. That is beyond
    // reach, so nothing is connected and the toggle stays on.
    c_scene_path_node* far = add_node("far", x + 65536, y);
    press(ed().path_connect_toggle);
    press_scene(scene_x, scene_y);
    EXPECT_TRUE(far->paths.empty());
    EXPECT_TRUE(ed().path_connect_toggle->is_on());
    // A press without "connect" does nothing.
    far->transform.position.x = x + 65535;
    ed().path_connect_toggle->turn_off();
    press_scene(scene_x, scene_y);
    EXPECT_TRUE(far->paths.empty());
    ed().path_connect_toggle->turn_on();
    press_scene(scene_x, scene_y);
    // The selected node itself was nearest: two paths to itself.
    EXPECT_EQ(targets_of(far), (std::vector<const c_scene_path_node*>{far, far}));
    // Both halves of a self-connection have length 0.
    EXPECT_EQ(far->paths.front()->length, 0.0f);
}

TEST_F(level_editor, SelfConnectionsAreUndoneByDisconnectAndByRemove)
{
    open(E::panel_paths);
    c_scene_path_node* b = add_node("b", 500, 0);
    c_scene_path_node* c = add_node("c", 0, 500);
    c_scene_path_node* d = add_node("d", -500, 0);
    c_scene_path_node* a = add_node("a", 0, 0);
    // a gets a self-connection and a connection to b, and c connects to a. d only gets a one-way
    // path into a, added straight to its list, with no half in a.
    connect_path_nodes(a, a, scene().cameras, "", 0);
    connect_path_nodes(a, b, scene().cameras, "", 0);
    connect_path_nodes(c, a, scene().cameras, "", 0);
    d->paths.add(KILN_NEW c_scene_path_node::path(a)); // one way, into a
    // Disconnect all acts on the selected node a. It removes a's paths and the matching halves in
    // b and c, and it marks the document edited.
    id(E::id_disconnect_all);
    EXPECT_TRUE(a->paths.empty());
    EXPECT_TRUE(b->paths.empty());
    EXPECT_TRUE(c->paths.empty());
    EXPECT_EQ(targets_of(d), std::vector<const c_scene_path_node*>{a}); // not a partner
    EXPECT_TRUE(ed().edited);

    // a is reconnected to itself and b to a, then a is removed. Afterwards no node holds any path,
    // d's one-way path into a included, and b becomes the selection.
    connect_path_nodes(a, a, scene().cameras, "", 0);
    connect_path_nodes(b, a, scene().cameras, "", 0);
    id(E::id_path_remove);
    EXPECT_EQ(scene().find_path_node("a"), nullptr);
    for (const c_scene_path_node* n : scene().path_nodes)
        EXPECT_TRUE(n->paths.empty()) << n->name;
    EXPECT_EQ(ed().current_path_node, b);
    // Drawing and saving both walk every remaining path, so neither may reach the removed node.
    ed().render(platform, data);
    ASSERT_TRUE(scene().save(&platform, "level.xml"));
}

TEST_F(level_editor, ARemovedNodeTakesTheOneWayPathsOfALoadedDocument)
{
    // a's path has target_index 1, which is b. b lists no path back, so the document holds a
    // one-way path.
    write("level.xml", "<path_nodes><path_node name=\"a\"><paths><path target_index=\"1\"/></paths></path_node>"
                       "<path_node name=\"b\"><transform x=\"100\"/></path_node></path_nodes>");
    type(ed().file_name_box, "level.xml");
    id(E::id_load);
    c_scene_path_node* a = scene().find_path_node("a");
    ASSERT_EQ(ed().current_path_node, a);
    ASSERT_EQ(a->paths.size(), 1u);
    open(E::panel_paths);
    // path_next moves the selection from a to b, which is then removed. a's path into b must go
    // even though b held no path to a.
    id(E::id_path_next);
    id(E::id_path_remove);
    EXPECT_TRUE(a->paths.empty());
    // The sanitizers watch both walk the network.
    ed().render(platform, data);
    type(ed().file_name_box, "saved.xml");
    id(E::id_save);
    EXPECT_NE(read_file("saved.xml").find("<path_node name=\"a\">"), std::string::npos);
    // The save still writes node a but no path element at all.
    EXPECT_EQ(read_file("saved.xml").find("<path "), std::string::npos);
}

// A path into another camera area holds that area. Removing the area computes those paths again
// against the areas that remain: a character walking one next, the next compute and the save
// find no deleted area (the sanitizers watch all three).
TEST_F(level_editor, RemovingACameraAreaComputesThePathsIntoIt)
{
    open(E::panel_paths);
    // s lies left of a; b is up and to the right, and c is 4500 to the right.
    c_scene_path_node* s = add_node("s", -1000, 0);
    c_scene_path_node* a = add_node("a", 0, 0);
    c_scene_path_node* b = add_node("b", 2000, 1500);
    c_scene_path_node* c = add_node("c", 4500, 0);
    open(E::panel_cameras);
    const auto area = [&](const char* name, float x) {
        type(ed().camera_name_box, name);
        id(E::id_camera_add);
        ed().current_camera->position = vec3(x, 0, 0);
        return ed().current_camera;
    };
    // Areas are found in list order: "far" covers b and c before the others do.
    c_scene_camera_node* far = area("far", 5000);
    c_scene_camera_node* home = area("home", 0);
    c_scene_camera_node* beyond = area("beyond", 5200);
    // Each connect computes both halves against the areas as they stand, in the order far, home,
    // beyond.
    for (const auto& [from, to] : {std::pair{s, a}, {a, b}, {a, c}})
        connect_path_nodes(from, to, scene().cameras, "", 0);
    c_scene_path_node::path* into_b = scene().find_path("a", "b");
    c_scene_path_node::path* into_c = scene().find_path("a", "c");
    ASSERT_EQ(into_b->camera, far);
    ASSERT_EQ(into_c->camera, far);

    ed().current_camera = far;
    // Removing far makes home the first area and the new selection. The two paths that held far
    // are computed again against home and beyond.
    id(E::id_camera_remove);
    ASSERT_EQ(scene().cameras.size(), 2u);
    EXPECT_EQ(ed().current_camera, home);
    EXPECT_TRUE(ed().edited);
    EXPECT_EQ(into_b->camera, nullptr) << "both ends now lie in home";
    EXPECT_EQ(into_b->auto_path, 0);
    EXPECT_EQ(into_c->camera, beyond);
    EXPECT_EQ(scene().find_path("c", "a")->camera, home) << "a path that did not enter it stays";

    // A one-node skeleton with a default pose for the walker to be built from.
    write("anims/walker.xml", "<nodes><node parent_index=\"-1\"/></nodes><poses><pose name=\"default\"/></poses>");
    // The walker starts at s on the path from s to a.
    c_scene_character walker(&platform, "anims/walker.xml", "", s, scene().find_path("s", "a"), 0, 400.0f, 100);
    // Up to 20 steps to the right, stopping once the walker is on into_c. The view's target must
    // then be beyond's position, not the deleted far.
    for (int i = 0; i < 20 && walker.path != into_c; ++i)
        walker.move_along(vec2(1.0f, 0.0f), true, scene().cameras, scene().camera);
    ASSERT_EQ(walker.path, into_c);
    EXPECT_EQ(scene().camera.target, beyond->position);

    // Every path is computed again by hand. into_b still gets no camera, which matches what the
    // removal computed.
    for (c_scene_path_node* node : scene().path_nodes)
        for (c_scene_path_node::path* p : node->paths)
            p->compute(*node, scene().cameras);
    EXPECT_EQ(into_b->camera, nullptr);
    type(ed().file_name_box, "saved.xml");
    id(E::id_save);
    // The saved document names beyond but not far.
    EXPECT_EQ(read_file("saved.xml").find("name=\"far\""), std::string::npos);
    EXPECT_NE(read_file("saved.xml").find("name=\"beyond\""), std::string::npos);
}

TEST_F(level_editor, RemovedObjectsLeaveEveryLevelOfTheirName)
{
    // Two levels share the name a. Every object is tied to a by name except the graphic once,
    // which belongs to b.
    write("level.xml", "<levels><level name=\"a\"/><level name=\"b\"/><level name=\"a\"/></levels>"
                       "<layers><layer level_name=\"a\" file_name=\"layers/two.xml\"/></layers>"
                       "<graphics><graphic level_name=\"a\" name=\"twice\"/><graphic level_name=\"b\" name=\"once\"/></graphics>"
                       "<collectibles><collectible level_name=\"a\"/></collectibles>"
                       "<anims><anim level_name=\"a\" anim_file_name=\"anims/bug.xml\"/></anims>"
                       "<puzzles><puzzle level_name=\"a\"/></puzzles>");
    type(ed().file_name_box, "level.xml");
    id(E::id_load);
    const std::vector<c_scene_level*> levels = items(scene().levels);
    ASSERT_EQ(levels.size(), 3u);
    // The third level, also named a, lists the graphic twice as well, so an object appears in
    // every level that carries its level name.
    ASSERT_EQ(levels[2]->graphics.size(), 1u);
    // The load leaves the graphics selection empty: the first remove only selects.
    EXPECT_EQ(ed().current_graphic, nullptr);
    id(E::id_graphic_remove);
    EXPECT_EQ(ed().current_graphic, scene().find_graphic("twice"));
    // Each remove takes its selected object out of both levels named a. The graphic remove, now
    // with twice selected, moves the selection on to once.
    for (const uint16_t remove : {E::id_layer_remove, E::id_graphic_remove, E::id_collectible_remove, E::id_anim_remove,
                                  E::id_puzzle_remove})
        id(remove);
    EXPECT_EQ(ed().current_graphic, scene().find_graphic("once"));
    for (const c_scene_level* level : {levels[0], levels[2]}) {
        EXPECT_TRUE(level->layers.empty());
        EXPECT_TRUE(level->graphics.empty());
        EXPECT_TRUE(level->collectibles.empty());
        EXPECT_TRUE(level->anims.empty());
        EXPECT_TRUE(level->puzzles.empty());
    }
    // b still lists once and nothing else.
    EXPECT_EQ(levels[1]->graphics, std::vector<c_scene_graphic*>{scene().find_graphic("once")});
    // Drawing after the removals must not reach a deleted object through either level named a.
    ed().render(platform, data);

    // Removing a level leaves its objects in the scene, saved but no longer drawn.
    ed().current_level = levels[1];
    id(E::id_level_remove);
    EXPECT_EQ(scene().levels.size(), 2u);
    EXPECT_NE(scene().find_graphic("once"), nullptr);
    ed().render(platform, data);
}

TEST_F(level_editor, TimelinesCopyTheirValueAndSetTheAnimationsTime)
{
    add_level();
    type(ed().anim_file_box, "anims/bug.xml");
    id(E::id_anim_add);
    c_scene_anim* anim = ed().current_anim;
    // Two route keys: x 0 at time 0 and x 200 at time 2000. A time v between them places x at 200
    // * v / 2000.
    anim->m_transforms[0] = placed(vec3(0, 0, 0));
    anim->m_transforms[2000] = placed(vec3(200, 0, 0));
    open(E::panel_anims);

    // Dragging the transform timeline's marker: both values follow, the animation stands at
    // that route time, and only the dragged timeline's number shows it.
    c_ui_element_timeline* t = ed().transform_timeline;
    // Press on the marker at value 0, then drag 9 pixels to the right. The value reached depends
    // on the timeline's width, so it is only bounded strictly between the two keys.
    const int x0 = pixel_x(t->value_to_x(0));
    const int y0 = pixel_y(t->m_position.m_screen_y);
    cursor(x0, y0);
    ed().pointer(platform, pointer_press, 0, 0, data);
    cursor(x0 + 9, y0);
    ed().pointer(platform, pointer_drag, 9, 0, data);
    update();
    const uint16_t v = t->m_value;
    ASSERT_GT(v, 0);
    ASSERT_LT(v, 2000);
    EXPECT_EQ(ed().change_timeline->m_value, v);
    EXPECT_EQ(anim->route_time, v);
    EXPECT_NEAR(anim->anim_set.m_base_transform.position.x, 200.0f * v / 2000.0f, 1e-3);
    // The change timeline's value follows, but its text stays "0": only the dragged timeline's
    // number is refreshed.
    EXPECT_EQ(t->m_value_text.m_text, std::to_string(v));
    EXPECT_EQ(ed().change_timeline->m_value_text.m_text, "0");

    ed().change_timeline->m_value = 1500;
    // Sending the change timeline's id copies 1500 to the transform timeline and the route time,
    // which puts x at 200 * 1500 / 2000 = 150.
    id(E::id_change_timeline);
    EXPECT_EQ(t->m_value, 1500);
    EXPECT_EQ(anim->route_time, 1500);
    EXPECT_FLOAT_EQ(anim->anim_set.m_base_transform.position.x, 150.0f);

    // Without a selected animation only the values move.
    ed().current_anim = nullptr;
    t->m_value = 100;
    // Cleared so the check shows that moving a timeline with no animation selected marks nothing
    // edited.
    ed().edited = false;
    id(E::id_transform_timeline);
    EXPECT_EQ(ed().change_timeline->m_value, 100);
    EXPECT_EQ(anim->route_time, 1500);
    EXPECT_FALSE(ed().edited);
}

TEST_F(level_editor, ChangesAtOneTimeAreOneEntryAndAMarkEach)
{
    add_level();
    type(ed().anim_file_box, "anims/bug.xml");
    id(E::id_anim_add);
    c_scene_anim* first = ed().current_anim;
    id(E::id_anim_add);
    c_scene_anim* second = ed().current_anim;
    // second gets a route key at 700 directly. first has none, so after refresh_anim_text the
    // transform timeline shows no marks.
    second->m_transforms[700] = placed(vec3(1, 2, 0));
    ed().current_anim = first;
    ed().refresh_anim_text();
    EXPECT_TRUE(ed().transform_timeline->m_marks.empty());

    ed().change_timeline->m_value = 500;
    type(ed().play_once_name_box, "fly");
    type(ed().play_once_speed_box, "1024");
    type(ed().loop_name_box, "fly");
    // Three adds at time 500 fill a single entry, and the last loop speed typed wins. 70000 does
    // not fit 16 bits and wraps to 70000 - 65536 = 4464. Each add still puts a mark on the change
    // timeline, so 500 appears three times.
    for (const char* loop_speed : {"100", "200", "70000"}) {
        type(ed().loop_speed_box, loop_speed);
        id(E::id_add_anim_change);
    }
    ASSERT_EQ(first->anim_change_graph.size(), 1u);
    const c_scene_anim::change_anims_node* change = first->anim_change_graph.at(500);
    EXPECT_EQ(change->anim_name_play_once, "fly");
    EXPECT_EQ(change->anim_speed_play_once, 1024);
    EXPECT_EQ(change->anim_name_loop, "fly");
    EXPECT_EQ(change->anim_speed_loop, 4464);
    EXPECT_EQ(ed().change_timeline->m_marks, (std::vector<unsigned short>{500, 500, 500}));

    // Another animation: its own route keys, the change marks as they were.
    id(E::id_anim_next);
    EXPECT_EQ(ed().current_anim, second);
    EXPECT_EQ(ed().transform_timeline->m_marks, std::vector<unsigned short>{700});
    EXPECT_EQ(ed().change_timeline->m_marks.size(), 3u);
    // The changes went to first only; second's change graph stays empty.
    EXPECT_TRUE(second->anim_change_graph.empty());

    // Nothing without a selection.
    ed().current_anim = nullptr;
    id(E::id_add_anim_change);
    EXPECT_EQ(ed().change_timeline->m_marks.size(), 3u);
}
