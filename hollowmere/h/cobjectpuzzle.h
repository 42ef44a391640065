#pragma once
// A puzzle marker: a spot of the scene the player taps to discover a puzzle, drawn as an
// animation set (or nothing, for an invisible marker) at its placement.

#include "kiln2/kiln_anim_set.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_xml_serializer.h"

#include <cstdint>
#include <string>

class c_object_puzzle
{
public:
    std::string level_name;
    c_anim_set anim_set;        // its base transform is the marker's placement
    std::string anim_file_name; // empty for an invisible marker
    uint16_t puzzle_index = 0;
    uint8_t visited = 0; // runtime flags of the chapter, never saved
    uint8_t active = 0;
    float click_radius = 512.0f;

    // The level editor's: a marker at (x, y).
    c_object_puzzle(c_platform* platform, float x, float y, const std::string& anim_file, uint16_t index,
                    const std::string& level)
        : level_name(level), anim_file_name(anim_file), puzzle_index(index)
    {
        anim_set.m_base_transform.position = vec3(x, y, 0.0f);
        set_up(platform);
    }

    c_object_puzzle(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        serialize(ctx, s, node);
        set_up(ctx);
    }

    c_object_puzzle(const c_object_puzzle&) = delete;
    c_object_puzzle& operator=(const c_object_puzzle&) = delete;

    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "transform", anim_set.m_base_transform);
        s.serialize(node, "anim_file_name", anim_file_name);
        s.serialize(node, "puzzle_index", puzzle_index);
        s.serialize(node, "level_name", level_name);
        s.serialize(node, "click_radius", click_radius);
    }

    void set_up(c_platform* platform)
    {
        if (!anim_file_name.empty())
            anim_set.load(platform, anim_file_name);
    }

    float click_radius_squared() const { return click_radius * click_radius; }

    vec3 get_position() const { return anim_set.m_base_transform.position; }

    void render(c_platform& platform) const { anim_set.render(&platform); }
};
