// The information panels of the Running and Finished pages.
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskListView.h"

#include <QAction>
#include <QSplitter>
#include <QTabWidget>

namespace karvelo {

bool TLogoAppForm::InfoShown(int page) const {
    return page == 0 ? runBtnInfo_->isChecked() : page == 1 && finishedBtnInfo_->isChecked();
}

// Down, the list takes the left half of its page and the panel the rest;
// up, the list fills the page.
void TLogoAppForm::SetInfoShown(int page, bool shown) {
    if (page > 1)
        return;
    QAction* button = page == 0 ? runBtnInfo_ : finishedBtnInfo_;
    QSplitter* split = page == 0 ? splitRunning_ : splitFinished_;
    TaskListView& list = page == 0 ? *listRunning_ : *listFinished_;
    button->setChecked(shown);
    (page == 0 ? header_.runningInfo : header_.finishedInfo) = shown;
    if (page == pageControl_->currentIndex())
        viewInfo_->setChecked(shown);
    split->widget(1)->setVisible(shown);
    if (shown) {
        const int half = std::max(split->width() / 2, 1);
        split->setSizes({half, half});
        ShowTaskInfo(list);
    }
}

void TLogoAppForm::ShowTaskInfo(TaskListView& list) {
    const int page = &list == listRunning_ ? 0 : 1;
    if (!InfoShown(page))
        return;
    TaskInfoPanel& panel = page == 0 ? *runInfo_ : *finishedInfo_;
    const auto rows = list.SelectedRows();
    TOptions* task = rows.empty() ? nullptr : list.TaskAt(rows.front());
    panel.ShowTask(task, rows.empty() ? -1 : list.StateImageAt(rows.front()), autoRun_->isChecked(),
                   Now());
}

} // namespace karvelo
