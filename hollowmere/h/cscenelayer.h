#pragma once
// A tiled background layer: square tiles cut from one large picture, listed in a tile file of
// their own, drawn with one shared quad and moved against the camera by a perspective factor
// (0 fixed in the world, 1 fixed on screen, values between give depth).

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_texture.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_vertex_buffer.h"
#include "kiln2/kiln_xml_parse.h"
#include "kiln2/kiln_xml_serializer.h"

#include <cstdint>
#include <string>

class c_scene_layer
{
public:
    class c_tile
    {
    public:
        std::string filename; // texture name under "textures/"
        int x = 0;            // pixel offset of the tile inside the layer's picture, y down
        int y = 0;
        int size = 0;         // kept, not drawn with
        c_material* material = nullptr; // null without a platform

        c_tile() = default;
        c_tile(c_platform* ctx, c_xml_serializer& s, xml_node* node)
        {
            serialize(ctx, s, node);
            set_up(ctx);
        }

        void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
        {
            s.serialize(node, "filename", filename);
            s.serialize(node, "x", x);
            s.serialize(node, "y", y);
            s.serialize(node, "size", size);
        }

        void set_up(c_platform* platform)
        {
            material = platform ? platform->get_material(filename, false) : nullptr;
        }
    };

    std::string level_name;
    ::transform transform;
    std::string file_name; // the tile file, relative to the working directory
    float perspective_factor = 0.0f;
    float tile_scale = 0.0f;
    int texture_size = 0; // from the tile file
    int tile_size = 0;
    c_ptr_vector<c_tile> tiles;
    c_vertex_buffer_quad quad; // one tile's quad, shared by all

    // The level editor's: a layer of 512-pixel textures at (x, y).
    c_scene_layer(c_platform* platform, const std::string& tile_file, float scale, float x, float y, float factor,
                  const std::string& level)
        : level_name(level), file_name(tile_file), perspective_factor(factor), tile_scale(scale), texture_size(512)
    {
        transform.position = vec3(x, y, 0.0f);
        load_tiles(platform);
    }

    c_scene_layer(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        serialize(ctx, s, node);
        load_tiles(ctx);
    }

    c_scene_layer(const c_scene_layer&) = delete;
    c_scene_layer& operator=(const c_scene_layer&) = delete;

    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "level_name", level_name);
        s.serialize(node, "transform", transform);
        s.serialize(node, "file_name", file_name);
        s.serialize(node, "perspective_factor", perspective_factor);
        s.serialize(node, "tile_scale", tile_scale);
    }

    // The content of the tile file's "hd" element: the two sizes and the tiles.
    void serialize_tile_header(c_platform* ctx, c_xml_serializer& s, xml_node* hd)
    {
        s.serialize(hd, "texture_size", texture_size);
        s.serialize(hd, "tile_size", tile_size);
        s.serialize_vector(ctx, hd, "tiles", "tile", &tiles);
    }

    // Reads the tile file and sizes the shared quad. A file that is missing or has no "hd"
    // element leaves the layer without tiles. Only the first "hd" counts.
    void load_tiles(c_platform* platform)
    {
        tiles.clear();
        {
            c_xml_document document;
            document.load_file(file_name);
            if (xml_node* hd = document.first_node("hd")) {
                c_xml_serializer s(&document, c_xml_serializer::mode_read);
                serialize_tile_header(platform, s, hd);
            }
        }
        // Half a texel inside every edge, so neighbouring tiles never show each other's border;
        // a texture size of 0 has no texels to step inside.
        const float h = static_cast<float>(tile_size) * tile_scale / 2.0f;
        const float e = texture_size != 0 ? 0.5f / static_cast<float>(texture_size) : 0.0f;
        quad.set_rect(-h, h, h, -h);
        quad.set_uvs(e, 1.0f - e, e, 1.0f - e);
        quad.set_colour(255, 255, 255, 255);
    }

    // The layer's placement for a camera at (camera_x, camera_y), without its pan offset.
    ::transform placement(float camera_x, float camera_y) const
    {
        ::transform t = transform;
        t.position.x += perspective_factor * camera_x;
        t.position.y += perspective_factor * camera_y;
        return t;
    }

    // Where a tile stands when the layer stands at t.
    ::transform tile_placement(const ::transform& t, const c_tile& tile) const
    {
        ::transform r = t;
        r.position.x += static_cast<float>(tile.x) * tile_scale;
        r.position.y += -static_cast<float>(tile.y) * tile_scale;
        return r;
    }

    void render(c_platform& platform, float camera_x, float camera_y) const
    {
        const ::transform t = placement(camera_x, camera_y);
        for (const c_tile* tile : tiles) {
            if (!tile->material)
                continue;
            platform.bind_material(tile->material);
            platform.set_vertex_buffer(&quad);
            platform.draw(tile_placement(t, *tile), 4);
        }
    }
};
