#pragma once
// Uncompressed BMP files as the engine reads them: the 54-byte header, pixels at offset 54,
// bottom row first, no palette.

#include <cairo.h>

#include <filesystem>

enum class bmp_kind
{
    rgb,         // 24 bits, opaque
    rgba,        // 32 bits with straight (not premultiplied) alpha
    white_alpha, // 32 bits, white everywhere: only the alpha of the drawing is kept
};

// Writes an image surface (Cairo's ARGB32 format); throws std::runtime_error on failure.
void write_bmp(const std::filesystem::path& path, cairo_surface_t* surface, bmp_kind kind);
