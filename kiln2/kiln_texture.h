#pragma once
// A named texture under "textures/" and a material that draws it, normally or additively.
// Both are created pending by the platform's caches and loaded during loading frames.

#include <GL/glew.h>

#include <cstdint>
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

    void load();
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

#include <cstdio>

// Reading the image comes with the bitmap reader; until then every texture draws in its
// vertex colours.
inline void c_texture::load()
{
    std::printf("ERROR : file read error : %s\n", m_name.c_str());
}
