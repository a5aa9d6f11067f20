// The window's four pages as `Page`s: what the shared commands do on each,
// and what entering one shows. The tabs hold them in this order.
#include "dialogs/HelpContexts.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskListView.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>

namespace karvelo {

// Running and Finished: a task list with its panel and toolbar.
class TLogoAppForm::ListPage : public Page {
public:
    ListPage(TLogoAppForm& window, TaskListView& list, QToolBar& toolbar, int infoPanel,
             int helpContext)
        : w_(window), list_(list), toolbar_(toolbar), infoPanel_(infoPanel),
          helpContext_(helpContext) {}

    bool Applies(SharedCommand command) const override {
        return command != SharedCommand::Properties || list_.SelectedRows().size() == 1;
    }
    void Run(SharedCommand command) override {
        switch (command) {
        case SharedCommand::New:
        case SharedCommand::Paste:
            w_.ShowPage(kRunning);
            w_.DownlNewExecute();
            return;
        case SharedCommand::Delete:
            w_.DeleteSelectedTasks(list_);
            return;
        case SharedCommand::Properties:
            if (&list_ == w_.listRunning_)
                w_.DownlPropertiesExecute();
            else
                w_.ShowTaskProperties(list_, [](TOptions&, const std::string&) {});
            return;
        case SharedCommand::CopyUrl:
            if (const auto rows = list_.SelectedRows(); !rows.empty())
                w_.CopyTaskUrl(*list_.TaskAt(rows.front()));
            return;
        }
    }
    void Entered(bool entered) override { toolbar_.setVisible(entered); }
    TaskListView* List() const override { return &list_; }
    int InfoPanel() const override { return infoPanel_; }
    int HelpContext() const override { return helpContext_; }

private:
    TLogoAppForm& w_;
    TaskListView& list_;
    QToolBar& toolbar_;
    int infoPanel_;
    int helpContext_;
};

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
    int HelpContext() const override { return help::kFavouritesPage; }

private:
    TLogoAppForm& w_;
};

void TLogoAppForm::BuildPageObjects() {
    pages_[kRunning] = std::make_unique<ListPage>(*this, *listRunning_, *tbarRunning_, kRunning,
                                                  help::kRunningPage);
    pages_[kFinished] = std::make_unique<ListPage>(*this, *listFinished_, *tbarFinished_, kFinished,
                                                   help::kFinishedPage);
    pages_[kFavourites] = std::make_unique<FavouritesTab>(*this);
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

bool TLogoAppForm::AutoRunOn() const {
    return autoRun_->isChecked();
}

} // namespace karvelo
