#pragma once
// BMP fixtures made byte by byte, and a scratch working folder with its "textures/" subfolder,
// for the reader, cache and drawing tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bmp_test
{
inline void put_u16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

inline void put_u32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// The two headers (54 bytes) followed by the given pixel bytes.
inline std::vector<uint8_t> make_bmp(int32_t width, int32_t height, uint16_t bit_count,
                                     const std::vector<uint8_t>& pixels, uint32_t pixel_offset = 54)
{
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put_u32(out, uint32_t(54 + pixels.size()));
    put_u16(out, 0);
    put_u16(out, 0);
    put_u32(out, pixel_offset);
    put_u32(out, 40);
    put_u32(out, uint32_t(width));
    put_u32(out, uint32_t(height));
    put_u16(out, 1);
    put_u16(out, bit_count);
    put_u32(out, 0);
    put_u32(out, uint32_t(pixels.size()));
    put_u32(out, 2835);
    put_u32(out, 2835);
    put_u32(out, 0);
    put_u32(out, 0);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

inline void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Runs the test inside a fresh folder that holds "textures/", and goes back afterwards.
class scratch_folder : public testing::Test
{
protected:
    std::filesystem::path m_previous;
    std::filesystem::path m_root;

    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "kiln_bmp_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        std::filesystem::create_directories(m_root / "textures");
        std::filesystem::current_path(m_root);
    }

    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // Writes textures/<name>; returns the path relative to the working folder.
    std::string texture(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        write_file(m_root / "textures" / name, bytes);
        return "textures/" + name;
    }
};
}
