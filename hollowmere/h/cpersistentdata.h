#pragma once
// The player's progress and the game's own usage counters, kept in "data.xml" in the user
// folder. Only the application reads and writes the file; states change the record in memory.

#include "kiln2/kiln_file.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_xml_parse.h"
#include "kiln2/kiln_xml_serializer.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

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

    uint32_t install_id;
    uint8_t chapters_complete = 0;
    c_play_timer total_time;
    c_play_timer session_time; // not saved
    uint16_t sessions_count = 1;
    uint32_t message_counter = 0;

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
    // installation; one that exists but cannot be parsed is kept aside as "data.xml.bad", so
    // the next save does not destroy what might still be recovered by hand.
    void load(c_platform& platform)
    {
        c_xml_document document;
        c_xml_serializer serializer(&document, c_xml_serializer::mode_read);
        document.load_user_file(file_name);
        if (!document.first_node())
            move_aside_unreadable_file();
        serializer.serialize_object(&platform, &document, "persistent_data", this);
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

    void serialize(c_platform* /*ctx*/, c_xml_serializer& serializer, xml_node* node)
    {
        serializer.serialize(node, "install_id", install_id);
        serializer.serialize(node, "chapters_complete", chapters_complete);
        serializer.serialize(node, "total_time", total_time.total_ms);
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

private:
    // Only a regular file is moved: it existed and parsed to nothing.
    static void move_aside_unreadable_file()
    {
        const std::string folder = c_file::get_user_folder();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(folder + file_name, ec))
            return;
        std::filesystem::rename(folder + file_name, folder + bad_file_name, ec);
        if (ec)
            std::printf("ERROR : file write error : %s\n", (folder + bad_file_name).c_str());
    }
};
