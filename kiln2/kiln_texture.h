#pragma once
// A named texture under "textures/" and a material that draws it, normally or additively.
// Both are created pending by the platform's caches and loaded during loading frames.

#include "kiln2/kiln_bitmap.h"
#include "kiln2/kiln_flavour.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cstdint>
#include <cstdio>
#include <string>

class c_texture
{
public:
    std::string m_name;   // relative to "textures/", folders included
    uint32_t m_gl_name = 0; // 0 until loaded, and for good when the file cannot be read
    uint32_t m_gl_format = 0;

    explicit c_texture(const std::string& name) : m_name(name) {}
    c_texture(const c_texture&) = delete;
    c_texture& operator=(const c_texture&) = delete;
    ~c_texture()
    {
        if (m_gl_name)
            glDeleteTextures(1, &m_gl_name);
    }

    bool matches(const std::string& name) const { return m_name == name; }

    // The size from the file's headers, read once for every object that asks until the cache
    // drops the texture. False, with the outputs unchanged, for a file c_bitmap::load refuses.
    bool read_size(uint16_t& width, uint16_t& height)
    {
        if (!m_size_read) {
            m_size_read = true;
            m_size_known = read_bitmap_size(m_name, m_width, m_height);
        }
        if (m_size_known) {
            width = m_width;
            height = m_height;
        }
        return m_size_known;
    }

    void load();

private:
    bool m_size_read = false;
    bool m_size_known = false;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
};

class c_material
{
public:
    c_texture* m_p_texture; // owned by the texture cache
    bool m_additive;

    c_material(c_texture* texture, bool additive) : m_p_texture(texture), m_additive(additive) {}

    bool matches(const c_texture* texture, bool additive) const
    {
        return m_p_texture == texture && m_additive == additive;
    }

    void load() {}
};

// Reads "textures/" + name and uploads it with its full mipmap chain. A file that cannot be
// read leaves GL name 0 for good: the texture then draws in its vertex colours. The editor
// reports every texture it loads, and its textures repeat beyond 0..1 (GL's default wrap).
inline void c_texture::load()
{
    c_bitmap bitmap;
    if (!bitmap.load("textures/" + m_name)) {
        // A file in a form the reader does not take says why.
        if (bitmap.m_error.empty())
            std::printf("ERROR : file read error : %s\n", m_name.c_str());
        else
            std::printf("ERROR : file read error : %s : %s\n", m_name.c_str(), bitmap.m_error.c_str());
        return;
    }
    if constexpr (kiln::editor_forms)
        std::printf("successfully loaded texture : %s\n", m_name.c_str());

    GLint components = 1;
    GLenum format = GL_ALPHA;
    switch (bitmap.m_channels) {
    case c_bitmap::channels_8_bit:
        format = GL_LUMINANCE;
        break;
    case c_bitmap::channels_rgb:
        components = 3;
        format = GL_RGB;
        break;
    case c_bitmap::channels_rgba:
        components = 4;
        format = GL_RGBA;
        break;
    default:
        break;
    }
    m_gl_format = format;

    glGenTextures(1, &m_gl_name);
    glBindTexture(GL_TEXTURE_2D, m_gl_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if constexpr (!kiln::editor_forms) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // One-byte images keep unpadded rows in memory; with an alignment of 4 GL would read past
    // the end of the pixels whenever the width is not a multiple of 4.
    const bool unpadded = bitmap.m_channels == c_bitmap::channels_4_bit ||
                          bitmap.m_channels == c_bitmap::channels_8_bit;
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpadded ? 1 : 4);
    glTexImage2D(GL_TEXTURE_2D, 0, components, bitmap.m_width, bitmap.m_height, 0, format, GL_UNSIGNED_BYTE,
                 bitmap.m_p_pixels);
    gluBuild2DMipmaps(GL_TEXTURE_2D, components, bitmap.m_width, bitmap.m_height, format, GL_UNSIGNED_BYTE,
                      bitmap.m_p_pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_TEXTURE_2D);
}
