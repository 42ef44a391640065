#pragma once
// The drawable parts of an animation set: materials (a texture of the set) and graphics (a quad
// cut out of a material). Both are items of the animation document.

#include "kiln2/kiln_bitmap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_vertex_buffer.h"
#include "kiln2/kiln_xml_serializer.h"

#include <cstdint>
#include <initializer_list>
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
    // The editor's: a material of the named texture, sized at once, drawn once it has loaded.
    c_anim_material(c_platform* platform, const std::string& texture_file_name)
        : m_texture_file_name(texture_file_name)
    {
        resolve_material(platform);
    }
    c_anim_material(const c_anim_material&) = delete;
    c_anim_material& operator=(const c_anim_material&) = delete;

    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "texture_file_name", m_texture_file_name);
    }

    // Without a platform (a tool reading a document) there is no material to draw with. With
    // one, the texture it requests knows its size from the first object that asked.
    void resolve_material(c_platform* platform)
    {
        if (!platform) {
            read_bitmap_size(m_texture_file_name, m_width, m_height);
            return;
        }
        m_p_material = platform->get_material(m_texture_file_name, false);
        m_p_material->m_p_texture->read_size(m_width, m_height);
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
    // The editor's: the whole texture of the material at four units per pixel, centred on the
    // origin, corners 0 to 3 bottom-left, bottom-right, top-right, top-left, in white. Its
    // material index is found when the document is saved.
    explicit c_anim_graphic(c_anim_material* material) : m_p_material(material)
    {
        const float w = material ? 2.0f * material->m_width : 0.0f;
        const float h = material ? 2.0f * material->m_height : 0.0f;
        m_quad.set_rect(-w, w, -h, h);
        m_quad.set_uvs(0.0f, 1.0f, 1.0f, 0.0f);
        m_quad.set_colour(255, 255, 255, 255);
    }
    c_anim_graphic(const c_anim_graphic&) = delete;
    c_anim_graphic& operator=(const c_anim_graphic&) = delete;

    std::string get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }

    // The corner tools take the pointer's movement in window pixels (x right, y down). An edge
    // moves 2 units per pixel and its texture coordinate by the same share of the image, which
    // spans 4 units per pixel: the tools crop the image, never scale it. Without a texture size
    // to measure by (no material, or one whose file could not be read) the texture coordinates
    // stay as they are.
    void move_top_left(int16_t dx, int16_t dy) { move_corners(dx, dy, {0, 3}, {2, 3}, true); }
    void move_bottom_right(int16_t dx, int16_t dy) { move_corners(dx, dy, {1, 2}, {0, 1}, true); }
    // The whole quad, the image with it.
    void pan(int16_t dx, int16_t dy) { move_corners(dx, dy, {0, 1, 2, 3}, {0, 1, 2, 3}, false); }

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

private:
    // Each step is rounded to a float before it is added. The corners in `along_x` move their
    // x (and u), those in `along_y` their y (and v).
    void move_corners(int16_t dx, int16_t dy, std::initializer_list<int> along_x, std::initializer_list<int> along_y,
                      bool crop)
    {
        const float ax = static_cast<float>(2.0 * dx);
        const float ay = static_cast<float>(-2.0 * dy);
        const uint16_t w = m_p_material ? m_p_material->m_width : 0;
        const uint16_t h = m_p_material ? m_p_material->m_height : 0;
        const bool measured = crop && w != 0 && h != 0;
        const float du = measured ? static_cast<float>(dx / static_cast<double>(w) * 0.5) : 0.0f;
        const float dv = measured ? static_cast<float>(dy / static_cast<double>(h) * 0.5) : 0.0f;
        for (const int i : along_x) {
            m_quad.m_p_positions[i].x += ax;
            if (measured)
                m_quad.m_p_uvs[i].x += du;
        }
        for (const int i : along_y) {
            m_quad.m_p_positions[i].y += ay;
            if (measured)
                m_quad.m_p_uvs[i].y += dv;
        }
    }
};
