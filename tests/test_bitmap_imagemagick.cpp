// The BMP reader against files and a decoder nobody here wrote: ImageMagick writes the forms a
// paint program would (its default with the larger header, colour tables, run-length coding,
// the old small header) and decodes every accepted file; our pixels must match its decode
// exactly, and every form we do not read right must be refused with its reason, by the reader
// and read_bitmap_size alike.

#include "kiln2/kiln_bitmap.h"
#include "kiln2/kiln_texture.h"

#include "test_bitmap_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using bmp_test::make_bmp;

struct bitmap_imagemagick : bmp_test::scratch_folder
{
    void SetUp() override
    {
        scratch_folder::SetUp();
        const std::string convert = KILN_IMAGEMAGICK_CONVERT;
        ASSERT_TRUE(!convert.empty() && convert.find("NOTFOUND") == std::string::npos)
            << "ImageMagick's convert is needed (Debian package imagemagick; tools/dev.sh installs it)";
    }

    // Runs convert with the arguments; false when it fails.
    static bool convert(const std::string& arguments)
    {
        const std::string command = std::string(KILN_IMAGEMAGICK_CONVERT) + " " + arguments + " 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }

    // ImageMagick's decode of a file: RGBA bytes, top row first.
    static std::vector<uint8_t> decode(const std::string& path)
    {
        const std::string raw = path + ".rgba";
        if (!convert(path + " rgba:" + raw))
            return {};
        std::ifstream in(raw, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::vector<uint8_t> read_bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Our pixels in ImageMagick's layout: rows top first, RGBA, no padding.
    static std::vector<uint8_t> as_rgba_top_first(const c_bitmap& b)
    {
        std::vector<uint8_t> out;
        for (int y = b.m_height - 1; y >= 0; --y) {
            for (int x = 0; x < b.m_width; ++x) {
                if (b.m_channels == c_bitmap::channels_rgb) {
                    const uint8_t* p = b.m_p_pixels + std::size_t(b.m_stride) * y + 3 * x;
                    out.insert(out.end(), {p[0], p[1], p[2], 255});
                } else {
                    const uint8_t* p = b.m_p_pixels + (std::size_t(y) * b.m_width + x) * 4;
                    out.insert(out.end(), {p[0], p[1], p[2], p[3]});
                }
            }
        }
        return out;
    }

    // Pseudo-random pixel bytes, the same in every run.
    static std::vector<uint8_t> noise(std::size_t count, uint32_t seed)
    {
        std::vector<uint8_t> bytes(count);
        for (uint8_t& b : bytes) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<uint8_t>(seed >> 16);
        }
        return bytes;
    }
};
}

// 24 and 32 bits with the pixels right after the 54-byte headers, written by ImageMagick and by
// us, odd widths so that 24-bit rows carry padding.
TEST_F(bitmap_imagemagick, AcceptedFormsMatchItsDecodeExactly)
{
    ASSERT_TRUE(convert("-seed 3 -size 7x5 plasma: bmp3:textures/im24.bmp"));
    texture("ours24.bmp", make_bmp(5, 3, 24, noise(16 * 3, 1)));
    texture("ours32.bmp", make_bmp(5, 3, 32, noise(5 * 3 * 4, 2)));
    for (const char* name : {"im24.bmp", "ours24.bmp", "ours32.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string("textures/") + name;
        c_bitmap b;
        ASSERT_TRUE(b.load(path)) << b.m_error;
        const std::vector<uint8_t> theirs = decode(path);
        ASSERT_EQ(theirs.size(), std::size_t(b.m_width) * b.m_height * 4);
        EXPECT_EQ(as_rgba_top_first(b), theirs);
        uint16_t w = 0, h = 0;
        EXPECT_TRUE(read_bitmap_size(name, w, h));
        EXPECT_EQ(w, b.m_width);
        EXPECT_EQ(h, b.m_height);
    }
}

// Forms the reader would read as wrong pixels are refused, each with its reason.
TEST_F(bitmap_imagemagick, OtherFormsAreRefusedWithTheirReason)
{
    const std::string source = "-seed 3 -size 7x5 plasma:";
    ASSERT_TRUE(convert(source + " textures/default24.bmp"));
    ASSERT_TRUE(convert(source + " -alpha set -channel A -evaluate set 50% +channel textures/default32.bmp"));
    ASSERT_TRUE(convert(source + " -colors 12 -type palette bmp3:textures/palette4.bmp"));
    ASSERT_TRUE(convert(source + " -type palette -compress none bmp3:textures/palette8.bmp"));
    ASSERT_TRUE(convert(source + " -type palette -compress RLE bmp3:textures/rle8.bmp"));
    ASSERT_TRUE(convert(source + " -type bilevel bmp3:textures/mono.bmp"));
    // The old 12-byte header: where the bit count would be read lies its width, and a one-pixel
    // file is shorter than the newer headers alone.
    ASSERT_TRUE(convert(source + " bmp2:textures/old24.bmp"));
    ASSERT_TRUE(convert("-size 1x1 xc:red bmp2:textures/old_tiny.bmp"));
    // ImageMagick writes no top-down file: ours, from its 24-bit one with the height negated.
    ASSERT_TRUE(convert(source + " bmp3:textures/up.bmp"));
    std::vector<uint8_t> down = read_bytes("textures/up.bmp");
    ASSERT_GE(down.size(), 54u);
    const int32_t height = -5;
    std::memcpy(&down[22], &height, 4);
    texture("down.bmp", down);
    // ImageMagick writes no RLE4 either: a 4 x 1 one of ours, its 16 colours, then a run of four
    // pixels alternating colours 1 and 2 and the end mark.
    std::vector<uint8_t> rle4_data = noise(16 * 4, 3);
    rle4_data.insert(rle4_data.end(), {4, 0x12, 0, 1});
    std::vector<uint8_t> rle4 = make_bmp(4, 1, 4, rle4_data, 54 + 16 * 4);
    rle4[30] = 2;
    texture("rle4.bmp", rle4);

    struct row
    {
        const char* name;
        std::string reason; // empty: the pixel offset the file names
    };
    const row rows[] = {
        {"default24.bmp", "pixel data at offset 138, not 54"},
        {"default32.bmp", "compressed pixels (compression 3)"},
        {"palette4.bmp", ""},
        {"palette8.bmp", ""},
        {"rle8.bmp", "compressed pixels (compression 1)"},
        {"rle4.bmp", "compressed pixels (compression 2)"},
        {"mono.bmp", "unsupported bit count 1"},
        {"down.bmp", "top-down rows"},
        {"old24.bmp", "unsupported header"},
        {"old_tiny.bmp", "unsupported header"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = std::string("textures/") + r.name;
        std::string reason = r.reason;
        if (reason.empty()) {
            const std::vector<uint8_t> bytes = read_bytes(path);
            ASSERT_GE(bytes.size(), 54u);
            const uint32_t offset = bytes[10] | (bytes[11] << 8) | (bytes[12] << 16) | (uint32_t(bytes[13]) << 24);
            ASSERT_NE(offset, 54u);
            reason = "pixel data at offset " + std::to_string(offset) + ", not 54";
        }
        // ImageMagick itself reads every one of them.
        EXPECT_FALSE(decode(path).empty());
        c_bitmap b;
        EXPECT_FALSE(b.load(path));
        EXPECT_EQ(b.m_error, reason);
        EXPECT_EQ(b.m_p_pixels, nullptr);
        uint16_t w = 1, h = 2;
        EXPECT_FALSE(read_bitmap_size(r.name, w, h));
        EXPECT_EQ(w, 1);
        EXPECT_EQ(h, 2);
    }
}

// A texture in the old form says so in its line, not with a bit count read from its width.
TEST_F(bitmap_imagemagick, OldHeadersGiveTheirReasonInTheTexturesLine)
{
    ASSERT_TRUE(convert("-seed 3 -size 7x5 plasma: bmp2:textures/old.bmp"));
    c_texture texture("old.bmp");
    testing::internal::CaptureStdout();
    texture.load();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR : file read error : old.bmp : unsupported header\n");
    EXPECT_EQ(texture.m_gl_name, 0u);
}
