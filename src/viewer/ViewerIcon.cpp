/*
 * Returns the theme's "image-viewer" icon when the theme has one. Otherwise it paints a 32-pixel
 * icon: a filled rounded square with a white ring and a white line running toward its lower right.
 */
#include "viewer/ViewerIcon.h"

#include <QPainter>
#include <QPixmap>

namespace karvelo {

QIcon ViewerIcon() {
    const QIcon themed = QIcon::fromTheme(QStringLiteral("image-viewer"));
    if (!themed.isNull())
        return themed;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2E, 0x6D, 0xB4));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(14, 14), 7, 7);
    painter.drawLine(QPointF(19, 19), QPointF(26, 26));
    return QIcon(pixmap);
}

} // namespace karvelo
