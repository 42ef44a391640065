#pragma once
// The player's progress and the game's own usage counters, kept in "data.xml" in the user
// folder, and the usage reports built from them. Only the application reads and writes the file
// and sends the reports; states change the record in memory and call the report builders.

#include "kiln2/kiln_file.h"
#include "kiln2/kiln_http.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_xml_parse.h"
#include "kiln2/kiln_xml_serializer.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

// Accumulated play time. Gaps of a second or more are not play: loading frames, state switches
// and the level editor (which steps no play time) would otherwise arrive as one large jump.
class c_play_timer
{
public:
    static constexpr uint32_t max_step_ms = 1000;

    uint32_t total_ms = 0;
    uint32_t last_ms = 0;

    void update(uint32_t now_ms)
    {
        const uint32_t d = now_ms - last_ms;
        if (d < max_step_ms)
            total_ms += d;
        last_ms = now_ms;
    }
};

class c_persistent_data
{
public:
    static constexpr const char* file_name = "data.xml";
    static constexpr const char* bad_file_name = "data.xml.bad";
    // What the reports say about the product.
    static constexpr const char* analytics_property = "UA-0000000-1";
    static constexpr const char* product_name = "Thistlewick";
    static constexpr const char* product_version = "3";

    uint32_t install_id;
    uint8_t chapters_complete = 0;
    c_play_timer total_time;
    c_play_timer session_time; // not saved
    uint16_t sessions_count = 1;
    c_http_message_queue event_reports;  // saved in the progress file
    c_http_message_queue analytics_hits; // never saved
    uint32_t message_counter = 0;

    // Where reports go: the build's settings. An empty host turns its kind of report off: nothing
    // is built, queued, stored or sent.
    std::string m_analytics_host = KILN_REPORT_HOST_ANALYTICS;
    std::string m_event_host = KILN_REPORT_HOST_EVENTS;
    int m_report_port = KILN_REPORT_PORT;

    // Seeds the game's random numbers for the whole run.
    c_persistent_data()
    {
        kiln::srand(static_cast<uint32_t>(std::time(nullptr)));
        const uint32_t a = static_cast<uint32_t>(kiln::rand());
        install_id = a * static_cast<uint32_t>(kiln::rand());
    }

    c_persistent_data(const c_persistent_data&) = delete;
    c_persistent_data& operator=(const c_persistent_data&) = delete;

    // Reads the progress file and counts this run. A missing file keeps the values of a fresh
    // installation; one that exists but cannot be parsed is kept aside as "data.xml.bad" (or a
    // numbered copy beside it), so the next save does not destroy what might still be
    // recovered by hand.
    void load(c_platform& platform)
    {
        c_xml_document document;
        c_xml_serializer serializer(&document, c_xml_serializer::mode_read);
        document.load_user_file(file_name);
        if (!document.first_node())
            move_aside_unreadable_file();
        serializer.serialize_object(&platform, &document, "persistent_data", this);
        // Reports read back go where this build sends its reports.
        for (c_http_message* message : event_reports)
            message->port = m_report_port;
        ++sessions_count;
    }

    // Replaces the progress file atomically; on failure the old file stays whole and a console
    // line says so.
    bool save(c_platform& platform)
    {
        c_xml_document document;
        c_xml_serializer serializer(&document, c_xml_serializer::mode_write);
        serializer.serialize_object(&platform, &document, "persistent_data", this);
        if (document.save_user_file(file_name))
            return true;
        std::printf("ERROR : file write error : %s\n", (c_file::get_user_folder() + file_name).c_str());
        return false;
    }

    void serialize(c_platform* ctx, c_xml_serializer& serializer, xml_node* node)
    {
        serializer.serialize(node, "install_id", install_id);
        serializer.serialize(node, "chapters_complete", chapters_complete);
        serializer.serialize(node, "total_time", total_time.total_ms);
        serializer.serialize_object(ctx, node, "message_queue", &event_reports);
        serializer.serialize(node, "message_counter", message_counter);
        serializer.serialize(node, "sessions_count", sessions_count);
    }

    // One play-time step; the title menu and the chapters call it in every update.
    void update_play_time(c_platform& platform)
    {
        const uint32_t now = platform.get_time_ms();
        total_time.update(now);
        session_time.update(now);
    }

    void raise_chapters_complete(uint16_t chapter)
    {
        if (chapter > chapters_complete)
            chapters_complete = static_cast<uint8_t>(chapter);
    }

    // Another destination for the reports (tests send them to a collector of their own). Messages
    // read back from the progress file are kept only for these hosts.
    void set_report_hosts(const std::string& analytics_host, const std::string& event_host, int port)
    {
        m_analytics_host = analytics_host;
        m_event_host = event_host;
        m_report_port = port;
        std::vector<std::string> hosts;
        for (const std::string& host : {analytics_host, event_host})
            if (!host.empty())
                hosts.push_back(host);
        event_reports.m_report_hosts = hosts;
        analytics_hits.m_report_hosts = hosts;
    }

    // A new analytics hit with the parameters every hit carries; the caller adds its own. Null
    // when analytics reports are off.
    c_http_message* create_analytics_hit(c_platform& platform, const std::string& hit_type)
    {
        if (m_analytics_host.empty())
            return nullptr;
        c_http_message* hit = analytics_hits.add_google_analytics(analytics_property, std::to_string(install_id), hit_type);
        hit->host = m_analytics_host;
        hit->address = "http://" + m_analytics_host + "/collect";
        hit->port = m_report_port;
        hit->add_param("an", product_name);
        hit->add_param("av", product_version);
        hit->add_param("sr", std::to_string(platform.m_max) + "x" + std::to_string(platform.m_min));
        hit->add_param("cd1", platform.get_platform_name());
        return hit;
    }

    void track_session_start(c_platform& platform) { add_to_hit(create_analytics_hit(platform, "appview"), {{"sc", "start"}}); }

    void track_session_end(c_platform& platform) { add_to_hit(create_analytics_hit(platform, "appview"), {{"sc", "end"}}); }

    void track_screen(c_platform& platform, const std::string& screen)
    {
        add_to_hit(create_analytics_hit(platform, "appview"), {{"cd", screen}});
    }

    void track_event(c_platform& platform, const std::string& category, const std::string& action,
                     const std::string& label, const std::string& value)
    {
        add_to_hit(create_analytics_hit(platform, "event"), {{"ec", category}, {"ea", action}, {"el", label}, {"ev", value}});
    }

    // Numbered with message_counter, which counts on across runs.
    void report_event(c_platform& platform, const std::string& event, uint16_t current_chapter,
                      const std::string& current_puzzles)
    {
        if (m_event_host.empty())
            return;
        c_http_message* report =
            event_reports.add(m_event_host, "http://" + m_event_host + "/thistlewick/event.php", m_report_port);
        report->add_param("message_id", std::to_string(message_counter));
        report->add_param("install_id", std::to_string(install_id));
        report->add_param("platform", platform.get_platform_name());
        report->add_param("version", product_version);
        report->add_param("chapters_complete", std::to_string(chapters_complete));
        report->add_param("total_seconds", std::to_string(total_time.total_ms / 1000));
        report->add_param("total_sessions", std::to_string(sessions_count));
        report->add_param("session_seconds", std::to_string(session_time.total_ms / 1000));
        report->add_param("event", event);
        report->add_param("current_chapter", std::to_string(current_chapter));
        report->add_param("current_puzzles", current_puzzles);
        ++message_counter;
    }

private:
    struct name_value
    {
        const char* name;
        std::string value;
    };

    static void add_to_hit(c_http_message* hit, std::initializer_list<name_value> params)
    {
        if (!hit)
            return;
        for (const name_value& p : params)
            hit->add_param(p.name, p.value);
    }

    // Only a regular file is moved: it existed and parsed to nothing. Earlier copies are kept,
    // the oldest first: "data.xml.bad", then "data.xml.bad.2" up to the last number, which
    // holds the newest once all are taken.
    static void move_aside_unreadable_file()
    {
        const std::string folder = c_file::get_user_folder();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(folder + file_name, ec))
            return;
        std::string copy;
        for (int n = 1; n <= bad_copy_count; ++n) {
            copy = bad_copy_name(n);
            if (!std::filesystem::exists(std::filesystem::symlink_status(folder + copy, ec)))
                break;
        }
        std::filesystem::rename(folder + file_name, folder + copy, ec);
        if (ec)
            std::printf("ERROR : file write error : %s\n", (folder + copy).c_str());
    }

public:
    // How many unreadable progress files are kept, and the name of the n-th (from 1).
    static constexpr int bad_copy_count = 5;
    static std::string bad_copy_name(int n)
    {
        return n <= 1 ? std::string(bad_file_name) : std::string(bad_file_name) + "." + std::to_string(n);
    }
};
