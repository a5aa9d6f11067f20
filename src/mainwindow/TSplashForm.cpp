/*
 * Builds a frameless splash window that stays on top. It shows the program's picture, its name in
 * a large bold font, a version line and a status line, and it opens centred on the primary screen.
 * Start-up writes its progress into the status line.
 */
#include "mainwindow/TSplashForm.h"

#include "icons/IconSet.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace karvelo {

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("SplashForm");
    setAttribute(Qt::WA_StyledBackground);
    // The id selector matches the object name. WA_StyledBackground is needed for a plain QWidget
    // to paint that background.
    setStyleSheet("#SplashForm { background: #f4f7fb; border: 1px solid #2f6fb7; }");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 12);

    auto* picture = new QLabel;
    picture->setObjectName("SplashPicture");
    picture->setPixmap(icons::Named("app").pixmap(QSize(96, 96)));
    picture->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(QStringLiteral("Karvelo"));
    name->setObjectName("SplashName");
    name->setAlignment(Qt::AlignCenter);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    name->setFont(big);
    auto* version = new QLabel(tr("Download manager, version %1").arg(KARVELO_VERSION));
    version->setAlignment(Qt::AlignCenter);
    status_ = new QLabel;
    status_->setObjectName("SplashStatus");

    layout->addWidget(picture);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addSpacing(16);
    layout->addWidget(status_);
    // The size is fixed: the layout's height, and its width but never under 360 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::SetStatus(const QString& status) {
    status_->setText(status);
    // repaint paints at once instead of queueing a paint event; a hidden splash only keeps the
    // text.
    if (isVisible())
        repaint();
}

QString TSplashForm::Status() const {
    return status_->text();
}

} // namespace karvelo
