#pragma once
// What the scene tests share: a scratch working folder to write level documents, tile files,
// animation documents and bitmaps into, a platform that is never started (it hands out
// materials and draws nothing), and the text a scene writes.

#include "h/cscene.h"

#include "test_bitmap_files.h"
#include "test_game_fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

class scene_files : public game_folders
{
protected:
    c_platform platform;
    i_platform_state_machine machine;

    void write(const std::string& path, const std::string& text) const
    {
        const std::filesystem::path p(path);
        if (p.has_parent_path())
            std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    // A 24-bit picture under "textures/".
    void write_bitmap(const std::string& name, int width, int height) const
    {
        const std::filesystem::path p = std::filesystem::path("textures") / name;
        std::filesystem::create_directories(p.parent_path());
        const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
        const std::vector<uint8_t> bytes =
            bmp_test::make_bmp(width, height, 24, std::vector<uint8_t>(stride * uint32_t(height), 0x80));
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // An animation document of one node and the named graphs, without tracks.
    void write_anim(const std::string& path, std::initializer_list<const char*> graphs) const
    {
        std::string text = "<nodes><node name=\"root\" parent_index=\"-1\"/></nodes><graphs>";
        for (const char* g : graphs)
            text += std::string("<graph name=\"") + g + "\"/>";
        write(path, text + "</graphs>");
    }

    // A tile file of one row of tiles named after the column.
    void write_tiles(const std::string& path, int texture_size, int tile_size, int count) const
    {
        std::string text = "<hd texture_size=\"" + std::to_string(texture_size) + "\" tile_size=\"" +
                           std::to_string(tile_size) + "\"><tiles>";
        for (int i = 0; i < count; ++i)
            text += "<tile filename=\"tile" + std::to_string(i) + ".bmp\" x=\"" + std::to_string(i * tile_size) +
                    "\" y=\"0\" size=\"" + std::to_string(tile_size) + "\"/>";
        write(path, text + "</tiles></hd>");
    }

    void set_window(uint16_t width, uint16_t height) { platform.set_screen_size(machine, width, height, platform); }

    static std::string text_of(c_scene& scene)
    {
        c_xml_document document;
        c_xml_serializer s(&document, c_xml_serializer::mode_write);
        scene.serialize(nullptr, s, &document);
        return document.print_text();
    }

    static std::vector<std::string> names(const c_ptr_list<c_scene_level>& levels)
    {
        std::vector<std::string> out;
        for (const c_scene_level* level : levels)
            out.push_back(level->name);
        return out;
    }
};
