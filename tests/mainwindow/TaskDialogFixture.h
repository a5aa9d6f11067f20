#pragma once

#include "WindowFixture.h"
#include "dialogs/DlgRunProperties.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace karvelo::test {

// The window shown as at start-up, with its task dialogs answered by the
// test: each dialog that opens is recorded as the user saw it, then the
// test's answer presses OK or Cancel.
class TaskDialogFixture : public WindowFixture {
protected:
    // What a task dialog showed when it opened.
    struct Shown {
        std::string title;
        std::string webAddress;
        std::string localFile;
        std::string referer;
        bool okEnabled = true;
    };
    std::vector<Shown> shown;
    // Fills the dialog and says whether OK is pressed (default: Cancel).
    std::function<bool(TDlgRunProperties&)> answer = [](TDlgRunProperties&) { return false; };

    // Simulated key clicks that run a shortcut can leave Ctrl down for the
    // application, which makes selecting a row toggle it: let go before and
    // after.
    ~TaskDialogFixture() override {
        if (window)
            QTest::keyRelease(window.get(), Qt::Key_Control);
    }

    void OpenShown(const std::vector<TOptions*>& running = {},
                   const std::vector<std::string>& parameters = {}) {
        WriteRunning(running);
        Open(parameters);
        AnswerDialogs();
        window->ShowAtStart();
        // The capture timer's first firing after start-up has passed.
        Settle(300);
    }

    // The working folder below the test's, and the task dialogs recorded
    // and answered.
    void AnswerDialogs() {
        QTest::keyRelease(window.get(), Qt::Key_Control);
        window->GlobalSettings().SetWorkDir((home / "dl").string());
        runTaskDialog = [this](TDlgRunProperties& dialog) {
            const auto text = [&](const char* name) {
                return dialog.findChild<QLineEdit*>(name)->text().toStdString();
            };
            shown.push_back({dialog.windowTitle().toStdString(), text("EditWWW"),
                             dialog.LocalFile(), text("EditReferer"),
                             dialog.findChild<QWidget*>("OKBtn")->isEnabled()});
            if (!answer(dialog))
                return false;
            // OK as the button presses it: checked by the dialog, which
            // stays open when its input is refused.
            dialog.setResult(QDialog::Rejected);
            dialog.accept();
            return dialog.result() == QDialog::Accepted;
        };
    }

    static void Settle(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    void Watch(const std::vector<std::string>& patterns) {
        window->GlobalSettings().MonitoredFiles() = patterns;
    }
    static void Copy(const std::string& text) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    }
    std::string InWorkDir(const std::string& name) const { return (home / "dl" / name).string(); }
};

} // namespace karvelo::test
