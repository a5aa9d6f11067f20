#pragma once

#include <QWidget>

class QLabel;

namespace karvelo {

// The window shown while the main window reads its files: the program's
// picture and a status line telling what start-up is doing.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);

    // Shows the status at once, also while start-up keeps the event loop busy.
    void SetStatus(const QString& status);
    QString Status() const;

private:
    QLabel* status_;
};

} // namespace karvelo
