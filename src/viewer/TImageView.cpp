/*
 * Shows a picture in a centred scroll box, stretched to the widget's size. PictureChanged must
 * follow each change to the picture: it rebuilds the SVG renderer used for metafiles and starts a
 * GIF's movie, whose frame changes repaint the widget.
 */
#include "viewer/TImageView.h"

#include <QPainter>
#include <QSvgRenderer>

namespace karvelo {

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image1"));
}

TImage::~TImage() = default;

void TImage::PictureChanged() {
    metafile_.reset();
    if (picture_.IsMetafile())
        metafile_ = std::make_unique<QSvgRenderer>(picture_.metafile());
    if (QMovie* movie = picture_.gif()) {
        connect(movie, &QMovie::frameChanged, this, qOverload<>(&QWidget::update),
                Qt::UniqueConnection);
        movie->start();
    }
    update();
}

void TImage::StopAnimation() {
    if (gif_)
        gif_->stop();
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Checked in the order metafile, GIF, bitmap; only the first that applies is drawn.
    if (metafile_ && picture_.IsMetafile())
        metafile_->render(&painter, QRectF(rect()));
    else if (QMovie* movie = picture_.gif())
        painter.drawImage(rect(), movie->currentImage());
    else if (!picture_.bitmap().isNull())
        painter.drawImage(rect(), picture_.bitmap());
}

TImageView::TImageView(QWidget* parent) : QScrollArea(parent), image_(new TImage) {
    setObjectName(QStringLiteral("ScrollBox1"));
    setAlignment(Qt::AlignCenter);
    setWidgetResizable(false);
    setWidget(image_);
    image_->resize(0, 0);
}

} // namespace karvelo
