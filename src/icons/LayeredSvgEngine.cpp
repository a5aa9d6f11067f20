/*
 * Draws an icon as a stack of SVG pictures. paint asks pixmap for an image at the screen's real
 * pixel size. pixmap first looks in the global pixmap cache under a key made of the file list, the
 * size and whether the icon is disabled. On a miss it draws each file, bottom first, into a
 * transparent square centred in that size, greys the result for the disabled mode and stores it.
 * clone copies only the file list, so a copied icon draws the same pictures; the state argument
 * plays no part in the drawing or the key.
 */
#include "icons/LayeredSvgEngine.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <utility>

namespace karvelo::icons {
namespace {

// Disabled icons keep their shape but lose their colour and half their
// strength, as the style does for its own pictures.
QImage Greyed(const QImage& image) {
    // Converting to plain ARGB32 lets each scan line be read as an array of 32-bit QRgb pixels,
    // whatever the input format is, and takes premultiplied input back to straight colours before
    // the grey level is taken.
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = qGray(line[x]);
            // qGray gives a weighted brightness of red, green and blue; alpha is halved, so an
            // opaque pixel (255) becomes 127 and a transparent one stays 0.
            line[x] = qRgba(level, level, level, qAlpha(line[x]) / 2);
        }
    }
    return grey;
}

} // namespace

LayeredSvgEngine::LayeredSvgEngine(QStringList files) : files_(std::move(files)) {}

void LayeredSvgEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                             QIcon::State state) {
    // Drawing at physical pixels keeps the icon sharp: a 16x16 rect on a screen of ratio 2 asks
    // pixmap for 32x32.
    const qreal ratio = painter->device()->devicePixelRatio();
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    // With the ratio set, drawPixmap fits the 32x32 pixmap into the 16x16 logical rect instead of
    // showing it twice as large.
    drawn.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, drawn);
}

QPixmap LayeredSvgEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    // An empty size gives a null pixmap and puts nothing in the cache.
    if (size.isEmpty())
        return {};
    const bool disabled = mode == QIcon::Disabled;
    // The key holds the joined file list, so engines with the same stack share entries; the mode
    // counts only as disabled or not, so the Normal, Active and Selected modes share one pixmap.
    const QString cacheKey = QStringLiteral("karvelo-icon:%1:%2x%3:%4")
                                 .arg(files_.join(u'+'))
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(disabled);
    QPixmap cached;
    if (QPixmapCache::find(cacheKey, &cached))
        return cached;

    // The pictures are square: centre them in a size of another shape.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        const int side = qMin(size.width(), size.height());
        // For a 32x24 size the side is 24 and the square sits at x 4, y 0.
        const QRectF target((size.width() - side) / 2, (size.height() - side) / 2, side, side);
        QPainter painter(&image);
        for (const QString& file : files_)
            QSvgRenderer(file).render(&painter, target);
    }
    cached = QPixmap::fromImage(disabled ? Greyed(image) : image);
    // The cache may drop the entry later; the next call then draws it again.
    QPixmapCache::insert(cacheKey, cached);
    return cached;
}

QIconEngine* LayeredSvgEngine::clone() const {
    // The copy gets its own copy of the file list and shares the same cache entries through the
    // key.
    return new LayeredSvgEngine(files_);
}

QString LayeredSvgEngine::key() const {
    return QStringLiteral("KarveloLayeredSvg");
}

} // namespace karvelo::icons
