#pragma once
// The title menu: the first state of the game and the one every chapter returns to. The title
// scene lives behind it (its landscape strips drift, two light washes pulse, pollen floats,
// two insects cross), the title, the maker's logo, five chapter tiles and the editor button sit
// on one screen drawn between the scene's back and front levels, and the credits scroll along
// the bottom of the scene. Chapters open one by one with the saved number of completed ones.
//
// A title scene that is missing or damaged still gives a working menu: it is the only way into
// the chapters. Washes, pollen, layers and insects that the scene lacks are left out.

#include "h/canimatedvalue.h"
#include "h/capplicationdata.h"
#include "h/ccredits.h"
#include "h/cscene.h"
#include "h/csceneparticle.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_draw.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_state.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_type_rgba.h"
#include "kiln2/kiln_ui.h"
#include "kiln2/kiln_ui_element.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

class c_state_menu : public i_platform_state<c_application_data>
{
public:
    // UI event ids: the editor, then chapters 1..5. Each asks for state id + 1.
    enum : uint16_t
    {
        id_locked = 0,
        id_editor = 1,
        id_chapter_1 = 2,
        id_chapter_5 = 6,
    };

    static constexpr int chapter_count = 5;
    // The landscape strips are doubled and drift by this many world units a turn.
    static constexpr int drift_width = 9580;
    static constexpr float drift_speeds[3] = {2.0f, 4.0f, 8.0f}; // second, third and fourth layer
    static constexpr uint8_t locked_alpha = 64;

    c_scene scene;
    c_fill_overlay fade_overlay;
    c_scene_graphic* light0 = nullptr; // owned by the scene; null without level "focus_1"
    c_scene_graphic* light1 = nullptr; // null without level "focus_3"
    c_scene_particle* pollen = nullptr; // in level "focus_3" too
    c_animated_value light0_pulse{16, 20, 16, 48}; // alpha 16..64
    c_animated_value light1_pulse{12, 14, 38, 32}; // alpha 38..70
    float fade = 1.0f;
    c_ui_system ui;
    c_ui_font* font = nullptr;
    c_ui_screen* screen = nullptr;
    c_ui_element_button_push* chapter_buttons[chapter_count] = {};
    c_credits_manager credits;
    c_scene_anim* hover_anim = nullptr; // owned by the scene; null when the scene lacks it
    c_scene_anim* dragonfly_anim = nullptr;
    uint16_t hover_countdown = 0;
    uint16_t dragonfly_countdown = 0;

    // Members go in reverse order: credits (whose texts point at the UI's font), UI, overlay,
    // scene.
    ~c_state_menu() override = default;

    void enter(c_platform& platform, c_application_data& data) override
    {
        data.request_music(platform, &data.sfx_music_0);

        scene.load_letterbox_material(platform);
        scene.load(&platform, "c0.xml");
        scene.set_camera("camera1");

        fade = 1.0f;
        fade_overlay.m_p_material = platform.get_material("blank.bmp", false);

        if (c_scene_level* level = scene.find_level("focus_1"))
            light0 = add_wash(platform, "light0", *level);
        if (c_scene_level* level = scene.find_level("focus_3")) {
            light1 = add_wash(platform, "light1", *level);
            pollen = scene.particles.add(KILN_NEW c_scene_particle(&platform, "c1/pollen.bmp", level->name));
            level->particles.push_back(pollen);
        }

        for (int i = 0; i < 3; ++i)
            if (c_scene_layer* layer = drift_layer(i))
                widen_layer(*layer, drift_width);
        // Only the sky and the three strips belong to the menu's scene.
        const std::vector<c_scene_layer*> extra(std::next(scene.layers.begin(), std::min<size_t>(4, scene.layers.size())),
                                                scene.layers.end());
        for (c_scene_layer* layer : extra)
            scene.remove_layer(layer);

        hover_anim = scene.find_anim("anims/1hover.xml");
        dragonfly_anim = scene.find_anim("anims/3dragonfly.xml");
        for (c_scene_anim* anim : {hover_anim, dragonfly_anim})
            if (anim)
                anim->play_anims(c_scene_anim::change_anims_node("fly", 2048, "fly", 2048));
        hover_countdown = 0;
        dragonfly_countdown = 0;

        font = ui.add_font(platform.get_material("font.bmp", false), "font/font_desc.xml");
        screen = ui.add_screen();
        ui.set_active_screen(screen);

        credits.build(font);

        add_elements(platform);
        lock_chapters(data.persistent.chapters_complete);

        data.persistent.track_screen(platform, "main_menu");
        data.persistent.report_event(platform, "start_menu", 0, "");
    }

    void leave(c_platform& platform, c_application_data& data) override
    {
        data.persistent.report_event(platform, "leave_menu", 0, "");
    }

    void resize(c_platform& platform, c_application_data&) override { ui.resize(&platform); }

    void update(c_platform& platform, c_application_data& data) override
    {
        credits.update(scene);

        if (fade > 0.0f) {
            fade = std::max(fade - 0.01f, 0.0f);
            fade_overlay.set_alpha(static_cast<uint8_t>(fade * 255.0f));
        }

        // The washes stay centred on the view.
        if (light0) {
            light0_pulse.step();
            light0->quad.m_quad.set_colour(rgba(255, 255, 255, light0_pulse.byte_value()));
            light0->transform.position = scene.camera.position;
        }
        if (light1) {
            light1_pulse.step();
            light1->quad.m_quad.set_colour(rgba(160, 180, 255, light1_pulse.byte_value()));
            light1->transform.position = scene.camera.position;
        }

        scene.update(platform);

        for (int i = 0; i < 3; ++i)
            if (c_scene_layer* layer = drift_layer(i))
                scroll_layer(*layer, drift_speeds[i], static_cast<float>(drift_width));

        // Each insect enters far right of the view and crosses to x = -4000, then starts again.
        fly(hover_anim, hover_countdown, 70.0f);
        fly(dragonfly_anim, dragonfly_countdown, 50.0f);

        data.persistent.update_play_time(platform);

        ui.update(&platform, this);
        process_ui_events(platform, data);
    }

    // The UI lies between the scene's back levels and its front levels: right after "focus_0",
    // or after the last level when there is none of that name.
    void render(c_platform& platform, c_application_data&) override
    {
        scene.camera.apply(platform);
        const c_scene_level* ui_level = scene.find_level("focus_0");
        if (!ui_level && !scene.levels.empty())
            ui_level = scene.levels.back();
        for (const c_scene_level* level : scene.levels) {
            level->render(platform, scene.camera);
            if (level == ui_level)
                render_ui(platform);
        }
        if (!ui_level)
            render_ui(platform);
        scene.letterbox.render(platform, scene.camera);
        credits.render(platform);
        platform.set_view_contain(1024.0f, 0.0f, 0.0f);
        fade_overlay.render(platform);
    }

    // The scene takes no input in the menu.
    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_application_data&) override
    {
        ui.pointer(&platform, phase, dx, dy, this);
    }

    void key(c_platform& platform, uint16_t code, c_application_data&) override { ui.key(&platform, code, this); }

    // The editor and the chapters; a locked tile's id 0 does nothing. Never discards the ids
    // queued behind.
    bool ui_event(c_platform&, c_application_data& data, uint16_t id) override
    {
        if (id >= id_editor && id <= id_chapter_5) {
            data.switch_requested = 1;
            data.next_state = static_cast<uint16_t>(id + 1);
        }
        return false;
    }

    // Doubles a layer for endless scrolling: every tile present gets a copy one picture width
    // further right, and the layer moves left by half of that. A tile scale of 0 (the level
    // editor writes such layers) or one so small that the copy's offset leaves the int range
    // has no place for copies: the layer only moves.
    static void widen_layer(c_scene_layer& layer, int width)
    {
        layer.transform.position.x -= static_cast<float>(width / 2);
        const float offset = static_cast<float>(width) / layer.tile_scale;
        if (!(offset > static_cast<float>(INT_MIN) && offset < -static_cast<float>(INT_MIN)))
            return;
        const int64_t shift = static_cast<int>(offset);
        const size_t count = layer.tiles.size();
        for (size_t i = 0; i < count; ++i) {
            const c_scene_layer::c_tile* tile = layer.tiles[i];
            const int64_t x = shift + tile->x;
            if (x < INT_MIN || x > INT_MAX)
                continue;
            c_scene_layer::c_tile* copy = layer.tiles.add(KILN_NEW c_scene_layer::c_tile);
            copy->filename = tile->filename;
            copy->x = static_cast<int>(x);
            copy->y = tile->y;
            copy->size = tile->size;
            copy->material = tile->material;
        }
    }

    static void scroll_layer(c_scene_layer& layer, float speed, float width)
    {
        layer.transform.position.x -= speed;
        if (layer.transform.position.x < -width - 300.0f)
            layer.transform.position.x += width;
    }

private:
    // The drifting strips are the second, third and fourth layer; null for one the scene lacks.
    c_scene_layer* drift_layer(int i) const
    {
        const size_t index = static_cast<size_t>(i) + 1;
        if (index >= scene.layers.size())
            return nullptr;
        return *std::next(scene.layers.begin(), static_cast<std::ptrdiff_t>(index));
    }

    // A soft white light the size of the whole view, in the scene's list and its level's.
    c_scene_graphic* add_wash(c_platform& platform, const std::string& name, c_scene_level& level)
    {
        c_scene_graphic* wash =
            scene.graphics.add(KILN_NEW c_scene_graphic(&platform, 0, 0, 5000, 5000, name, "c1/light0.bmp", level.name));
        level.graphics.push_back(wash);
        wash->quad.m_quad.set_colour(rgba(255, 255, 255, 32));
        return wash;
    }

    static void fly(c_scene_anim* anim, uint16_t& countdown, float speed)
    {
        if (countdown == 0)
            countdown = static_cast<uint16_t>(kiln::rand() % 1000 + 300);
        else
            --countdown;
        if (anim)
            anim->anim_set.m_base_transform.position.x = static_cast<float>(countdown) * speed - 4000.0f;
    }

    void add_elements(c_platform& platform)
    {
        auto material = [&](const std::string& name) { return platform.get_material(name, false); };
        screen->add(&platform, KILN_NEW c_ui_element_graphic(0, 200, ui_anchor_centre, 720, 90, material("title_big.bmp")));
        screen->add(&platform, KILN_NEW c_ui_element_button_push(512, -640, ui_anchor_centre, 256, 128,
                                                                 material("ui_button.bmp"), font, "editor", id_editor));
        for (int k = 0; k < chapter_count; ++k)
            chapter_buttons[k] = screen->add(
                &platform, KILN_NEW c_ui_element_button_push(static_cast<float>(-600 + 300 * k), -100, ui_anchor_centre, 80,
                                                             160, material("chapter0" + std::to_string(k + 1) + ".bmp"),
                                                             font, "", static_cast<uint16_t>(id_chapter_1 + k)));
        screen->add(&platform, KILN_NEW c_ui_element_graphic(0, 440, ui_anchor_centre, 200, 100, material("qvex.bmp")));
    }

    // Chapter k + 1 opens once chapter k is complete. A locked tile still catches presses,
    // which then do nothing.
    void lock_chapters(uint8_t chapters_complete)
    {
        for (int k = 1; k < chapter_count; ++k) {
            if (chapters_complete >= k)
                continue;
            chapter_buttons[k]->get_quad().m_quad.set_colour(rgba(255, 255, 255, locked_alpha));
            chapter_buttons[k]->set_id(id_locked);
        }
    }

    void render_ui(c_platform& platform)
    {
        ui.render(&platform);
        scene.camera.apply(platform);
    }
};
