#include "shared/LoadPicture.h"

#include "shared/ImageType.h"
#include "shared/Jpeg2000.h"
#include "shared/TempBitmapName.h"
#include "shared/TestPictures.h"
#include "support/TempDir.h"

#include <QImage>
#include <QPointer>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

namespace karvelo {
namespace {

TEST(ImageTypeOf, ChoosesTheTypeByExtension) {
    const std::pair<const char*, TMyFileType> cases[] = {
        {"/a/b.PNG", ftPng},     {"/a/b.jpg", ftJpg},     {"/a/b.Gif", ftGif},
        {"/a/b.j2k", ftJpg2000}, {"/a/b.JP2", ftJpg2000}, {"/a/b.bmp", ftBmp},
        {"/a/b.emf", ftEmf},     {"/a/b.wmf", ftEmf},     {"/a/b.jpeg", ftNone},
        {"/a/b.txt", ftNone},    {"/a/readme", ftZip},    {"/a.dir/readme", ftZip},
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(ImageTypeOf(path), type) << path;
}

class LoadPictureTest : public ::testing::Test {
protected:
    test::TempDir dir;
    TPicture picture;
    std::unique_ptr<QMovie> gif;
};

TEST_F(LoadPictureTest, LoadsJpegBmpAndPngIntoTheBitmap) {
    const QImage pattern = test::PatternImage(24, 16);
    ASSERT_TRUE(pattern.save(QString::fromStdString((dir / "p.jpg").string()), "JPEG"));
    ASSERT_TRUE(pattern.save(QString::fromStdString((dir / "p.bmp").string()), "BMP"));
    test::WritePatternPng(dir / "p.png", {PNG_COLOR_TYPE_RGB, 8}, 24, 16);

    for (const char* name : {"p.png", "p.jpg", "p.bmp"}) {
        const std::string path = (dir / name).string();
        EXPECT_TRUE(LoadPicture(path, ImageTypeOf(path), picture, gif)) << name;
        EXPECT_EQ(picture.Size(), QSize(24, 16)) << name;
        EXPECT_FALSE(picture.IsMetafile());
    }
    EXPECT_EQ(picture.bitmap().pixel(5, 7), pattern.pixel(5, 7)); // the BMP is lossless
}

TEST_F(LoadPictureTest, JpegExtensionLoadsNothing) {
    const auto path = (dir / "photo.jpeg").string();
    ASSERT_TRUE(test::PatternImage(8, 8).save(QString::fromStdString(path), "JPEG"));
    EXPECT_EQ(ImageTypeOf(path), ftNone);
    EXPECT_FALSE(LoadPicture(path, ImageTypeOf(path), picture, gif));
    EXPECT_TRUE(picture.Size().isEmpty());
}

TEST_F(LoadPictureTest, CorruptPngAndMissingFileGiveFalse) {
    const auto corrupt = dir.Write("bad.png", std::string("\x89PNG\r\n\x1a\n", 8) + "broken");
    EXPECT_FALSE(LoadPicture(corrupt.string(), ftPng, picture, gif));
    EXPECT_FALSE(LoadPicture((dir / "none.png").string(), ftPng, picture, gif));
}

TEST_F(LoadPictureTest, SecondGifFreesTheFirst) {
    const auto first = dir.Write("a.gif", test::TinyGif());
    const auto second = dir.Write("b.gif", test::TinyGif());
    ASSERT_TRUE(LoadPicture(first.string(), ftGif, picture, gif));
    QPointer<QMovie> firstMovie = gif.get();
    EXPECT_EQ(picture.gif(), gif.get());
    EXPECT_EQ(picture.Size(), QSize(2, 2));

    ASSERT_TRUE(LoadPicture(second.string(), ftGif, picture, gif));
    EXPECT_TRUE(firstMovie.isNull());
    EXPECT_EQ(picture.gif(), gif.get());

    // A picture of another type also frees the GIF.
    test::WritePatternPng(dir / "c.png", {PNG_COLOR_TYPE_RGB, 8}, 3, 3);
    ASSERT_TRUE(LoadPicture((dir / "c.png").string(), ftPng, picture, gif));
    EXPECT_EQ(gif, nullptr);
    EXPECT_EQ(picture.gif(), nullptr);
}

TEST_F(LoadPictureTest, Jpeg2000IsTranscodedThroughATemporaryBitmap) {
    const QImage pattern = test::PatternImage(33, 21);
    for (const bool jp2 : {true, false}) {
        const auto path = dir / (jp2 ? "photo.jp2" : "photo.j2k");
        test::WriteJpeg2000(path, pattern, jp2);
        ASSERT_TRUE(LoadPicture(path.string(), ftJpg2000, picture, gif)) << path;
        ASSERT_EQ(picture.Size(), pattern.size());
        EXPECT_EQ(picture.bitmap().convertToFormat(QImage::Format_RGB32), pattern) << path;
    }
    // The temporary bitmap is gone again and nothing was left beside the source.
    EXPECT_FALSE(std::filesystem::exists(dir / "photo.bmp"));
}

// Only the three components shown are decoded; the others, which a header
// may announce by the thousand, are skipped.
TEST_F(LoadPictureTest, Jpeg2000WithManyComponentsShowsTheFirstThree) {
    const QImage pattern = test::PatternImage(33, 21);
    const auto path = dir / "layers.j2k";
    test::WriteJpeg2000(path, pattern, false, 37);
    const QImage decoded = DecodeJpeg2000(path.string());
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), pattern);
}

// The temporary bitmap is made with its final name, for this user only, so
// that no other program can take the name first or link it elsewhere.
TEST(TempBitmapName, CreatesAPrivateEmptyBitmapFile) {
    const std::string first = TempBitmapName();
    const std::string second = TempBitmapName();
    for (const std::string& name : {first, second}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(name.ends_with(".bmp"));
        struct stat st {};
        ASSERT_EQ(::lstat(name.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
    }
    EXPECT_NE(first, second);
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

TEST_F(LoadPictureTest, Jpeg2000BesideABitmapShowsTheBitmap) {
    const auto path = dir / "photo.jp2";
    test::WriteJpeg2000(path, test::PatternImage(16, 16), true);
    QImage beside(5, 4, QImage::Format_RGB32);
    beside.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(beside.save(QString::fromStdString((dir / "photo.bmp").string()), "BMP"));

    ASSERT_TRUE(LoadPicture(path.string(), ftJpg2000, picture, gif));
    EXPECT_EQ(picture.Size(), QSize(5, 4));
    EXPECT_EQ(picture.bitmap().pixel(2, 2), qRgb(1, 2, 3));
}

TEST_F(LoadPictureTest, ImageTranscodeWritesARealBitmapFile) {
    const auto source = dir / "in.j2k";
    const QImage pattern = test::PatternImage(9, 7);
    test::WriteJpeg2000(source, pattern, false);
    const auto target = dir / "out.bmp";
    ASSERT_TRUE(ImageTranscode(source.string(), target.string()));
    EXPECT_EQ(test::ReadFileBytes(target).substr(0, 2), "BM");
    EXPECT_EQ(QImage(QString::fromStdString(target.string())).convertToFormat(QImage::Format_RGB32),
              pattern);

    EXPECT_FALSE(ImageTranscode(dir.Write("bad.j2k", "\xFF\x4F\xFF\x51junk").string(),
                                (dir / "bad.bmp").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.bmp"));
}

TEST_F(LoadPictureTest, MetafilesAreDrawnAndFlagged) {
    const std::pair<const char*, std::string> files[] = {
        {"shape.wmf", test::RectangleWmf(0xFF0000)},
        {"shape.emf", test::RectangleEmf(0x00FF00)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const auto path = dir.Write(name, bytes);
        ASSERT_TRUE(LoadPicture(path.string(), ftEmf, picture, gif));
        EXPECT_TRUE(picture.IsMetafile());
        EXPECT_FALSE(picture.Size().isEmpty());
        EXPECT_TRUE(picture.bitmap().isNull());
    }
    EXPECT_FALSE(LoadPicture(dir.Write("junk.emf", "junk").string(), ftEmf, picture, gif));
}

// The EMF converter trusts the header's description and the record sizes:
// a description past the end of the file is dropped (it is shown nowhere),
// and a record running past the end refuses the file.
TEST_F(LoadPictureTest, EnhancedMetafileSizesAreCheckedBeforeConversion) {
    auto put32 = [](std::string& bytes, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = char(v >> (8 * i));
    };
    std::string description = test::RectangleEmf(0x0000FF);
    put32(description, 60, 0);   // nDescription: read up to a zero that is not there
    put32(description, 64, 160); // offDescription: near the end of the file
    EXPECT_TRUE(
        LoadPicture(dir.Write("description.emf", description).string(), ftEmf, picture, gif));
    std::string record = test::RectangleEmf(0x0000FF);
    put32(record, 88 + 4, 4096); // the first record after the header
    EXPECT_FALSE(LoadPicture(dir.Write("record.emf", record).string(), ftEmf, picture, gif));
}

// The sizes and counts of a metafile's header are checked against the
// file before the libraries see them (libwmf allocates by the largest
// record, gigabytes for a 60-byte file); a picture with true counts loads.
TEST_F(LoadPictureTest, MetafileHeadersAreCheckedAgainstTheFile) {
    auto put32 = [](std::string bytes, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = char(v >> (8 * i));
        return bytes;
    };
    const std::string wmf = test::RectangleWmf(0xFF0000);
    const std::string emf = test::RectangleEmf(0x00FF00);
    std::string small(60, '\0');
    small[0] = 1;  // type: in memory
    small[2] = 9;  // header words
    small[5] = 3;  // version 0x0300
    small[6] = 30; // file words
    const struct {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"largest record, 60 bytes", put32(small, 12, 0x7FFFFFFF)},
        {"file words, 60 bytes", put32(small, 6, 0xFFFFFFFF)},
        {"largest record", put32(wmf, 22 + 12, 0x10000000)},
        {"file words", put32(wmf, 22 + 6, 0x10000000)},
        {"header words", put32(wmf, 22 + 2, 0x00FF0001)},
        {"emf bytes", put32(emf, 48, 0x7FFFFFFF)},
        {"emf records", put32(emf, 52, 0x7FFFFFFF)},
    };
    for (const auto& [name, bytes] : refused)
        EXPECT_FALSE(LoadPicture(dir.Write("bad.wmf", bytes).string(), ftEmf, picture, gif))
            << name;
    EXPECT_TRUE(LoadPicture(dir.Write("good.wmf", wmf).string(), ftEmf, picture, gif));
    EXPECT_TRUE(LoadPicture(dir.Write("good.emf", emf).string(), ftEmf, picture, gif));
}

} // namespace
} // namespace karvelo
