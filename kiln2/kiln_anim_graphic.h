#pragma once
// The drawable parts of an animation set: materials (a texture of the set) and graphics (a quad
// cut out of a material). Both are items of the animation document.

#include "kiln2/kiln_bitmap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_vertex_buffer.h"
#include "kiln2/kiln_xml_serializer.h"

#include <cstdint>
#include <string>

class c_anim_material
{
public:
    std::string m_texture_file_name; // relative to "textures/", folders included
    uint16_t m_width = 0;            // pixels, from the file's header; 0 when it cannot be read
    uint16_t m_height = 0;
    c_material* m_p_material = nullptr; // owned by the platform's material cache

    c_anim_material() = default;
    c_anim_material(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        serialize(ctx, s, node);
        resolve_material(ctx);
    }
    c_anim_material(const c_anim_material&) = delete;
    c_anim_material& operator=(const c_anim_material&) = delete;

    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "texture_file_name", m_texture_file_name);
    }

    // Without a platform (a tool reading a document) there is no material to draw with.
    void resolve_material(c_platform* platform)
    {
        if (platform)
            m_p_material = platform->get_material(m_texture_file_name, false);
        read_bitmap_size(m_texture_file_name, m_width, m_height);
    }
};

class c_anim_graphic
{
public:
    uint16_t m_material_index = 0;
    c_anim_material* m_p_material = nullptr; // linked; null when the index points nowhere
    c_vertex_buffer_quad m_quad; // corners not in the document stay at the origin, uv 0, white
    std::string m_name;

    c_anim_graphic() = default;
    c_anim_graphic(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }
    c_anim_graphic(const c_anim_graphic&) = delete;
    c_anim_graphic& operator=(const c_anim_graphic&) = delete;

    std::string get_name() const { return m_name; }

    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        static const char* const positions[4] = {"v0", "v1", "v2", "v3"};
        static const char* const uvs[4] = {"t0", "t1", "t2", "t3"};
        static const char* const colours[4] = {"c0", "c1", "c2", "c3"};
        s.serialize(node, "name", m_name);
        s.serialize(node, "material_index", m_material_index);
        for (int i = 0; i < 4; ++i)
            s.serialize(node, positions[i], m_quad.m_p_positions[i]);
        for (int i = 0; i < 4; ++i)
            s.serialize(node, uvs[i], m_quad.m_p_uvs[i]);
        for (int i = 0; i < 4; ++i)
            s.serialize(node, colours[i], m_quad.m_p_colours[i]);
    }
};
