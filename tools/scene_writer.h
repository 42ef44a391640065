#pragma once
// Writing a scene from the generator: its pictures cut into square tiles, each layer's tile file
// listing them, and the scene document, written in the game's folder, where the documents name
// their files from.

#include "h/cscene.h"

#include "canvas.h"
#include "generator.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

constexpr int tile_pixels = 512;

// A tile's picture, named relative to "textures/", and its pixel place in the whole picture.
struct tile_cut
{
    std::string name;
    int x, y;
};

// Whether nothing is drawn in the tile whose top-left pixel is (x0, y0).
inline bool blank_tile(cairo_surface_t* surface, int x0, int y0)
{
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = y0; y < y0 + tile_pixels; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = x0; x < x0 + tile_pixels; ++x)
            if (row[x] >> 24)
                return false;
    }
    return true;
}

// Cuts a picture into tiles row by row, left to right, each saved as "textures/" +
// name(column, row); with `skip_blank` a tile with nothing drawn on it is left out.
template <typename N>
std::vector<tile_cut> cut_tiles(const c_canvas& picture, const c_data_folder& folder, bmp_kind kind, bool skip_blank,
                                N&& name)
{
    std::vector<tile_cut> tiles;
    cairo_surface_t* surface = cairo_get_target(picture.cr());
    for (int row = 0; row < picture.height() / tile_pixels; ++row)
        for (int column = 0; column < picture.width() / tile_pixels; ++column) {
            if (skip_blank && blank_tile(surface, column * tile_pixels, row * tile_pixels))
                continue;
            c_canvas tile(tile_pixels, tile_pixels);
            cairo_set_operator(tile.cr(), CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(tile.cr(), surface, -tile_pixels * column, -tile_pixels * row);
            cairo_paint(tile.cr());
            const std::string tile_name = name(column, row);
            tile.save(folder.file("textures/" + tile_name), kind);
            tiles.push_back({tile_name, column * tile_pixels, row * tile_pixels});
        }
    return tiles;
}

// A chapter's band of scenery: 2048 x 1024 pixels at 4 units a pixel cover the view of its
// camera at the origin (x +-4096, y +-2048); a world point's pixel in it.
constexpr float band_scale = 4.0f;
inline double band_px(double x) { return (x + 4096.0) / band_scale; }
inline double band_py(double y) { return (2048.0 - y) / band_scale; }

// A world point, and a path node named and placed there.
struct point
{
    float x, y;
};

struct path_node_def
{
    const char* name;
    point at;
};

// Cuts a chapter's picture into 512-pixel tiles named "<folder>/<stem>_<column>_<row>.bmp"; a
// tile with nothing drawn on it is left out.
inline std::vector<tile_cut> save_tiles(const c_canvas& picture, const c_data_folder& folder,
                                        const std::string& tile_folder, const std::string& stem, bmp_kind kind)
{
    return cut_tiles(picture, folder, kind, true, [&](int column, int row) {
        return tile_folder + "/" + stem + "_" + std::to_string(column) + "_" + std::to_string(row) + ".bmp";
    });
}

// Throws std::runtime_error when the file cannot be written.
inline void write_document(const c_xml_document& document, const std::string& file_name)
{
    if (!write_xml_document(document, file_name))
        throw std::runtime_error("cannot write " + file_name);
}

// Writes a layer's tile file through the layer's own format, one tile per cut.
inline void write_tile_file(c_scene_layer& layer, const std::vector<tile_cut>& cuts)
{
    layer.texture_size = tile_pixels;
    layer.tile_size = tile_pixels;
    layer.tiles.clear();
    for (const tile_cut& cut : cuts) {
        c_scene_layer::c_tile* tile = layer.tiles.add(KILN_NEW c_scene_layer::c_tile);
        tile->filename = cut.name;
        tile->x = cut.x;
        tile->y = cut.y;
        tile->size = tile_pixels;
    }
    c_xml_document document;
    c_xml_serializer s(&document, c_xml_serializer::mode_write);
    xml_node* hd = document.allocate_node(rapidxml::node_element, "hd");
    document.append_node(hd);
    layer.serialize_tile_header(nullptr, s, hd);
    write_document(document, layer.file_name);
}

// A layer drawn from a tiled picture: its tile file, the picture's tiles, its scale, place,
// perspective factor and level.
struct tiled_layer
{
    const char* file;
    const std::vector<tile_cut>* tiles;
    float scale, x, y, factor;
    const char* level;
};

// Adds the layers to the scene in order and writes each one's tile file.
inline void add_tiled_layers(c_scene& scene, std::initializer_list<tiled_layer> layers)
{
    for (const tiled_layer& d : layers) {
        c_scene_layer* layer =
            scene.layers.add(KILN_NEW c_scene_layer(nullptr, d.file, d.scale, d.x, d.y, d.factor, d.level));
        write_tile_file(*layer, *d.tiles);
    }
}

// Builds a scene with `build` (which writes its layers' tile files), writes it as `name` and then
// runs `check`, which reads it back; all in the game's folder, with the tile files' folder
// "layers" made. The working folder is set back afterwards, also when one of them throws.
template <typename B, typename C>
void write_scene(const c_data_folder& folder, const std::string& name, B&& build, C&& check)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.file(name).parent_path());
    std::filesystem::create_directories("layers");
    try {
        c_scene scene;
        build(scene);
        c_xml_document document;
        c_xml_serializer s(&document, c_xml_serializer::mode_write);
        scene.serialize(nullptr, s, &document);
        write_document(document, name);
        check();
    } catch (...) {
        std::filesystem::current_path(previous);
        throw;
    }
    std::filesystem::current_path(previous);
}
