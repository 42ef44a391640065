#pragma once
// A collectible of a scene: a sprite the player picks up for a puzzle's set. Its size comes
// from its bitmap, and a second texture shows it once picked.

#include "kiln2/kiln_bitmap.h"
#include "kiln2/kiln_draw.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_xml_serializer.h"

#include <cstdint>
#include <string>

class c_object_collectible
{
public:
    std::string level_name;
    c_textured_quad quad;
    c_material* picked_material = nullptr; // of picked_file_name; null without a platform
    std::string texture_file_name;
    std::string picked_file_name;
    ::transform transform;
    uint16_t puzzle_index = 0;
    float half_width = 0.0f; // twice the bitmap's size in pixels
    float half_height = 0.0f;
    uint8_t visible = 1; // pickable; runtime only, drawn either way

    // The level editor's: a collectible at (x, y).
    c_object_collectible(c_platform* platform, float x, float y, const std::string& texture,
                         const std::string& picked_texture, uint16_t index, const std::string& level)
        : level_name(level), texture_file_name(texture), picked_file_name(picked_texture), puzzle_index(index)
    {
        transform.position = vec3(x, y, 0.0f);
        set_up(platform);
    }

    c_object_collectible(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        serialize(ctx, s, node);
        set_up(ctx);
    }

    c_object_collectible(const c_object_collectible&) = delete;
    c_object_collectible& operator=(const c_object_collectible&) = delete;

    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "texture_file_name", texture_file_name);
        s.serialize(node, "picked_file_name", picked_file_name);
        s.serialize(node, "transform", transform);
        s.serialize(node, "puzzle_index", puzzle_index);
        s.serialize(node, "level_name", level_name);
    }

    // A bitmap that cannot be opened gives a quad of no size.
    void set_up(c_platform* platform)
    {
        c_material* material = platform ? platform->get_material(texture_file_name, false) : nullptr;
        uint16_t width = 0, height = 0;
        if (material)
            material->m_p_texture->read_size(width, height);
        else
            read_bitmap_size(texture_file_name, width, height);
        half_width = 2.0f * static_cast<float>(width);
        half_height = 2.0f * static_cast<float>(height);
        quad.init(half_width, half_height, 0.0f, 1.0f, 0.0f, 1.0f, material);
        picked_material = platform ? platform->get_material(picked_file_name, false) : nullptr;
    }

    vec3 get_position() const { return transform.position; }

    void render(c_platform& platform) const
    {
        if (quad.m_p_material)
            quad.render(platform, transform);
    }
};
