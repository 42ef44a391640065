/*
 * Turns a Cairo ARGB32 image surface into an uncompressed BMP file. write_bmp builds the whole
 * file in memory first: a 14-byte file header and a 40-byte info header, which make the 54-byte
 * pixel offset, followed by the rows from bottom to top, each padded to 4 bytes. It then writes
 * the buffer out in one go. put_u16 and put_u32 emit little-endian fields, and unpremultiply
 * undoes Cairo's premultiplied alpha for the 32-bit kinds.
 */
#include "bmp_writer.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace
{
void put_u16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put_u32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// This rounds to nearest. For c 64 and a 128, (16320 + 64) / 128 gives 128. A fully transparent
// pixel gives 0 instead of dividing by zero.
uint8_t unpremultiply(uint32_t c, uint32_t a) { return static_cast<uint8_t>(a ? (c * 255 + a / 2) / a : 0); }
}

void write_bmp(const std::filesystem::path& path, cairo_surface_t* surface, bmp_kind kind)
{
    // Flushing makes pending drawing reach the pixel data before it is read.
    cairo_surface_flush(surface);
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        throw std::runtime_error("not an ARGB32 surface: " + path.string());
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int source_stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);

    const uint32_t bits = kind == bmp_kind::rgb ? 24 : 32;
    // Each row is rounded up to a multiple of 4 bytes. For width 5 at 24 bits, (120 + 31) >> 5 is
    // 4, and 4 << 2 is 16 bytes: 15 bytes of pixels and 1 byte of padding.
    const uint32_t stride = ((bits * uint32_t(width) + 31) >> 5) << 2;
    const uint32_t image_size = stride * uint32_t(height);

    std::vector<uint8_t> out;
    out.reserve(54 + image_size);
    out.push_back('B');
    out.push_back('M');
    put_u32(out, 54 + image_size); // file size
    put_u16(out, 0);
    put_u16(out, 0);
    put_u32(out, 54); // pixel data offset
    put_u32(out, 40); // info header size
    put_u32(out, uint32_t(width));
    put_u32(out, uint32_t(height)); // positive: bottom row first
    put_u16(out, 1);                // planes
    put_u16(out, static_cast<uint16_t>(bits));
    put_u32(out, 0); // uncompressed
    put_u32(out, image_size);
    put_u32(out, 2835); // 72 dots per inch
    put_u32(out, 2835);
    put_u32(out, 0);
    put_u32(out, 0);

    for (int y = height - 1; y >= 0; --y) {
        // Each ARGB32 pixel is one native-endian word with alpha in the top byte, hence the
        // shifts.
        const auto* row = reinterpret_cast<const uint32_t*>(data + std::size_t(source_stride) * y);
        const std::size_t row_start = out.size();
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint8_t r = unpremultiply((p >> 16) & 0xff, a);
            uint8_t g = unpremultiply((p >> 8) & 0xff, a);
            uint8_t b = unpremultiply(p & 0xff, a);
            if (kind == bmp_kind::white_alpha)
                r = g = b = 255;
            if (kind == bmp_kind::rgb) {
                // Whatever is not opaque shows over black.
                r = static_cast<uint8_t>((p >> 16) & 0xff);
                g = static_cast<uint8_t>((p >> 8) & 0xff);
                b = static_cast<uint8_t>(p & 0xff);
            }
            // BMP stores each pixel as blue, green, red, then alpha.
            out.push_back(b);
            out.push_back(g);
            out.push_back(r);
            if (bits == 32)
                out.push_back(static_cast<uint8_t>(a));
        }
        while (out.size() - row_start < stride)
            out.push_back(0);
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    file.close();
    // Checking the stream after close catches a failure on open, on write or on the final flush.
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}
