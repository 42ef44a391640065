#pragma once
// A small test chapter's data, written into the working folder: a level document made through the
// scene's own serializer (three puzzle markers, three collectibles of puzzles 0 and 1, a short
// path network, the camera "default"), a 40 by 40 pixel collectible bitmap and an icon and a
// hint bitmap. The generated game data (textures, font, animations) can be linked in beside
// it. Shared by the chapter tests, the drawing tests and the chapter benchmark.

#include "h/cscene.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_xml_parse.h"
#include "kiln2/kiln_xml_serializer.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_chapter
{
namespace fs = std::filesystem;

constexpr const char* level_file = "chapter.xml";
constexpr const char* level_name = "focus_0";
constexpr const char* item_texture = "t/item.bmp"; // 40 x 40 pixels: half extents 80 x 80
constexpr const char* icon_texture = "t/icon.bmp";
constexpr const char* hint_texture = "t/hint.bmp";

// Markers 0, 1 and 2 from left to right above the middle; collectibles below them, two of puzzle 0
// and one of puzzle 1, all well inside the view of the camera "default" (4096 at the origin).
inline const vec3 marker_positions[3] = {vec3(-1500, 800, 0), vec3(0, 800, 0), vec3(1500, 800, 0)};
struct item
{
    vec3 position;
    uint16_t puzzle_index;
};
inline const item items[3] = {{vec3(-1500, -800, 0), 0}, {vec3(0, -800, 0), 0}, {vec3(1500, -800, 0), 1}};

// Path nodes "a" to "e": a line a - b - c - d along y -1500 (250 units apart, both ways) and a
// one-way spur from c up to "e", a dead end.
struct path_node
{
    const char* name;
    vec3 position;
};
inline const path_node path_nodes[5] = {{"a", vec3(-2000, -1500, 0)},
                                        {"b", vec3(-1750, -1500, 0)},
                                        {"c", vec3(-1500, -1500, 0)},
                                        {"d", vec3(-1250, -1500, 0)},
                                        {"e", vec3(-1500, -1200, 0)}};
inline const int paths[][2] = {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {2, 3}, {3, 2}, {2, 4}};

// A 24-bit bitmap of one colour (r, g, b), bottom-up rows padded to 4 bytes.
inline void write_bitmap(const fs::path& path, int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t size = stride * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    auto u16 = [&out](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    u32(54 + size);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<uint32_t>(width));
    u32(static_cast<uint32_t>(height));
    u16(1);
    u16(24);
    u32(0);
    u32(size);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.push_back(b);
            out.push_back(g);
            out.push_back(r);
        }
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

// Every entry of the generated folder, linked into the working folder's folder of that name.
inline void link_entries(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from))
        if (!fs::exists(to / entry.path().filename()))
            fs::create_symlink(entry.path(), to / entry.path().filename());
}

// The level document, written through the scene's serializer.
inline void write_level()
{
    c_scene scene;
    scene.levels.add(KILN_NEW c_scene_level(level_name));
    for (uint16_t i = 0; i < 3; ++i)
        scene.puzzles.add(KILN_NEW c_object_puzzle(nullptr, marker_positions[i].x, marker_positions[i].y, "", i, level_name));
    for (const item& it : items)
        scene.collectibles.add(KILN_NEW c_object_collectible(nullptr, it.position.x, it.position.y, item_texture,
                                                             item_texture, it.puzzle_index, level_name));
    for (const path_node& n : path_nodes) {
        c_scene_path_node* node = scene.path_nodes.add(KILN_NEW c_scene_path_node(n.name));
        node->transform.position = n.position;
    }
    std::vector<c_scene_path_node*> nodes(scene.path_nodes.begin(), scene.path_nodes.end());
    for (const auto& p : paths) {
        c_scene_path_node::path* path = nodes[p[0]]->paths.add(KILN_NEW c_scene_path_node::path(nodes[p[1]]));
        path->target_index = static_cast<uint16_t>(p[1]);
    }
    c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
    camera->name = "default";
    camera->scene_width = 4096.0f;

    c_xml_document document;
    c_xml_serializer s(&document, c_xml_serializer::mode_write);
    scene.serialize(nullptr, s, &document);
    if (!write_xml_document(document, level_file))
        throw std::runtime_error("cannot write the test chapter");
}

// Into the working folder, with the font and animations of the game's generated data folder
// linked in beside the chapter's own files, and its textures too when they are to be drawn (a
// platform without a window never uploads a texture).
inline void write_files(const fs::path& generated_data, bool with_textures)
{
    write_bitmap(fs::path("textures") / item_texture, 40, 40, 250, 200, 40);
    write_bitmap(fs::path("textures") / icon_texture, 64, 64, 220, 30, 30);
    write_bitmap(fs::path("textures") / hint_texture, 64, 64, 30, 60, 220);
    if (with_textures)
        link_entries(generated_data / "textures", "textures");
    link_entries(generated_data / "anims", "anims");
    link_entries(generated_data / "font", "font");
    write_level();
}
}
