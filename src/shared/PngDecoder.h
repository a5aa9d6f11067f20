#pragma once

#include <string>

class QImage;

namespace karvelo {

// Decodes a PNG file onto a bitmap: the bitmap takes the image's size, and
// half-transparent pixels are blended over the bitmap's current pixels (its
// background). Returns false, leaving no message, when the file cannot be
// opened or read.
bool DecodePng(const std::string& path, QImage& bitmap);

} // namespace karvelo
