// The document on disk, without a window: the writer's exact layout and indices, the file
// mode's save and load (a load that fails keeps the document, a save that fails says so and
// keeps the old file), the limits of the indices, hostile documents through every mode, and the
// autosave counted in update steps.

#include "editor_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using editor_test::printed;
using editor_test::read_text;

// Returns the item's position in the list as decimal text, found by a linear scan, or "-" when the
// item is null or not in the list. For example, an item equal to list[2] gives "2". Because the
// null check sits inside the loop, a null item never matches a null entry.
template <typename T> std::string position(const c_ptr_vector<T>& list, const T* item)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (item && list[i] == item)
            return std::to_string(i);
    return "-";
}

// Every link of a set as list positions, and every name: two sets that print the same refer to
// their items the same way.
std::string links(const c_anim_set& set)
{
    // The root comes first, by its position among the nodes, so a root that is not in the node
    // list prints "root -".
    std::string s = "root " + position(set.m_nodes, set.m_p_root) + "\n";
    // Materials print only their texture file name, so two loads of the same file compare equal
    // even though they hold different material objects.
    for (const c_anim_material* m : set.m_materials)
        s += "material " + m->m_texture_file_name + "\n";
    // Each graphic's material is printed as a position, so a pointer to a material outside the
    // list shows as "-" rather than as an address.
    for (const c_anim_graphic* g : set.m_graphics)
        s += "graphic " + g->m_name + " material " + position(set.m_materials, g->m_p_material) + "\n";
    for (const c_anim_node* n : set.m_nodes) {
        // Parent and children are printed separately, so a node whose parent does not list it, or
        // whose child names another parent, shows the mismatch.
        s += "node " + n->m_name + " graphic " + position(set.m_graphics, n->m_p_graphic) + " parent " +
             position(set.m_nodes, n->m_p_parent) + " children";
        for (const c_anim_node* c : n->m_children)
            s += " " + position(set.m_nodes, c);
        s += "\n";
    }
    for (const c_anim_pose* p : set.m_poses) {
        s += "pose " + p->m_name;
        // Pose entries print only their node's position. Their transforms are left out, so the
        // comparison covers links and not values.
        for (const c_anim_pose::node_transform* e : p->m_transforms)
            s += " " + position(set.m_nodes, e->m_p_node);
        s += "\n";
    }
    for (const c_anim_graph* g : set.m_graphs) {
        s += "graph " + g->m_name;
        for (const c_anim_graph::graph_transform* t : g->m_transforms)
            s += " transform " + position(set.m_nodes, t->m_p_node) + " keys " + std::to_string(t->m_values.size());
        for (const c_anim_graph::graph_graphic* t : g->m_graphics) {
            s += " graphic " + position(set.m_nodes, t->m_p_node);
            // Graphic tracks print each key's index and the position of the graphic chosen at that
            // key.
            for (const auto& key : t->m_values)
                s += " " + std::to_string(key.first) + ":" + position(set.m_graphics, key.second->m_p_graphic);
        }
        s += "\n";
    }
    return s;
}

// The addresses of every item and the root: a load that fails must leave them all.
std::vector<const void*> addresses(const c_anim_set& set)
{
    // The order is materials, graphics, nodes, poses, graphs, then the root. Comparing two such
    // vectors checks the count, the order and the identity of every object at once.
    std::vector<const void*> a(set.m_materials.begin(), set.m_materials.end());
    a.insert(a.end(), set.m_graphics.begin(), set.m_graphics.end());
    a.insert(a.end(), set.m_nodes.begin(), set.m_nodes.end());
    a.insert(a.end(), set.m_poses.begin(), set.m_poses.end());
    a.insert(a.end(), set.m_graphs.begin(), set.m_graphs.end());
    a.push_back(set.m_p_root);
    return a;
}

void write_file(const std::string& path, const std::string& text)
{
    // The temporary stream is flushed and closed at the end of the statement. Binary mode writes
    // the text byte for byte, with no newline translation.
    std::ofstream(path, std::ios::binary) << text;
}

class editor_document : public editor_test::editor_fixture
{
protected:
    // The three accessors cast the editor's mode pointers to their concrete types. Each one is
    // only valid for the mode its pointer holds.
    c_edit_state_materials& materials() { return *static_cast<c_edit_state_materials*>(state().m_p_materials_state); }
    c_edit_state_graphics& graphics() { return *static_cast<c_edit_state_graphics*>(state().m_p_graphics_state); }
    c_edit_state_file& file() { return *static_cast<c_edit_state_file*>(state().m_p_file_state); }

    void SetUp() override
    {
        // The base setup runs first. The two textures' sizes, 64 by 32 and 16 by 16, show up in
        // the expected vertices and in the m_width check of 16.
        editor_fixture::SetUp();
        editor_test::write_texture("wide.bmp", 64, 32);
        editor_test::write_texture("square.bmp", 16, 16);
    }

    // Saves or loads through the file mode, with the name typed into its box.
    void save_as(const std::string& name)
    {
        // The file mode is entered before typing, because the name box belongs to its panel. The
        // save or load itself happens on the button id.
        send(c_state_editor::id_file);
        type(file().m_p_file_name_box, name);
        send(edit_id_save);
    }

    void load_from(const std::string& name)
    {
        send(c_state_editor::id_file);
        type(file().m_p_file_name_box, name);
        send(edit_id_load);
    }

    c_anim_node* add_node(const char* name, c_anim_graphic* graphic, c_anim_node* parent, const transform& local)
    {
        // Links both ways, with the parent's child list as well as the child's parent pointer. A
        // node given no parent becomes the root, so the last parentless call wins.
        c_anim_node* node = document().m_nodes.add(KILN_NEW c_anim_node);
        node->m_name = name;
        node->m_p_graphic = graphic;
        node->m_p_parent = parent;
        node->m_local = local;
        // Children are appended in call order, which is the order the writer lists them under
        // children.
        if (parent)
            parent->m_children.push_back(node);
        else
            document().m_p_root = node;
        return node;
    }

    static transform place(float x, float y, float z, float rotation)
    {
        transform t;
        t.position = vec3(x, y, z);
        t.set_rotation(rotation);
        return t;
    }

    // Two materials and three graphics made in their modes, cropped and panned with the tools;
    // a three-node tree, a pose and a graph with both kinds of track made in code.
    void build_small_document()
    {
        // Added in this order, wide.bmp becomes material index 0 and square.bmp index 1 in the
        // written document.
        for (const char* name : {"wide.bmp", "square.bmp"}) {
            type(materials().m_p_creator->m_p_name_box, name);
            send(edit_id_add);
        }
        send(c_state_editor::id_graphics);
        type(graphics().m_p_creator->m_p_name_box, "body");
        send(edit_id_add);
        // The top-left drag crops "body". Its written v0 and t0 differ from the uncropped "eye",
        // whose texture coordinates run over the whole 0 to 1 range.
        graphics().m_p_top_left_tool->turn_on();
        send(edit_id_tool_top_left);
        drag(10, 5);
        // After this id, the next two graphics are written with material_index 1, the square
        // texture, in the expected text.
        send(edit_id_second_next);
        type(graphics().m_p_creator->m_p_name_box, "eye");
        send(edit_id_add);
        type(graphics().m_p_creator->m_p_name_box, "eye_shut");
        send(edit_id_add);
        // The top-left tool is turned off before the pan tool goes on. The pan drag shifts only
        // eye_shut's quad, written from -48,-40 to 16,24 against eye's -32 to 32, while its
        // texture coordinates stay whole.
        graphics().m_p_top_left_tool->turn_off();
        graphics().m_p_pan_tool->turn_on();
        send(edit_id_tool_pan);
        drag(-8, 4);

        c_anim_set& set = document();
        // The nodes are added as body, head, tail, giving indices 0, 1 and 2. Body has no parent,
        // so it is the root and writes parent_index -1.
        c_anim_node* body = add_node("body", set.m_graphics[0], nullptr, place(0, 0, 0, 0));
        c_anim_node* head = add_node("head", set.m_graphics[1], body, place(100, 20, 1, 0.25f));
        add_node("tail", set.m_graphics[0], body, place(-90, -10, -1, 0));
        c_anim_pose* pose = set.m_poses.add(KILN_NEW c_anim_pose);
        pose->m_name = "rest";
        // The pose copies each node's local transform in node order. Its entries are therefore
        // written with node_index 0, 1, 2 and the same values as the nodes.
        for (c_anim_node* node : set.m_nodes) {
            c_anim_pose::node_transform* entry = pose->m_transforms.add(KILN_NEW c_anim_pose::node_transform);
            entry->m_p_node = node;
            entry->m_transform = node->m_local;
        }
        c_anim_graph* graph = set.m_graphs.add(KILN_NEW c_anim_graph);
        graph->m_name = "blink";
        auto* nod = graph->m_transforms.add(KILN_NEW c_anim_graph::graph_transform);
        nod->m_p_node = head;
        nod->m_values.emplace(0, place(100, 20, 1, 0.25f));
        // Key 65535 is the top of the key range and must be written unchanged, as the expected
        // value index="65535" shows.
        nod->m_values.emplace(65535, place(100, 30, 1, -0.5f));
        auto* blink = graph->m_graphics.add(KILN_NEW c_anim_graph::graph_graphic);
        blink->m_p_node = head;
        // The graphic track shows eye from key 0 and switches head to eye_shut at key 30000,
        // written as graphic indices 1 and 2.
        blink->m_values.add(0, KILN_NEW c_anim_graph::graph_graphic::node)->m_p_graphic = set.m_graphics[1];
        blink->m_values.add(30000, KILN_NEW c_anim_graph::graph_graphic::node)->m_p_graphic = set.m_graphics[2];
    }
};

// The exact bytes the writer must produce for build_small_document. The declaration comes first,
// then the five lists in a fixed order, with tab indentation and floats printed with six decimals.
// Every reference is a list index, with parent_index -1 for the root.
const char* const small_document =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<materials>
	<material texture_file_name="wide.bmp"/>
	<material texture_file_name="square.bmp"/>
</materials>
<graphics>
	<graphic name="body" material_index="0">
		<v0 x="-108.000000" y="-64.000000" z="0.000000"/>
		<v1 x="128.000000" y="-64.000000" z="0.000000"/>
		<v2 x="128.000000" y="54.000000" z="0.000000"/>
		<v3 x="-108.000000" y="54.000000" z="0.000000"/>
		<t0 x="0.078125" y="1.000000"/>
		<t1 x="1.000000" y="1.000000"/>
		<t2 x="1.000000" y="0.078125"/>
		<t3 x="0.078125" y="0.078125"/>
		<c0 r="255" g="255" b="255" a="255"/>
		<c1 r="255" g="255" b="255" a="255"/>
		<c2 r="255" g="255" b="255" a="255"/>
		<c3 r="255" g="255" b="255" a="255"/>
	</graphic>
	<graphic name="eye" material_index="1">
		<v0 x="-32.000000" y="-32.000000" z="0.000000"/>
		<v1 x="32.000000" y="-32.000000" z="0.000000"/>
		<v2 x="32.000000" y="32.000000" z="0.000000"/>
		<v3 x="-32.000000" y="32.000000" z="0.000000"/>
		<t0 x="0.000000" y="1.000000"/>
		<t1 x="1.000000" y="1.000000"/>
		<t2 x="1.000000" y="0.000000"/>
		<t3 x="0.000000" y="0.000000"/>
		<c0 r="255" g="255" b="255" a="255"/>
		<c1 r="255" g="255" b="255" a="255"/>
		<c2 r="255" g="255" b="255" a="255"/>
		<c3 r="255" g="255" b="255" a="255"/>
	</graphic>
	<graphic name="eye_shut" material_index="1">
		<v0 x="-48.000000" y="-40.000000" z="0.000000"/>
		<v1 x="16.000000" y="-40.000000" z="0.000000"/>
		<v2 x="16.000000" y="24.000000" z="0.000000"/>
		<v3 x="-48.000000" y="24.000000" z="0.000000"/>
		<t0 x="0.000000" y="1.000000"/>
		<t1 x="1.000000" y="1.000000"/>
		<t2 x="1.000000" y="0.000000"/>
		<t3 x="0.000000" y="0.000000"/>
		<c0 r="255" g="255" b="255" a="255"/>
		<c1 r="255" g="255" b="255" a="255"/>
		<c2 r="255" g="255" b="255" a="255"/>
		<c3 r="255" g="255" b="255" a="255"/>
	</graphic>
</graphics>
<nodes>
	<node name="body" graphic_index="0" parent_index="-1">
		<transform x="0.000000" y="0.000000" z="0.000000" rotation="0.000000"/>
		<children>
			<index value="1"/>
			<index value="2"/>
		</children>
	</node>
	<node name="head" graphic_index="1" parent_index="0">
		<transform x="100.000000" y="20.000000" z="1.000000" rotation="0.250000"/>
		<children/>
	</node>
	<node name="tail" graphic_index="0" parent_index="0">
		<transform x="-90.000000" y="-10.000000" z="-1.000000" rotation="0.000000"/>
		<children/>
	</node>
</nodes>
<poses>
	<pose name="rest">
		<transforms>
			<transform node_index="0">
				<transform x="0.000000" y="0.000000" z="0.000000" rotation="0.000000"/>
			</transform>
			<transform node_index="1">
				<transform x="100.000000" y="20.000000" z="1.000000" rotation="0.250000"/>
			</transform>
			<transform node_index="2">
				<transform x="-90.000000" y="-10.000000" z="-1.000000" rotation="0.000000"/>
			</transform>
		</transforms>
	</pose>
</poses>
<graphs>
	<graph name="blink">
		<transforms>
			<graph node_index="1">
				<values>
					<value index="0">
						<value x="100.000000" y="20.000000" z="1.000000" rotation="0.250000"/>
					</value>
					<value index="65535">
						<value x="100.000000" y="30.000000" z="1.000000" rotation="-0.500000"/>
					</value>
				</values>
			</graph>
		</transforms>
		<graphics>
			<graph node_index="1">
				<values>
					<value index="0">
						<object graphic_index="1"/>
					</value>
					<value index="30000">
						<object graphic_index="2"/>
					</value>
				</values>
			</graph>
		</graphics>
	</graph>
</graphs>
)";
}

TEST_F(editor_document, TheFileModesPanelHoldsTheNameBoxAndItsTwoButtons)
{
    c_edit_state_file& f = file();
    // The panel holds exactly these three children, in this order.
    const std::vector<i_ui_element*> children(f.m_p_panel->m_children.begin(), f.m_p_panel->m_children.end());
    EXPECT_EQ(children, (std::vector<i_ui_element*>{f.m_p_file_name_box, f.m_p_save_button, f.m_p_load_button}));
    EXPECT_EQ(f.m_p_file_name_box->get_text(), "file.xml");
    struct row
    {
        const c_ui_element_button_push* button;
        float y;
        const char* caption;
        uint16_t id;
    };
    // Save and load share the same size, x position, anchor and texture; they differ only in y,
    // caption and id.
    for (const row& r : {row{f.m_p_save_button, 704, "save", 10}, row{f.m_p_load_button, 576, "load", 11}}) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(r.button->m_position.m_x, -768.0f);
        EXPECT_EQ(r.button->m_position.m_y, r.y);
        EXPECT_EQ(r.button->m_position.m_anchor, ui_anchor_left);
        EXPECT_EQ(r.button->m_half_width, 256.0f);
        EXPECT_EQ(r.button->m_half_height, 64.0f);
        EXPECT_EQ(r.button->m_caption.m_text, r.caption);
        EXPECT_EQ(r.button->m_id, r.id);
        EXPECT_EQ(r.button->m_quad.m_p_material->m_p_texture->m_name, "ui_button.bmp");
    }
    EXPECT_EQ(f.m_p_file_name_box->m_position.m_y, 832.0f);
    EXPECT_EQ(f.m_p_file_name_box->m_half_width, 256.0f);
    EXPECT_EQ(f.m_p_file_name_box->m_quad.m_p_material->m_p_texture->m_name, "ui_button.bmp");

    // The panel stays disabled until the file mode is entered, and again after another mode is
    // chosen.
    EXPECT_FALSE(f.m_p_panel->m_enabled);
    send(c_state_editor::id_file);
    EXPECT_TRUE(f.m_p_panel->m_enabled);

    // A press on "save" queues its id; the next update saves under the name in the box.
    int16_t px = 0, py = 0;
    // The press goes to the save button's own screen pixel. The file only appears after the
    // following update, since the press merely queues the id.
    to_pixel(f.m_p_save_button->m_position.m_screen_x, f.m_p_save_button->m_position.m_screen_y, px, py);
    cursor(px, py);
    state().pointer(m_platform, pointer_press, 0, 0, data());
    state().update(m_platform, data());
    // Nothing was typed, so the default name in the box, file.xml, is the one saved to.
    EXPECT_TRUE(std::filesystem::is_regular_file("file.xml"));
    // Ids sent while the file mode is active; the test only requires that the editor carries on
    // and can still switch modes afterwards.
    for (uint16_t id : {1, 2, 3, 4, 5, 12, 19, 1007})
        send(id);
    send(c_state_editor::id_materials);
    EXPECT_FALSE(f.m_p_panel->m_enabled);
}

TEST_F(editor_document, AnEmptyDocumentIsTheDeclarationAndFiveEmptyLists)
{
    save_as("empty.xml");
    // Even with nothing in them, all five lists are written, each as a self-closed element on its
    // own line.
    EXPECT_EQ(read_text("empty.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<materials/>\n<graphics/>\n"
                                      "<nodes/>\n<poses/>\n<graphs/>\n");
}

TEST_F(editor_document, ADocumentMadeInTheModesIsWrittenExactlyAndReadsBackTheSame)
{
    build_small_document();
    const std::string made = links(document());
    save_as("small.xml");
    EXPECT_EQ(read_text("small.xml"), small_document);

    // The game's reader links it the way the editor held it.
    c_anim_set read;
    // The set's own loader reads the file outside the editor, and the root comes back as node 0.
    ASSERT_TRUE(read.load(&m_platform, "small.xml"));
    EXPECT_EQ(links(read), made);
    EXPECT_EQ(read.m_p_root, read.m_nodes[0]);

    // Loaded into the editor and saved again: the same bytes.
    load_from("small.xml");
    EXPECT_EQ(links(document()), made);
    save_as("again.xml");
    EXPECT_EQ(read_text("again.xml"), small_document);
    // Saving twice replaces the file, and leaves nothing beside it.
    save_as("again.xml");
    EXPECT_EQ(read_text("again.xml"), small_document);
    // Only regular files in the working directory are counted. Two means small.xml and again.xml,
    // with no temporary left behind by either save.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);
}

TEST_F(editor_document, ReferencesThatPointNowhereAreWrittenToReadBackAsNone)
{
    c_anim_set& set = document();
    // Graphics read with stale indices, and an item that is not in its list.
    c_anim_node stranger;
    c_anim_graphic stray_graphic;
    auto* g = set.m_graphics.add(KILN_NEW c_anim_graphic);
    // The stale indices set here are overwritten by the save. The writer works from the pointers,
    // and a null pointer becomes 65535, or -1 for a parent.
    g->m_material_index = 3;
    auto* root = set.m_nodes.add(KILN_NEW c_anim_node);
    root->m_graphic_index = 7;
    root->m_parent_index = 4;
    root->m_children = {&stranger};
    auto* child = set.m_nodes.add(KILN_NEW c_anim_node);
    child->m_p_graphic = &stray_graphic;
    child->m_p_parent = &stranger;
    root->m_children.push_back(child);
    set.m_p_root = root;
    auto* pose = set.m_poses.add(KILN_NEW c_anim_pose);
    pose->m_transforms.add(KILN_NEW c_anim_pose::node_transform)->m_node_index = 1;
    auto* graph = set.m_graphs.add(KILN_NEW c_anim_graph);
    graph->m_transforms.add(KILN_NEW c_anim_graph::graph_transform)->m_node_index = 1;
    auto* track = graph->m_graphics.add(KILN_NEW c_anim_graph::graph_graphic);
    track->m_p_node = child;
    // The key holds graphic index 0 but no graphic pointer, so it must be written as none, not as
    // the stale 0.
    track->m_values.add(5, KILN_NEW c_anim_graph::graph_graphic::node)->m_graphic_index = 0;

    // The save fills each item's index fields from its pointers, which the checks below read back
    // directly.
    ASSERT_TRUE(set.save(&m_platform, "none.xml"));
    const std::string text = read_text("none.xml");
    EXPECT_NE(text.find("<graphic name=\"\" material_index=\"65535\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<node name=\"\" graphic_index=\"65535\" parent_index=\"-1\">"), std::string::npos);
    // The child list keeps only children found in the node list, so stranger drops out and child
    // stays as 1.
    EXPECT_EQ(root->m_child_indices, std::vector<unsigned short>{1}) << "the stranger is left out";
    EXPECT_EQ(child->m_parent_index, -1);
    EXPECT_EQ(child->m_graphic_index, 65535);
    EXPECT_EQ(pose->m_transforms[0]->m_node_index, 65535);
    EXPECT_EQ(graph->m_transforms[0]->m_node_index, 65535);
    // The track's node pointer is in the list, so it is the one reference here written as a real
    // index.
    EXPECT_EQ(track->m_node_index, 1);
    EXPECT_EQ(track->m_values[5]->m_graphic_index, 65535);

    c_anim_set read;
    ASSERT_TRUE(read.load(&m_platform, "none.xml"));
    // Every unresolved reference reads back as "-". Only the root's child 1 and the track's node 1
    // remain.
    EXPECT_EQ(links(read), "root 0\ngraphic  material -\nnode  graphic - parent - children 1\n"
                           "node  graphic - parent - children\npose  -\ngraph  transform - keys 0 graphic 1 5:-\n");
    // The links that reach the local stranger are undone here, because stranger is destroyed when
    // this scope ends, before the fixture's document.
    set.m_nodes[1]->m_p_parent = nullptr;
    set.m_nodes[0]->m_children.clear();
}

TEST_F(editor_document, ANewGraphicIsWrittenWithItsMaterialsPosition)
{
    build_small_document();
    c_anim_graphic* eye = document().m_graphics[1];
    // The index field is only filled by a save; building the document in the modes leaves it at 0.
    EXPECT_EQ(eye->m_material_index, 0) << "never set before the save";
    save_as("small.xml");
    EXPECT_EQ(eye->m_material_index, 1);
    // Removing the first material moves the second up; the next save follows.
    send(c_state_editor::id_materials);
    // Removing the selected first material shifts square.bmp to position 0. The body graphic loses
    // its material and is written with 65535.
    send(edit_id_remove);
    save_as("small.xml");
    EXPECT_EQ(eye->m_material_index, 0);
    EXPECT_EQ(document().m_graphics[0]->m_material_index, 65535);
}

TEST_F(editor_document, ALoadThatFailsKeepsTheDocumentItemForItemWithOneLine)
{
    build_small_document();
    // An unclosed list, well-formed XML with none of the five lists, an empty file and a
    // directory: each one must fail to load.
    write_file("broken.xml", "<materials><material texture_file_name=\"wide.bmp\"/>");
    write_file("other.xml", "<?xml version=\"1.0\"?>\n<level name=\"x\"/>\n");
    write_file("blank.xml", "");
    std::filesystem::create_directories("folder.xml");
    struct row
    {
        const char* name;
        const char* line;
    };
    const row rows[] = {
        {"missing.xml", "ERROR : file read error : missing.xml\n"},
        {"no_folder/missing.xml", "ERROR : file read error : no_folder/missing.xml\n"},
        {"", "ERROR : file read error : \n"},
        {"broken.xml", "ERROR : xml parse error : broken.xml : "},
        {"other.xml", "ERROR : file read error : other.xml\n"},
        {"blank.xml", "ERROR : file read error : blank.xml\n"},
        {"folder.xml", "ERROR : file read error : folder.xml\n"},
    };
    const std::vector<const void*> before = addresses(document());
    const std::string before_links = links(document());
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        bool loaded = true;
        // The mode's load is called directly, and printed captures what it writes.
        const std::string out = printed([&] { loaded = file().load(m_platform, r.name); });
        EXPECT_FALSE(loaded);
        // rfind from position 0 is a starts-with check. The newline count then allows exactly one
        // line of output.
        EXPECT_EQ(out.rfind(r.line, 0), 0u) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        // The document keeps the same objects at the same addresses, so nothing was freed or
        // rebuilt by the failed load.
        EXPECT_EQ(addresses(document()), before);
        EXPECT_EQ(links(document()), before_links);
    }
    // Through the load button as well, and the next save writes what was there.
    EXPECT_EQ(printed([&] { load_from("missing.xml"); }), "ERROR : file read error : missing.xml\n");
    save_as("kept.xml");
    // After the failures, the save writes the document as it was built.
    EXPECT_EQ(read_text("kept.xml"), small_document);
}

TEST_F(editor_document, ALoadThatReadsReplacesEverythingAndTheModesSelectFromTheNewLists)
{
    build_small_document();
    save_as("small.xml");
    const std::string small_links = links(document());
    // A document of one list only is a document too.
    write_file("one.xml", "<materials><material texture_file_name=\"square.bmp\"/></materials>");
    // A file holding only materials loads as a whole document. There is no root, and the material
    // reads its 16-pixel width from the texture.
    EXPECT_TRUE(file().load(m_platform, "one.xml"));
    EXPECT_EQ(links(document()), "root -\nmaterial square.bmp\n");
    EXPECT_EQ(document().m_materials[0]->m_width, 16);
    // The loaded material uses the same material object the platform hands out for that texture
    // name.
    EXPECT_EQ(document().m_materials[0]->m_p_material, m_platform.get_material("square.bmp", false));

    const c_anim_material* before = document().m_materials[0];
    load_from("small.xml");
    EXPECT_EQ(links(document()), small_links);
    EXPECT_EQ(document().m_p_root, document().m_nodes[0]);
    // The new load builds new material objects instead of keeping the one loaded before.
    EXPECT_NE(document().m_materials[0], before);
    // On entry, each mode selects the first item of the freshly loaded lists rather than keeping
    // an old selection.
    send(c_state_editor::id_graphics);
    EXPECT_EQ(graphics().m_p_selected_graphic, document().m_graphics[0]);
    EXPECT_EQ(graphics().m_p_selected_material, document().m_materials[0]);
    send(c_state_editor::id_materials);
    EXPECT_EQ(materials().m_p_selected_material, document().m_materials[0]);
}

TEST_F(editor_document, ASaveThatFailsSaysSoAndKeepsTheOldFile)
{
    build_small_document();
    std::filesystem::create_directories("folder.xml");
    std::filesystem::create_directories("sub");
    // An empty name, an existing directory, a missing folder and a name ending in a slash. Each
    // must fail with one error line naming it.
    const char* const rows[] = {"", "folder.xml", "no_folder/file.xml", "sub/"};
    for (const char* name : rows) {
        SCOPED_TRACE(name);
        bool saved = true;
        const std::string out = printed([&] { saved = document().save(&m_platform, name); });
        EXPECT_FALSE(saved);
        EXPECT_EQ(out, std::string("ERROR : file write error : ") + name + "\n");
    }
    // The failed saves leave the directory in place and write nothing into sub.
    EXPECT_TRUE(std::filesystem::is_directory("folder.xml"));
    EXPECT_TRUE(std::filesystem::is_empty("sub"));

    // A name with a folder that exists is written there.
    save_as("sub/file.xml");
    EXPECT_EQ(read_text("sub/file.xml"), small_document);

    // A save that fails at its last step leaves the old file whole and nothing beside it.
    write_file("old.xml", "old");
    // The rename hook is swapped for one that always fails, so the save fails at its last step. It
    // is restored right after the save, before any check.
    int (*const rename)(const char*, const char*) = c_file::m_rename;
    c_file::m_rename = [](const char*, const char*) { return -1; };
    const std::string out = printed([&] { save_as("old.xml"); });
    c_file::m_rename = rename;
    EXPECT_EQ(out, "ERROR : file write error : old.xml\n");
    EXPECT_EQ(read_text("old.xml"), "old");
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        files += entry.is_regular_file();
    // Only old.xml is left as a regular file: the save's temporary is removed when the rename
    // fails. The files under sub are not counted.
    EXPECT_EQ(files, 1u);
}

// A folder left where the save's temporary goes: the document is saved all the same, whole.
TEST_F(editor_document, ASavePastAFolderNamedLikeTheTemporaryIsWhole)
{
    build_small_document();
    // A directory already sits at the name file.xml.tmp, so the save cannot put a file there.
    std::filesystem::create_directories("file.xml.tmp");
    const std::string out = printed([&] { save_as("file.xml"); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(read_text("file.xml"), small_document);
    EXPECT_TRUE(std::filesystem::is_directory("file.xml.tmp"));
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        entries += entry.path().filename().string().rfind("file.xml", 0) == 0;
    EXPECT_EQ(entries, 2u);
}

TEST_F(editor_document, ListsLongerThanTheirIndicesAreRefused)
{
    c_anim_set& set = document();
    auto* graphic = set.m_graphics.add(KILN_NEW c_anim_graphic);
    // Each node after the first is parented to the previous one, so the chain's last node has the
    // highest parent index.
    for (std::size_t i = 0; i < c_anim_set::max_nodes; ++i) {
        c_anim_node* node = set.m_nodes.add(KILN_NEW c_anim_node);
        node->m_p_graphic = graphic;
        if (i)
            node->m_p_parent = set.m_nodes[i - 1];
    }
    set.m_p_root = set.m_nodes[0];
    ASSERT_TRUE(set.save(&m_platform, "most.xml"));
    // The last node's parent is node 32765. After the load, 32767 nodes come back with the chain
    // intact.
    EXPECT_EQ(set.m_nodes.back()->m_parent_index, 32765);
    c_anim_set read;
    // The load is given no platform; no materials are involved here.
    ASSERT_TRUE(read.load(nullptr, "most.xml"));
    ASSERT_EQ(read.m_nodes.size(), 32767u);
    EXPECT_EQ(read.m_nodes.back()->m_p_parent, read.m_nodes[32765]);

    // One node past the limit makes the save refuse, with the count named in the error.
    set.m_nodes.add(KILN_NEW c_anim_node);
    EXPECT_EQ(printed([&] { EXPECT_FALSE(set.save(&m_platform, "nodes.xml")); }),
              "ERROR : file write error : nodes.xml : more than 32767 nodes\n");
    // The nodes are cleared so that only the graphics count can be over its limit in the next
    // save.
    set.m_nodes.clear();
    set.m_p_root = nullptr;
    for (std::size_t i = 0; i < c_anim_set::max_addressed_items; ++i)
        set.m_graphics.add(KILN_NEW c_anim_graphic);
    EXPECT_EQ(printed([&] { EXPECT_FALSE(set.save(&m_platform, "graphics.xml")); }),
              "ERROR : file write error : graphics.xml : more than 65535 graphics\n");
    // A save refused by count writes no file at all.
    EXPECT_FALSE(std::filesystem::exists("nodes.xml"));
    EXPECT_FALSE(std::filesystem::exists("graphics.xml"));
}

TEST_F(editor_document, HostileDocumentsGoThroughEveryModeAndSaveToTheSameLinks)
{
    // A header claiming a huge picture, with no pixels behind it.
    bmp_test::write_file("textures/huge.bmp", bmp_test::make_bmp(16384, 16384, 32, {}));
    std::filesystem::create_directories("textures/folder.bmp");
    const char* const documents[] = {
        // Indices out of range everywhere.
        R"(<materials><material texture_file_name="wide.bmp"/></materials>
<graphics><graphic name="g" material_index="9"/></graphics>
<nodes><node name="a" graphic_index="7" parent_index="5"><children><index value="7"/><index value="1"/></children></node>
<node name="b" graphic_index="0" parent_index="0"/></nodes>
<poses><pose name="p"><transforms><transform node_index="9"/></transforms></pose></poses>
<graphs><graph name="x"><transforms><graph node_index="9"><values><value index="0"/></values></graph></transforms>
<graphics><graph node_index="1"><values><value index="3"><object graphic_index="9"/></value></values></graph></graphics></graph></graphs>)",
        // Parents in a loop, a node that is its own child, a child claimed twice, a child that
        // names another parent.
        R"(<graphics><graphic name="g"/></graphics>
<nodes><node name="a" parent_index="1"><children><index value="1"/><index value="0"/></children></node>
<node name="b" parent_index="0"><children><index value="0"/><index value="2"/></children></node>
<node name="c" parent_index="1"><children><index value="3"/></children></node>
<node name="d" parent_index="0"><children><index value="2"/></children></node></nodes>)",
        // Numbers that are not numbers.
        R"(<materials><material texture_file_name="square.bmp"/></materials>
<graphics><graphic name="nan" material_index="0"><v0 x="nan" y="inf" z="-inf"/><t0 x="nan" y="1e40"/></graphic></graphics>
<nodes><node name="n" graphic_index="0" parent_index="-1"><transform x="nan" y="1e39" z="nan" rotation="inf"/></node></nodes>
<graphs><graph name="g"><transforms><graph node_index="0"><values><value index="0"><value x="nan" rotation="nan"/></value></values></graph></transforms></graph></graphs>)",
        // Textures that are missing, a folder, or a header without its pixels.
        R"(<materials><material texture_file_name="missing.bmp"/><material texture_file_name="folder.bmp"/>
<material texture_file_name="huge.bmp"/><material texture_file_name=""/></materials>
<graphics><graphic name="a" material_index="0"/><graphic name="b" material_index="1"/><graphic name="c" material_index="2"/>
<graphic name="d" material_index="3"/></graphics>
<nodes><node name="n" graphic_index="2" parent_index="-1"/></nodes>)",
    };
    int i = 0;
    for (const char* text : documents) {
        SCOPED_TRACE(i);
        const std::string name = "hostile" + std::to_string(i++) + ".xml";
        write_file(name, text);
        load_from(name);
        // Each hostile file must load into a non-empty document rather than be refused.
        ASSERT_FALSE(document().empty());

        // Every mode enters and shows it; the graphics mode's tools work on it.
        for (uint16_t mode = c_state_editor::id_materials; mode <= c_state_editor::id_file; ++mode) {
            send(mode);
            state().render(m_platform, data());
            for (uint16_t id : {edit_id_next, edit_id_previous, edit_id_second_next, edit_id_second_previous})
                send(id);
        }
        send(c_state_editor::id_graphics);
        // Each graphics tool is turned on and dragged on whatever graphic the hostile document
        // left selected.
        for (c_ui_element_button_toggle* tool :
             {graphics().m_p_top_left_tool, graphics().m_p_bottom_right_tool, graphics().m_p_pan_tool}) {
            tool->turn_on();
            send(tool->m_id);
            drag(3, -2);
        }
        // The document is rendered and each graph applied at 100, so the loaded links are followed
        // at run time as well as in the editor.
        document().render(&m_platform);
        for (c_anim_graph* graph : document().m_graphs)
            graph->apply(100);

        // Saved as held, graphic tracks' choices included.
        const std::string held = links(document());
        save_as("saved_" + name);
        c_anim_set read;
        ASSERT_TRUE(read.load(&m_platform, "saved_" + name));
        EXPECT_EQ(links(read), held);
    }
}

namespace
{
// Adds helpers for stepping the editor's update and for adding a material through the materials
// mode.
class editor_autosave : public editor_document
{
protected:
    // The editor's update steps, as the loop runs them.
    void run_updates(int count)
    {
        // update is called directly, without pointer input or rendering in between.
        for (int i = 0; i < count; ++i)
            state().update(m_platform, data());
    }

    void add_material(const char* name)
    {
        send(c_state_editor::id_materials);
        type(materials().m_p_creator->m_p_name_box, name);
        send(edit_id_add);
    }
};
}

TEST_F(editor_autosave, TheDocumentIsWrittenOnEvery3001stUpdate)
{
    add_material("wide.bmp");
    // 3000 updates write nothing and the next one writes. Afterwards the countdown reads 3000
    // again, so the period is 3001 updates.
    run_updates(3000);
    EXPECT_FALSE(std::filesystem::exists("autosave.xml"));
    run_updates(1);
    ASSERT_TRUE(std::filesystem::exists("autosave.xml"));
    EXPECT_EQ(state().m_autosave_countdown, 3000);
    c_anim_set first;
    // Loading into the same set again replaces its lists, which the later count checks rely on.
    ASSERT_TRUE(first.load(nullptr, "autosave.xml"));
    EXPECT_EQ(first.m_materials.size(), 1u);

    add_material("square.bmp");
    run_updates(3000);
    ASSERT_TRUE(first.load(nullptr, "autosave.xml"));
    // Only 3000 updates have passed since the last autosave, so the second material is not yet in
    // the file.
    EXPECT_EQ(first.m_materials.size(), 1u) << "not yet";
    run_updates(1);
    ASSERT_TRUE(first.load(nullptr, "autosave.xml"));
    EXPECT_EQ(first.m_materials.size(), 2u);
    // The autosave goes to autosave.xml only; the file mode's default name file.xml is never
    // written.
    EXPECT_FALSE(std::filesystem::exists("file.xml")) << "a separate file";
}

TEST_F(editor_autosave, AnEmptyDocumentIsNotWrittenOverTheLastSessionsAutosave)
{
    write_file("autosave.xml", "last session");
    // With no items the document is not written, so the last session's file survives. The
    // countdown still restarts to 3000.
    run_updates(3001);
    EXPECT_EQ(read_text("autosave.xml"), "last session");
    EXPECT_EQ(state().m_autosave_countdown, 3000) << "the countdown restarts all the same";
    add_material("wide.bmp");
    run_updates(3001);
    EXPECT_NE(read_text("autosave.xml"), "last session");
}

TEST_F(editor_autosave, AnAutosaveThatCannotBeWrittenSaysSoAndTriesAgain3001UpdatesLater)
{
    add_material("wide.bmp");
    // A directory is placed at the autosave's name, so the write fails.
    std::filesystem::create_directories("autosave.xml");
    std::string out = printed([&] { run_updates(3001); });
    EXPECT_EQ(out, "ERROR : file write error : autosave.xml\n");
    // After a failure the countdown restarts, so the next 3000 updates try nothing and print
    // nothing.
    out = printed([&] { run_updates(3000); });
    EXPECT_EQ(out, "");
    std::filesystem::remove("autosave.xml");
    // Once the directory is gone, the 3001st update after the failure writes the file, silently.
    out = printed([&] { run_updates(1); });
    EXPECT_EQ(out, "");
    EXPECT_TRUE(std::filesystem::is_regular_file("autosave.xml"));
}
