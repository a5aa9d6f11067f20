#pragma once

#include <cstdint>

namespace karvelo {

// Pictures larger than this are refused before their pixels are allocated,
// so that a damaged or hostile header cannot claim gigabytes.
constexpr uint32_t kMaxPictureSide = 32767;
constexpr uint64_t kMaxPicturePixels = uint64_t(1) << 26;
// A JPEG 2000 image cut into more tiles than this takes seconds to decode
// for nothing; real pictures use far fewer.
constexpr uint64_t kMaxJpeg2000Tiles = 4096;

} // namespace karvelo
