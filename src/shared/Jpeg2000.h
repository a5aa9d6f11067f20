#pragma once

#include <string>

class QImage;

namespace karvelo {

// Decodes a JPEG 2000 file (a JP2 file or a bare J2K code stream, told apart
// by their signatures) into an RGB bitmap; a null image on failure.
QImage DecodeJpeg2000(const std::string& path);

// Turns a JPEG 2000 file into a Windows bitmap file at destination.
// Returns true when the bitmap file was written.
bool ImageTranscode(const std::string& source, const std::string& destination);

} // namespace karvelo
