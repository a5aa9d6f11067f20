// The window's pages as `Page`s in the order of the tabs: Running and
// Finished are pages of their own; what the shared commands do on the
// Favourites and Local pages, and what entering one shows.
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

// Favourites: the groups and their tasks have commands of their own; of
// the shared ones only New applies, and it does nothing here.
class TLogoAppForm::FavouritesTab : public Page {
public:
    explicit FavouritesTab(TLogoAppForm& window) : w_(window) {}

    bool Applies(SharedCommand command) const override { return command == SharedCommand::New; }
    void Run(SharedCommand) override {}
    void Entered(bool entered) override { w_.TabFavouritesEnter(entered); }
    void EnableCommands() override { w_.EnableFavouriteCommands(); }
    int InfoPanel() const override { return kFavourites; }
    bool InfoShown() const override { return w_.favouritesBtnInfo_->isChecked(); }
    void SetInfoShown(bool shown) override { w_.SetFavouritesInfoShown(shown); }
    int HelpContext() const override { return help::kFavouritesPage; }
    TaskInfoPanel* Panel() const override { return w_.favouritesInfo_; }
    TOptions* SelectedTask() const override {
        const auto rows = w_.listFavourites_->SelectedRows();
        return rows.empty() ? nullptr : w_.listFavourites_->TaskAt(rows.front());
    }

private:
    TLogoAppForm& w_;
};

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
    pages_[kFavourites] = std::make_unique<FavouritesTab>(*this);
    pages_[kLocal] = std::make_unique<LocalTab>(*this);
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
