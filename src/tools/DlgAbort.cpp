/*
 * Drives the window of a ZIP repair. The first show starts a TZipFixThread, which pushes its
 * reports onto a bounded queue, and a 10 ms timer on the GUI thread drains that queue into the
 * repair log and the label. When the thread flags its end, the timer path stops the repair, marks
 * the window finished and closes it through a second timer; done() then closes the log and opens
 * it. Cancel only cancels the thread, while done() and destruction also drain until the thread has
 * ended, so reports reach the log before it closes.
 */
#include "tools/DlgAbort.h"

#include "platform/desktop/ShellOpen.h"
#include "tools/ZipFixThread.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace karvelo {

// Without an opener, the log is handed to ShellOpen. CustomizeWindowHint with only WindowTitleHint
// gives a title bar without close buttons.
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
    TimerReports = new QTimer(this);
    TimerReports->setInterval(10);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);

    connect(Button1, &QPushButton::clicked, this, &TDlgAbort::Button1Click);
    connect(TimerClose, &QTimer::timeout, this, &TDlgAbort::TimerCloseTimer);
    connect(TimerReports, &QTimer::timeout, this, &TDlgAbort::TimerReportsTimer);
}

TDlgAbort::~TDlgAbort() {
    StopRepair();
    log_.Close();
}

void TDlgAbort::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs on every show; started_ keeps the repair from starting a second time.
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
    // The reports come from the repair thread, which waits while the queue
    // is full; the end is a flag read after the queue was emptied, so it
    // always follows the last report.
    thread_ = std::make_unique<TZipFixThread>(
        source_, destination_,
        [this](const std::string& name, bool ok) {
            reports_.Push({name, ok});
        },
        [this] { repairEnded_ = true; });
    thread_->Start();
    TimerReports->start();
}

void TDlgAbort::LogReports(bool showNow) {
    const std::vector<RepairReport> reports = reports_.Take();
    for (const RepairReport& report : reports)
        lastLine_ = log_.Report(report.fileName, report.ok);
    if (!reports.empty())
        log_.Flush();
    // The log receives every report at once. The label is refreshed at most every 50 ms unless
    // showNow is set, so the final line is always shown.
    if (!showNow && labelShown_.isValid() && labelShown_.elapsed() < 50)
        return;
    Label1->setText(QString::fromStdString(lastLine_));
    labelShown_.start();
}

void TDlgAbort::TimerReportsTimer() {
    // The flag is read before the queue is drained. The end is flagged after the last push, so
    // when it is true, this drain gets every report.
    const bool ended = repairEnded_;
    LogReports(ended);
    if (ended)
        ThreadFinished();
}

void TDlgAbort::StopRepair() {
    if (!thread_)
        return;
    thread_->Cancel();
    // The GUI thread blocks here but keeps draining, because a repair thread waiting on a full
    // queue could never end otherwise.
    while (!repairEnded_) {
        LogReports(false);
        reports_.WaitForReports(std::chrono::milliseconds(10));
    }
    LogReports(true);
    if (!thread_->ReadError().empty()) {
        log_.Failed(thread_->ReadError());
        Label1->setText(QString::fromStdString(thread_->ReadError()));
    }
    thread_.reset();
    TimerReports->stop();
}

void TDlgAbort::Button1Click() {
    if (!thread_)
        return;
    // Cancel does not wait: the end of the thread still arrives through the report timer, which
    // then stops the repair and closes the window.
    thread_->Cancel();
    // What the repair reported before the cancel stands before "Aborted".
    LogReports(true);
    log_.Aborted();
}

void TDlgAbort::ThreadFinished() {
    StopRepair();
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
    StopRepair();
    // The log is opened for the user only when it had been open, and only after it has been
    // closed.
    const bool logging = log_.IsOpen();
    log_.Close();
    if (logging)
        openLog_(logPath_);
    QDialog::done(result);
}

} // namespace karvelo
