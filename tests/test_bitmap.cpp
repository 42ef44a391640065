// The BMP reader: the pixel layouts it produces, read_bitmap_size, and the malformed files
// that must load as unreadable without touching memory they do not own.

#include "kiln2/kiln_bitmap.h"

#include "test_bitmap_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using bmp_test::make_bmp;

namespace
{
using bitmap_reader = bmp_test::scratch_folder;

std::vector<uint8_t> pixels_of(const c_bitmap& b)
{
    return std::vector<uint8_t>(b.m_p_pixels, b.m_p_pixels + b.get_pixel_bytes());
}
}

TEST_F(bitmap_reader, ValidLayouts)
{
    struct row
    {
        const char* name;
        std::vector<uint8_t> file;
        uint8_t channels;
        uint16_t width, height;
        uint32_t stride;
        std::vector<uint8_t> pixels;
    };
    const row rows[] = {
        // Rows keep their two padding bytes; blue and red swap in every pixel.
        {"24-bit 2x2 with padding",
         make_bmp(2, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
         3, 2, 2, 8,
         {3, 2, 1, 6, 5, 4, 7, 8, 11, 10, 9, 14, 13, 12, 15, 16}},
        // Exactly three bytes after the headers, unpadded.
        {"8-bit 3x1", make_bmp(3, 1, 8, {7, 8, 9}), 2, 3, 1, 4, {7, 8, 9}},
        {"4-bit low nibble first", make_bmp(2, 2, 4, {0x21, 0x43}), 1, 2, 2, 4, {1, 2, 3, 4}},
        // The last pixel of an odd count lies in the low half of one more byte.
        {"4-bit odd count", make_bmp(3, 1, 4, {0x21, 0xf3}), 1, 3, 1, 4, {1, 2, 3}},
        {"32-bit byte swap", make_bmp(2, 1, 32, {10, 20, 30, 40, 1, 2, 3, 4}), 4, 2, 1, 8,
         {30, 20, 10, 40, 3, 2, 1, 4}},
        {"trailing bytes ignored", make_bmp(1, 1, 24, {1, 2, 3, 0, 99, 99}), 3, 1, 1, 4, {3, 2, 1, 0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        c_bitmap b;
        ASSERT_TRUE(b.load(texture("t.bmp", r.file)));
        EXPECT_EQ(b.m_channels, r.channels);
        EXPECT_EQ(b.m_width, r.width);
        EXPECT_EQ(b.m_height, r.height);
        EXPECT_EQ(b.m_stride, r.stride);
        EXPECT_EQ(pixels_of(b), r.pixels);
    }
}

TEST_F(bitmap_reader, WidestRowDoesNotWrap)
{
    // 16384 pixels of 32 bits make a 65536-byte row, one more than 16 bits hold.
    std::vector<uint8_t> row(16384 * 4, 0);
    row[0] = 1;
    row[row.size() - 2] = 7; // red of the last pixel
    c_bitmap b;
    ASSERT_TRUE(b.load(texture("wide.bmp", make_bmp(16384, 1, 32, row))));
    EXPECT_EQ(b.m_stride, 65536u);
    EXPECT_EQ(b.m_width, 16384);
    EXPECT_EQ(b.m_p_pixels[2], 1);
    EXPECT_EQ(b.m_p_pixels[row.size() - 4], 7);
}

// Every refused file loads as nothing and says why; read_bitmap_size refuses it too, leaving
// its outputs as they were.
TEST_F(bitmap_reader, MalformedFilesLoadAsUnreadable)
{
    struct row
    {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason;
    };
    std::vector<uint8_t> header_only = make_bmp(4, 4, 24, {});
    std::vector<uint8_t> short_header(header_only.begin(), header_only.begin() + 40);
    std::vector<uint8_t> rle8 = make_bmp(2, 1, 8, {2, 7, 0, 1});
    rle8[30] = 1; // compression: RLE8
    std::vector<uint8_t> bitfields = make_bmp(1, 1, 32, {1, 2, 3, 4});
    bitfields[30] = 3;
    const char* too_short = "shorter than its pixels";
    const row rows[] = {
        {"24-bit missing its last byte", make_bmp(2, 2, 24, std::vector<uint8_t>(15, 1)), too_short},
        {"32-bit missing a pixel", make_bmp(2, 2, 32, std::vector<uint8_t>(12, 1)), too_short},
        {"8-bit missing a pixel", make_bmp(3, 3, 8, std::vector<uint8_t>(8, 1)), too_short},
        {"4-bit odd count without its last byte", make_bmp(3, 1, 4, {0x21}), too_short},
        {"headers only", header_only, too_short},
        {"shorter than the headers", short_header, "shorter than its headers"},
        {"empty file", {}, "shorter than its headers"},
        {"negative height (top-down rows)", make_bmp(2, -2, 24, std::vector<uint8_t>(16, 1)), "top-down rows"},
        {"1 bit per pixel", make_bmp(8, 1, 1, std::vector<uint8_t>(4, 0xff)), "unsupported bit count 1"},
        {"16 bits per pixel", make_bmp(2, 1, 16, std::vector<uint8_t>(4, 1)), "unsupported bit count 16"},
        {"bit count 0", make_bmp(2, 1, 0, std::vector<uint8_t>(8, 1)), "unsupported bit count 0"},
        // The pixels lie elsewhere (a larger header, a colour table): read from 54 they would be
        // wrong pixels.
        {"pixel offset 138", make_bmp(1, 1, 32, std::vector<uint8_t>(88, 1), 138), "pixel data at offset 138, not 54"},
        {"pixel offset 1078", make_bmp(1, 1, 8, std::vector<uint8_t>(1028, 1), 1078),
         "pixel data at offset 1078, not 54"},
        {"run-length coded", rle8, "compressed pixels (compression 1)"},
        {"bit fields", bitfields, "compressed pixels (compression 3)"},
        // The 16-bit stride wraps to 0 here; the swap loop would write far past the buffer.
        {"width 21845 at 24 bits", make_bmp(21845, 1, 24, std::vector<uint8_t>(65536, 1)),
         "unsupported size 21845 x 1"},
        {"width 16385", make_bmp(16385, 1, 8, std::vector<uint8_t>(16385, 1)), "unsupported size 16385 x 1"},
        {"height 16385", make_bmp(1, 16385, 8, std::vector<uint8_t>(16385, 1)), "unsupported size 1 x 16385"},
        {"zero width", make_bmp(0, 4, 24, std::vector<uint8_t>(16, 1)), "unsupported size 0 x 4"},
        {"zero height", make_bmp(4, 0, 24, std::vector<uint8_t>(16, 1)), "unsupported size 4 x 0"},
        {"negative width", make_bmp(-4, 1, 32, std::vector<uint8_t>(16, 1)), "unsupported size -4 x 1"},
        // 65536 x 65536 would fit no buffer; its low 16 bits would read as 0 x 0.
        {"width and height 65536", make_bmp(65536, 65536, 32, std::vector<uint8_t>(64, 1)),
         "unsupported size 65536 x 65536"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        c_bitmap b;
        EXPECT_FALSE(b.load(texture("bad.bmp", r.file)));
        EXPECT_EQ(b.m_error, r.reason);
        EXPECT_EQ(b.m_channels, c_bitmap::channels_none);
        EXPECT_EQ(b.m_p_pixels, nullptr);
        EXPECT_EQ(b.m_width, 0);
        EXPECT_EQ(b.m_height, 0);
        uint16_t w = 11, h = 12;
        EXPECT_FALSE(read_bitmap_size("bad.bmp", w, h));
        EXPECT_EQ(w, 11);
        EXPECT_EQ(h, 12);
    }
}

TEST_F(bitmap_reader, MissingFileOrFolderAndReloading)
{
    c_bitmap b;
    EXPECT_FALSE(b.load("textures/none.bmp"));
    EXPECT_FALSE(b.load("textures"));
    EXPECT_EQ(b.m_p_pixels, nullptr);

    // A second load replaces the first image; a failed one leaves the bitmap empty.
    ASSERT_TRUE(b.load(texture("a.bmp", make_bmp(1, 1, 32, {1, 2, 3, 4}))));
    ASSERT_TRUE(b.load(texture("b.bmp", make_bmp(2, 1, 8, {5, 6}))));
    EXPECT_EQ(pixels_of(b), (std::vector<uint8_t>{5, 6}));
    EXPECT_FALSE(b.load(texture("c.bmp", make_bmp(2, 1, 16, {5, 6, 7, 8}))));
    EXPECT_EQ(b.m_p_pixels, nullptr);
    EXPECT_EQ(b.m_channels, c_bitmap::channels_none);
}

TEST_F(bitmap_reader, ReadBitmapSize)
{
    texture("big.bmp", make_bmp(1024, 512, 32, std::vector<uint8_t>(1024 * 512 * 4, 0)));
    uint16_t w = 1, h = 2;
    EXPECT_TRUE(read_bitmap_size("big.bmp", w, h));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 512);

    texture("c1/deep.bmp", make_bmp(3, 5, 8, std::vector<uint8_t>(15, 0)));
    EXPECT_TRUE(read_bitmap_size("c1/deep.bmp", w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 5);

    // Outputs unchanged when there is nothing to read.
    w = 11;
    h = 12;
    EXPECT_FALSE(read_bitmap_size("missing.bmp", w, h));
    EXPECT_FALSE(read_bitmap_size("c1", w, h));
    EXPECT_EQ(w, 11);
    EXPECT_EQ(h, 12);
}

TEST(bitmap_host, LittleEndianHost)
{
    // The byte swaps above assume the build machines are little-endian.
    EXPECT_FALSE(is_big_endian());
}
