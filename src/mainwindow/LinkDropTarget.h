#pragma once

#include <QObject>
#include <functional>
#include <string>

class QWidget;

namespace karvelo {

// Makes a widget accept dragged links, files and text: a dropped web
// address or text is handed on as it is, a dropped local file as its path.
// The target belongs to the widget.
class LinkDropTarget : public QObject {
public:
    using Handler = std::function<void(const std::string& text)>;

    LinkDropTarget(QWidget* widget, Handler onDrop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler onDrop_;
};

} // namespace karvelo
