#pragma once
// A named camera placement of a level document. The animation editor also uses one as its edit
// view, which is why this header depends on the engine alone.

#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_type_vec.h"
#include "kiln2/kiln_xml_serializer.h"

#include <string>

class c_scene_camera_node
{
public:
    vec3 position = vec3(0.0f, 0.0f, 0.0f);
    float scene_width = 2048.0f; // the width of the view the placement asks for, in world units
    std::string name;

    c_scene_camera_node() = default;
    c_scene_camera_node(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }

    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "position", position);
        s.serialize(node, "scene_width", scene_width);
        s.serialize(node, "name", name);
    }

    // The square of half side scene_width around the position, wholly visible and centred.
    void apply(c_platform& platform) const { platform.set_view_contain(scene_width, position.x, position.y); }
};
