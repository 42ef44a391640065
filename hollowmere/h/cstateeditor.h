/*
 * Control runs in three paths that share the selection pointers, the panels' enabled flags and the
 * edited flag. Each update step counts down to an autosave, moves the scene's animations and
 * emitters, and lets the UI report ids, which ui_event hands to the first of toggle_event,
 * add_event, remove_event and step_event that claims them. A pointer not taken by a control turns
 * into a press (connecting path nodes) or a drag that moves, turns or re-keys the selection of
 * whichever panel is open. render walks the levels, then draws camera areas, the path network and
 * the UI, handing out reusable frame buffers from a pool reset each frame. enter has to run first:
 * it makes every control that the other callbacks dereference.
 */
#pragma once
// The in-game level editor: scenes are laid out by hand over the scene view and saved as the
// level documents the game loads. A row of ten panel buttons runs across the top; the controls
// of one panel at a time stand at the left edge. The scene starts empty: "load" brings a
// document in, "save" writes it, and an autosave keeps a copy of unsaved edits.
//
// Selections point into the scene's lists and own nothing. New layers, puzzle markers,
// collectibles, animations and graphics belong to the selected level; camera areas, levels and
// path nodes belong to none. Path nodes are connected in pairs of paths, one each way.

#include "h/capplicationdata.h"
#include "h/cscene.h"

#include "kiln2/kiln_bitmap.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_state.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_ui.h"
#include "kiln2/kiln_ui_element.h"
#include "kiln2/kiln_vertex_buffer.h"
#include "kiln2/kiln_xml_parse.h"
#include "kiln2/kiln_xml_serializer.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

// The platform drives it through enter, update, render, pointer, key and ui_event. render,
// pointer, drag and the event handlers dereference panels, toggles, boxes and labels that only
// build_controls creates, so none of them may run before enter.
class c_state_editor : public i_platform_state<c_application_data>
{
public:
    // UI event ids; the numbers are the editor's own.
    enum : uint16_t
    {
        // ui_event maps an id k in 1..10 to panels[k - 1], and build_controls gives the k-th panel
        // button id_panel_file + k, so these ten ids must stay consecutive and follow the panel
        // enum's order.
        id_panel_file = 1, // ids 1..10 open the panels in the order of panels
        id_panel_graphics = 10,
        // Ids 11 and up are handled by name in ui_event or claimed by one of the four handlers it
        // chains; an id no handler claims is ignored.
        id_save = 11,
        id_load = 12,
        id_layer_add = 13,
        id_layer_remove = 14,
        id_layer_next = 15,
        id_layer_previous = 16,
        id_layer_move = 17,
        id_layer_depth = 18,
        // Every toggle of the layers panel is built with this id as its off id; toggle_event turns
        // all of them off on it.
        id_layer_tools_off = 19,
        id_zoom_in = 20,
        id_zoom_out = 21,
        id_camera_add = 22,
        id_camera_remove = 23,
        id_camera_previous = 24,
        id_camera_next = 25,
        id_camera_move = 26,
        id_camera_tools_off = 27,
        id_center_camera = 28,
        id_puzzle_add = 29,
        id_puzzle_remove = 30,
        id_puzzle_previous = 31,
        id_puzzle_next = 32,
        id_puzzle_move = 33,
        id_puzzle_tools_off = 34,
        id_collectible_add = 35,
        id_collectible_remove = 36,
        id_collectible_previous = 37,
        id_collectible_next = 38,
        id_collectible_move = 39,
        id_collectible_rotate = 40,
        id_collectible_tools_off = 41,
        id_level_add = 42,
        id_level_remove = 43,
        id_level_previous = 44,
        id_level_next = 45,
        id_anim_add = 46,
        id_anim_remove = 47,
        id_anim_previous = 48,
        id_anim_next = 49,
        id_anim_move = 50,
        id_anim_rotate = 51,
        id_anim_tools_off = 52,
        // The route toggle is built with id_anim_tools_off as its off id but is not in
        // toggle_event's anims set, so the shared off id turns move and rotate off without
        // touching route mode.
        id_anim_route_mode = 53,
        id_transform_timeline = 54,
        id_change_timeline = 55,
        id_add_anim_change = 56,
        id_path_add = 57,
        id_path_remove = 58,
        id_disconnect_all = 59,
        id_path_previous = 60,
        id_path_next = 61,
        id_path_move = 62,
        id_path_rotate = 63,
        id_path_connect = 64,
        id_path_tools_off = 65,
        id_graphic_add = 66,
        id_graphic_previous = 67,
        id_graphic_next = 68,
        id_graphic_remove = 69,
        id_graphic_move = 70,
        id_graphic_rotate = 71,
        id_graphic_tools_off = 72,
    };

    // Positions of the panels in panels.
    enum : int
    {
        // Indexes panels and panel_buttons; the order must match the captions in build_controls,
        // so panel k is the one opened by id_panel_file + k.
        panel_file,
        panel_layers,
        panel_cameras,
        panel_puzzles,
        panel_collectibles,
        panel_view,
        panel_levels,
        panel_anims,
        panel_paths,
        panel_graphics,
        // Sizes panel_buttons and panels; both loops in build_controls and show_panel run over all
        // of them.
        panel_count,
    };

    static constexpr uint16_t autosave_steps = 6000; // an autosave every 6001 update steps
    // Every autosave writes over this one file.
    static constexpr const char* autosave_file_name = "autosave.xml";
    // A press connects to the nearest node closer than this.
    static constexpr float connect_distance = 65536.0f;
    // Turning, in radians per pixel dragged, and the zoom factor per press.
    static constexpr float turn_per_pixel = 0.02f;
    // Zoom in multiplies the view width by this, zoom out divides by it, both in double: a width
    // of 1000 becomes about 900 and goes back to about 1000, exact only up to float rounding.
    static constexpr float zoom_factor = 0.9f;

    // Owns every object of the document; all the selections below point into its lists.
    c_scene scene;
    // Every control below is added to its screen or to one of the panel groups on it, and reached
    // afterwards only through the pointers kept here.
    c_ui_system ui;
    c_ui_font* font = nullptr;     // owned by ui
    c_ui_screen* screen = nullptr; // owned by ui; active from enter on
    c_material* material_blank = nullptr;     // camera areas
    c_material* material_dot = nullptr;       // selection marks and path lines
    c_material* material_circle = nullptr;    // the selected puzzle marker's click circle
    c_material* material_transform = nullptr; // path node marks
    // Counts down from autosave_steps; update tries an autosave when it reaches 0 and sets it
    // back.
    uint16_t autosave_countdown = 0;
    // Indexed by the panel enum; null until build_controls fills them.
    c_ui_element_button_push* panel_buttons[panel_count] = {};
    // show_panel leaves exactly one of these enabled; render, pointer and drag read m_enabled to
    // tell which panel is open.
    c_ui_element_group* panels[panel_count] = {};

    // File panel.
    c_ui_element_editbox* file_name_box = nullptr;
    c_ui_element_button_push* save_button = nullptr;
    c_ui_element_button_push* load_button = nullptr;

    // Layers panel.
    c_ui_element_editbox* layer_file_box = nullptr;
    c_ui_element_editbox* layer_size_box = nullptr;
    c_ui_element_button_push* layer_add_button = nullptr;
    c_ui_element_text* layer_label = nullptr;
    c_ui_element_button_push* layer_previous_button = nullptr;
    c_ui_element_button_push* layer_next_button = nullptr;
    c_ui_element_button_push* layer_remove_button = nullptr;
    c_ui_element_button_toggle* layer_move_toggle = nullptr;
    c_ui_element_button_toggle* layer_depth_toggle = nullptr;
    // Points into scene.layers or is null; a refresh of the label selects the first layer when it
    // is null and there is one.
    c_scene_layer* current_layer = nullptr;

    // View panel.
    c_ui_element_button_push* zoom_in_button = nullptr;
    c_ui_element_button_push* zoom_out_button = nullptr;

    // Cameras panel.
    c_ui_element_editbox* camera_name_box = nullptr;
    c_ui_element_button_push* camera_add_button = nullptr;
    c_ui_element_text* camera_label = nullptr;
    c_ui_element_button_push* camera_previous_button = nullptr;
    c_ui_element_button_push* camera_next_button = nullptr;
    c_ui_element_button_push* camera_remove_button = nullptr;
    c_ui_element_button_toggle* camera_move_toggle = nullptr;
    c_ui_element_button_push* center_camera_button = nullptr;
    // Also the target of center camera; null after a remove that leaves no camera nodes.
    c_scene_camera_node* current_camera = nullptr;
    // Drawn at every camera node's position, 8192 by 4096 units, the same rectangle for every node
    // whatever its scene_width.
    c_vertex_buffer_quad camera_area_outer;
    // A darker rectangle inside the outer one, x from -2800 to 3200 and y within 1536 of the node.
    c_vertex_buffer_quad camera_area_inner;

    // Puzzles panel.
    c_ui_element_editbox* puzzle_file_box = nullptr;
    c_ui_element_editbox* puzzle_index_box = nullptr;
    c_ui_element_button_push* puzzle_add_button = nullptr;
    c_ui_element_text* puzzle_label = nullptr;
    c_ui_element_button_push* puzzle_previous_button = nullptr;
    c_ui_element_button_push* puzzle_next_button = nullptr;
    c_ui_element_button_push* puzzle_remove_button = nullptr;
    c_ui_element_button_toggle* puzzle_move_toggle = nullptr;
    // Its click circle is drawn only while the puzzles panel is open.
    c_object_puzzle* current_puzzle = nullptr;

    // Collect. panel.
    c_ui_element_editbox* collectible_file_box = nullptr;
    c_ui_element_editbox* collectible_picked_box = nullptr;
    c_ui_element_editbox* collectible_index_box = nullptr;
    c_ui_element_button_push* collectible_add_button = nullptr;
    c_ui_element_text* collectible_label = nullptr;
    c_ui_element_button_push* collectible_previous_button = nullptr;
    c_ui_element_button_push* collectible_next_button = nullptr;
    c_ui_element_button_push* collectible_remove_button = nullptr;
    c_ui_element_button_toggle* collectible_move_toggle = nullptr;
    c_ui_element_button_toggle* collectible_rotate_toggle = nullptr;
    // Moved and turned by drags in the collect. panel.
    c_object_collectible* current_collectible = nullptr;
    // A 128-unit square in half-transparent red, shared as the mark of the selected animation,
    // collectible and graphic, and copied into the puzzle click circle.
    c_vertex_buffer_quad selection_mark;

    // Levels panel.
    c_ui_element_editbox* level_name_box = nullptr;
    c_ui_element_button_push* level_add_button = nullptr;
    c_ui_element_text* level_label = nullptr;
    c_ui_element_button_push* level_previous_button = nullptr;
    c_ui_element_button_push* level_next_button = nullptr;
    c_ui_element_button_push* level_remove_button = nullptr;
    // New layers, puzzles, collectibles, animations and graphics are linked into this level and
    // named after it; those adds do nothing while it is null.
    c_scene_level* current_level = nullptr;

    // Anims panel.
    c_ui_element_editbox* anim_file_box = nullptr;
    c_ui_element_button_push* anim_add_button = nullptr;
    c_ui_element_text* anim_label = nullptr;
    c_ui_element_button_push* anim_previous_button = nullptr;
    c_ui_element_button_push* anim_next_button = nullptr;
    c_ui_element_button_push* anim_remove_button = nullptr;
    c_ui_element_button_toggle* anim_move_toggle = nullptr;
    c_ui_element_button_toggle* anim_rotate_toggle = nullptr;
    c_ui_element_button_toggle* anim_route_toggle = nullptr;
    c_ui_element_text* play_once_text = nullptr;
    c_ui_element_editbox* play_once_name_box = nullptr;
    c_ui_element_editbox* play_once_speed_box = nullptr;
    c_ui_element_text* loop_text = nullptr;
    c_ui_element_editbox* loop_name_box = nullptr;
    c_ui_element_editbox* loop_speed_box = nullptr;
    c_ui_element_button_push* add_anim_change_button = nullptr;
    // Its marks are the selected animation's route key times, rebuilt by refresh_anim_text; its
    // value is the time a route-mode drag keys.
    c_ui_element_timeline* transform_timeline = nullptr;
    // Its value is kept equal to the transform timeline's, each timeline's event copying its value
    // to the other; add_anim_change puts the change at it.
    c_ui_element_timeline* change_timeline = nullptr;
    // Moved, turned and re-keyed by drags in the anims panel; its route keys appear on
    // transform_timeline.
    c_scene_anim* current_anim = nullptr;

    // Paths panel.
    c_ui_element_editbox* path_name_box = nullptr;
    c_ui_element_button_push* path_add_button = nullptr;
    c_ui_element_text* path_label = nullptr;
    c_ui_element_button_push* path_previous_button = nullptr;
    c_ui_element_button_push* path_next_button = nullptr;
    c_ui_element_button_push* path_remove_button = nullptr;
    c_ui_element_button_toggle* path_move_toggle = nullptr;
    c_ui_element_button_toggle* path_rotate_toggle = nullptr;
    c_ui_element_button_toggle* path_connect_toggle = nullptr;
    c_ui_element_editbox* path_animation_box = nullptr; // animation of new connections
    c_ui_element_editbox* path_speed_box = nullptr;     // its speed
    c_ui_element_button_push* disconnect_all_button = nullptr;
    // The node that connect, move, rotate, disconnect all and remove act on; drawn with
    // current_node_mark.
    c_scene_path_node* current_path_node = nullptr;
    // A 192-unit square in white, turned with each node it marks.
    c_vertex_buffer_quad node_mark;
    // The same square in red, for the selected node.
    c_vertex_buffer_quad current_node_mark;

    // The puzzle circle and the path lines of a frame. They are reused from frame to frame:
    // a frame uses the first ones and makes new ones only when it needs more than any before.
    c_ptr_vector<c_vertex_buffer_quad> frame_quads;
    c_ptr_vector<c_vertex_buffer_line> frame_lines;

    // Graphics panel.
    c_ui_element_editbox* graphic_name_box = nullptr;
    c_ui_element_editbox* graphic_file_box = nullptr;
    c_ui_element_button_push* graphic_add_button = nullptr;
    c_ui_element_text* graphic_label = nullptr;
    c_ui_element_button_push* graphic_previous_button = nullptr;
    c_ui_element_button_push* graphic_next_button = nullptr;
    c_ui_element_button_push* graphic_remove_button = nullptr;
    c_ui_element_button_toggle* graphic_move_toggle = nullptr;
    c_ui_element_button_toggle* graphic_rotate_toggle = nullptr;
    // Null after a remove; refresh_graphic_text then selects the first graphic.
    c_scene_graphic* current_graphic = nullptr;

    // Set by every edit of the document; cleared by entering, by a load and by a save that
    // succeeded. The autosave writes only over an edit, so an idle editor never replaces the
    // backup of an earlier session.
    bool edited = false;
    // How many of frame_quads this frame has handed out; render sets both counts back to 0 before
    // drawing.
    size_t frame_quads_used = 0;
    size_t frame_lines_used = 0;

    // Members go in reverse order: the frame buffers, the five quads, the UI, the scene.
    ~c_state_editor() override = default;

    // Resets the autosave and edit state, makes the UI and the materials, builds the controls,
    // then opens the file panel; the scene itself stays as it is.
    void enter(c_platform& platform, c_application_data&) override
    {
        autosave_countdown = autosave_steps;
        edited = false;

        // The font's material and description are read by name; the screen made next is the one
        // every control is added to.
        font = ui.add_font(platform.get_material("font.bmp", false), "font/font_desc.xml");
        screen = ui.add_screen();
        // Makes the new screen the one ui draws and gives input to.
        ui.set_active_screen(screen);

        scene.load_letterbox_material(platform);
        // Copied into each new camera node's scene_width by add_event, so every area made in the
        // editor has this width.
        scene.camera.area_width = 4096.0f;

        // The four marks' materials, bound by draw_quad and draw_paths each frame.
        material_blank = platform.get_material("blank.bmp", false);
        material_dot = platform.get_material("dot.bmp", false);
        material_circle = platform.get_material("circle.bmp", false);
        material_transform = platform.get_material("transform.bmp", false);

        // Must come before show_panel and refresh_texts, which dereference the panels and labels
        // it creates.
        build_controls(platform);

        // Only the file panel is enabled at first, so no drag or press edits anything until
        // another panel is chosen.
        show_panel(panels[panel_file]);
        // Each label is set, selecting the first object of any list that has one.
        refresh_texts();
    }

    // Keeps the scene and the controls as they are.
    void leave(c_platform&, c_application_data&) override {}

    // Lets the UI lay its controls out again for the new window size.
    void resize(c_platform& platform, c_application_data&) override { ui.resize(&platform); }

    // The scene's own update is never run: its camera step would undo the zoom and the view
    // drags. The editor keeps no play time.
    void update(c_platform& platform, c_application_data& data) override
    {
        // At 0 the counter goes back to 6000 and a save is tried only over unsaved edits; a failed
        // autosave keeps edited set, so the next round tries again.
        if (autosave_countdown == 0) {
            autosave_countdown = autosave_steps;
            if (edited && save_to(platform, autosave_file_name))
                edited = false;
        } else {
            --autosave_countdown;
        }
        // Animations advance and emitters update every step, so the view shows them moving while
        // the scene is edited.
        for (c_scene_anim* anim : scene.anims)
            anim->advance();
        // Emitters get the editor's view camera, so an ambient field wraps around whatever part of
        // the scene is on screen.
        for (c_scene_particle* emitter : scene.particles)
            emitter->update(platform, scene.camera);
        // The controls update first; process_ui_events then handles this step's UI ids.
        ui.update(&platform, this);
        process_ui_events(platform, data);
    }

    // Level by level: layers, animations, puzzle markers, collectibles, graphics, each with its
    // selection mark while its panel is open; then the camera areas, the path network in the
    // paths panel, and the UI over everything.
    void render(c_platform& platform, c_application_data&) override
    {
        // Applied before any scene object is drawn.
        scene.camera.apply(platform);
        // The pools are handed out from their first buffer again each frame.
        frame_quads_used = 0;
        frame_lines_used = 0;

        // Read once per frame: a mark is drawn only for the selection of the open panel.
        const bool anims_open = panels[panel_anims]->m_enabled;
        const bool puzzles_open = panels[panel_puzzles]->m_enabled;
        const bool collectibles_open = panels[panel_collectibles]->m_enabled;
        const bool graphics_open = panels[panel_graphics]->m_enabled;
        // Only objects linked into a level are drawn, level by level in list order, so an object
        // in no level is invisible here.
        for (const c_scene_level* level : scene.levels) {
            // Layers are moved by the view camera's position, as in c_scene_level::render.
            for (const c_scene_layer* layer : level->layers)
                layer->render(platform, scene.camera.position.x, scene.camera.position.y);
            for (const c_scene_anim* anim : level->anims) {
                anim->render(platform);
                // The mark sits at the animation's base transform, turned with it.
                if (anims_open && anim == current_anim)
                    draw_quad(platform, material_dot, selection_mark, anim->anim_set.m_base_transform);
            }
            // A puzzle's selection shows as its click circle rather than the square mark.
            for (const c_object_puzzle* puzzle : level->puzzles) {
                puzzle->render(platform);
                if (puzzles_open && puzzle == current_puzzle)
                    draw_click_circle(platform, *puzzle);
            }
            for (const c_object_collectible* collectible : level->collectibles) {
                collectible->render(platform);
                if (collectibles_open && collectible == current_collectible)
                    draw_quad(platform, material_dot, selection_mark, collectible->transform);
            }
            for (const c_scene_graphic* graphic : level->graphics) {
                graphic->render(platform);
                if (graphics_open && graphic == current_graphic)
                    draw_quad(platform, material_dot, selection_mark, graphic->transform);
            }
        }

        // Every camera node's two rectangles, unturned, at its position, over all levels.
        for (const c_scene_camera_node* node : scene.cameras) {
            transform t;
            t.position = node->position;
            draw_quad(platform, material_blank, camera_area_outer, t);
            draw_quad(platform, material_blank, camera_area_inner, t);
        }

        // The path network is drawn only while the paths panel is open.
        if (panels[panel_paths]->m_enabled)
            draw_paths(platform);

        // Last, so the controls sit over the scene and the marks.
        ui.render(&platform);
    }

    // dx and dy are signed pixels, y down.
    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_application_data&) override
    {
        // A pointer event the UI takes never reaches the scene.
        if (ui.pointer(&platform, phase, dx, dy, this))
            return;
        // screen_to_world sets x and y; only a press in the paths panel uses them.
        float x = 0.0f, y = 0.0f;
        scene.camera.screen_to_world(platform, x, y);
        // A press outside the paths panel does nothing; drags go to drag whatever panel is open.
        if (phase == pointer_press) {
            if (panels[panel_paths]->m_enabled)
                press_paths(x, y);
        } else if (phase == pointer_drag) {
            // dx and dy arrive as uint16_t; the cast back to int16_t restores negative moves, so
            // 65535 becomes -1.
            drag(static_cast<int16_t>(dx), static_cast<int16_t>(dy));
        }
    }

    // Typed text goes to the focused edit box.
    void key(c_platform& platform, uint16_t code, c_application_data&) override { ui.key(&platform, code, this); }

    // Never discards the ids queued behind.
    bool ui_event(c_platform& platform, c_application_data&, uint16_t id) override
    {
        // Panel ids: id 3, for example, opens panels[2], the cameras panel.
        if (id >= id_panel_file && id <= id_panel_graphics) {
            show_panel(panels[id - id_panel_file]);
            return false;
        }
        switch (id) {
        case id_save:
            // edited is cleared only when the file was written; a failed save keeps it, so the
            // autosave still covers the edits.
            if (save_to(platform, file_name_box->get_text()))
                edited = false;
            break;
        case id_load:
            // load clears edited itself, and only when it replaced the scene.
            load(platform, file_name_box->get_text());
            break;
        case id_zoom_in:
            // Zooming in narrows the view width, zooming out widens it; neither marks the document
            // edited.
            scene.camera.width = static_cast<float>(static_cast<double>(scene.camera.width) * zoom_factor);
            break;
        case id_zoom_out:
            scene.camera.width = static_cast<float>(static_cast<double>(scene.camera.width) / zoom_factor);
            break;
        case id_center_camera:
            // Jumps the view to the selected camera node; the zoom stays.
            if (current_camera)
                scene.camera.position = current_camera->position;
            break;
        case id_transform_timeline:
            // The two timelines always move together, and moving either sets the selected
            // animation's time.
            change_timeline->m_value = transform_timeline->m_value;
            set_anim_time(transform_timeline->m_value);
            break;
        case id_change_timeline:
            transform_timeline->m_value = change_timeline->m_value;
            set_anim_time(change_timeline->m_value);
            break;
        case id_add_anim_change:
            add_anim_change();
            break;
        case id_disconnect_all:
            disconnect_all();
            break;
        default:
            // Each handler returns true when it owns the id, so the first that does ends the
            // chain; step_event ignores ids none of them claimed.
            if (!toggle_event(id) && !add_event(platform, id) && !remove_event(id))
                step_event(id);
            break;
        }
        return false;
    }

    // Only the given panel is shown, updated and offered input.
    c_ui_element_group* show_panel(c_ui_element_group* panel)
    {
        // All panels are disabled first, so exactly one is enabled after; panel must be one of
        // panels or none stays open.
        for (c_ui_element_group* p : panels)
            p->m_enabled = false;
        panel->m_enabled = true;
        return panel;
    }

    // Every list's label but the graphics'.
    void refresh_texts()
    {
        // Called after enter and after a load; each refresh can also select the first object of a
        // list whose selection is null.
        refresh_layer_text();
        refresh_camera_text();
        refresh_puzzle_text();
        refresh_collectible_text();
        refresh_level_text();
        refresh_anim_text();
        refresh_path_text();
    }

    // Each label shows its selection, which becomes the list's first object when there is none.
    void refresh_layer_text()
    {
        refresh_label(current_layer, scene.layers, layer_label, [](const c_scene_layer& o) { return o.file_name; });
    }
    void refresh_camera_text()
    {
        refresh_label(current_camera, scene.cameras, camera_label, [](const c_scene_camera_node& o) { return o.name; });
    }
    void refresh_puzzle_text()
    {
        refresh_label(current_puzzle, scene.puzzles, puzzle_label,
                      [](const c_object_puzzle& o) { return o.anim_file_name; });
    }
    void refresh_collectible_text()
    {
        refresh_label(current_collectible, scene.collectibles, collectible_label,
                      [](const c_object_collectible& o) { return o.texture_file_name; });
    }
    void refresh_level_text()
    {
        refresh_label(current_level, scene.levels, level_label, [](const c_scene_level& o) { return o.name; });
    }
    void refresh_graphic_text()
    {
        refresh_label(current_graphic, scene.graphics, graphic_label, [](const c_scene_graphic& o) { return o.name; });
    }
    void refresh_path_text()
    {
        refresh_label(current_path_node, scene.path_nodes, path_label,
                      [](const c_scene_path_node& o) { return o.name; });
    }

    // Also shows the selected animation's route keys on the transform timeline. The change
    // timeline's marks only ever grow.
    void refresh_anim_text()
    {
        refresh_label(current_anim, scene.anims, anim_label, [](const c_scene_anim& o) { return o.anim_file_name; });
        // The marks are rebuilt from the key times on each call, so they always match the
        // animation's keys; with no animation selected the timeline has none.
        transform_timeline->m_marks.clear();
        if (current_anim)
            for (const auto& key : current_anim->m_transforms)
                transform_timeline->m_marks.push_back(key.first);
    }

    // "<": the object before the selection; nothing on the first or when the selection is not in
    // the list. No wrap-around.
    template <typename T> static void select_previous(T*& selection, const c_ptr_list<T>& list)
    {
        // A linear search for the selection; a null selection matches nothing and stays null, and
        // the refresh that follows then selects the first object.
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == selection) {
                if (it != list.begin())
                    selection = *std::prev(it);
                return;
            }
    }

    // ">": the object after the selection; nothing on the last.
    template <typename T> static void select_next(T*& selection, const c_ptr_list<T>& list)
    {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == selection) {
                // The same search as select_previous, stepping forward instead.
                if (std::next(it) != list.end())
                    selection = *std::next(it);
                return;
            }
    }

    // Deletes the selection and selects the list's first object, if any. False when the
    // selection is null or not in the list.
    template <typename T> static bool remove_selected(T*& selection, c_ptr_list<T>& list)
    {
        if (!selection)
            return false;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == selection) {
                // erase deletes the object the list owns, so the selection is replaced before
                // anything reads it again.
                list.erase(it);
                selection = list.empty() ? nullptr : list.front();
                return true;
            }
        return false;
    }

    // Edit boxes read as atoi reads them, keeping the low 16 bits ("70000" is 4464, "-1" is
    // 65535, a number too long for 64 bits saturates); text that is no number reads 0.
    static uint16_t box_u16(const c_ui_element_editbox* box)
    {
        // Going through unsigned long long keeps the low 16 bits of a negative number too, as the
        // examples above show.
        return static_cast<uint16_t>(static_cast<unsigned long long>(c_xml_serializer::integer_of(box->get_text())));
    }

    static float box_float(const c_ui_element_editbox* box) { return c_xml_serializer::float_of(box->get_text()); }

private:
    // Null selection and a list that is not empty: the first object becomes the selection. An
    // empty list leaves it null and empties the label. After a layer is removed, for example,
    // current_layer is null and the label then selects the first layer left.
    template <typename T, typename NAME>
    static void refresh_label(T*& selection, const c_ptr_list<T>& list, c_ui_element_text* label, NAME name)
    {
        if (!selection && !list.empty())
            selection = list.front();
        label->set_text(selection ? name(*selection) : std::string());
    }

    // The file is read into a scene of its own, and only a file that was read and parsed and
    // holds one of the eight lists replaces the open level: a mistyped name must not cost the
    // work, nor let the next autosave write an empty scene. Otherwise one line says why, and
    // the level, the selections and the labels stay as they were.
    bool load(c_platform& platform, const std::string& file_name)
    {
        // The document is parsed into this local first, so nothing in the open scene changes until
        // the file has passed both checks.
        c_xml_document document;
        if (!document.load_file(file_name)) {
            // The reader reports every failure but a missing file.
            if (is_missing(file_name))
                std::printf("ERROR : file read error : %s\n", file_name.c_str());
            return false;
        }
        // A file that parses but holds none of the lists would replace the work with an empty
        // scene; it is refused here.
        if (!c_scene::holds_a_list(document)) {
            std::printf("ERROR : file read error : %s\n", file_name.c_str());
            return false;
        }
        // Read into a separate scene, then moved over by take_objects; every selection pointed
        // into the replaced lists, so each is reset before refresh_texts selects the first object
        // of the new ones.
        c_scene loaded;
        loaded.read(&platform, document, file_name);
        scene.take_objects(loaded);
        current_layer = nullptr;
        current_camera = nullptr;
        current_puzzle = nullptr;
        current_collectible = nullptr;
        current_level = nullptr;
        current_anim = nullptr;
        current_path_node = nullptr;
        current_graphic = nullptr;
        refresh_texts();
        edited = false;
        return true;
    }

    static bool is_missing(const std::string& path)
    {
        struct stat st;
        // errno is read only when stat failed; ENOENT or ENOTDIR count as missing, any other
        // failure does not.
        return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
    }

    bool save_to(c_platform& platform, const std::string& file_name)
    {
        // True only when scene.save reports success; otherwise one line names the file and the
        // caller keeps edited as it was.
        if (scene.save(&platform, file_name))
            return true;
        std::printf("ERROR : file write error : %s\n", file_name.c_str());
        return false;
    }

    // The toggles of the list panels: an on id turns its toggle on and the panel's others off,
    // the shared off id turns them all off. The camera and puzzle panels' move toggles and the
    // anims panel's route mode are only read by the pointer handling. True when the id is one
    // of them.
    bool toggle_event(uint16_t id)
    {
        // on_ids and toggles pair by index; a set of two ends with a null toggle, and its on id 0
        // is never matched because the null check comes first.
        struct toggle_set
        {
            uint16_t off_id;
            uint16_t on_ids[3];
            c_ui_element_button_toggle* toggles[3];
        };
        // The panel groups of toggles that exclude one another; the pointers are read now, so this
        // only works after build_controls.
        const toggle_set sets[] = {
            {id_layer_tools_off, {id_layer_move, id_layer_depth, 0}, {layer_move_toggle, layer_depth_toggle, nullptr}},
            {id_collectible_tools_off,
             {id_collectible_move, id_collectible_rotate, 0},
             {collectible_move_toggle, collectible_rotate_toggle, nullptr}},
            {id_anim_tools_off, {id_anim_move, id_anim_rotate, 0}, {anim_move_toggle, anim_rotate_toggle, nullptr}},
            {id_path_tools_off,
             {id_path_move, id_path_rotate, id_path_connect},
             {path_move_toggle, path_rotate_toggle, path_connect_toggle}},
            {id_graphic_tools_off, {id_graphic_move, id_graphic_rotate, 0}, {graphic_move_toggle, graphic_rotate_toggle, nullptr}},
        };
        // Toggles outside the sets: claimed so no later handler sees them, with no toggle changed.
        if (id == id_camera_move || id == id_camera_tools_off || id == id_puzzle_move || id == id_puzzle_tools_off ||
            id == id_anim_route_mode)
            return true;
        for (const toggle_set& set : sets) {
            // Example: id_path_rotate matches the paths set at index 1, so rotate turns on and
            // move and connect turn off; id_path_tools_off turns all three off.
            bool found = id == set.off_id;
            for (int i = 0; i < 3; ++i)
                found = found || (set.toggles[i] && set.on_ids[i] == id);
            if (!found)
                continue;
            for (int i = 0; i < 3; ++i)
                if (set.toggles[i]) {
                    if (set.on_ids[i] == id)
                        set.toggles[i]->turn_on();
                    else
                        set.toggles[i]->turn_off();
                }
            // Only the first matching set acts; the sets share no ids.
            return true;
        }
        return false;
    }

    // The add buttons. New objects appear in the middle of the view and become the selection.
    // True when the id is one of them.
    bool add_event(c_platform& platform, uint16_t id)
    {
        const vec3 at = scene.camera.position;
        // Every case returns true even when nothing was added, so an add with no level selected
        // stops the chain quietly.
        switch (id) {
        case id_layer_add:
            // A new layer starts at the origin with a perspective factor of 0 and the size box as
            // its tile scale; move and depth drags place it afterwards.
            if (current_level) {
                // The constructor reads the tile file named in the box at once; a file that cannot
                // be read gives a layer without tiles.
                current_layer = scene.layers.add(KILN_NEW c_scene_layer(&platform, layer_file_box->get_text(),
                                                                        box_float(layer_size_box), 0.0f, 0.0f, 0.0f,
                                                                        current_level->name));
                // scene.layers owns the layer; the level only lists it for drawing.
                current_level->layers.push_back(current_layer);
                refresh_layer_text();
                edited = true;
            }
            return true;
        case id_camera_add: {
            // Camera nodes belong to no level: named from the box, centred on the view, with the
            // area width set at enter.
            c_scene_camera_node* node = scene.cameras.add(KILN_NEW c_scene_camera_node);
            node->position = at;
            node->scene_width = scene.camera.area_width;
            node->name = camera_name_box->get_text();
            current_camera = node;
            refresh_camera_text();
            edited = true;
            return true;
        }
        case id_puzzle_add:
            // A box still showing its starting text "file name" adds nothing.
            if (current_level && puzzle_file_box->get_text() != "file name") {
                current_puzzle = scene.puzzles.add(KILN_NEW c_object_puzzle(&platform, 0.0f, 0.0f,
                                                                            puzzle_file_box->get_text(),
                                                                            box_u16(puzzle_index_box), current_level->name));
                // The marker is made at the origin, then placed at the view's centre through its
                // base transform.
                current_puzzle->anim_set.m_base_transform.position = at;
                current_level->puzzles.push_back(current_puzzle);
                refresh_puzzle_text();
                edited = true;
            }
            return true;
        case id_collectible_add:
            if (current_level) {
                current_collectible = scene.collectibles.add(KILN_NEW c_object_collectible(
                    &platform, 0.0f, 0.0f, collectible_file_box->get_text(), collectible_picked_box->get_text(),
                    box_u16(collectible_index_box), current_level->name));
                current_collectible->transform.position = at;
                current_level->collectibles.push_back(current_collectible);
                refresh_collectible_text();
                edited = true;
            }
            return true;
        case id_level_add:
            // The new level becomes the selection, so the adds that follow go to it.
            current_level = scene.levels.add(KILN_NEW c_scene_level(level_name_box->get_text()));
            refresh_level_text();
            edited = true;
            return true;
        case id_anim_add:
            if (current_level) {
                // The speed's number is drawn first.
                const auto speed = static_cast<uint16_t>(32 + kiln::rand() % 32);
                // Speed is 32 + r % 32, so 32..63; the position keeps the low 16 bits of the next
                // rand().
                const auto position = static_cast<uint16_t>(kiln::rand());
                current_anim = scene.anims.add(KILN_NEW c_scene_anim(&platform, 0.0f, 0.0f, anim_file_box->get_text(),
                                                                     current_level->name, position, speed));
                current_anim->anim_set.m_base_transform.position = at;
                current_level->anims.push_back(current_anim);
                refresh_anim_text();
                edited = true;
            }
            return true;
        case id_path_add: {
            c_scene_path_node* node = scene.path_nodes.add(KILN_NEW c_scene_path_node(path_name_box->get_text()));
            node->transform.position = at;
            current_path_node = node;
            refresh_path_text();
            edited = true;
            return true;
        }
        case id_graphic_add: {
            // Half extents are twice the bitmap's pixel size, so a 64 by 32 bitmap gives a quad of
            // 256 by 128 units; a file whose size cannot be read adds nothing.
            uint16_t width = 0, height = 0;
            if (current_level && read_bitmap_size(graphic_file_box->get_text(), width, height)) {
                current_graphic = scene.graphics.add(KILN_NEW c_scene_graphic(
                    &platform, at.x, at.y, 2.0f * static_cast<float>(width), 2.0f * static_cast<float>(height),
                    graphic_name_box->get_text(), graphic_file_box->get_text(), current_level->name));
                current_level->graphics.push_back(current_graphic);
                refresh_graphic_text();
                edited = true;
            }
            return true;
        }
        default:
            return false;
        }
    }

    // The remove buttons. True when the id is one of them.
    bool remove_event(uint16_t id)
    {
        // Every case returns true whether or not anything was removed.
        switch (id) {
        case id_layer_remove:
            // remove_from_scene clears the selection, and the refresh then selects the first layer
            // left, if any.
            remove_from_scene(current_layer, &c_scene::remove_layer);
            refresh_layer_text();
            return true;
        case id_puzzle_remove:
            remove_from_scene(current_puzzle, &c_scene::remove_puzzle);
            refresh_puzzle_text();
            return true;
        case id_collectible_remove:
            remove_from_scene(current_collectible, &c_scene::remove_collectible);
            refresh_collectible_text();
            return true;
        case id_anim_remove:
            remove_from_scene(current_anim, &c_scene::remove_anim);
            refresh_anim_text();
            return true;
        case id_graphic_remove:
            remove_from_scene(current_graphic, &c_scene::remove_graphic);
            refresh_graphic_text();
            return true;
        case id_camera_remove:
            // The selection moves only when remove_camera reports success; a failure leaves the
            // selection and edited as they were.
            if (current_camera && scene.remove_camera(current_camera)) {
                current_camera = scene.cameras.empty() ? nullptr : scene.cameras.front();
                edited = true;
            }
            refresh_camera_text();
            return true;
        case id_level_remove:
            // remove_selected runs first, so edited is set only when a level went, and never
            // cleared here.
            edited = remove_selected(current_level, scene.levels) || edited;
            refresh_level_text();
            return true;
        case id_path_remove:
            // Every path into the node goes with it, those of one-way connections too, so none
            // is left pointing at a deleted node.
            if (current_path_node) {
                scene.remove_paths_to(current_path_node);
                // Removing the paths into the node first means no path anywhere still points at it
                // once it is deleted.
                scene.remove_path_node(current_path_node);
                current_path_node = nullptr;
                edited = true;
            }
            refresh_path_text();
            return true;
        default:
            return false;
        }
    }

    // Calls the scene's remover for the object's kind through a member pointer; its result is not
    // read, so edited is set whenever there was a selection.
    template <typename T> void remove_from_scene(T*& selection, bool (c_scene::*remove)(T*))
    {
        if (!selection)
            return;
        (scene.*remove)(selection);
        selection = nullptr;
        edited = true;
    }

    // The "<" and ">" buttons.
    void step_event(uint16_t id)
    {
        // Each pair of ids shares one case; comparing with the next id picks the direction.
        switch (id) {
        case id_layer_previous:
        case id_layer_next:
            step(id == id_layer_next, current_layer, scene.layers, &c_state_editor::refresh_layer_text);
            break;
        case id_camera_previous:
        case id_camera_next:
            step(id == id_camera_next, current_camera, scene.cameras, &c_state_editor::refresh_camera_text);
            break;
        case id_puzzle_previous:
        case id_puzzle_next:
            step(id == id_puzzle_next, current_puzzle, scene.puzzles, &c_state_editor::refresh_puzzle_text);
            break;
        case id_collectible_previous:
        case id_collectible_next:
            step(id == id_collectible_next, current_collectible, scene.collectibles,
                 &c_state_editor::refresh_collectible_text);
            break;
        case id_level_previous:
        case id_level_next:
            step(id == id_level_next, current_level, scene.levels, &c_state_editor::refresh_level_text);
            break;
        case id_anim_previous:
        case id_anim_next:
            step(id == id_anim_next, current_anim, scene.anims, &c_state_editor::refresh_anim_text);
            break;
        case id_path_previous:
        case id_path_next:
            step(id == id_path_next, current_path_node, scene.path_nodes, &c_state_editor::refresh_path_text);
            break;
        case id_graphic_previous:
        case id_graphic_next:
            step(id == id_graphic_next, current_graphic, scene.graphics, &c_state_editor::refresh_graphic_text);
            break;
        default:
            break;
        }
    }

    // Steps the selection, then refreshes that list's label, which also selects the first object
    // when the selection was null.
    template <typename T>
    void step(bool forward, T*& selection, const c_ptr_list<T>& list, void (c_state_editor::*refresh)())
    {
        if (forward)
            select_next(selection, list);
        else
            select_previous(selection, list);
        (this->*refresh)();
    }

    // Both timelines call it with their shared value; without a selected animation nothing changes
    // and edited stays as it was.
    void set_anim_time(uint16_t value)
    {
        if (!current_anim)
            return;
        current_anim->set_time(value);
        edited = true;
    }

    // Replaces the change at the timeline's value or adds one; the timeline gets a mark either
    // way.
    void add_anim_change()
    {
        if (!current_anim)
            return;
        // The key is the change timeline's value, which always equals the transform timeline's.
        const uint16_t key = change_timeline->m_value;
        // The speed boxes read as box_u16 reads them, so "-1" gives 65535.
        current_anim->set_change(key, c_scene_anim::change_anims_node(play_once_name_box->get_text(),
                                                                      box_u16(play_once_speed_box),
                                                                      loop_name_box->get_text(), box_u16(loop_speed_box)));
        change_timeline->m_marks.push_back(key);
        edited = true;
    }

    // Both halves of every connection of the selected node go. The targets are collected first:
    // a node connected to itself drops paths from the very list being walked.
    void disconnect_all()
    {
        if (!current_path_node)
            return;
        // Copied out first, because remove_paths_to on a node connected to itself would erase from
        // the very list the copy walks.
        std::vector<c_scene_path_node*> targets;
        targets.reserve(current_path_node->paths.size());
        for (const c_scene_path_node::path* p : current_path_node->paths)
            targets.push_back(p->target);
        // Each target drops its paths back to this node; null targets are skipped.
        for (c_scene_path_node* target : targets)
            if (target)
                target->remove_paths_to(current_path_node);
        // Clearing last deletes every outgoing path of the node, self-paths included.
        current_path_node->paths.clear();
        edited = true;
    }

    // With "connect" on, a press connects the selected node to the node nearest to it (itself
    // included; the earlier on a tie) and turns "connect" off.
    void press_paths(float x, float y)
    {
        // Does nothing unless connect is on and a node is selected.
        if (!path_connect_toggle->is_on() || !current_path_node)
            return;
        c_scene_path_node* nearest = nullptr;
        // The search starts at connect_distance, so a node 65536 units or more from the press is
        // never picked.
        float best = connect_distance;
        for (c_scene_path_node* node : scene.path_nodes) {
            const float dx = node->transform.position.x - x;
            const float dy = node->transform.position.y - y;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < best) {
                best = d;
                nearest = node;
            }
        }
        if (!nearest)
            return;
        // Both directions get the animation and speed boxes' values; connecting a node to itself
        // adds two paths from it to itself.
        connect_path_nodes(current_path_node, nearest, scene.cameras, path_animation_box->get_text(),
                           box_u16(path_speed_box));
        // Connect is single use: each further connection needs connect turned on again.
        path_connect_toggle->turn_off();
        edited = true;
    }

    // Offsets move objects one scene unit per pixel whatever the zoom; moving comes before
    // turning. The route key is taken after both.
    void drag(int16_t dx, int16_t dy)
    {
        // mx and my are the drag in scene units, one per pixel; dy counts downward, so it is
        // negated: 10 pixels right and 4 down give (10, -4).
        const float mx = static_cast<float>(dx);
        const float my = -static_cast<float>(dy);
        // 50 pixels to the right turn by 1 radian (50 times 0.02); under depth the same value is
        // added to a layer's perspective factor.
        const float turn = static_cast<float>(static_cast<double>(dx) * static_cast<double>(turn_per_pixel));
        // Only the open panel's drag applies, and a panel with nothing selected does nothing; the
        // view panel needs no selection.
        if (panels[panel_layers]->m_enabled && current_layer) {
            if (layer_move_toggle->is_on())
                move(current_layer->transform, mx, my);
            if (layer_depth_toggle->is_on()) {
                // Each pixel right adds 0.02 to the factor, so a 50-pixel drag takes a layer from
                // 0 (fixed in the world) to 1 (fixed on screen).
                current_layer->perspective_factor += turn;
                edited = true;
            }
        } else if (panels[panel_view]->m_enabled) {
            // The view pans against the drag at twice the pointer's speed and does not mark the
            // document edited.
            scene.camera.position.x -= 2.0f * mx;
            scene.camera.position.y -= 2.0f * my;
        } else if (panels[panel_cameras]->m_enabled && current_camera) {
            // Without the move toggle a camera drag does nothing; the camera panel has no turning.
            if (camera_move_toggle->is_on()) {
                current_camera->position.x += mx;
                current_camera->position.y += my;
                edited = true;
            }
        } else if (panels[panel_collectibles]->m_enabled && current_collectible) {
            move_and_turn(current_collectible->transform, collectible_move_toggle, collectible_rotate_toggle, mx, my, turn);
        } else if (panels[panel_puzzles]->m_enabled && current_puzzle) {
            if (puzzle_move_toggle->is_on())
                move(current_puzzle->anim_set.m_base_transform, mx, my);
        } else if (panels[panel_anims]->m_enabled && current_anim) {
            transform& placement = current_anim->anim_set.m_base_transform;
            move_and_turn(placement, anim_move_toggle, anim_rotate_toggle, mx, my, turn);
            // With route mode on, the placement after this drag's move and turn becomes the key at
            // the transform timeline's value, and refresh_anim_text shows it as a mark.
            if (anim_route_toggle->is_on()) {
                current_anim->set_transform_key(transform_timeline->m_value, placement);
                refresh_anim_text();
                edited = true;
            }
        } else if (panels[panel_paths]->m_enabled && current_path_node) {
            move_and_turn(current_path_node->transform, path_move_toggle, path_rotate_toggle, mx, my, turn);
        } else if (panels[panel_graphics]->m_enabled && current_graphic) {
            move_and_turn(current_graphic->transform, graphic_move_toggle, graphic_rotate_toggle, mx, my, turn);
        }
    }

    // Every move marks the document edited, even a drag of zero pixels.
    void move(transform& t, float mx, float my)
    {
        t.position.x += mx;
        t.position.y += my;
        edited = true;
    }

    // Moves, turns, both or neither as the two toggles say; with both on, the move comes first.
    void move_and_turn(transform& t, const c_ui_element_button_toggle* move_toggle,
                       const c_ui_element_button_toggle* turn_toggle, float mx, float my, float turn)
    {
        if (move_toggle->is_on())
            move(t, mx, my);
        if (turn_toggle->is_on()) {
            t.rotate_by(turn);
            edited = true;
        }
    }

    // Binds the material, sets the quad and draws its 4 vertices at t; every mark and camera area
    // goes through it.
    static void draw_quad(c_platform& platform, c_material* material, const c_vertex_buffer_quad& quad,
                          const transform& t)
    {
        platform.bind_material(material);
        platform.set_vertex_buffer(&quad);
        platform.draw(t, 4);
    }

    // The selected marker's click area, unturned, in the selection mark's colour.
    void draw_click_circle(c_platform& platform, const c_object_puzzle& puzzle)
    {
        // A pool quad for each call, so the shared selection_mark keeps its own rectangle.
        c_vertex_buffer_quad& circle = next_frame_quad();
        // Copies the mark's colour and uvs, then sizes it to the radius: a radius of 100 gives a
        // 200 by 200 quad.
        circle.copy_from(selection_mark);
        const float r = puzzle.click_radius;
        circle.set_rect(-r, r, -r, r);
        // Only x and y are set; the transform's rotation stays at its default.
        transform t;
        t.position.x = puzzle.get_position().x;
        t.position.y = puzzle.get_position().y;
        draw_quad(platform, material_circle, circle, t);
    }

    // Every node's mark, turned with the node, the selected one red; after each mark its paths
    // as lines to their targets. A connection is two paths, so its line is drawn twice.
    void draw_paths(c_platform& platform)
    {
        // The lines are given in world points, so they are drawn with an untouched transform.
        const transform identity;
        for (const c_scene_path_node* node : scene.path_nodes) {
            draw_quad(platform, material_transform, node == current_path_node ? current_node_mark : node_mark,
                      node->transform);
            for (const c_scene_path_node::path* p : node->paths) {
                // A path with no linked target draws no line.
                if (!p->target)
                    continue;
                c_vertex_buffer_line& line = next_frame_line();
                const vec3& a = node->transform.position;
                const vec3& b = p->target->transform.position;
                line.set_points(a.x, a.y, b.x, b.y, 8.0f);
                line.set_colour(255, 255, 255, 255);
                platform.bind_material(material_dot);
                platform.set_vertex_buffer(&line);
                // A line buffer is drawn with 12 vertices where a quad takes 4.
                platform.draw(identity, 12);
            }
        }
    }

    c_vertex_buffer_quad& next_frame_quad()
    {
        // Grows the pool by one only when every quad made so far is in use this frame; with the
        // count reset at each render, the pool never shrinks and holds the most any frame has
        // needed.
        if (frame_quads_used == frame_quads.size())
            frame_quads.add(KILN_NEW c_vertex_buffer_quad);
        return *frame_quads[frame_quads_used++];
    }

    c_vertex_buffer_line& next_frame_line()
    {
        // The same pool rule as next_frame_quad, for path lines.
        if (frame_lines_used == frame_lines.size())
            frame_lines.add(KILN_NEW c_vertex_buffer_line);
        return *frame_lines[frame_lines_used++];
    }

    // Panel buttons across the top, the ten panel groups, then each panel's controls, all
    // anchored to the left edge. Rows are 128 units apart.
    void build_controls(c_platform& platform)
    {
        // One button material for every control.
        c_material* button = platform.get_material("ui_button.bmp", false);
        static const char* const captions[panel_count] = {"file", "layers", "cameras", "puzzles", "collect.",
                                                          "view", "levels", "anims",   "paths",   "graphics"};
        // Button k sits at x -896 + 256k, so file is at -896 and graphics at 1408, all 960 up;
        // each sends id_panel_file + k.
        for (int k = 0; k < panel_count; ++k)
            panel_buttons[k] = screen->add(&platform, KILN_NEW c_ui_element_button_push(
                                                          static_cast<float>(-896 + 256 * k), 960.0f, ui_anchor_left,
                                                          128.0f, 64.0f, button, font, captions[k],
                                                          static_cast<uint16_t>(id_panel_file + k)));
        // One empty group per panel, filled below.
        for (c_ui_element_group*& panel : panels)
            panel = screen->add(&platform, KILN_NEW c_ui_element_group);

        // controls adds to whichever panel c.panel names, so each block sets it first.
        controls c(platform, button, font);

        c.panel = panels[panel_file];
        file_name_box = c.box(832, "file.xml");
        save_button = c.push(704, "save", id_save);
        load_button = c.push(576, "load", id_load);

        c.panel = panels[panel_layers];
        layer_file_box = c.box(832, "layer_file");
        layer_size_box = c.box(448, "size");
        layer_add_button = c.push(320, "add", id_layer_add);
        layer_label = c.text(192, "none");
        layer_previous_button = c.previous(64, id_layer_previous);
        layer_next_button = c.next(64, id_layer_next);
        layer_remove_button = c.push(-64, "remove", id_layer_remove);
        layer_move_toggle = c.toggle(-192, "move", id_layer_move, id_layer_tools_off);
        layer_depth_toggle = c.toggle(-320, "depth", id_layer_depth, id_layer_tools_off);
        // Each panel's selection is reset as its controls are made.
        current_layer = nullptr;

        c.panel = panels[panel_view];
        zoom_in_button = c.push(832, "zoom in", id_zoom_in);
        zoom_out_button = c.push(704, "zoom out", id_zoom_out);

        c.panel = panels[panel_cameras];
        camera_name_box = c.box(832, "camera name");
        camera_add_button = c.push(704, "add", id_camera_add);
        camera_label = c.text(576, "none");
        camera_previous_button = c.previous(448, id_camera_previous);
        camera_next_button = c.next(448, id_camera_next);
        camera_remove_button = c.push(320, "remove", id_camera_remove);
        camera_move_toggle = c.toggle(192, "move", id_camera_move, id_camera_tools_off);
        center_camera_button = c.push(64, "center camera", id_center_camera);
        current_camera = nullptr;
        camera_area_outer.set_rect(-4096.0f, 4096.0f, -2048.0f, 2048.0f);
        // All four uvs at 0.5 sample one point of the blank texture over the whole quad, so the
        // area shows as a flat tint.
        camera_area_outer.set_uvs(0.5f, 0.5f, 0.5f, 0.5f);
        // Alpha 32 keeps the scene visible through the area.
        camera_area_outer.set_colour(255, 255, 255, 32);
        camera_area_inner.set_rect(-2800.0f, 3200.0f, -1536.0f, 1536.0f);
        camera_area_inner.set_uvs(0.5f, 0.5f, 0.5f, 0.5f);
        camera_area_inner.set_colour(0, 0, 0, 64);

        c.panel = panels[panel_puzzles];
        puzzle_file_box = c.box(832, "file name");
        puzzle_index_box = c.box(704, "puzzle index");
        puzzle_add_button = c.push(576, "add", id_puzzle_add);
        puzzle_label = c.text(448, "none");
        puzzle_previous_button = c.previous(320, id_puzzle_previous);
        puzzle_next_button = c.next(320, id_puzzle_next);
        puzzle_remove_button = c.push(192, "remove", id_puzzle_remove);
        puzzle_move_toggle = c.toggle(64, "move", id_puzzle_move, id_puzzle_tools_off);
        current_puzzle = nullptr;

        c.panel = panels[panel_collectibles];
        collectible_file_box = c.box(832, "file name");
        collectible_picked_box = c.box(704, "picked file name");
        collectible_index_box = c.box(576, "puzzle index");
        collectible_add_button = c.push(448, "add", id_collectible_add);
        collectible_label = c.text(320, "none");
        collectible_previous_button = c.previous(192, id_collectible_previous);
        collectible_next_button = c.next(192, id_collectible_next);
        collectible_remove_button = c.push(64, "remove", id_collectible_remove);
        collectible_move_toggle = c.toggle(-64, "move", id_collectible_move, id_collectible_tools_off);
        collectible_rotate_toggle = c.toggle(-192, "rotate", id_collectible_rotate, id_collectible_tools_off);
        current_collectible = nullptr;
        // The same rectangle, uvs and colour are copied into every puzzle's click circle.
        selection_mark.set_rect(-64.0f, 64.0f, -64.0f, 64.0f);
        selection_mark.set_uvs(0.0f, 1.0f, 0.0f, 1.0f);
        selection_mark.set_colour(255, 0, 0, 127);

        c.panel = panels[panel_levels];
        level_name_box = c.box(832, "level name");
        level_add_button = c.push(704, "add", id_level_add);
        level_label = c.text(576, "none");
        level_previous_button = c.previous(448, id_level_previous);
        level_next_button = c.next(448, id_level_next);
        level_remove_button = c.push(320, "remove", id_level_remove);
        current_level = nullptr;

        c.panel = panels[panel_anims];
        anim_file_box = c.box(832, "anim file name");
        anim_add_button = c.push(704, "add", id_anim_add);
        anim_label = c.text(576, "none");
        anim_previous_button = c.previous(448, id_anim_previous);
        anim_next_button = c.next(448, id_anim_next);
        anim_remove_button = c.push(320, "remove", id_anim_remove);
        anim_move_toggle = c.toggle(192, "move", id_anim_move, id_anim_tools_off);
        anim_rotate_toggle = c.toggle(64, "rotate", id_anim_rotate, id_anim_tools_off);
        anim_route_toggle = c.toggle(-64, "route mode", id_anim_route_mode, id_anim_tools_off);
        play_once_text = c.text(-192, "play once animation:");
        play_once_name_box = c.box(-320, "");
        // The speed box stands at x -256, beside the name box at the default -768, on the same
        // row.
        play_once_speed_box = c.box(-320, "0", -256.0f);
        loop_text = c.text(-448, "loop animation:");
        loop_name_box = c.box(-576, "");
        loop_speed_box = c.box(-576, "0", -256.0f);
        add_anim_change_button = c.push(-704, "add anim change", id_add_anim_change);
        // Both timelines stand at x 0, away from the column of controls at the left.
        transform_timeline = c.timeline(-832, platform.get_material("dot.bmp", false), id_transform_timeline);
        change_timeline = c.timeline(-960, platform.get_material("dot.bmp", false), id_change_timeline);
        current_anim = nullptr;

        c.panel = panels[panel_paths];
        path_name_box = c.box(832, "path name");
        path_add_button = c.push(704, "add", id_path_add);
        path_label = c.text(576, "none");
        path_previous_button = c.previous(448, id_path_previous);
        path_next_button = c.next(448, id_path_next);
        path_remove_button = c.push(320, "remove", id_path_remove);
        path_move_toggle = c.toggle(192, "move", id_path_move, id_path_tools_off);
        path_rotate_toggle = c.toggle(64, "rotate", id_path_rotate, id_path_tools_off);
        path_connect_toggle = c.toggle(-64, "connect", id_path_connect, id_path_tools_off);
        path_animation_box = c.box(-192, "");
        path_speed_box = c.box(-320, "0");
        disconnect_all_button = c.push(-448, "disconnect all", id_disconnect_all);
        current_path_node = nullptr;
        // Both node marks are 192 units square, using the whole texture.
        node_mark.set_rect(-96.0f, 96.0f, 96.0f, -96.0f);
        node_mark.set_uvs(0.0f, 1.0f, 0.0f, 1.0f);
        node_mark.set_colour(255, 255, 255, 255);
        current_node_mark.set_rect(-96.0f, 96.0f, 96.0f, -96.0f);
        current_node_mark.set_uvs(0.0f, 1.0f, 0.0f, 1.0f);
        current_node_mark.set_colour(255, 0, 0, 255);

        c.panel = panels[panel_graphics];
        graphic_name_box = c.box(832, "graphic name");
        // The box's text is the file read for the bitmap size and then used as the graphic's
        // texture name.
        graphic_file_box = c.box(704, "file name.bmp");
        graphic_add_button = c.push(576, "add", id_graphic_add);
        graphic_label = c.text(448, "none");
        graphic_previous_button = c.previous(320, id_graphic_previous);
        graphic_next_button = c.next(320, id_graphic_next);
        graphic_remove_button = c.push(192, "remove", id_graphic_remove);
        graphic_move_toggle = c.toggle(64, "move", id_graphic_move, id_graphic_tools_off);
        graphic_rotate_toggle = c.toggle(-64, "rotate", id_graphic_rotate, id_graphic_tools_off);
        current_graphic = nullptr;
    }

    // Makes one panel's controls, anchored to the left edge, at x -768 unless told otherwise.
    struct controls
    {
        // The platform, button material and font every control of every panel is made with.
        c_platform& platform;
        c_material* button;
        c_ui_font* font;
        c_ui_element_group* panel = nullptr;

        controls(c_platform& p, c_material* button_material, c_ui_font* ui_font)
            : platform(p), button(button_material), font(ui_font)
        {
        }

        // Edit boxes are 256 by 64, at x -768 unless the caller moves one beside another.
        c_ui_element_editbox* box(float y, const std::string& text, float x = -768.0f)
        {
            return panel->add(&platform,
                              KILN_NEW c_ui_element_editbox(x, y, ui_anchor_left, 256.0f, 64.0f, button, font, text));
        }
        c_ui_element_button_push* push(float y, const std::string& caption, uint16_t id)
        {
            return panel->add(&platform, KILN_NEW c_ui_element_button_push(-768.0f, y, ui_anchor_left, 256.0f, 64.0f,
                                                                           button, font, caption, id));
        }
        // "<" at -896 and ">" at -640, each 128 wide, so a pair sits on one row over the 256-wide
        // column at -768.
        c_ui_element_button_push* previous(float y, uint16_t id)
        {
            return panel->add(&platform, KILN_NEW c_ui_element_button_push(-896.0f, y, ui_anchor_left, 128.0f, 64.0f,
                                                                           button, font, "<", id));
        }
        c_ui_element_button_push* next(float y, uint16_t id)
        {
            return panel->add(&platform, KILN_NEW c_ui_element_button_push(-640.0f, y, ui_anchor_left, 128.0f, 64.0f,
                                                                           button, font, ">", id));
        }
        c_ui_element_button_toggle* toggle(float y, const std::string& caption, uint16_t on_id, uint16_t off_id)
        {
            return panel->add(&platform, KILN_NEW c_ui_element_button_toggle(-768.0f, y, ui_anchor_left, 256.0f, 64.0f,
                                                                             button, font, caption, on_id, off_id));
        }
        c_ui_element_text* text(float y, const std::string& s)
        {
            return panel->add(&platform, KILN_NEW c_ui_element_text(-768.0f, y, ui_anchor_left, font, s));
        }
        c_ui_element_timeline* timeline(float y, c_material* material, uint16_t id)
        {
            // Timelines take the given material and report their id when their value changes.
            return panel->add(&platform, KILN_NEW c_ui_element_timeline(0.0f, y, ui_anchor_left, material, font, id));
        }
    };
};
