#pragma once

#include <QImage>
#include <filesystem>
#include <string>

namespace karvelo::test {

// How a generated PNG is laid out.
struct PngLayout {
    int colorType;
    int bitDepth;
    bool interlaced = false;
    bool transparency = false; // a tRNS chunk
};

// A sample of the pattern, spread over the whole range of the bit depth.
unsigned SampleAt(int x, int y, int channel, int bitDepth);

// Writes a PNG of the layout with a pattern that covers the sample range,
// including fully transparent, half-transparent and opaque pixels where the
// layout has alpha; with a tRNS chunk the colour at (1, 0) is transparent.
void WritePatternPng(const std::filesystem::path& path, const PngLayout& layout, int width,
                     int height);

// Writes one 8-bit RGBA pixel as a PNG.
void WriteRgbaPixelPng(const std::filesystem::path& path, QRgb rgb, int alpha);

// Writes a lossless JPEG 2000 file (a JP2 file or a bare code stream).
// `extraComponents` zero-filled components follow red, green and blue.
void WriteJpeg2000(const std::filesystem::path& path, const QImage& image, bool jp2Box,
                   int extraComponents = 0);

// A small one-frame GIF.
std::string TinyGif();

// A placeable Windows metafile and an enhanced metafile, each a filled
// rectangle of the colour (0xRRGGBB) on a 100 x 50 unit canvas.
std::string RectangleWmf(uint32_t rgb);
std::string RectangleEmf(uint32_t rgb);

// A pattern image with every pixel different enough to tell them apart.
QImage PatternImage(int width, int height);

} // namespace karvelo::test
