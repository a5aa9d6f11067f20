#pragma once

#include "tools/RepairLog.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QTimer;

namespace karvelo {

class TZipFixThread;

// The progress window of a ZIP repair: starts the repair when shown, shows
// each report, writes the log, offers Cancel and closes itself once the
// repair has ended; then the log is opened for the user.
class TDlgAbort : public QDialog {
    Q_OBJECT
public:
    using LogOpener = std::function<void(const std::string& path)>;

    // `openLog` shows the finished log (by default in the desktop's viewer).
    TDlgAbort(std::string source, std::string destination, QWidget* parent = nullptr,
              LogOpener openLog = {});
    ~TDlgAbort() override;

    const std::string& LogPath() const { return logPath_; }

    // The user cannot close the window; only the end of the repair does.
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FileFound(const std::string& fileName, bool ok);
    void Button1Click();
    void ThreadFinished();
    void TimerCloseTimer();

    QLabel* Label1;
    QPushButton* Button1;
    QTimer* TimerClose;

    std::string source_;
    std::string destination_;
    std::string logPath_;
    LogOpener openLog_;
    TRepairLog log_;
    std::unique_ptr<TZipFixThread> thread_;
    bool started_ = false;
    bool finished_ = false;
};

} // namespace karvelo
