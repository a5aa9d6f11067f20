#include "shared/PngDecoder.h"

#include "shared/PictureLimits.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <png.h>
#include <sys/stat.h>
#include <vector>

namespace karvelo {

namespace {

// The pixels as libpng delivers them after our transformations: 8 or 16 bits
// per sample (16-bit samples low byte first), alpha inverted so that 0 means
// opaque.
struct PngPixels {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    size_t bytesPerPixel = 0;
    std::vector<png_byte> buffer;
    std::vector<png_bytep> rows;
};

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// The most pixels a PNG file of this size is believed to hold. Deflate packs
// a plain area a thousandfold, so a header of a few hundred bytes could
// otherwise claim hundreds of megabytes; real pictures, even flat
// screenshots, hold far fewer pixels per byte of file than this allows.
uint64_t PixelLimit(uint64_t fileSize) {
    constexpr uint64_t kPixelsPerFileByte = 32;
    constexpr uint64_t kAlwaysAllowed = uint64_t(1) << 22; // 2048 x 2048
    return std::clamp(fileSize * kPixelsPerFileByte, kAlwaysAllowed, kMaxPicturePixels);
}

// Sizes the pixel buffer and points the rows into it; false when the image
// is too large to hold.
bool AllocatePixels(PngPixels& pixels, uint64_t pixelLimit) {
    const uint64_t pixelCount = uint64_t(pixels.width) * pixels.height;
    if (pixels.bytesPerPixel == 0 || pixelCount > pixelLimit)
        return false;
    try {
        pixels.buffer.resize(pixelCount * pixels.bytesPerPixel);
        pixels.rows.resize(pixels.height);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const size_t stride = size_t(pixels.width) * pixels.bytesPerPixel;
    for (png_uint_32 i = 0; i < pixels.height; ++i)
        pixels.rows[i] = pixels.buffer.data() + stride * i;
    return true;
}

// Runs libpng over the open file. A libpng error jumps back here; nothing
// between the jump and its target owns resources except the read structures,
// which are destroyed on both paths.
bool ReadPng(FILE* file, uint64_t pixelLimit, PngPixels& pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_init_io(png, file);
    png_set_read_status_fn(png, nullptr);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    png_set_invert_alpha(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE && bitDepth <= 8)
        png_set_expand(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png);
    if (bitDepth < 8)
        png_set_packing(png);
    if (bitDepth == 16)
        png_set_swap(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    png_get_IHDR(png, info, &pixels.width, &pixels.height, &pixels.bitDepth, &colorType, nullptr,
                 nullptr, nullptr);
    pixels.bytesPerPixel = png_get_rowbytes(png, info) / pixels.width;
    if (!AllocatePixels(pixels, pixelLimit)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_read_image(png, pixels.rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Gives the bitmap the size of the image; its pixels inside the new size stay
// and the rest is white. False when the bitmap could not be allocated (it is
// left as it was).
bool SizeTarget(QImage& bitmap, int width, int height) {
    if (bitmap.width() == width && bitmap.height() == height &&
        bitmap.format() == QImage::Format_RGB32)
        return true;
    QImage sized(width, height, QImage::Format_RGB32);
    if (sized.isNull())
        return false;
    sized.fill(Qt::white);
    if (!bitmap.isNull()) {
        QPainter painter(&sized);
        painter.drawImage(0, 0, bitmap);
    }
    bitmap = std::move(sized);
    return true;
}

// One channel of a pixel as an 8-bit value.
inline int Sample(const png_byte* pixel, int channel, bool wide) {
    if (!wide)
        return pixel[channel];
    const int value = pixel[2 * channel] | (pixel[2 * channel + 1] << 8);
    return (value * 255 + 32767) / 65535;
}

inline int Blend(int background, int source, int invertedAlpha) {
    return (background * invertedAlpha + source * (255 - invertedAlpha)) / 255;
}

// Writes the decoded pixels into the bitmap's scan lines: opaque pixels
// replace the background, transparent ones leave it, and the others are
// blended with it.
void Compose(const PngPixels& pixels, QImage& bitmap) {
    const bool wide = pixels.bitDepth == 16;
    const int channels = int(pixels.bytesPerPixel / (wide ? 2 : 1));
    const bool colour = channels >= 3;
    const bool alpha = channels == 2 || channels == 4;
    for (png_uint_32 y = 0; y < pixels.height; ++y) {
        const png_byte* source = pixels.rows[y];
        auto* target = reinterpret_cast<QRgb*>(bitmap.scanLine(int(y)));
        for (png_uint_32 x = 0; x < pixels.width; ++x, source += pixels.bytesPerPixel) {
            const int r = Sample(source, 0, wide);
            const int g = colour ? Sample(source, 1, wide) : r;
            const int b = colour ? Sample(source, 2, wide) : r;
            const int a = alpha ? Sample(source, channels - 1, wide) : 0;
            if (a == 0) {
                target[x] = qRgb(r, g, b);
            } else if (a != 255) {
                const QRgb d = target[x];
                target[x] =
                    qRgb(Blend(qRed(d), r, a), Blend(qGreen(d), g, a), Blend(qBlue(d), b, a));
            }
        }
    }
}

} // namespace

bool DecodePng(const std::string& path, QImage& bitmap) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    struct stat st {};
    if (::fstat(::fileno(file.get()), &st) != 0)
        return false;
    PngPixels pixels;
    if (!ReadPng(file.get(), PixelLimit(uint64_t(st.st_size)), pixels) ||
        !SizeTarget(bitmap, int(pixels.width), int(pixels.height)))
        return false;
    Compose(pixels, bitmap);
    return true;
}

} // namespace karvelo
