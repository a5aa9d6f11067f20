/*
 * Loads a picture file into a TPicture by type. PNG goes through DecodePng, and JPEG and BMP
 * through Qt readers into an RGB32 bitmap. A GIF becomes a QMovie owned by the caller's slot. JPEG
 * 2000 goes through a neighbouring or temporary BMP, and EMF or WMF becomes an SVG drawing.
 * LoadPicture checks the file, releases any earlier GIF, then dispatches inside a try block.
 */
#include "shared/LoadPicture.h"

#include "shared/Jpeg2000.h"
#include "shared/Metafile.h"
#include "shared/PngDecoder.h"
#include "shared/TempBitmapName.h"

#include <QImageReader>
#include <filesystem>
#include <system_error>

namespace karvelo {

namespace {

bool FileExists(const std::string& path) {
    std::error_code ec;
    // With the error_code overload, a missing or unreadable path gives false instead of throwing,
    // and so does a folder.
    return std::filesystem::is_regular_file(path, ec);
}

// Loads a file through Qt's reader of the format into the picture's bitmap.
bool LoadWithReader(const std::string& path, const char* format, TPicture& picture) {
    QImageReader reader(QString::fromStdString(path), format);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    picture.Bitmap() = image.convertToFormat(QImage::Format_RGB32);
    return true;
}

bool LoadGif(const std::string& path, TPicture& picture, std::unique_ptr<QMovie>& gif) {
    auto movie = std::make_unique<QMovie>(QString::fromStdString(path), "gif");
    // Checks that the first frame decodes before the movie replaces anything.
    if (!movie->isValid() || !movie->jumpToFrame(0))
        return false;
    // The slot owns the movie before the picture gets its raw pointer.
    gif = std::move(movie);
    picture.SetGif(gif.get());
    return true;
}

// A bitmap file beside the JPEG 2000 file is shown in its place; otherwise
// the file is transcoded into a temporary bitmap, which goes again at once.
bool LoadJpeg2000(const std::string& path, TPicture& picture) {
    // For "scan.jp2" this looks for "scan.bmp".
    const std::string beside = std::filesystem::path(path).replace_extension(".bmp").string();
    if (FileExists(beside))
        return LoadWithReader(beside, "bmp", picture);
    const std::string temporary = TempBitmapName();
    if (temporary.empty())
        return false;
    const bool loaded =
        ImageTranscode(path, temporary) && LoadWithReader(temporary, "bmp", picture);
    std::error_code ec;
    // The temporary file is removed whether the transcoding and loading worked or not.
    std::filesystem::remove(temporary, ec);
    return loaded;
}

bool LoadEmf(const std::string& path, TPicture& picture) {
    MetafileDrawing drawing;
    if (!LoadMetafile(path, drawing))
        return false;
    picture.SetMetafile(std::move(drawing.svg), drawing.size);
    return true;
}

bool LoadByType(const std::string& path, TMyFileType type, TPicture& picture,
                std::unique_ptr<QMovie>& gif) {
    switch (type) {
    case ftPng:
        return DecodePng(path, picture.Bitmap());
    case ftJpg:
        return LoadWithReader(path, "jpeg", picture);
    case ftGif:
        return LoadGif(path, picture, gif);
    case ftJpg2000:
        return LoadJpeg2000(path, picture);
    case ftBmp:
        return LoadWithReader(path, "bmp", picture);
    case ftEmf:
        return LoadEmf(path, picture);
    case ftZip:
    case ftNone:
        break;
    }
    return false;
}

} // namespace

bool LoadPicture(const std::string& path, TMyFileType type, TPicture& picture,
                 std::unique_ptr<QMovie>& gif) {
    if (!FileExists(path))
        return false;
    // The old GIF goes once the file exists, even if the new load then fails. The picture drops
    // its pointer first, so it never holds a freed movie.
    if (gif) {
        gif->stop();
        if (picture.gif() == gif.get())
            picture.SetGif(nullptr);
        gif.reset();
    }
    // Catching everything keeps LoadPicture from throwing, whatever the decoders do.
    try {
        return LoadByType(path, type, picture, gif);
    } catch (...) {
        return false;
    }
}

} // namespace karvelo
