/*
 * Decodes JPEG 2000 files with OpenJPEG into a 32-bit RGB QImage. DecodeJpeg2000 first checks the
 * file's signature and counts tiles from the raw size marker. It then reads the header, rejects
 * pictures over the PictureLimits sizes, asks the codec for only the first one or three components
 * and hands the result to ToRgb, which samples them into 8-bit colour or grey. The deleters let
 * unique_ptr free OpenJPEG's codec, stream and image on every early return. ImageTranscode runs
 * the same decode and saves a BMP.
 */
#include "shared/Jpeg2000.h"

#include "shared/PictureLimits.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <openjpeg.h>
#include <vector>

namespace karvelo {

namespace {

struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

// The code stream format from the file's first bytes.
bool FormatOf(const std::string& path, OPJ_CODEC_FORMAT& format) {
    static constexpr std::array<unsigned char, 4> kCodeStream{0xFF, 0x4F, 0xFF, 0x51};
    static constexpr std::array<unsigned char, 8> kJp2Box{0x00, 0x00, 0x00, 0x0C,
                                                          'j',  'P',  ' ',  ' '};
    std::array<unsigned char, 8> head{};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    const size_t got = std::fread(head.data(), 1, head.size(), file);
    std::fclose(file);
    // A bare code stream starts with the SOC and SIZ markers, so four bytes decide it.
    if (got >= kCodeStream.size() &&
        std::equal(kCodeStream.begin(), kCodeStream.end(), head.begin())) {
        format = OPJ_CODEC_J2K;
        return true;
    }
    // Only a file giving all eight bytes can match the start of the JP2 signature box.
    if (got == kJp2Box.size() && head == kJp2Box) {
        format = OPJ_CODEC_JP2;
        return true;
    }
    return false;
}

// A component's sample at an image position, scaled to 8 bits.
int Sample8(const opj_image_comp_t& comp, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    // Components may be subsampled, so image positions scale to the component's size: in a
    // 100-wide picture with a 50-wide component, x 99 maps to 49. The min keeps the index inside
    // the component.
    const uint32_t cx = std::min<uint64_t>(uint64_t(x) * comp.w / width, comp.w - 1);
    const uint32_t cy = std::min<uint64_t>(uint64_t(y) * comp.h / height, comp.h - 1);
    int64_t value = comp.data[size_t(cy) * comp.w + cx];
    // Signed samples shift by half their range, so 8-bit -128 becomes 0 and 127 becomes 255.
    if (comp.sgnd)
        value += int64_t(1) << (comp.prec - 1);
    const int64_t top = (int64_t(1) << comp.prec) - 1;
    // Clamps, then scales to 0 to 255: a 12-bit 4095 gives 255 and 2048 gives 127.
    return int(std::clamp<int64_t>(value, 0, top) * 255 / top);
}

bool UsableComponent(const opj_image_comp_t& comp) {
    // A precision of at most 31 keeps the shifts in Sample8 within int64.
    return comp.data && comp.w > 0 && comp.h > 0 && comp.prec >= 1 && comp.prec <= 31;
}

QImage ToRgb(const opj_image_t& image) {
    // The first component sets the picture size, and the others are resampled to it.
    const opj_image_comp_t& first = image.comps[0];
    const uint32_t width = first.w;
    const uint32_t height = first.h;
    // Three or more components are read as red, green and blue, and any beyond those are ignored;
    // fewer give grey from the first.
    const bool colour = image.numcomps >= 3;
    const uint32_t used = colour ? 3 : 1;
    for (uint32_t c = 0; c < used; ++c)
        if (!UsableComponent(image.comps[c]))
            return {};
    QImage rgb(int(width), int(height), QImage::Format_RGB32);
    // A null QImage here means the bitmap could not be allocated.
    if (rgb.isNull())
        return {};
    for (uint32_t y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(rgb.scanLine(int(y)));
        for (uint32_t x = 0; x < width; ++x) {
            const int r = Sample8(image.comps[0], x, y, width, height);
            line[x] = colour ? qRgb(r, Sample8(image.comps[1], x, y, width, height),
                                    Sample8(image.comps[2], x, y, width, height))
                             : qRgb(r, r, r);
        }
    }
    return rgb;
}

// Swallows OpenJPEG's messages so that decoding prints nothing.
void Quiet(const char*, void*) {}

uint32_t BigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The number of tiles from the code stream's size marker, read before the
// decoder sets up per-tile state (which takes long for many tiles); 0 when
// the marker is not near the start of the file.
uint64_t TileCount(const std::string& path) {
    constexpr size_t kLookAhead = 1 << 20;
    constexpr unsigned char kSiz[] = {0xFF, 0x4F, 0xFF, 0x51};
    std::vector<unsigned char> head(kLookAhead);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    // Keeps only the bytes actually read, so a short file gives a short buffer.
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    const auto at = std::search(head.begin(), head.end(), std::begin(kSiz), std::end(kSiz));
    // Marker, length and capabilities, then eight 32-bit sizes and offsets.
    if (head.end() - at < 4 + 4 + 32)
        return 0;
    // Skips the SOC marker, the SIZ marker, Lsiz and Rsiz to reach the picture width.
    const unsigned char* siz = &*at + 8;
    const uint64_t width = BigEndian32(siz), height = BigEndian32(siz + 4);
    const uint64_t tileWidth = BigEndian32(siz + 16), tileHeight = BigEndian32(siz + 20);
    const uint64_t tileX = BigEndian32(siz + 24), tileY = BigEndian32(siz + 28);
    // A zero tile size or a tile origin outside the picture counts as no marker.
    if (tileWidth == 0 || tileHeight == 0 || tileX >= width || tileY >= height)
        return 0;
    // Ceiling division on each axis: 1000 by 600 with 256 by 256 tiles and origin 0 gives 4 times
    // 3, or 12 tiles.
    return ((width - tileX + tileWidth - 1) / tileWidth) *
           ((height - tileY + tileHeight - 1) / tileHeight);
}

} // namespace

QImage DecodeJpeg2000(const std::string& path) {
    OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
    // A count of 0, also when the marker lies beyond the first MiB, rejects the file.
    const uint64_t tiles = TileCount(path);
    if (!FormatOf(path, format) || tiles == 0 || tiles > kMaxJpeg2000Tiles)
        return {};
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(
        opj_stream_create_default_file_stream(path.c_str(), OPJ_TRUE));
    std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_decompress(format));
    if (!stream || !codec)
        return {};
    opj_set_info_handler(codec.get(), Quiet, nullptr);
    opj_set_warning_handler(codec.get(), Quiet, nullptr);
    opj_set_error_handler(codec.get(), Quiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters))
        return {};

    opj_image_t* header = nullptr;
    const bool headerRead = opj_read_header(stream.get(), codec.get(), &header);
    // The header image is owned at once, so it is freed even when reading failed partway.
    std::unique_ptr<opj_image_t, ImageDeleter> image(header);
    if (!headerRead || !image || image->numcomps == 0 || image->x1 <= image->x0 ||
        image->y1 <= image->y0)
        return {};
    const uint64_t width = image->x1 - image->x0;
    const uint64_t height = image->y1 - image->y0;
    // Checked on the header alone, before decoding allocates any samples.
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        return {};
    // Only the components shown are decoded: a header may announce
    // thousands, each as large as the picture.
    static constexpr OPJ_UINT32 kShown[] = {0, 1, 2};
    const OPJ_UINT32 shown = image->numcomps >= 3 ? 3 : 1;
    if (!opj_set_decoded_components(codec.get(), shown, kShown, OPJ_FALSE))
        return {};
    if (!opj_decode(codec.get(), stream.get(), image.get()) ||
        !opj_end_decompress(codec.get(), stream.get()))
        return {};
    return ToRgb(*image);
}

bool ImageTranscode(const std::string& source, const std::string& destination) {
    const QImage image = DecodeJpeg2000(source);
    // Writes BMP whatever the destination's extension says.
    return !image.isNull() && image.save(QString::fromStdString(destination), "BMP");
}

} // namespace karvelo
