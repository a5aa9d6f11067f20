// The information panels of the Running, Finished and Favourites pages.
#include "mainwindow/AlternatePage.h"
#include "mainwindow/FavouritesPage.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskListView.h"

#include <QAction>
#include <QSplitter>
#include <QTabWidget>

namespace karvelo {
bool TLogoAppForm::InfoShown(int page) const {
    switch (page) {
    case 0:
        return runBtnInfo_->isChecked();
    case 1:
        return finishedBtnInfo_->isChecked();
    case kFavourites:
        return favourites_->InfoButton().isChecked();
    default:
        return false;
    }
}

// Down, the list takes the left half of its place and the panel the rest;
// up, the list fills it.
void TLogoAppForm::SetInfoShown(int page, bool shown) {
    if (page < 0 || page > kFavourites)
        return;
    QAction* const buttons[] = {runBtnInfo_, finishedBtnInfo_, &favourites_->InfoButton()};
    QSplitter* const splits[] = {splitRunning_, splitFinished_, &favourites_->InfoSplit()};
    bool* const stored[] = {&header_.runningInfo, &header_.finishedInfo, &header_.favouritesInfo};
    QSplitter* split = splits[page];
    buttons[page]->setChecked(shown);
    *stored[page] = shown;
    if (page == CurrentPage().InfoPanel())
        viewInfo_->setChecked(shown);
    split->widget(1)->setVisible(shown);
    if (shown) {
        const int half = std::max(split->width() / 2, 1);
        split->setSizes({half, half});
        if (page == kFavourites) {
            favourites_->ShowInfo();
            EnableAlternateCommands();
        } else {
            ShowTaskInfo(page == 0 ? *listRunning_ : *listFinished_);
        }
    }
    FollowAlternatePage();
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
    panel.ShowStatusLog(task ? lists_.Log().Of(task->Id()) : std::deque<StatusLine>{});
    if (panel.ShowAlternates(task))
        panel.Alternates().CopySelectionToEdit();
    EnableAlternateCommands();
}

} // namespace karvelo
