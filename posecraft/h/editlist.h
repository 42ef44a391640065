#pragma once
// What every list-editing mode shares: the event ids of its widgets and what those ids do with
// the document's lists and the mode's selection in each, and how tool toggles exclude each
// other. A selection is a pointer to an item of the list, or null; lists never wrap around, and
// an item is found by pointer, searching from the first.

#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_ui_element.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// Ids below 1001, so the editor state's own switch never acts on them.
enum : uint16_t
{
    edit_id_add = 1,
    edit_id_remove = 2,
    edit_id_rename = 3,
    edit_id_previous = 4, // the main selector
    edit_id_next = 5,
    edit_id_second_previous = 6,
    edit_id_second_next = 7,
    edit_id_third_previous = 8,
    edit_id_third_next = 9,
    edit_id_save = 10,
    edit_id_load = 11,
    // Tools of the graphics mode.
    edit_id_tool_top_left = 12,
    edit_id_tool_bottom_right = 13,
    edit_id_tool_pan = 14,
    // Tools of the nodes, poses and animations modes.
    edit_id_tool_select = 15,
    edit_id_tool_move = 16,
    edit_id_tool_rotate = 17,
    edit_id_tool_depth = 18,
    // Any tool toggle switched off.
    edit_id_tool_off = 19,
};

namespace edit_list
{
// The position of item in list, or -1 when it is not there (null never is).
template <typename T> std::ptrdiff_t index_of(const c_ptr_vector<T>& list, const T* item)
{
    if (!item)
        return -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == item)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

// What entering a mode selects: the first item, or none in an empty list.
template <typename T> T* first_or_none(const c_ptr_vector<T>& list) { return list.empty() ? nullptr : list.front(); }

// Appends the item (the list owns it from now on) and selects it.
template <typename T> void add(c_ptr_vector<T>& list, T* item, T*& selected)
{
    list.add(item);
    selected = item;
}

// Moves the selection one item back (direction -1) or on (+1). False, and nothing changes,
// without a selection, for an item not in the list, or at the end the step points past.
template <typename T> bool step(const c_ptr_vector<T>& list, T*& selected, int direction)
{
    const std::ptrdiff_t i = index_of(list, selected);
    if (i < 0)
        return false;
    const std::ptrdiff_t next = i + (direction < 0 ? -1 : 1);
    if (next < 0 || next >= static_cast<std::ptrdiff_t>(list.size()))
        return false;
    selected = list[static_cast<std::size_t>(next)];
    return true;
}

// Erases (and deletes) the selected item, then selects the first remaining item, or none when
// the list is empty now. False, and nothing changes, without a selection or for an item not in
// the list.
template <typename T> bool remove(c_ptr_vector<T>& list, T*& selected)
{
    const std::ptrdiff_t i = index_of(list, selected);
    if (i < 0)
        return false;
    list.erase(list.begin() + i);
    selected = first_or_none(list);
    return true;
}

// Names need not be unique, and may be empty. False without a selection.
template <typename T> bool rename(T* selected, const std::string& name)
{
    if (!selected)
        return false;
    selected->m_name = name;
    return true;
}

// A mode's tool toggles: a tool's on id turns every other toggle of the set off, and the shared
// off id turns them all off, so at most one tool is on. Turning off queues nothing. False when
// the id belongs to none of the tools.
inline bool exclude_tools(std::initializer_list<c_ui_element_button_toggle*> tools, uint16_t id)
{
    bool known = id == edit_id_tool_off;
    for (const c_ui_element_button_toggle* tool : tools)
        known = known || tool->m_id == id;
    if (!known)
        return false;
    for (c_ui_element_button_toggle* tool : tools)
        if (tool->m_id != id)
            tool->turn_off();
    return true;
}
}
