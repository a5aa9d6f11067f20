// The information panels of the Running, Finished and Favourites pages.
#include "mainwindow/AlternatePage.h"
#include "mainwindow/FavouritesPage.h"
#include "mainwindow/FinishedPage.h"
#include "mainwindow/RunningPage.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskListView.h"

#include <QAction>
#include <QSplitter>
#include <QTabWidget>

namespace karvelo {
bool TLogoAppForm::InfoShown(int page) const {
    return page >= 0 && page <= kFavourites && pages_[page]->InfoShown();
}

void TLogoAppForm::SetInfoShown(int page, bool shown) {
    if (page < 0 || page > kFavourites)
        return;
    if (page == CurrentPage().InfoPanel())
        viewInfo_->setChecked(shown);
    pages_[page]->SetInfoShown(shown);
}

// Down, the list takes the left half of its place and the panel the rest;
// up, the list fills it.
void TLogoAppForm::SetFavouritesInfoShown(bool shown) {
    favouritesBtnInfo_->setChecked(shown);
    header_.favouritesInfo = shown;
    splitFavouritesInfo_->widget(1)->setVisible(shown);
    if (shown) {
        const int half = std::max(splitFavouritesInfo_->width() / 2, 1);
        splitFavouritesInfo_->setSizes({half, half});
        ShowFavouriteInfo();
    }
    alternates_->FollowPage();
}

void TLogoAppForm::ShowFavouriteInfo() {
    if (!InfoShown(kFavourites))
        return;
    const auto rows = listFavourites_->SelectedRows();
    TOptions* task = rows.empty() ? nullptr : listFavourites_->TaskAt(rows.front());
    favouritesInfo_->ShowTask(task, -1, autoRun_->isChecked(), Now());
    if (favouritesInfo_->ShowAlternates(task))
        favouritesInfo_->Alternates().CopySelectionToEdit();
    alternates_->EnableCommands();
}

void TLogoAppForm::AlternatesChanged(const TOptions& task) {
    if (running_->ShowsInInfo(task))
        alternates_->TaskChanged(*runInfo_, task);
}

} // namespace karvelo
