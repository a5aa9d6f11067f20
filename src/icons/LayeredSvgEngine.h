#pragma once

#include <QIconEngine>
#include <QStringList>

namespace karvelo::icons {

// Paints SVG files one over the other, scaled to the size asked for, so an
// icon is sharp at any size and device pixel ratio. Rendered pixmaps are kept
// in the global pixmap cache. The disabled mode is drawn grey and faint.
class LayeredSvgEngine : public QIconEngine {
public:
    explicit LayeredSvgEngine(QStringList files);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    QStringList files_;
};

} // namespace karvelo::icons
