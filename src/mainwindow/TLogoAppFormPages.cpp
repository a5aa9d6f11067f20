// The frame's side of its pages: the page shown, the status bar and the
// panels' alternate commands that follow it, and what the pages ask of it.
#include "mainwindow/AlternateCommands.h"
#include "mainwindow/FavouritesPage.h"
#include "mainwindow/FinishedPage.h"
#include "mainwindow/LocalPage.h"
#include "mainwindow/RunningPage.h"
#include "mainwindow/TLogoAppForm.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>

namespace karvelo {

// The pages that make their commands once the menus exist; the list pages
// come with their menus.
void TLogoAppForm::BuildPageObjects() {
    PageHost& host = *this;
    auto favourites = std::make_unique<FavouritesPage>(host, header_.favouritesInfo);
    favourites_ = favourites.get();
    pages_[kFavourites] = std::move(favourites);
    auto local = std::make_unique<LocalPage>(host);
    localPage_ = local.get();
    pages_[kLocal] = std::move(local);
}

void TLogoAppForm::BuildFavouriteCommands() {
    favourites_->BuildCommands();
    for (QToolBar* bar : {&running_->Toolbar(), &finished_->Toolbar()}) {
        bar->addSeparator();
        bar->addAction(&favourites_->AddAction());
    }
}

TaskListView& TLogoAppForm::ListRunning() const {
    return running_->View();
}

TaskListView& TLogoAppForm::ListFinished() const {
    return finished_->View();
}

TaskInfoPanel& TLogoAppForm::RunInfo() const {
    return *running_->Panel();
}

TaskInfoPanel& TLogoAppForm::FinishedInfo() const {
    return *finished_->Panel();
}

Page& TLogoAppForm::CurrentPage() const {
    return *pages_[pageControl_->currentIndex()];
}

void TLogoAppForm::ShowPage(PageIndex page) {
    pageControl_->setCurrentIndex(page);
}

void TLogoAppForm::ShowStatus(const QString& text) {
    statusText_->setText(text);
}

// "Info" of the View menu follows the current page's button.
void TLogoAppForm::PanelChanged() {
    viewInfo_->setChecked(CurrentPage().InfoShown());
    alternates_->FollowPage();
    alternates_->EnableCommands();
}

bool TLogoAppForm::AutoRunOn() const {
    return autoRun_->isChecked();
}

} // namespace karvelo
