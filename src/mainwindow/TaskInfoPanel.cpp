/*
 * Builds a framed panel of tabs. The Information page holds labelled lines, and a second page
 * lists alternate URLs or search results. A running panel also gets next-start lines, a progress
 * bar, speed, time left and a dial-up status label. ShowTask fills the lines from TaskInfoOf, or
 * resets them to bare captions when there is no task, and SetProgress refreshes the progress part
 * through ProgressOf. ShowAlternates decides whether the second tab is shown and what it is
 * called, and it and a tab switch both emit pageChanged. The prefix goes into object names so two
 * panels stay apart.
 */
#include "mainwindow/TaskInfoPanel.h"

#include "core/StatusLog.h"
#include "icons/IconSet.h"
#include "mainwindow/AlternatePage.h"
#include "mainwindow/TaskInfoText.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace karvelo {
namespace {

constexpr int kIconSize = 16;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}
} // namespace

// Only a running panel creates nextStart_, nextRunNote_, progress_, speed_, timeLeft_ and
// dialStatus_. ShowTask and SetProgress test running_ before using them, and SetProgressColors
// tests progress_.
TaskInfoPanel::TaskInfoPanel(const QString& prefix, bool running, QWidget* parent)
    : QFrame(parent), prefix_(prefix), running_(running) {
    setObjectName(prefix + "InfoPanel");
    setFrameShape(QFrame::StyledPanel);
    pages_ = new QTabWidget;
    pages_->setObjectName(prefix + "InfoPages");
    info_ = new QWidget;
    info_->setObjectName(prefix + "InfoLines");
    lines_ = new QVBoxLayout(info_);
    // The state line carries the disabled mark.
    state_ = AddLine("LabelState", "disable");
    state_->setWordWrap(true);
    // The short log under the state: as high as its lines, as wide as the
    // panel, long addresses broken anywhere, so it never widens the panel.
    statusLog_ = new QPlainTextEdit;
    statusLog_->setObjectName(prefix + "StatusLog");
    statusLog_->setReadOnly(true);
    statusLog_->setFrameShape(QFrame::NoFrame);
    statusLog_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    statusLog_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The height is line spacing × (kLines + 1) plus the top and bottom document margins. With
    // 16-pixel lines, kLines of 3 and a margin of 4, that is 16 × 4 + 8 = 72 pixels.
    statusLog_->setFixedHeight(statusLog_->fontMetrics().lineSpacing() *
                                   static_cast<int>(StatusLog::kLines + 1) +
                               2 * statusLog_->document()->documentMargin());
    lines_->addWidget(statusLog_);
    firstStart_ = AddLine("LabelFirstStart");
    lastStart_ = AddLine("LabelLastStart");
    lastFinish_ = AddLine("LabelLastFinish");
    if (running_) {
        nextStart_ = AddLine("LabelNextStart", "scheduled");
        nextRunNote_ = AddLine("LabelNextRun", "next-run");
        // The note's text never changes; ShowTask only shows or hides it.
        nextRunNote_->setText(tr("It can be started on next program run"));
    }
    size_ = AddLine("LabelSize");
    resuming_ = AddLine("LabelResuming", "resume-yes");
    requiredResults_ = AddLine("LabelRequired");
    if (running_) {
        progress_ = new QProgressBar;
        progress_->setObjectName(prefix + "ProgressBar");
        progress_->setRange(0, 100);
        lines_->addWidget(progress_);
        speed_ = AddLine("LabelSpeed");
        timeLeft_ = AddLine("LabelTimeLeft");
        dialStatus_ = new QLabel;
        // Not prefixed, since only the running panel has this label.
        dialStatus_->setObjectName("LblDUN");
        lines_->addWidget(dialStatus_);
    }
    // The stretch keeps the lines packed at the top of the page.
    lines_->addStretch(1);
    alternates_ = new AlternatePage(prefix);
    pages_->addTab(info_, tr("Information"));
    pages_->addTab(alternates_, tr("Alternate &URLs"));
    // The second tab stays hidden until ShowAlternates is given a task other than an upload.
    pages_->setTabVisible(pages_->indexOf(alternates_), false);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(pages_);
    connect(pages_, &QTabWidget::currentChanged, this, &TaskInfoPanel::pageChanged);
    // Starts in the empty state; with a null task the other arguments are ignored.
    ShowTask(nullptr, -1, false, 0);
}

// A line of the panel, with an optional icon in front of it.
QLabel* TaskInfoPanel::AddLine(const QString& name, const QString& icon) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel;
    label->setObjectName(prefix_ + name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long text never widens the panel: the state line wraps, the others
    // are cut at the panel's edge.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (!icon.isEmpty()) {
        auto* image = new QLabel;
        image->setObjectName(label->objectName() + "Icon");
        image->setPixmap(icons::Named(icon).pixmap(kIconSize, kIconSize));
        row->addWidget(image);
        lineIcons_.insert(label, image);
    }
    row->addWidget(label, 1);
    lines_->addLayout(row);
    return label;
}

void TaskInfoPanel::SetLineIcon(QLabel* line, bool shown, const QString& icon) {
    QLabel* image = lineIcons_.value(line);
    image->setVisible(shown);
    // An empty icon name keeps the current pixmap and only changes visibility.
    if (shown && !icon.isEmpty())
        image->setPixmap(icons::Named(icon).pixmap(kIconSize, kIconSize));
}

void TaskInfoPanel::ShowTask(const TOptions* task, int stateImage, bool autoRun, TDateTime now) {
    // The empty state keeps size and resuming visible as bare captions and hides the
    // required-results line.
    if (!task) {
        state_->clear();
        ShowStatusLog({});
        firstStart_->setText(tr("First start:"));
        lastStart_->setText(tr("Last start:"));
        lastFinish_->setText(tr("Last finish:"));
        size_->setText(tr("Size:"));
        resuming_->setText(tr("Resuming:"));
        requiredResults_->clear();
        for (QLabel* line : {size_, resuming_})
            line->setVisible(true);
        requiredResults_->setVisible(false);
        SetLineIcon(resuming_, false);
        SetLineIcon(state_, false);
        if (running_) {
            nextStart_->setText(tr("Next start:"));
            SetLineIcon(nextStart_, false);
            nextRunNote_->setVisible(false);
            SetLineIcon(nextRunNote_, false);
            ClearProgress();
        }
        return;
    }
    const TaskInfoLines lines = TaskInfoOf(*task, stateImage, running_, autoRun, now);
    state_->setText(Text(lines.state));
    firstStart_->setText(Text(lines.firstStart));
    lastStart_->setText(Text(lines.lastStart));
    lastFinish_->setText(Text(lines.lastFinish));
    SetLineIcon(state_, lines.disabledIcon);
    // An empty size text marks a task that is not a transfer, so size and resuming are hidden for
    // it.
    const bool transfer = !lines.size.empty();
    size_->setVisible(transfer);
    resuming_->setVisible(transfer);
    size_->setText(Text(lines.size));
    resuming_->setText(Text(lines.resuming));
    // The resume icon appears only when Size() is zero or more.
    SetLineIcon(resuming_, transfer && task->Size() >= 0,
                lines.resumes ? "resume-yes" : "resume-no");
    requiredResults_->setVisible(!lines.requiredResults.empty());
    requiredResults_->setText(Text(lines.requiredResults));
    if (running_) {
        nextStart_->setText(Text(lines.nextStart));
        SetLineIcon(nextStart_, lines.scheduledIcon);
        nextRunNote_->setVisible(lines.nextRunNote);
        SetLineIcon(nextRunNote_, lines.nextRunNote);
        SetProgress(*task, stateImage, -1, now);
    }
}

void TaskInfoPanel::ShowStatusLog(const std::deque<StatusLine>& lines) {
    statusLog_->clear();
    for (const StatusLine& line : lines) {
        // The text is escaped so it is never read as markup, and error lines are wrapped in a red
        // span.
        const QString text = Text(line.text).toHtmlEscaped();
        statusLog_->appendHtml(line.error ? "<span style=\"color:#b00020\">" + text + "</span>"
                                          : text);
    }
    // With no lines the log is hidden, giving up its fixed height.
    statusLog_->setVisible(!lines.empty());
}

void TaskInfoPanel::SetProgress(const TOptions& task, int stateImage, int percent, TDateTime now) {
    if (!running_)
        return;
    const ProgressLines lines = ProgressOf(task, stateImage, percent, now);
    // A negative percent from ProgressOf shows as an empty bar.
    progress_->setValue(std::max(lines.percent, 0));
    speed_->setText(Text(lines.speed));
    timeLeft_->setText(Text(lines.timeLeft));
}

void TaskInfoPanel::ClearProgress() {
    progress_->setValue(0);
    speed_->setText(tr("Speed:"));
    timeLeft_->setText(tr("Time left:"));
}

void TaskInfoPanel::SetProgressColors(const QColor& from, const QColor& to) {
    if (!progress_)
        return;
    // The chunk runs as a left-to-right gradient between the two colours, given by their names.
    progress_->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid palette(mid); border-radius: 2px; "
                       "text-align: center; } "
                       "QProgressBar::chunk { background: qlineargradient(x1: 0, y1: 0, x2: 1, "
                       "y2: 0, stop: 0 %1, stop: 1 %2); }")
            .arg(from.name(), to.name()));
}

void TaskInfoPanel::SetDialStatus(const QString& text) {
    dialStatus_->setText(text);
}

QString TaskInfoPanel::DialStatus() const {
    return dialStatus_->text();
}

bool TaskInfoPanel::ShowAlternates(const TOptions* task, const std::string& select) {
    // Uploads and a null task get no second tab.
    const bool shown = task && task->TaskType() != TTaskType::tskUpload;
    const std::optional<TaskId> showing = shown ? std::optional<TaskId>(task->Id()) : std::nullopt;
    // True when the task shown changes, including from none to one or back.
    const bool another = showing != alternatesOf_;
    alternatesOf_ = showing;
    const int tab = pages_->indexOf(alternates_);
    pages_->setTabText(tab,
                       task && task->IsSearch() ? tr("Search res&ults") : tr("Alternate &URLs"));
    // pageChanged is emitted only when the tab's visibility flips, not on every call.
    if (pages_->isTabVisible(tab) != shown) {
        pages_->setTabVisible(tab, shown);
        emit pageChanged();
    }
    // The selection to keep is an explicit address if one is given, none for a different task, and
    // the current selection when the same task is refreshed.
    alternates_->ShowEntries(shown ? task : nullptr, !select.empty()
                                                         ? std::vector<std::string>{select}
                                                     : another ? std::vector<std::string>{}
                                                               : alternates_->SelectedAddresses());
    return another;
}

bool TaskInfoPanel::AlternatesActive() const {
    // The tab has to be both visible and current; a hidden tab never counts as active.
    return pages_->isTabVisible(pages_->indexOf(alternates_)) &&
           pages_->currentWidget() == alternates_;
}

void TaskInfoPanel::SetAlternatesActive(bool active) {
    // false goes back to the Information page.
    pages_->setCurrentWidget(active ? alternates_ : info_);
}

} // namespace karvelo
