#pragma once

#include "model/Options.h"

#include <QFrame>
#include <QHash>

class QColor;
class QLabel;
class QProgressBar;

namespace karvelo {

// The information panel of a task page: dates, state, size and resuming of
// the selected task; the Running page's panel also shows its progress,
// speed and time left.
class TaskInfoPanel : public QFrame {
    Q_OBJECT
public:
    // prefix names the controls ("Run", "Finished"); running adds the
    // next start and the progress part.
    TaskInfoPanel(const QString& prefix, bool running, QWidget* parent = nullptr);

    // Fills the panel for a task, or shows the bare captions for none.
    void ShowTask(const TOptions* task, int stateImage, bool autoRun, TDateTime now);
    // The progress part (Running only); percent -1 computes it.
    void SetProgress(const TOptions& task, int stateImage, int percent, TDateTime now);
    // The progress bar fills with a gradient from one colour to the other.
    void SetProgressColors(const QColor& from, const QColor& to);
    // The line of the dial-up connection (Running only).
    void SetDialStatus(const QString& text);
    QString DialStatus() const;

private:
    QLabel* AddLine(const QString& name, const QString& icon = {});
    // Shows the icon in front of a line (a new picture when icon is given).
    void SetLineIcon(QLabel* line, bool shown, const QString& icon = {});
    void ClearProgress();

    QString prefix_;
    bool running_;
    QLabel* state_;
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
};

} // namespace karvelo
