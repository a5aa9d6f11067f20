/*
 * Builds test pictures on disk or as byte strings. It covers PNGs of any colour type, depth,
 * interlacing and transparency through libpng; JPEG 2000 codestreams or JP2 files through
 * OpenJPEG; a small GIF; WMF and EMF metafiles that fill one rectangle; and a Qt pattern image.
 * PNG pixel values come from SampleAt and AlphaAt, which depend only on position, channel and
 * depth, so tests can recompute any expected sample without reading the file. PngWriter holds the
 * file and libpng structures for one write: callers set the header, write info, write the rows and
 * end. Metafile bytes are assembled little-endian with Put16 and Put32.
 */
#include "shared/TestPictures.h"

#include <cstdio>
#include <memory>
#include <openjpeg.h>
#include <png.h>
#include <stdexcept>
#include <vector>

namespace karvelo::test {

namespace {

// Samples per pixel for a PNG colour type. A palette index counts as one sample, and any type not
// listed falls to 4, which covers RGB with alpha.
int ChannelsOf(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

} // namespace

// Spreads values over the depth's range by taking them modulo 2^depth. For example, x=1, y=0,
// channel 2 gives 37 + 118 = 155 at depth 8, and 155 % 2 = 1 at depth 1.
unsigned SampleAt(int x, int y, int channel, int bitDepth) {
    const unsigned top = (1u << bitDepth) - 1;
    return (unsigned(x) * 37 + unsigned(y) * 101 + unsigned(channel) * 59) % (top + 1);
}

// Alpha cycles through transparent, half-transparent and opaque values.
unsigned AlphaAt(int x, int y, int bitDepth) {
    const unsigned top = (1u << bitDepth) - 1;
    // At depth 8 the table is 0, 255, 128, 85, 255, indexed by (x + 2y) % 5. So (1, 0) is opaque
    // and (0, 1) is half transparent.
    const unsigned values[] = {0, top, top / 2 + 1, top / 3, top};
    return values[(x + 2 * y) % 5];
}

namespace {

// The index counts samples along the row, not bytes. 16-bit samples go high byte first, as PNG
// stores them. Smaller depths pack from the most significant bit: at depth 2, index 5 lands in
// byte 1 with shift 8 - 2*2 = 4. The OR needs the row zeroed beforehand.
void PutSample(std::vector<png_byte>& row, int index, unsigned value, int bitDepth) {
    if (bitDepth == 16) {
        row[size_t(index) * 2] = png_byte(value >> 8);
        row[size_t(index) * 2 + 1] = png_byte(value & 0xFF);
        return;
    }
    if (bitDepth == 8) {
        row[size_t(index)] = png_byte(value);
        return;
    }
    const int perByte = 8 / bitDepth;
    const int shift = 8 - bitDepth * (index % perByte + 1);
    row[size_t(index / perByte)] |= png_byte(value << shift);
}

struct PngWriter {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Opens the file, creates the libpng write and info structures, and points libpng's output at
    // the file. It throws runtime_error if any of the three cannot be made.
    explicit PngWriter(const std::filesystem::path& path) {
        file = std::fopen(path.c_str(), "wb");
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        info = png_create_info_struct(png);
        if (!file || !png || !info)
            throw std::runtime_error("cannot write " + path.string());
        png_init_io(png, file);
    }
    ~PngWriter() {
        // Releases both libpng structures, then closes the file. Because this runs at scope exit,
        // callers need no cleanup on throw.
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
    }
};

} // namespace

void WritePatternPng(const std::filesystem::path& path, const PngLayout& layout, int width,
                     int height) {
    PngWriter writer(path);
    png_set_IHDR(writer.png, writer.info, png_uint_32(width), png_uint_32(height), layout.bitDepth,
                 layout.colorType, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
        // The palette has one entry per possible index. Colour values wrap through png_byte: for
        // example, entry 5 is (265 → 9, 170, 35).
        const int entries = 1 << layout.bitDepth;
        std::vector<png_color> palette(static_cast<size_t>(entries));
        std::vector<png_byte> alpha(static_cast<size_t>(entries));
        for (int i = 0; i < entries; ++i) {
            palette[size_t(i)] = {png_byte(i * 53), png_byte(255 - i * 17), png_byte(i * 7)};
            // Entry alphas come from AlphaAt at row 0, so with tRNS the entries cycle through 0,
            // 255, 128, 85, 255.
            alpha[size_t(i)] = png_byte(AlphaAt(i, 0, 8));
        }
        png_set_PLTE(writer.png, writer.info, palette.data(), entries);
        if (layout.transparency)
            png_set_tRNS(writer.png, writer.info, alpha.data(), entries, nullptr);
    } else if (layout.transparency) {
        png_color_16 key{};
        // The colour of the pixel at (1, 0) is the transparent one.
        key.gray = png_uint_16(SampleAt(1, 0, 0, layout.bitDepth));
        key.red = key.gray;
        key.green = png_uint_16(SampleAt(1, 0, 1, layout.bitDepth));
        key.blue = png_uint_16(SampleAt(1, 0, 2, layout.bitDepth));
        png_set_tRNS(writer.png, writer.info, nullptr, 0, &key);
    }
    png_write_info(writer.png, writer.info);
    // libpng returns 7 for Adam7 and 1 otherwise. Each pass is fed every row, and libpng picks out
    // that pass's pixels, which is why all rows are built up front.
    const int passes = png_set_interlace_handling(writer.png);
    const int channels = ChannelsOf(layout.colorType);
    const bool alpha = layout.colorType & PNG_COLOR_MASK_ALPHA;
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        auto& row = rows[size_t(y)];
        // Bytes per row round the bit count up. For example, 19 one-bit grey pixels give 19 bits,
        // so 3 bytes. The zero fill is what PutSample's OR relies on.
        row.assign((size_t(width) * channels * layout.bitDepth + 7) / 8, 0);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                // In grey-alpha and RGBA the alpha is the last channel, so it takes AlphaAt
                // instead of SampleAt.
                const bool isAlpha = alpha && c == channels - 1;
                PutSample(row, x * channels + c,
                          isAlpha ? AlphaAt(x, y, layout.bitDepth)
                                  : SampleAt(x, y, c, layout.bitDepth),
                          layout.bitDepth);
            }
    }
    for (int pass = 0; pass < passes; ++pass)
        for (auto& row : rows)
            png_write_row(writer.png, row.data());
    png_write_end(writer.png, nullptr);
}

void WriteRgbaPixelPng(const std::filesystem::path& path, QRgb rgb, int alpha) {
    PngWriter writer(path);
    png_set_IHDR(writer.png, writer.info, 1, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer.png, writer.info);
    // One 8-bit RGBA pixel with the caller's alpha, which lets a test fix a single exact blend.
    png_byte row[4] = {png_byte(qRed(rgb)), png_byte(qGreen(rgb)), png_byte(qBlue(rgb)),
                       png_byte(alpha)};
    png_write_row(writer.png, row);
    png_write_end(writer.png, nullptr);
}

void WriteJpeg2000(const std::filesystem::path& path, const QImage& source, bool jp2Box,
                   int extraComponents) {
    // RGB32 makes pixel() return opaque RGB, whatever format the source had.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Three colour components plus the requested extras, all 8-bit at full resolution. Only the
    // first three are filled below.
    std::vector<opj_image_cmptparm_t> parms(size_t(3 + extraComponents));
    for (auto& p : parms) {
        p.dx = p.dy = 1;
        p.w = OPJ_UINT32(w);
        p.h = OPJ_UINT32(h);
        p.prec = 8;
    }
    std::unique_ptr<opj_image_t, void (*)(opj_image_t*)> opjImage(
        opj_image_create(OPJ_UINT32(parms.size()), parms.data(),
                         extraComponents > 0 ? OPJ_CLRSPC_UNSPECIFIED : OPJ_CLRSPC_SRGB),
        opj_image_destroy);
    // Sets the image area to run from the origin to (w, h), matching the component sizes.
    opjImage->x1 = OPJ_UINT32(w);
    opjImage->y1 = OPJ_UINT32(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            opjImage->comps[0].data[i] = qRed(p);
            opjImage->comps[1].data[i] = qGreen(p);
            opjImage->comps[2].data[i] = qBlue(p);
        }
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    // Two resolution levels and one layer with rate 0 place no compression limit. The tests rely
    // on this and expect the decoded pixels to equal the source exactly.
    parameters.numresolution = 2;
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0;
    parameters.cp_disto_alloc = 1;
    std::unique_ptr<opj_codec_t, void (*)(opj_codec_t*)> codec(
        opj_create_compress(jp2Box ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K), opj_destroy_codec);
    std::unique_ptr<opj_stream_t, void (*)(opj_stream_t*)> stream(
        opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE), opj_stream_destroy);
    // The steps short-circuit in order, and the first failure throws. The unique_ptr deleters free
    // the stream, codec and image either way.
    if (!opj_setup_encoder(codec.get(), &parameters, opjImage.get()) ||
        !opj_start_compress(codec.get(), opjImage.get(), stream.get()) ||
        !opj_encode(codec.get(), stream.get()) || !opj_end_compress(codec.get(), stream.get()))
        throw std::runtime_error("cannot encode " + path.string());
}

std::string TinyGif() {
    static const unsigned char kGif[] = {'G',  'I',  'F',  '8',  '9',  'a',  0x02, 0x00, 0x02,
                                         0x00, 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00,
                                         0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02,
                                         0x00, 0x00, 0x02, 0x03, 0x44, 0x02, 0x05, 0x00, 0x3B};
    // The length constructor keeps the embedded zero bytes that a C-string constructor would stop
    // at.
    return std::string(reinterpret_cast<const char*>(kGif), sizeof kGif);
}

namespace {

// Both writers are little-endian: Put32 is the low half, then the high half.
void Put16(std::string& out, uint32_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
uint32_t ColorRef(uint32_t rgb) {
    // Swaps red and blue into the metafile's byte order. For example, 0xFF0000 becomes 0x0000FF.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

} // namespace

std::string RectangleWmf(uint32_t rgb) {
    std::string placeable;
    Put32(placeable, 0x9AC6CDD7);
    Put16(placeable, 0);
    // The bounding box is 0,0 to 100,50, matching the window extent set below.
    for (uint32_t v : {0u, 0u, 100u, 50u})
        Put16(placeable, v);
    Put16(placeable, 96);
    Put32(placeable, 0);
    uint16_t checksum = 0;
    // The checksum is the XOR of the ten 16-bit words before it (20 bytes), read little-endian.
    for (size_t i = 0; i < placeable.size(); i += 2)
        checksum ^= uint16_t(uint8_t(placeable[i]) | uint8_t(placeable[i + 1]) << 8);
    Put16(placeable, checksum);

    std::string records;
    // Each record is its size in 16-bit words, its function, then its parameters. The size is 3
    // (two for itself, one for the function) plus one per parameter. Put16 truncates each
    // parameter to 16 bits.
    auto record = [&records](uint16_t function, std::initializer_list<uint32_t> words16) {
        Put32(records, uint32_t(3 + words16.size()));
        Put16(records, function);
        for (uint32_t w : words16)
            Put16(records, w);
    };
    record(0x020B, {0, 0});                                              // SETWINDOWORG
    record(0x020C, {50, 100});                                           // SETWINDOWEXT
    // The brush colour spans two parameter words, low half first.
    record(0x02FC, {0, ColorRef(rgb) & 0xFFFF, ColorRef(rgb) >> 16, 0}); // brush
    record(0x012D, {0});                                                 // select
    record(0x041B, {50, 100, 0, 0});                                     // RECTANGLE
    record(0x0000, {});                                                  // EOF

    std::string header;
    Put16(header, 1);
    Put16(header, 9);
    Put16(header, 0x0300);
    // File size in words is the 18-byte header plus the records. Here the records are 5+5+7+4+7+3
    // = 31 words (62 bytes), so (18+62)/2 = 40.
    Put32(header, uint32_t((18 + records.size()) / 2));
    Put16(header, 1);
    // 7 equals the longest record here in words (the brush and the rectangle). LoadPictureTest
    // overwrites this field as the largest record.
    Put32(header, 7);
    Put16(header, 0);
    return placeable + header + records;
}

std::string RectangleEmf(uint32_t rgb) {
    std::string records;
    // Each record is its type, its size in bytes (8 plus 4 per value), then its values.
    auto record = [&records](uint32_t type, std::initializer_list<uint32_t> values) {
        Put32(records, type);
        Put32(records, uint32_t(8 + 4 * values.size()));
        for (uint32_t v : values)
            Put32(records, v);
    };
    record(39, {1, 0, ColorRef(rgb), 0}); // CREATEBRUSHINDIRECT
    record(37, {1});                      // SELECTOBJECT
    record(43, {0, 0, 99, 49});           // RECTANGLE
    record(14, {0, 16, 20});              // EOF

    std::string header;
    // Records start at byte 88. LoadPictureTest patches the first record's size at 88 + 4.
    const uint32_t headerSize = 88;
    Put32(header, 1);
    Put32(header, headerSize);
    for (uint32_t v : {0u, 0u, 99u, 49u}) // bounds in device units
        Put32(header, v);
    for (uint32_t v : {0u, 0u, 2645u, 1322u}) // frame in 0.01 mm at 96 dpi
        Put32(header, v);
    Put32(header, 0x464D4520);
    Put32(header, 0x10000);
    // The total is 88 plus the records: 24 + 12 + 24 + 20 = 80, so 168 bytes.
    Put32(header, uint32_t(headerSize + records.size()));
    // 5 counts the header as a record alongside the four records below.
    Put32(header, 5);
    Put16(header, 2);
    Put16(header, 0);
    // These three zeros sit at offsets 60, 64 and 68. LoadPictureTest overwrites the first two as
    // the description count and offset.
    Put32(header, 0);
    Put32(header, 0);
    Put32(header, 0);
    // The reference device size: 1024 x 768 in pixels and 270 x 203 in millimetres.
    for (uint32_t v : {1024u, 768u, 270u, 203u})
        Put32(header, v);
    return header + records;
}

QImage PatternImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 29) & 0xFF, (y * 31) & 0xFF, ((x + y) * 13) & 0xFF));
    return image;
}

} // namespace karvelo::test
