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
// Keeps each page's info panel, the View menu's Info toggle and the Running panel's alternates in
// step. A page index outside 0 to kFavourites reads as hidden and is ignored when set. The toggle
// changes only when the page matches the current page's InfoPanel().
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

void TLogoAppForm::AlternatesChanged(const TOptions& task) {
    // Only a task the Running panel is showing reaches the alternates.
    if (running_->ShowsInInfo(task))
        alternates_->TaskChanged(*running_->Panel(), task);
}

} // namespace karvelo
