#include "mainwindow/LinkDropTarget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace karvelo {
namespace {

bool CarriesLink(const QMimeData* data) {
    return data && (data->hasUrls() || data->hasText());
}

// The first URL (a local file as its path, a web address encoded as the
// server expects it), else the text.
std::string DroppedText(const QMimeData& data) {
    if (data.hasUrls() && !data.urls().isEmpty()) {
        const QUrl url = data.urls().constFirst();
        return url.isLocalFile() ? url.toLocalFile().toStdString() : url.toEncoded().toStdString();
    }
    return data.text().trimmed().toStdString();
}

} // namespace

LinkDropTarget::LinkDropTarget(QWidget* widget, Handler onDrop)
    : QObject(widget), onDrop_(std::move(onDrop)) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

// The widget's own drag handling never sees these events.
bool LinkDropTarget::eventFilter(QObject* /*watched*/, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (CarriesLink(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!CarriesLink(drop->mimeData()))
            return false;
        drop->acceptProposedAction();
        onDrop_(DroppedText(*drop->mimeData()));
        return true;
    }
    default:
        return false;
    }
}

} // namespace karvelo
