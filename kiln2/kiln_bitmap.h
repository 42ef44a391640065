#pragma once
// BMP reading: uncompressed 4, 8, 24 and 32-bit images whose pixels follow the two headers
// directly (offset 54), stored bottom row first. Rows stay in that order, in the layout the
// texture upload expects. Decoding needs no OpenGL context.
//
// The reader opens whatever file a document or a person names, so every size is checked
// before anything is allocated: a malformed or truncated file is a failed load, never a read
// past a buffer or an upload of bytes that were not in the file.

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline bool is_big_endian()
{
    const uint16_t one = 1;
    return *reinterpret_cast<const uint8_t*>(&one) != 1;
}

namespace kiln::bitmap_detail
{
constexpr long header_size = 54;
// Large enough for any texture we draw; larger claims come from broken files.
constexpr int32_t max_extent = 16384;

inline uint16_t read_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline uint32_t read_u32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline int32_t read_i32(const uint8_t* p) { return static_cast<int32_t>(read_u32(p)); }

// The fields of the two headers that the reader uses.
struct header
{
    uint32_t pixel_offset = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bit_count = 0;
    uint32_t compression = 0;
};

// The info header this reader knows; older, smaller ones (12 bytes in OS/2 files) hold
// 16-bit sizes and no compression, so their fields lie elsewhere.
constexpr uint32_t info_header_size = 40;
constexpr std::size_t info_header_at = 14;

// Empty when the two headers were read, else why not. The info header's size is read first:
// a smaller header leaves nothing where its fields would be read.
inline std::string read_header(std::FILE* file, header& out)
{
    uint8_t bytes[header_size];
    const std::size_t got = std::fread(bytes, 1, sizeof(bytes), file);
    if (got >= info_header_at + 4 && read_u32(bytes + info_header_at) < info_header_size)
        return "unsupported header";
    if (got != sizeof(bytes))
        return "shorter than its headers";
    out.pixel_offset = read_u32(bytes + 10);
    out.width = read_i32(bytes + 18);
    out.height = read_i32(bytes + 22);
    out.bit_count = read_u16(bytes + 28);
    out.compression = read_u32(bytes + 30);
    return std::string();
}

// Bytes left after the current position; -1 when the file cannot be measured.
inline long remaining_bytes(std::FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long end = std::ftell(file);
    if (end < 0 || std::fseek(file, here, SEEK_SET) != 0)
        return -1;
    return end - here;
}

// What a file that passed the checks holds: its layout and the bytes of pixel data to read.
struct layout
{
    uint8_t channels = 0;
    uint32_t stride = 0;
    uint64_t file_bytes = 0;
};

// The one judgement of a file, shared by the reader and read_bitmap_size so that they never
// disagree. Reads the headers and measures the rest of the file, never the pixels. Empty when
// the file is accepted, else the reason it is not. Only the forms the reader decodes right
// pass: any other would come out as wrong pixels without a word.
inline std::string check(std::FILE* file, header& h, layout& out)
{
    std::string refused = read_header(file, h);
    if (!refused.empty())
        return refused;
    switch (h.bit_count) {
    case 4:
        out.channels = 1;
        break;
    case 8:
        out.channels = 2;
        break;
    case 24:
        out.channels = 3;
        break;
    case 32:
        out.channels = 4;
        break;
    default:
        return "unsupported bit count " + std::to_string(h.bit_count);
    }
    if (h.compression != 0)
        return "compressed pixels (compression " + std::to_string(h.compression) + ")";
    // A larger header or a colour table puts the pixels elsewhere.
    if (h.pixel_offset != header_size)
        return "pixel data at offset " + std::to_string(h.pixel_offset) + ", not 54";
    if (h.height < 0)
        return "top-down rows";
    // Absurd sizes are refused before any allocation.
    if (h.width <= 0 || h.height <= 0 || h.width > max_extent || h.height > max_extent)
        return "unsupported size " + std::to_string(h.width) + " x " + std::to_string(h.height);

    const uint64_t count = uint64_t(h.width) * uint64_t(h.height);
    const uint64_t stride = ((uint64_t(h.bit_count) * uint64_t(h.width) + 31) >> 5) << 2;
    out.stride = static_cast<uint32_t>(stride);
    switch (out.channels) {
    case 1:
        out.file_bytes = (count + 1) / 2; // an odd count still needs the last pixel's byte
        break;
    case 2:
        out.file_bytes = count;
        break;
    case 3:
        out.file_bytes = stride * uint64_t(h.height);
        break;
    default:
        out.file_bytes = count * 4;
        break;
    }
    const long available = remaining_bytes(file);
    if (available < 0 || uint64_t(available) < out.file_bytes)
        return "shorter than its pixels";
    return std::string();
}
}

class c_bitmap
{
public:
    enum : uint8_t
    {
        channels_none = 0,
        channels_4_bit = 1, // one byte per pixel, values 0 to 15
        channels_8_bit = 2, // one byte per pixel
        channels_rgb = 3,
        channels_rgba = 4,
    };

    uint8_t m_channels = channels_none;
    uint8_t* m_p_pixels = nullptr;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
    // Padded length of one file row. 32 bits wide: a 16384-pixel 32-bit row is 65536 bytes.
    uint32_t m_stride = 0;

    c_bitmap() = default;
    c_bitmap(const c_bitmap&) = delete;
    c_bitmap& operator=(const c_bitmap&) = delete;
    ~c_bitmap() { release(); }

    // Why the last load refused its file ("compressed pixels (compression 1)" and the like);
    // empty after a success and when the file could not be opened at all.
    std::string m_error;

    // False when the file cannot be opened or is not a bitmap this reader accepts; the
    // bitmap is then left empty.
    bool load(const std::string& path)
    {
        release();
        m_error.clear();
        c_file file;
        c_file::read_status status;
        if (!file.open_for_reading(path, status))
            return false;
        if (!read(file.stream())) {
            release();
            return false;
        }
        return true;
    }

    void release()
    {
        delete[] m_p_pixels;
        m_p_pixels = nullptr;
        m_channels = channels_none;
        m_width = 0;
        m_height = 0;
        m_stride = 0;
    }

    // Bytes held in pixels.
    std::size_t get_pixel_bytes() const
    {
        const std::size_t count = std::size_t(m_width) * m_height;
        switch (m_channels) {
        case channels_4_bit:
        case channels_8_bit:
            return count;
        case channels_rgb:
            return std::size_t(m_stride) * m_height;
        case channels_rgba:
            return count * 4;
        default:
            return 0;
        }
    }

private:
    bool read(std::FILE* file)
    {
        using namespace kiln::bitmap_detail;
        header h;
        layout l;
        m_error = check(file, h, l);
        if (!m_error.empty())
            return false;
        m_width = static_cast<uint16_t>(h.width);
        m_height = static_cast<uint16_t>(h.height);
        m_stride = l.stride;
        m_channels = l.channels;
        const uint64_t file_bytes = l.file_bytes;
        const uint8_t channels = l.channels;
        m_p_pixels = KILN_NEW uint8_t[get_pixel_bytes()];

        // The file may have shrunk since it was measured.
        const bool whole = channels == channels_4_bit ? read_4_bit(file, std::size_t(file_bytes))
                                                      : std::fread(m_p_pixels, 1, std::size_t(file_bytes), file) == file_bytes;
        if (!whole) {
            m_error = "shorter than its pixels";
            return false;
        }
        if (channels == channels_4_bit)
            return true;
        if (channels == channels_rgb)
            swap_rgb();
        else if (channels == channels_rgba)
            swap_rgba();
        return true;
    }

    // Pixel k takes the low four bits of packed byte k / 2 when k is even, the high four
    // bits when k is odd.
    bool read_4_bit(std::FILE* file, std::size_t packed_bytes)
    {
        std::vector<uint8_t> packed(packed_bytes);
        if (std::fread(packed.data(), 1, packed_bytes, file) != packed_bytes)
            return false;
        const std::size_t count = std::size_t(m_width) * m_height;
        for (std::size_t k = 0; k < count; ++k) {
            const uint8_t byte = packed[k / 2];
            m_p_pixels[k] = (k & 1) ? static_cast<uint8_t>(byte >> 4) : static_cast<uint8_t>(byte & 0x0f);
        }
        return true;
    }

    // Blue-green-red becomes red-green-blue; the row padding stays.
    void swap_rgb()
    {
        if (is_big_endian())
            return;
        for (uint32_t j = 0; j < m_height; ++j) {
            uint8_t* row = m_p_pixels + std::size_t(m_stride) * j;
            for (uint32_t i = 0; i < m_width; ++i) {
                uint8_t* p = row + 3 * std::size_t(i);
                const uint8_t t = p[0];
                p[0] = p[2];
                p[2] = t;
            }
        }
    }

    // Blue-green-red-alpha becomes red-green-blue-alpha.
    void swap_rgba()
    {
        const std::size_t count = std::size_t(m_width) * m_height;
        uint8_t* p = m_p_pixels;
        if (!is_big_endian()) {
            for (std::size_t k = 0; k < count; ++k, p += 4) {
                const uint8_t t = p[0];
                p[0] = p[2];
                p[2] = t;
            }
        } else {
            for (std::size_t k = 0; k < count; ++k, p += 4) {
                const uint8_t t = p[0];
                p[0] = p[1];
                p[1] = p[2];
                p[2] = p[3];
                p[3] = t;
            }
        }
    }
};

// The size of "textures/" + name from its headers, without reading its pixels. False, with the
// outputs unchanged, for every file that c_bitmap::load refuses.
inline bool read_bitmap_size(const std::string& name, uint16_t& width, uint16_t& height)
{
    c_file file;
    c_file::read_status status;
    if (!file.open_for_reading("textures/" + name, status))
        return false;
    kiln::bitmap_detail::header h;
    kiln::bitmap_detail::layout l;
    if (!kiln::bitmap_detail::check(file.stream(), h, l).empty())
        return false;
    width = static_cast<uint16_t>(h.width);
    height = static_cast<uint16_t>(h.height);
    return true;
}
