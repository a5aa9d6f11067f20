/*
 * Checks DecodePng against Qt's own PNG reader and against pixels computed by hand. Pattern files
 * for every colour type and bit depth are written through TestPictures, then read by both
 * decoders. The two results are compared pixel by pixel after OverWhite turns Qt's ARGB result
 * into the blend over white that DecodePng produces. Further tests cover a 16-bit colour key,
 * blending into pixels already in the target bitmap, damaged input, and a pixel limit tied to file
 * length. DecodePng fills the bitmap passed by reference and returns false when it refuses a file.
 */
#include "shared/PngDecoder.h"

#include "shared/TestPictures.h"
#include "support/TempDir.h"

#include <QImage>
#include <gtest/gtest.h>
#include <png.h>

namespace karvelo {
namespace {

using test::PngLayout;

// What the viewer should show for a pixel of Qt's decoding laid over white:
// the alpha-inverted blend of the decoder.
QRgb OverWhite(QRgb pixel) {
    // The inverted alpha is the weight given to white. For alpha 128 it is 127, so a red of 10
    // becomes (255*127 + 10*128)/255 = 33665/255 = 132. Alpha 0 gives weight 255, which is pure
    // white.
    const int inverted = 255 - qAlpha(pixel);
    auto blend = [inverted](int s) { return (255 * inverted + s * (255 - inverted)) / 255; };
    return qRgb(blend(qRed(pixel)), blend(qGreen(pixel)), blend(qBlue(pixel)));
}

// The label goes into SCOPED_TRACE, so a mismatch names the layout that produced it.
std::string Describe(const PngLayout& l) {
    return "colour type " + std::to_string(l.colorType) + ", depth " + std::to_string(l.bitDepth) +
           (l.interlaced ? ", interlaced" : "") + (l.transparency ? ", tRNS" : "");
}

TEST(DecodePng, MatchesQtsReaderForEveryColourTypeAndDepth) {
    // These loops cover each bit depth PNG allows per colour type: grey 1 to 16, palette 1 to 8,
    // and RGB, grey-alpha and RGBA at 8 and 16.
    std::vector<PngLayout> layouts;
    for (int depth : {1, 2, 4, 8, 16})
        layouts.push_back({PNG_COLOR_TYPE_GRAY, depth});
    for (int depth : {1, 2, 4, 8})
        layouts.push_back({PNG_COLOR_TYPE_PALETTE, depth});
    for (int depth : {8, 16}) {
        layouts.push_back({PNG_COLOR_TYPE_RGB, depth});
        layouts.push_back({PNG_COLOR_TYPE_GRAY_ALPHA, depth});
        layouts.push_back({PNG_COLOR_TYPE_RGB_ALPHA, depth});
    }
    // RGB with 16 bits and a colour key is checked on its own below: Qt's
    // reader matches the key only after cutting the samples to 8 bits.
    layouts.push_back({PNG_COLOR_TYPE_RGB, 8, false, true});
    // For grey, the key is one grey sample. For palette, transparency instead writes a tRNS alpha
    // for every palette entry.
    layouts.push_back({PNG_COLOR_TYPE_GRAY, 8, false, true});
    layouts.push_back({PNG_COLOR_TYPE_GRAY, 16, false, true});
    layouts.push_back({PNG_COLOR_TYPE_GRAY, 2, false, true});
    layouts.push_back({PNG_COLOR_TYPE_PALETTE, 4, false, true});
    layouts.push_back({PNG_COLOR_TYPE_PALETTE, 8, false, true});
    // Four representative layouts are repeated with Adam7 interlacing, so the decoder's multi-pass
    // path is compared too.
    for (const PngLayout base :
         {PngLayout{PNG_COLOR_TYPE_GRAY, 4}, PngLayout{PNG_COLOR_TYPE_RGB, 8},
          PngLayout{PNG_COLOR_TYPE_RGB_ALPHA, 16},
          PngLayout{PNG_COLOR_TYPE_PALETTE, 8, false, true}}) {
        PngLayout interlaced = base;
        interlaced.interlaced = true;
        layouts.push_back(interlaced);
    }

    test::TempDir dir;
    for (const auto& layout : layouts) {
        SCOPED_TRACE(Describe(layout));
        // Every layout reuses one path, so each iteration overwrites the previous file.
        const auto path = dir / "suite.png";
        test::WritePatternPng(path, layout, 19, 13);
        QImage expected(QString::fromStdString(path.string()));
        ASSERT_FALSE(expected.isNull());
        // Converting to ARGB32 gives every layout the same non-premultiplied form, from which
        // OverWhite can read alpha directly.
        expected = expected.convertToFormat(QImage::Format_ARGB32);

        QImage decoded;
        ASSERT_TRUE(DecodePng(path.string(), decoded));
        ASSERT_EQ(decoded.size(), expected.size());
        // Every mismatch is counted, but only the first three are reported, which keeps a wholly
        // wrong layout from flooding the log.
        int mismatches = 0;
        for (int y = 0; y < decoded.height(); ++y)
            for (int x = 0; x < decoded.width(); ++x)
                if (decoded.pixel(x, y) != OverWhite(expected.pixel(x, y)) && mismatches++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                                  << decoded.pixel(x, y) << " expected "
                                  << OverWhite(expected.pixel(x, y));
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(DecodePng, SixteenBitColourKeyHidesOnlyItsOwnColour) {
    test::TempDir dir;
    const auto path = dir / "key16.png";
    test::WritePatternPng(path, {PNG_COLOR_TYPE_RGB, 16, false, true}, 7, 3);
    QImage decoded;
    ASSERT_TRUE(DecodePng(path.string(), decoded));
    // Rounds a 16-bit sample to 8 bits. For example, 32768 gives (8355840 + 32767)/65535 = 128,
    // and 65535 gives 255.
    auto eightBit = [](unsigned v) { return int((v * 255 + 32767) / 65535); };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            // The key colour is taken from pixel (1, 0), so the test expects that pixel alone to
            // turn white. The rest show their samples rounded to 8 bits.
            const bool key = x == 1 && y == 0;
            const QRgb expected = key ? qRgb(255, 255, 255)
                                      : qRgb(eightBit(test::SampleAt(x, y, 0, 16)),
                                             eightBit(test::SampleAt(x, y, 1, 16)),
                                             eightBit(test::SampleAt(x, y, 2, 16)));
            EXPECT_EQ(decoded.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(DecodePng, HalfTransparentPixelBlendsOverTheBitmapsCurrentPixels) {
    test::TempDir dir;
    const auto path = dir / "half.png";
    const QRgb source = qRgb(10, 100, 200);
    test::WriteRgbaPixelPng(path, source, 128);

    QImage overWhite;
    ASSERT_TRUE(DecodePng(path.string(), overWhite));
    // Alpha 128 weights the source by 128 and the background by 127. For example, green 100 over a
    // background of 255 gives (32385 + 12800)/255 = 177.
    auto expected = [](int background, int s) { return (background * 127 + s * 128) / 255; };
    EXPECT_EQ(overWhite.pixel(0, 0),
              qRgb(expected(255, 10), expected(255, 100), expected(255, 200)));

    // A bitmap that already has content is blended into rather than replaced. Over pure green, red
    // and blue blend with 0 and green blends with 255.
    QImage overGreen(1, 1, QImage::Format_RGB32);
    overGreen.fill(qRgb(0, 255, 0));
    ASSERT_TRUE(DecodePng(path.string(), overGreen));
    EXPECT_EQ(overGreen.pixel(0, 0), qRgb(expected(0, 10), expected(255, 100), expected(0, 200)));
}

TEST(DecodePng, DamagedOrMissingFilesGiveFalse) {
    test::TempDir dir;
    const auto good = dir / "good.png";
    test::WritePatternPng(good, {PNG_COLOR_TYPE_RGB, 8}, 40, 40);
    const std::string bytes = test::ReadFileBytes(good);

    QImage bitmap;
    const std::string cases[] = {
        bytes.substr(0, bytes.size() / 2),             // cut short in the image data
        bytes.substr(0, 8) + std::string(200, '\x7f'), // signature, then garbage
        "not a picture at all",                        // no signature
    };
    // Each damaged case overwrites the same bad.png before decoding.
    for (const auto& damaged : cases)
        EXPECT_FALSE(DecodePng(dir.Write("bad.png", damaged).string(), bitmap));
    EXPECT_FALSE(DecodePng((dir / "missing.png").string(), bitmap));
}

// A blank 1-bit picture packs millions of pixels into a few kilobytes; the
// decoder believes in at most 32 pixels per byte of file (and always in
// 2048 x 2048), so such a file cannot claim hundreds of megabytes.
TEST(DecodePng, PixelsAreLimitedByTheFileSize) {
    test::TempDir dir;
    struct Case {
        int side;
        bool loaded;
    };
    // 2048 x 2048 is accepted regardless of file size. 8000 x 8000 is 64 million pixels, while a
    // file under 100000 bytes allows at most 3.2 million at 32 per byte, so it is refused.
    for (const Case c : {Case{2048, true}, Case{8000, false}}) {
        SCOPED_TRACE(c.side);
        QImage blank(c.side, c.side, QImage::Format_Mono);
        blank.fill(1);
        const auto path = dir / "blank.png";
        ASSERT_TRUE(blank.save(QString::fromStdString(path.string()), "PNG"));
        ASSERT_LT(std::filesystem::file_size(path), 100000u);
        // The red 3 x 3 fill makes any change visible, so the width check proves a refused file
        // leaves the bitmap untouched.
        QImage bitmap(3, 3, QImage::Format_RGB32);
        bitmap.fill(Qt::red);
        EXPECT_EQ(DecodePng(path.string(), bitmap), c.loaded);
        EXPECT_EQ(bitmap.width(), c.loaded ? c.side : 3) << "a refused file leaves the bitmap";
    }
}

} // namespace
} // namespace karvelo
