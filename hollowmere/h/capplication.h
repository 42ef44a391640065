#pragma once
// The game's application: the state machine over the data all states share, with the loading
// screen. It decides which state a switch creates, when usage reports are sent and when the
// progress file is written.

#include "h/capplicationdata.h"
#include "h/cenginekernel.h"
#include "h/cstateeditor.h"
#include "h/cstategame1.h"
#include "h/cstategame2.h"
#include "h/cstategame3.h"
#include "h/cstategame4.h"
#include "h/cstategame5.h"
#include "h/cstatemenu.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_state.h"

#include <cstdint>

class c_application : public c_platform_state_machine<c_application_data>
{
public:
    c_engine_kernel m_engine_kernel;

    void start(c_platform& platform) override
    {
        m_engine_kernel.init(platform);
        m_data.persistent.load(platform);
        m_data.persistent.track_session_start(platform);
        // Also delivers the event reports that earlier runs could not send.
        send_queued_messages();
        m_data.build_sound_table();
        change_state(platform, KILN_NEW c_state_menu());
    }

    void stop(c_platform& platform) override
    {
        m_data.persistent.track_session_end(platform);
        send_queued_messages();
        change_state(platform, nullptr);
        // Tracked sounds are released while the sound engine still exists.
        m_data.stop_sounds(platform);
        m_engine_kernel.release(platform);
        // Event reports not sent within their budget are in the file now, for the next start;
        // analytics hits still queued are dropped.
        m_data.persistent.save(platform);
        m_data.persistent.event_reports.clear();
    }

    // The music fades before the state moves.
    void update(c_platform& platform) override
    {
        m_data.music_step(platform);
        c_platform_state_machine<c_application_data>::update(platform);
    }

    bool is_state_change_pending() override { return m_data.switch_requested != 0; }

    // An unknown number switches nothing; the file is saved and the request cleared all the same.
    void apply_state_change(c_platform& platform) override
    {
        send_queued_messages();
        if (i_platform_state<c_application_data>* next = create_state(m_data.next_state))
            change_state(platform, next);
        m_data.persistent.save(platform);
        m_data.switch_requested = 0;
        m_data.next_state = 0;
    }

    void render_loading(c_platform& platform, float progress) override { m_engine_kernel.draw(platform, progress); }

private:
    static i_platform_state<c_application_data>* create_state(uint16_t number)
    {
        switch (number) {
        case c_application_data::state_menu:
            return KILN_NEW c_state_menu();
        case c_application_data::state_editor:
            return KILN_NEW c_state_editor();
        case c_application_data::state_game_1:
            return KILN_NEW c_state_game_1();
        case c_application_data::state_game_2:
            return KILN_NEW c_state_game_2();
        case c_application_data::state_game_3:
            return KILN_NEW c_state_game_3();
        case c_application_data::state_game_4:
            return KILN_NEW c_state_game_4();
        case c_application_data::state_game_5:
            return KILN_NEW c_state_game_5();
        default:
            return nullptr;
        }
    }

    // Synchronous, each queue within its budget; messages that fail stay queued. With both
    // queues empty it costs nothing.
    void send_queued_messages()
    {
        c_http_sender::send_all(m_data.persistent.event_reports, event_report_budget_ms);
        c_http_sender::send_all(m_data.persistent.analytics_hits, analytics_budget_ms);
    }

    static constexpr uint16_t event_report_budget_ms = 1000;
    static constexpr uint16_t analytics_budget_ms = 2000;
};
