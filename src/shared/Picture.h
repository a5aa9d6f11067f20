#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class QMovie;

namespace karvelo {

// The contents of a picture: a bitmap, a metafile (kept as its SVG drawing)
// or an animated GIF. Only one of them is in use at a time.
class TPicture {
public:
    // The bitmap, after dropping a metafile or GIF the picture held; its
    // current pixels stay (they are the background of a PNG drawn on it).
    QImage& Bitmap();
    const QImage& bitmap() const { return bitmap_; }

    void SetMetafile(QByteArray svg, QSize size);
    const QByteArray& metafile() const { return metafile_; }
    // True while the picture shows a metafile.
    bool IsMetafile() const { return !metafile_.isEmpty(); }

    // The GIF is owned by the caller's GIF slot; the picture only shows it.
    void SetGif(QMovie* gif);
    QMovie* gif() const { return gif_; }

    // The picture's own size: the metafile's, the GIF's, else the bitmap's.
    QSize Size() const;
    void Clear();

private:
    QImage bitmap_;
    QByteArray metafile_;
    QSize metafileSize_;
    QMovie* gif_ = nullptr;
};

} // namespace karvelo
