// What every list-editing mode shares: the list helpers over 0, 1 and 3 items, tool exclusion,
// and the selector and creator widgets as they are built.

#include "editor_fixture.h"

#include "h/cuiselector.h"
#include "h/editlist.h"

#include <string>
#include <vector>

namespace
{
// Smallest element the list helpers can work on; its one field is the name that names() strings
// together to show order.
struct item
{
    std::string m_name;
};

// A list of n items named "0", "1", ...; returns the items in order.
std::vector<item*> fill(c_ptr_vector<item>& list, int n)
{
    std::vector<item*> items;
    for (int i = 0; i < n; ++i)
        items.push_back(list.add(KILN_NEW item{std::to_string(i)}));
    return items;
}

// With fill's one-character names, the result shows order and content at once: "02" means items 0
// and 2 remain, in that order. An empty name adds nothing.
std::string names(const c_ptr_vector<item>& list)
{
    std::string s;
    for (const item* i : list)
        s += i->m_name;
    return s;
}
}

// For 0, 1 and 3 items, add must append the item and move the selection to it. For example, with 3
// items the list reads "012x", its size is 4 and the selection is x.
TEST(edit_list, AddAlwaysSelectsTheNewLastItem)
{
    for (int n : {0, 1, 3}) {
        SCOPED_TRACE(n);
        c_ptr_vector<item> list;
        std::vector<item*> items = fill(list, n);
        // The selection starts on the first item, not the last, so the check that follows shows
        // that add moved it.
        item* selected = n ? items[0] : nullptr;
        item* added = KILN_NEW item{"x"};
        edit_list::add(list, added, selected);
        EXPECT_EQ(selected, added);
        EXPECT_EQ(list.back(), added);
        EXPECT_EQ(list.size(), std::size_t(n + 1));
        // first_or_none gives the front of a non-empty list here, and nullptr for the empty list
        // below.
        EXPECT_EQ(edit_list::first_or_none(list), list.front());
    }
    c_ptr_vector<item> empty;
    EXPECT_EQ(edit_list::first_or_none(empty), nullptr);
}

// Table of remove cases: the list size, which item is selected, the expected result, the names
// left and the index of the new selection.
TEST(edit_list, RemoveSelectsTheFirstRemainingItemOrNone)
{
    struct row
    {
        int n;
        int selected; // -1 none, 9 an item not in the list
        bool removed;
        std::string left;
        int now_selected; // index in what is left, -1 none
    };
    // For example, {3, 1, true, "02", 0}: removing the middle item leaves "0" and "2", and the
    // selection goes to index 0, the first item left, not to a neighbour. {1, 0, true, "", -1}:
    // removing the only item leaves no selection.
    const row rows[] = {
        {0, -1, false, "", -1},   {1, -1, false, "0", -1},  {1, 0, true, "", -1},     {3, 0, true, "12", 0},
        {3, 1, true, "02", 0},    {3, 2, true, "01", 0},    {3, -1, false, "012", -1}, {3, 9, false, "012", 9},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.n << " items, selected " << r.selected);
        c_ptr_vector<item> list;
        std::vector<item*> items = fill(list, r.n);
        // Lives on the stack and is never added, so remove must fail to find it and leave both the
        // list and the selection untouched.
        item stranger{"s"};
        item* selected = r.selected < 0 ? nullptr : r.selected == 9 ? &stranger : items[r.selected];
        // Kept so that the check after a failed remove can show the selection did not change.
        item* const before = selected;
        EXPECT_EQ(edit_list::remove(list, selected), r.removed);
        EXPECT_EQ(names(list), r.left);
        if (!r.removed)
            EXPECT_EQ(selected, before) << "nothing changes";
        else if (r.now_selected < 0)
            EXPECT_EQ(selected, nullptr);
        else
            EXPECT_EQ(selected, list[r.now_selected]);
    }
}

// Table of step cases. For example, {3, 1, 1, true, 2} moves from the middle to the last item. {3,
// 2, 1, false, 2} is already at the end, so it reports no move and keeps the selection. No
// selection, or one outside the list, never moves.
TEST(edit_list, StepsStopAtTheEndsAndNeedASelectionInTheList)
{
    struct row
    {
        int n;
        int selected; // -1 none, 9 an item not in the list
        int direction;
        bool moved;
        int now_selected;
    };
    const row rows[] = {
        {0, -1, -1, false, -1}, {0, -1, 1, false, -1}, {1, 0, -1, false, 0}, {1, 0, 1, false, 0},
        {3, 0, -1, false, 0},   {3, 0, 1, true, 1},    {3, 1, -1, true, 0},  {3, 1, 1, true, 2},
        {3, 2, 1, false, 2},    {3, 2, -1, true, 1},   {3, -1, 1, false, -1}, {3, 9, 1, false, 9},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.n << " items, selected " << r.selected << ", step " << r.direction);
        c_ptr_vector<item> list;
        std::vector<item*> items = fill(list, r.n);
        item stranger{"s"};
        // Uses the same encoding as the rows, so the starting selection and the expected one
        // decode alike.
        auto pick = [&](int i) -> item* { return i < 0 ? nullptr : i == 9 ? &stranger : items[i]; };
        item* selected = pick(r.selected);
        EXPECT_EQ(edit_list::step(list, selected, r.direction), r.moved);
        EXPECT_EQ(selected, pick(r.now_selected));
    }
}

// Renaming fails only when nothing is selected; an empty name or a name that repeats another's is
// accepted.
TEST(edit_list, RenameNeedsASelectionAndTakesAnyName)
{
    c_ptr_vector<item> list;
    std::vector<item*> items = fill(list, 3);
    EXPECT_FALSE(edit_list::rename<item>(nullptr, "x"));
    EXPECT_TRUE(edit_list::rename(items[1], ""));
    EXPECT_TRUE(edit_list::rename(items[2], "0"));
    // "0" + "" + "0": item 1 now has an empty name, and item 2 shares item 0's name.
    EXPECT_EQ(names(list), "00");
    // index_of matches by pointer, not by name, so item 2 is still found at 2 even though it now
    // shares item 0's name. A null pointer gives -1.
    EXPECT_EQ(edit_list::index_of(list, items[2]), 2);
    EXPECT_EQ(edit_list::index_of<item>(list, nullptr), -1);
}

namespace
{
// Builds the widgets on one material and font, and collects what they queue in m_callback.
class editor_widgets_test : public editor_test::scratch_folder
{
protected:
    i_platform_state_machine m_machine;
    c_platform m_platform;
    c_texture m_texture{"font.bmp"};
    c_material m_material{&m_texture, false};
    c_ui_font* m_p_font = nullptr;
    // Receives the ids that widgets queue; events() drains it.
    c_ui_callback m_callback;

    void SetUp() override
    {
        scratch_folder::SetUp();
        m_platform.set_screen_size(m_machine, 2048, 2048, m_platform); // UI units are pixels here
        m_p_font = KILN_NEW c_ui_font(&m_material, "font/font_desc.xml"); // missing: no glyphs
    }
    // Deletes the font before the base teardown, the reverse of the order SetUp used.
    void TearDown() override
    {
        delete m_p_font;
        scratch_folder::TearDown();
    }

    // Returns whether the element took the press at (x, y), in UI units.
    bool press(i_ui_element& e, float x, float y)
    {
        return e.pointer(&m_platform, pointer_press, 0, 0, x, y, &m_callback);
    }
    // Copies and then clears the queue, so each check sees only the events since the last call.
    std::vector<uint16_t> events()
    {
        std::vector<uint16_t> out(m_callback.m_events.begin(), m_callback.m_events.end());
        m_callback.m_events.clear();
        return out;
    }
    // Each toggle has its own on id and shares edit_id_tool_off as its off id.
    c_ui_element_button_toggle* toggle(uint16_t on_id)
    {
        return KILN_NEW c_ui_element_button_toggle(0, 0, ui_anchor_left, 256, 64, &m_material, m_p_font, "t", on_id,
                                                   edit_id_tool_off);
    }
};
}

// exclude_tools with one tool's on id leaves only that tool on. The shared off id turns all of
// them off. Any other id returns false and changes nothing.
TEST_F(editor_widgets_test, ToolOnIdTurnsTheOthersOffAndTheOffIdTurnsAllOff)
{
    c_ptr_vector<c_ui_element_button_toggle> owned;
    c_ui_element_button_toggle* select = owned.add(toggle(edit_id_tool_select));
    c_ui_element_button_toggle* move = owned.add(toggle(edit_id_tool_move));
    c_ui_element_button_toggle* rotate = owned.add(toggle(edit_id_tool_rotate));
    auto on = [&] { return std::vector<bool>{select->is_on(), move->is_on(), rotate->is_on()}; };

    // Two tools are on before the call, so the result shows that select was turned off.
    select->turn_on();
    rotate->turn_on();
    EXPECT_TRUE(edit_list::exclude_tools({select, move, rotate}, edit_id_tool_rotate));
    EXPECT_EQ(on(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(m_callback.m_events.empty()) << "turning off queues nothing";

    // Move is turned on so the failing calls below can be seen to leave it on.
    move->turn_on();
    EXPECT_FALSE(edit_list::exclude_tools({select, move, rotate}, edit_id_tool_depth)) << "not one of the set";
    EXPECT_FALSE(edit_list::exclude_tools({select, move, rotate}, edit_id_add));
    EXPECT_EQ(on(), (std::vector<bool>{false, true, true}));

    EXPECT_TRUE(edit_list::exclude_tools({select, move, rotate}, edit_id_tool_off));
    EXPECT_EQ(on(), (std::vector<bool>{false, false, false}));
}

// Layout from (-768, 400): the title sits at the origin point, the buttons 128 lower at y 272 and
// 128 to either side (-896 and -640), and the item text 256 lower at 144. With half width 128, the
// two buttons meet at x -768.
TEST_F(editor_widgets_test, SelectorBuildsTitleStepButtonsAndItemText)
{
    c_ui_element_selector selector(&m_platform, -768, 400, ui_anchor_left, m_p_font, "materials", 4, 5);
    EXPECT_EQ(selector.m_position.m_x, -768.0f);
    EXPECT_EQ(selector.m_position.m_y, 400.0f);
    EXPECT_EQ(selector.m_position.m_anchor, ui_anchor_left);
    const std::vector<i_ui_element*> children(selector.m_children.begin(), selector.m_children.end());
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], selector.m_p_title);
    EXPECT_EQ(children[1], selector.m_p_previous_button);
    EXPECT_EQ(children[2], selector.m_p_next_button);
    EXPECT_EQ(children[3], selector.m_p_item_text);

    EXPECT_EQ(selector.m_p_title->m_text.m_text, "materials");
    EXPECT_EQ(selector.m_p_title->m_transform.position, vec3(-768, 400, 0)) << "laid out on adding";
    EXPECT_EQ(selector.m_p_item_text->m_text.m_text, "none");
    EXPECT_EQ(selector.m_p_item_text->m_transform.position, vec3(-768, 144, 0));
    struct row
    {
        c_ui_element_button_push* button;
        const char* caption;
        float x;
        uint16_t id;
    };
    for (const row& r : {row{selector.m_p_previous_button, "<", -896, 4}, row{selector.m_p_next_button, ">", -640, 5}}) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(r.button->m_caption.m_text, r.caption);
        EXPECT_EQ(r.button->m_transform.position, vec3(r.x, 272, 0));
        EXPECT_EQ(r.button->m_half_width, 128.0f);
        EXPECT_EQ(r.button->m_half_height, 64.0f);
        EXPECT_EQ(r.button->m_id, r.id);
        EXPECT_EQ(r.button->m_quad.m_p_material->m_p_texture->m_name, "ui_button.bmp");
        EXPECT_FALSE(r.button->m_quad.m_p_material->m_additive);
        // A press at a button's centre goes through the selector to that button, which queues
        // exactly its own id.
        EXPECT_TRUE(press(selector, r.x, 272));
        EXPECT_EQ(events(), std::vector<uint16_t>{r.id});
    }

    // Replaces the "none" shown at first, and the colour is white, fully opaque.
    selector.set_item_text("grass");
    EXPECT_EQ(selector.m_p_item_text->m_text.m_text, "grass");
    EXPECT_EQ(selector.m_p_item_text->m_text.m_colour, rgba(255, 255, 255, 255));
}

// The name box sits at (-768, 0). The add, remove and rename buttons are stacked 128 apart below
// it, at y -128, -256 and -384, each as wide as the box.
TEST_F(editor_widgets_test, CreatorBuildsNameBoxAndItsThreeButtons)
{
    c_ui_element_creator creator(&m_platform, -768, 0, ui_anchor_left, m_p_font, 1, 2, 3);
    EXPECT_EQ(creator.m_position.m_x, -768.0f);
    const std::vector<i_ui_element*> children(creator.m_children.begin(), creator.m_children.end());
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], creator.m_p_name_box);
    EXPECT_EQ(children[1], creator.m_p_add_button);
    EXPECT_EQ(children[2], creator.m_p_remove_button);
    EXPECT_EQ(children[3], creator.m_p_rename_button);

    EXPECT_EQ(creator.get_text(), "name");
    EXPECT_EQ(creator.m_p_name_box->m_half_width, 256.0f);
    EXPECT_EQ(creator.m_p_name_box->m_half_height, 64.0f);
    EXPECT_EQ(creator.m_p_name_box->m_transform.position, vec3(-768, 0, 0));
    EXPECT_EQ(creator.m_p_name_box->m_quad.m_p_material->m_p_texture->m_name, "ui_button.bmp");
    struct row
    {
        c_ui_element_button_push* button;
        const char* caption;
        float y;
        uint16_t id;
    };
    for (const row& r : {row{creator.m_p_add_button, "add", -128, 1}, row{creator.m_p_remove_button, "remove", -256, 2},
                         row{creator.m_p_rename_button, "rename", -384, 3}}) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(r.button->m_caption.m_text, r.caption);
        EXPECT_EQ(r.button->m_transform.position, vec3(-768, r.y, 0));
        EXPECT_EQ(r.button->m_half_width, 256.0f);
        EXPECT_EQ(r.button->m_half_height, 64.0f);
        // x = -768 + 250 lies just inside the half width of 256, so a press near the right edge
        // still hits the button.
        EXPECT_TRUE(press(creator, -768 + 250, r.y));
        EXPECT_EQ(events(), std::vector<uint16_t>{r.id});
    }

    // Typing goes to the name box once a press gave it the focus; the press passes on.
    EXPECT_FALSE(press(creator, -768, 0));
    // Key 8 removed the last character and 's' was appended: "name" becomes "nam", then "nams".
    creator.key(&m_platform, 8, &m_callback);
    creator.key(&m_platform, 's', &m_callback);
    EXPECT_EQ(creator.get_text(), "nams");
    // Four more of key 8 remove all four characters of "nams".
    for (int i = 0; i < 4; ++i)
        creator.key(&m_platform, 8, &m_callback);
    EXPECT_EQ(creator.get_text(), "");
}
