/*
 * Builds the frameless About dialog: the program picture on the left, and a column with the name,
 * the version, a scrolling text panel and an OK button. The panel is a fixed-size widget, and its
 * text label is a child that is not in any layout. A 40 ms timer, which runs only between
 * showEvent and hideEvent, moves the label up one pixel per tick. A mouse press anywhere except
 * the button accepts the dialog.
 */
#include "dialogs/AboutBox.h"

#include "icons/IconSet.h"
#include "model/ProgramVersion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace karvelo {

namespace {

constexpr int kScrollIntervalMs = 40;
constexpr QSize kPanelSize(300, 110);

const char* const kPanelText =
    "Karvelo downloads files over HTTP, HTTPS and FTP and resumes them where a "
    "transfer broke off. It uploads files to FTP servers, finds other places that "
    "hold the same file and takes it from the fastest one.\n\n"
    "Tasks start when you say so, at program start-up or at a time of your choice, "
    "keep out of quiet hours and wait in line for a free connection.\n\n"
    "Its tools repair damaged ZIP archives, and Lumetrix shows a downloaded file as "
    "text, web page, picture or hex dump.\n\n"
    "Thank you for using Karvelo.";

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("AboutBox");
    setWindowTitle(QStringLiteral("About"));
    setAttribute(Qt::WA_StyledBackground);
    // The style sheet picks widgets by objectName, so renaming "AboutBox" or "PanelText" loses
    // their background and border.
    setStyleSheet(QStringLiteral("#AboutBox { background: #f4f7fb; border: 1px solid #2f6fb7; }"
                                 "#PanelText { background: white; border: 1px solid #b8c7da; }"));

    auto* picture = new QLabel;
    picture->setObjectName("ProgramIcon");
    picture->setPixmap(icons::Named("app").pixmap(QSize(96, 96)));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* name = new QLabel(QStringLiteral("Karvelo"));
    name->setObjectName("ProductName");
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    name->setFont(big);
    auto* version =
        new QLabel(QStringLiteral("Version %1").arg(QLatin1String(kProgramVersionText)));
    version->setObjectName("Version");

    panel_ = new QWidget;
    panel_->setObjectName("PanelText");
    // Without WA_StyledBackground a plain QWidget does not paint its style-sheet background and
    // border.
    panel_->setAttribute(Qt::WA_StyledBackground);
    panel_->setFixedSize(kPanelSize);
    // The label is a child of panel_ but not in a layout, so move() places it freely and the panel
    // clips whatever lies outside its 300x110 area.
    text_ = new QLabel(QString::fromLatin1(kPanelText), panel_);
    text_->setObjectName("ScrollText");
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text_->setContentsMargins(8, 0, 8, 0);
    // The height comes from heightForWidth, so the whole wrapped text fits in the label and the
    // panel shows a 110-pixel window onto it.
    text_->resize(kPanelSize.width(), text_->heightForWidth(kPanelSize.width()));
    text_->move(0, 0);
    scrollTimer_ = new QTimer(this);
    scrollTimer_->setObjectName("ScrollTimer");
    scrollTimer_->setInterval(kScrollIntervalMs);
    connect(scrollTimer_, &QTimer::timeout, this, &TAboutBox::ScrollStep);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* column = new QVBoxLayout;
    column->addWidget(name);
    column->addWidget(version);
    column->addWidget(panel_);
    column->addWidget(ok, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(picture);
    layout->addLayout(column);
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    scrollTimer_->start();
}

void TAboutBox::hideEvent(QHideEvent* event) {
    scrollTimer_->stop();
    QDialog::hideEvent(event);
}

void TAboutBox::mousePressEvent(QMouseEvent* event) {
    // Clicks on the picture and the panels reach the window; the button
    // takes its own.
    event->accept();
    accept();
}

void TAboutBox::ScrollStep() {
    // Up one pixel; once the text has left the panel it comes in again from
    // below.
    const int y = text_->y() - 1;
    // Example: with a text height of 300, y = -300 gives 0 and stays, y = -301 gives -1 < 0, so
    // the label jumps to the panel's height of 110 and rises from the bottom again.
    text_->move(0, y + text_->height() < 0 ? panel_->height() : y);
}

} // namespace karvelo
