#include "tools/DlgAbort.h"

#include "platform/desktop/ShellOpen.h"
#include "tools/ZipFixThread.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace karvelo {

TDlgAbort::TDlgAbort(std::string source, std::string destination, QWidget* parent,
                     LogOpener openLog)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      source_(std::move(source)), destination_(std::move(destination)),
      openLog_(openLog ? std::move(openLog) : [](const std::string& path) { ShellOpen(path); }) {
    setObjectName(QStringLiteral("DlgAbort"));
    setWindowTitle(QStringLiteral("Repairing ZIP file..."));
    setFixedSize(420, 110);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Button1 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    TimerClose = new QTimer(this);
    TimerClose->setObjectName(QStringLiteral("TimerClose"));
    TimerClose->setInterval(10);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);

    connect(Button1, &QPushButton::clicked, this, &TDlgAbort::Button1Click);
    connect(TimerClose, &QTimer::timeout, this, &TDlgAbort::TimerCloseTimer);
}

TDlgAbort::~TDlgAbort() = default;

void TDlgAbort::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_)
        return;
    started_ = true;
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormShow();
}

void TDlgAbort::FormShow() {
    logPath_ = TRepairLog::PathFor(destination_);
    log_.Open(logPath_, source_);
    // The reports and the end come from the repair thread; their effects
    // are queued to this window's thread, where they run in report order.
    thread_ = std::make_unique<TZipFixThread>(
        source_, destination_,
        [this](const std::string& name, bool ok) {
            QMetaObject::invokeMethod(
                this, [this, name, ok] { FileFound(name, ok); }, Qt::QueuedConnection);
        },
        [this] {
            QMetaObject::invokeMethod(this, &TDlgAbort::ThreadFinished, Qt::QueuedConnection);
        });
    thread_->Start();
}

void TDlgAbort::FileFound(const std::string& fileName, bool ok) {
    Label1->setText(QString::fromStdString(log_.Report(fileName, ok)));
}

void TDlgAbort::Button1Click() {
    if (thread_)
        thread_->Cancel();
    log_.Aborted();
}

void TDlgAbort::ThreadFinished() {
    finished_ = true;
    TimerClose->start();
}

void TDlgAbort::TimerCloseTimer() {
    TimerClose->stop();
    close();
}

void TDlgAbort::reject() {
    if (finished_)
        QDialog::reject();
}

void TDlgAbort::done(int result) {
    const bool logging = log_.IsOpen();
    log_.Close();
    thread_.reset();
    if (logging)
        openLog_(logPath_);
    QDialog::done(result);
}

} // namespace karvelo
