#pragma once

#include "tools/RepairLog.h"
#include "tools/ReportQueue.h"

#include <QDialog>
#include <QElapsedTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QTimer;

namespace karvelo {

class TZipFixThread;

// The progress window of a ZIP repair: starts the repair when shown, shows
// the reports, writes the log, offers Cancel and closes itself once the
// repair has ended; then the log is opened for the user. The reports reach
// the window through a bounded queue that it empties every 10 ms (the label
// follows at most every 50 ms), so a file of countless candidates cannot
// fill the memory. Destroyed during a repair (the program quits), it
// cancels the repair, waits for it and writes the totals.
class TDlgAbort : public QDialog {
    Q_OBJECT
public:
    using LogOpener = std::function<void(const std::string& path)>;

    // `openLog` shows the finished log (by default in the desktop's viewer).
    TDlgAbort(std::string source, std::string destination, QWidget* parent = nullptr,
              LogOpener openLog = {});
    // Reports the window holds at most before the repair waits for it.
    static constexpr size_t kQueuedReports = 65536;
    ~TDlgAbort() override;

    const std::string& LogPath() const { return logPath_; }

    // The user cannot close the window; only the end of the repair does.
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    // Logs the reports queued so far; at the end of the repair, ends the
    // window.
    void TimerReportsTimer();
    void LogReports(bool showNow);
    // Cancels a running repair, logs what it still reports and waits for it.
    void StopRepair();
    void Button1Click();
    void ThreadFinished();
    void TimerCloseTimer();

    QLabel* Label1;
    QPushButton* Button1;
    QTimer* TimerClose;
    QTimer* TimerReports;

    std::string source_;
    std::string destination_;
    std::string logPath_;
    LogOpener openLog_;
    TRepairLog log_;
    ReportQueue reports_{kQueuedReports};
    QElapsedTimer labelShown_;
    std::string lastLine_;
    std::unique_ptr<TZipFixThread> thread_;
    std::atomic<bool> repairEnded_{false};
    bool started_ = false;
    bool finished_ = false;
};

} // namespace karvelo
