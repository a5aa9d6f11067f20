// The frame's side of its pages: the page shown, the status bar and the
// panels' alternate commands that follow it, and what the pages ask of it.
#include "mainwindow/AlternateCommands.h"
#include "mainwindow/FavouritesPage.h"
#include "mainwindow/LocalPage.h"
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
    for (QToolBar* bar : {tbarRunning_, tbarFinished_}) {
        bar->addSeparator();
        bar->addAction(&favourites_->AddAction());
    }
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
