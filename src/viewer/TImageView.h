#pragma once

#include "shared/Picture.h"

#include <QMovie>
#include <QScrollArea>
#include <memory>

class QSvgRenderer;

namespace karvelo {

// The picture stretched to the size the viewer gives it: a bitmap, a
// metafile drawn at that size, or the running frame of a GIF.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    ~TImage() override;

    TPicture& picture() { return picture_; }
    const TPicture& picture() const { return picture_; }
    // The slot that owns a loaded GIF while it is shown.
    std::unique_ptr<QMovie>& gifSlot() { return gif_; }
    // Call after the picture changed: starts a GIF and prepares a metafile.
    void PictureChanged();
    void StopAnimation();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPicture picture_;
    std::unique_ptr<QMovie> gif_;
    std::unique_ptr<QSvgRenderer> metafile_;
};

// The scroll box around the image, centring it.
class TImageView : public QScrollArea {
    Q_OBJECT
public:
    explicit TImageView(QWidget* parent = nullptr);
    TImage* image() const { return image_; }

private:
    TImage* image_;
};

} // namespace karvelo
