// The window's pages as `Page`s in the order of the tabs: what the shared
// commands do on the Local page and what entering it shows; the others are
// pages of their own.
#include "dialogs/HelpContexts.h"
#include "mainwindow/FavouritesPage.h"
#include "mainwindow/FinishedPage.h"
#include "mainwindow/LocalPage.h"
#include "mainwindow/RunningPage.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskListView.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>

namespace karvelo {

// Local: the files of the download folders.
class TLogoAppForm::LocalTab : public Page {
public:
    explicit LocalTab(TLogoAppForm& window) : w_(window) {}

    bool Applies(SharedCommand command) const override { return command != SharedCommand::New; }
    void Run(SharedCommand command) override {
        switch (command) {
        case SharedCommand::Delete:
            w_.LocalDeleteExecute(false);
            return;
        case SharedCommand::CopyUrl:
            w_.LocalCopyExecute();
            return;
        case SharedCommand::Paste:
            w_.PasteLocalFiles();
            return;
        case SharedCommand::New:
        case SharedCommand::Properties:
        case SharedCommand::AddToRunning:
            return;
        }
    }
    void Entered(bool entered) override { w_.TabLocalEnter(entered); }
    void EnableCommands() override { w_.EnableLocalCommands(); }
    int HelpContext() const override { return help::kLocalPage; }

private:
    TLogoAppForm& w_;
};

void TLogoAppForm::BuildPageObjects() {
    pages_[kRunning].reset(running_);
    pages_[kFinished].reset(finished_);
    pages_[kLocal] = std::make_unique<LocalTab>(*this);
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

bool TLogoAppForm::OnPage(int page) const {
    return &CurrentPage() == pages_[page].get();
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
