#pragma once

#include "engine/StatusLines.h"
#include "model/Options.h"

#include <QFrame>
#include <QHash>
#include <deque>
#include <optional>

class QColor;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class QVBoxLayout;

namespace karvelo {

class AlternatePage;

// The information panel of a task page, in two pages: the information
// lines (dates, state, size and resuming of the selected task; the Running
// page's panel also shows its progress, speed and time left) and the
// task's alternate addresses (hidden for uploads).
class TaskInfoPanel : public QFrame {
    Q_OBJECT
public:
    // prefix names the controls ("Run", "Finished", "Favourites"); running
    // adds the next start and the progress part.
    TaskInfoPanel(const QString& prefix, bool running, QWidget* parent = nullptr);

    // Fills the panel for a task, or shows the bare captions for none.
    void ShowTask(const TOptions* task, int stateImage, bool autoRun, TDateTime now);
    // The task's last status lines, oldest first, error lines marked; the
    // log is hidden while it has no line.
    void ShowStatusLog(const std::deque<StatusLine>& lines);
    // The progress part (Running only); percent -1 computes it.
    void SetProgress(const TOptions& task, int stateImage, int percent, TDateTime now);
    // The progress bar fills with a gradient from one colour to the other.
    void SetProgressColors(const QColor& from, const QColor& to);
    // The line of the dial-up connection (Running only).
    void SetDialStatus(const QString& text);
    QString DialStatus() const;

    // The alternate page for a task: titled for its kind, hidden for an
    // upload and for no task, its rows rebuilt. The row of select is
    // selected; else the rows selected before, while the same task is
    // shown again; else the first row. True when another task is shown.
    bool ShowAlternates(const TOptions* task, const std::string& select = {});
    AlternatePage& Alternates() const { return *alternates_; }
    // Whether the alternate page is the one shown.
    bool AlternatesActive() const;
    void SetAlternatesActive(bool active);

signals:
    // The other page was chosen, or the alternate page hidden.
    void pageChanged();

private:
    QLabel* AddLine(const QString& name, const QString& icon = {});
    // Shows the icon in front of a line (a new picture when icon is given).
    void SetLineIcon(QLabel* line, bool shown, const QString& icon = {});
    void ClearProgress();

    QString prefix_;
    bool running_;
    QLabel* state_;
    QPlainTextEdit* statusLog_;
    QLabel* firstStart_;
    QLabel* lastStart_;
    QLabel* lastFinish_;
    QLabel* nextStart_ = nullptr;
    QLabel* nextRunNote_ = nullptr;
    QLabel* size_;
    QLabel* resuming_;
    QLabel* requiredResults_;
    QProgressBar* progress_ = nullptr;
    QLabel* speed_ = nullptr;
    QLabel* timeLeft_ = nullptr;
    QLabel* dialStatus_ = nullptr;
    QHash<QLabel*, QLabel*> lineIcons_;
    QTabWidget* pages_;
    QVBoxLayout* lines_;
    QWidget* info_; // the information lines, the first tab
    AlternatePage* alternates_;
    std::optional<TaskId> alternatesOf_; // the task the alternate page shows
};

} // namespace karvelo
