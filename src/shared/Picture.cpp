/*
 * Holds one kind of picture content at a time: each setter clears the others first, while Bitmap()
 * drops a metafile or GIF but keeps the current pixels for drawing onto.
 */
#include "shared/Picture.h"

#include <QMovie>

namespace karvelo {

QImage& TPicture::Bitmap() {
    metafile_.clear();
    metafileSize_ = {};
    gif_ = nullptr;
    return bitmap_;
}

void TPicture::SetMetafile(QByteArray svg, QSize size) {
    Clear();
    metafile_ = std::move(svg);
    metafileSize_ = size;
}

void TPicture::SetGif(QMovie* gif) {
    Clear();
    gif_ = gif;
}

QSize TPicture::Size() const {
    if (IsMetafile())
        return metafileSize_;
    if (gif_)
        return gif_->frameRect().size();
    return bitmap_.size();
}

void TPicture::Clear() {
    bitmap_ = QImage();
    metafile_.clear();
    metafileSize_ = {};
    gif_ = nullptr;
}

} // namespace karvelo
