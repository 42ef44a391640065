#pragma once
// A single sprite of a scene: one texture on a centred rectangle, placed and turned.

#include "kiln2/kiln_draw.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_xml_serializer.h"

#include <string>

class c_scene_graphic
{
public:
    std::string level_name;
    std::string name;
    std::string file_name; // texture name under "textures/"
    float half_width = 0.0f;
    float half_height = 0.0f;
    c_textured_quad quad; // chapters recolour and reshape it
    ::transform transform;

    // The level editor's and the title menu's: a sprite at (x, y).
    c_scene_graphic(c_platform* platform, float x, float y, float graphic_half_width, float graphic_half_height,
                    const std::string& graphic_name, const std::string& texture, const std::string& level)
        : level_name(level), name(graphic_name), file_name(texture), half_width(graphic_half_width),
          half_height(graphic_half_height)
    {
        transform.position = vec3(x, y, 0.0f);
        set_up(platform);
    }

    c_scene_graphic(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        serialize(ctx, s, node);
        set_up(ctx);
    }

    c_scene_graphic(const c_scene_graphic&) = delete;
    c_scene_graphic& operator=(const c_scene_graphic&) = delete;

    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "level_name", level_name);
        s.serialize(node, "name", name);
        s.serialize(node, "file_name", file_name);
        s.serialize(node, "transform", transform);
        s.serialize(node, "half_width", half_width);
        s.serialize(node, "half_height", half_height);
    }

    // Without a platform (a tool writing documents) there is no material to draw with.
    void set_up(c_platform* platform)
    {
        quad.init(half_width, half_height, 0.0f, 1.0f, 0.0f, 1.0f,
                  platform ? platform->get_material(file_name, false) : nullptr);
    }

    void render(c_platform& platform) const
    {
        if (quad.m_p_material)
            quad.render(platform, transform);
    }
};
