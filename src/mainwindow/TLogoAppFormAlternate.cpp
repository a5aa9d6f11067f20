// The alternate page of the information panels: the selected task's
// alternate addresses (a search's results), the Alternate menu and toolbar,
// and the commands on them.
#include "core/AlternateCommandRules.h"
#include "core/AlternateEntries.h"
#include "core/AlternateRules.h"
#include "core/CapturedLink.h"
#include "dialogs/DlgChkSrch.h"
#include "dialogs/DlgRunProperties.h"
#include "dialogs/OKBottomDlg.h"
#include "engine/ProcessWide.h"
#include "engine/RemoveFile.h"
#include "icons/IconSet.h"
#include "mainwindow/AlternatePage.h"
#include "mainwindow/FavouritesPage.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskListView.h"
#include "model/Text.h"
#include "model/Url.h"
#include "platform/desktop/ShellOpen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace karvelo {
namespace {

// Both the save and the load dialog of the alternate list use this filter: pairs of a caption and
// a pattern, separated by '|'.
constexpr const char* kListFilter =
    "List files (*.lst)|*.LST|Text files (*.txt)|*.TXT|All Files (*.*)|*.*";

// The refusal rules (SearchMoreRefusal, PingRefusal, CheckRefusal) give their own text and title,
// so every refusal is shown as the same kind of error.
void ShowRefusal(Prompter& prompter, const AltRefusal& refusal) {
    prompter.Error(refusal.text, refusal.title);
}

// True when the key is any of the platform's bindings for the standard Copy or Paste. The focus
// handler uses it to find actions whose shortcuts would take those keys from the address edit box.
bool IsClipboardKey(const QKeySequence& key) {
    return QKeySequence::keyBindings(QKeySequence::Copy).contains(key) ||
           QKeySequence::keyBindings(QKeySequence::Paste).contains(key);
}

// A warning question; only Yes goes on.
bool AnsweredYes(Prompter& prompter, const std::string& text, MsgIcon icon) {
    // Cancel is passed as the default button. No and Cancel both count as a refusal; only an
    // explicit Yes returns true.
    return prompter.Message({text, "Warning", MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                             MsgButton::Cancel, icon}) == MsgButton::Yes;
}

} // namespace

// Builds eleven actions. It must run after the three info panels exist, because it fills their
// alternate toolbars and connects their signals.
void TLogoAppForm::BuildAlternateCommands() {
    // Each action gets the window as its parent. That makes the window its owner and puts it among
    // the window's children, which the focus handler below walks with findChildren.
    const auto action = [this](const char* name, const QString& caption, const QIcon& icon,
                               void (TLogoAppForm::*handler)()) {
        auto* a = new QAction(icon, caption, this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    alternateAdd_ =
        action("AlternateAdd", tr("&Add"), icons::Named("new"), &TLogoAppForm::AlternateAddExecute);
    alternateSet_ = action("AlternateSet", tr("&Set"), icons::Named("properties"),
                           &TLogoAppForm::AlternateSetExecute);
    alternateDelete_ = action("AlternateDelete", tr("&Delete"), icons::Named("delete"),
                              &TLogoAppForm::AlternateDeleteExecute);
    altDisable_ = action("AltDisable", tr("Disa&ble/Enable"), icons::Named("disable"),
                         &TLogoAppForm::AltDisableExecute);
    alternateSave_ = action("AlternateSave", tr("Sa&ve List..."), icons::Named("save-tasks"),
                            &TLogoAppForm::AlternateSaveExecute);
    alternateLoad_ = action("AlternateLoad", tr("&Load List..."), icons::Named("load-tasks"),
                            &TLogoAppForm::AlternateLoadExecute);
    alternateSearch_ = action("AlternateSearch", tr("Search for &More"), icons::RowImage(10),
                              &TLogoAppForm::AlternateSearchExecute);
    alternateGoToPage_ = action("AlternateGoToPage", tr("Go to the Search &Page"),
                                icons::Named("view"), &TLogoAppForm::AlternateGoToPageExecute);
    pingAltUrls_ = action("PingAltUrls", tr("Pi&ng Addresses"), icons::Named("ping"),
                          &TLogoAppForm::PingAltUrlsExecute);
    chkAltUrls_ = action("ChkAltUrls", tr("&Check Addresses"), icons::Named("check"),
                         &TLogoAppForm::ChkAltUrlsExecute);
    alternateAddToRun_ =
        action("AlternateAddToRun", tr("Add to &running"), icons::Named("add-to-running"),
               &TLogoAppForm::AlternateAddToRunExecute);
    // The four groups become sections split by separators. The menu and all three panel toolbars
    // share the same QAction objects, so enabling or renaming one action changes it in every
    // place.
    const std::initializer_list<QAction*> groups[] = {
        {alternateAdd_, alternateSet_, alternateDelete_, altDisable_},
        {alternateSave_, alternateLoad_},
        {alternateSearch_, alternateGoToPage_, pingAltUrls_, chkAltUrls_},
        {alternateAddToRun_},
    };
    // The menu, and the same commands on each panel's alternate page.
    menuAlternate_ = AddPageMenu("MenuAlternate", tr("&Alternate"));
    // Pairs each page index with its panel. The index lets a tick from a panel be matched later
    // against the page that is shown.
    const std::pair<int, TaskInfoPanel*> panels[] = {
        {kRunning, runInfo_}, {kFinished, finishedInfo_}, {kFavourites, favourites_->Panel()}};
    for (const auto& group : groups) {
        // A separator is added only when the menu already holds items, so none comes before the
        // first group. The toolbars below follow the same rule.
        if (!menuAlternate_->isEmpty())
            menuAlternate_->addSeparator();
        menuAlternate_->addActions(group);
        for (const auto& [page, panel] : panels) {
            QToolBar& bar = panel->Alternates().Toolbar();
            if (!bar.actions().isEmpty())
                bar.addSeparator();
            bar.addActions(group);
        }
    }
    // The menu starts hidden. FollowAlternatePage shows it only while a shown info panel has its
    // alternate page active.
    ShowAlternateMenu(false);

    // Per panel: its page switch, the check boxes, and Delete in the list.
    for (const auto& [page, panel] : panels) {
        // When a panel switches between its pages, the menu's visibility is worked out again.
        connect(panel, &TaskInfoPanel::pageChanged, this, &TLogoAppForm::FollowAlternatePage);
        // The lambda adds the panel's page index, so AltEntryChecked can ignore a tick from a
        // panel that is not on the current page.
        connect(&panel->Alternates(), &AlternatePage::entryChecked, this,
                [this, page](const std::string& address, bool checked) {
                    AltEntryChecked(page, address, checked);
                });
        // WidgetShortcut limits Delete to the alternate list itself. Delete typed in the edit box
        // or in a task list keeps its usual meaning there.
        auto* key = new QShortcut(QKeySequence(Qt::Key_Delete), &panel->Alternates().List());
        key->setContext(Qt::WidgetShortcut);
        connect(key, &QShortcut::activated, this, &TLogoAppForm::AlternateDeleteExecute);
    }
    // While an address is typed, the keys that copy and paste text belong
    // to the edit box: the commands that have them (Copy URL, Paste) give
    // them up until it loses the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // While the window is being destroyed the panels may already be gone, so focus changes are
        // ignored.
        if (destroying_)
            return;
        // Any of the three panels' edit boxes counts, whichever page it belongs to.
        const auto isEdit = [this](QWidget* widget) {
            return widget && (widget == &runInfo_->Alternates().Edit() ||
                              widget == &finishedInfo_->Alternates().Edit() ||
                              widget == &favourites_->Panel()->Alternates().Edit());
        };
        // Keys are taken away only when the focus enters an edit box from outside. When the focus
        // moves straight from one panel's edit box to another's, the held list stays as it is and
        // is not built twice.
        if (isEdit(now) && !isEdit(old)) {
            for (QAction* a : findChildren<QAction*>()) {
                const QList<QKeySequence> keys = a->shortcuts();
                if (std::any_of(keys.begin(), keys.end(), IsClipboardKey)) {
                    // The action's whole shortcut list is saved, not only its clipboard keys,
                    // because setShortcuts({}) clears all of them.
                    heldClipboardKeys_.emplace_back(a, keys);
                    a->setShortcuts({});
                }
            }
        } else if (isEdit(old) && !isEdit(now)) {
            // The saved lists are restored as they were, then the held list is cleared. Otherwise
            // a later restore would reapply old entries.
            for (auto& [a, keys] : heldClipboardKeys_)
                a->setShortcuts(keys);
            heldClipboardKeys_.clear();
        }
    });
}

// Only the menu's entry in the menu bar is hidden. The menu and its actions stay alive, and the
// panel toolbars keep them.
void TLogoAppForm::ShowAlternateMenu(bool shown) {
    menuAlternate_->menuAction()->setVisible(shown);
}

// Does nothing until BuildAlternateCommands has created the menu.
void TLogoAppForm::FollowAlternatePage() {
    if (!menuAlternate_)
        return;
    const AltView view = CurrentAlternates();
    ShowAlternateMenu(view.panel && InfoShown(view.page) && view.panel->AlternatesActive());
}

// The page comes from the current page's InfoPanel(). Pages without a Running, Finished or
// Favourites panel get a null panel and a null task, so every command below returns early on them.
// A non-null task always comes with a non-null panel.
TLogoAppForm::AltView TLogoAppForm::CurrentAlternates() const {
    AltView view;
    view.page = CurrentPage().InfoPanel();
    view.panel = view.page == kRunning      ? runInfo_
                 : view.page == kFinished   ? finishedInfo_
                 : view.page == kFavourites ? favourites_->Panel()
                                            : nullptr;
    view.task = view.panel ? SelectedTaskOfPage() : nullptr;
    return view;
}

bool TLogoAppForm::AlternateListFocused() const {
    const AltView view = CurrentAlternates();
    // True only when the list widget itself has the focus, on a shown panel whose alternate page
    // is active.
    return view.panel && view.panel->AlternatesActive() && InfoShown(view.page) &&
           QApplication::focusWidget() == &view.panel->Alternates().List();
}

// Add and Load need a task with an alternate page; the other commands rows
// on it; searching, pinging and checking a Running task.
void TLogoAppForm::EnableAlternateCommands() {
    if (!menuAlternate_)
        return;
    const AltView view = CurrentAlternates();
    // Uploads keep no alternate list, so with an upload selected every command is disabled,
    // including the ones that need rows.
    const bool listed = view.task && view.task->TaskType() != TTaskType::tskUpload;
    const bool rows = listed && view.panel->Alternates().RowCount() > 0;
    const bool running = view.page == kRunning;
    const bool download = listed && view.task->TaskType() == TTaskType::tskDownload;
    for (QAction* a : {alternateAdd_, alternateLoad_})
        a->setEnabled(listed);
    for (QAction* a : {alternateSet_, alternateDelete_, altDisable_, alternateSave_,
                       alternateGoToPage_, alternateAddToRun_})
        a->setEnabled(rows);
    // Ping and Check start a worker on the task, and only Running tasks are dispatched here, so
    // both need the Running page.
    pingAltUrls_->setEnabled(rows && running);
    chkAltUrls_->setEnabled(rows && running);
    alternateSearch_->setEnabled(running && download);
    // A search task shows its entries as results, and the same menu is retitled to match.
    menuAlternate_->setTitle(listed && view.task->IsSearch() ? tr("Resu&lts") : tr("&Alternate"));
    // On a Running download this command continues the same task from the address (see RunRoadOf
    // below); elsewhere its captions describe adding new tasks.
    if (running && download) {
        alternateAddToRun_->setText(tr("&Run from this location"));
        alternateAddToRun_->setToolTip(tr("Download from an alternate URL"));
        alternateAddToRun_->setStatusTip(tr("Starts downloading from selected alternate URL"));
    } else {
        alternateAddToRun_->setText(tr("Add to &running"));
        alternateAddToRun_->setToolTip(tr("Add to running"));
        alternateAddToRun_->setStatusTip(tr("Adds selected items to running tasks"));
    }
    // The enabled state may follow a page or task change, so the menu's visibility is worked out
    // again here too.
    FollowAlternatePage();
}

// Reloads the current panel's rows from the selected task and selects the given address. Commands
// are then enabled again, since the row count may have changed.
void TLogoAppForm::RefreshAlternates(const std::string& select) {
    const AltView view = CurrentAlternates();
    if (!view.panel)
        return;
    view.panel->ShowAlternates(view.task, select);
    EnableAlternateCommands();
}

// All three panels take the setting, not only the one shown, so a later page switch shows the same
// choice. Only the current panel is redrawn now.
void TLogoAppForm::ApplyPasswordsShown() {
    for (TaskInfoPanel* panel : {runInfo_, finishedInfo_, favourites_->Panel()})
        panel->Alternates().SetPasswordsShown(settings_->ShowPasswords());
    RefreshAlternates();
}

// A worker merged what it learnt (sizes, pings, search hits) into the task:
// the Running panel shows it, keeping the selected rows.
void TLogoAppForm::AlternatesChanged(const TOptions& task) {
    // Merges into tasks that the Running panel is not showing are ignored.
    if (!ShownInRunInfo(task))
        return;
    runInfo_->ShowAlternates(&task);
    EnableAlternateCommands();
}

// The change runs inside lists_.Change, with the task held by a TaskRef. On Running and Finished
// it runs only while the task still has a row in its list, so a task removed in the meantime is
// left alone. When change returns true, the edit is recorded, which writes the page's list file.
// When it returns false, nothing is recorded. Favourites tasks are changed without a row check.
void TLogoAppForm::ChangeAlternates(const AltView& view, std::function<bool(TOptions&)> change) {
    lists_.Change([this, page = view.page, ref = TaskRef::Of(*view.task),
                   change = std::move(change)](TaskLists::Edit& edit) {
        if (page == kFavourites) {
            if (change(*ref.task))
                edit.Favourites();
            return;
        }
        const TaskListKind list = page == kRunning ? TaskListKind::Running : TaskListKind::Finished;
        if (lists_.RowOf(list, ref) >= 0 && change(*ref.task))
            edit.Edited(list, *ref.task);
    });
}

std::optional<std::string> TLogoAppForm::CheckedEditAddress(const AltView& view) {
    QLineEdit& edit = view.panel->Alternates().Edit();
    // CompleteAltUrl judges the typed text against the task. A refusal that has no error text
    // fails without a message.
    const AltUrlCheck check = CompleteAltUrl(edit.text().toStdString(), *view.task);
    if (!check.accepted) {
        if (!check.errorText.empty())
            prompter_.Error(check.errorText.c_str(), check.errorTitle.c_str());
        return std::nullopt;
    }
    if (UrlScheme(check.url) == "ftp")
        edit.setText(QString::fromStdString(check.url)); // decoded
    return check.url;
}

// The address joins the task: the entry it stands for takes it (nothing is
// written then); otherwise (Set) the selected row's entry takes it, or a
// new entry does, and the page's list file is written.
void TLogoAppForm::PutAlternate(const AltView& view, const std::string& url, bool replaceSelected) {
    // The address to replace is taken only for Set, and only when a row is selected. It is read
    // before the change, while the rows still match the entries.
    const AlternatePage& page = view.panel->Alternates();
    const auto rows = page.SelectedRows();
    const std::string previous =
        replaceSelected && !rows.empty() ? page.AddressAt(rows.front()) : std::string();
    ChangeAlternates(view, [this, url, previous](TOptions& task) {
        const bool known = FindAltEntry(task.AltAdresses(), url) >= 0;
        const int replaced =
            known || previous.empty() ? -1 : FindAltEntry(task.AltAdresses(), previous);
        if (replaced >= 0) {
            TServerItem& entry = task.AltAdresses().Items(replaced);
            // The new address goes through WithKeptPassword together with the old entry. The entry
            // is enabled again even if it had been disabled.
            entry.SetServer(WithKeptPassword(url, entry));
            entry.SetEnabled(true);
        } else {
            PutAltEntry(task, url);
        }
        // The rows are reloaded with the new address selected.
        RefreshAlternates(url);
        return !known;
    });
}

// Add never replaces an entry, even when a row is selected.
void TLogoAppForm::AlternateAddExecute() {
    const AltView view = CurrentAlternates();
    if (!view.task)
        return;
    if (const auto url = CheckedEditAddress(view))
        PutAlternate(view, *url, false);
}

// Set also needs the alternate page to be active, since it replaces the selected row's entry.
void TLogoAppForm::AlternateSetExecute() {
    const AltView view = CurrentAlternates();
    if (!view.task || !view.panel->AlternatesActive())
        return;
    if (const auto url = CheckedEditAddress(view))
        PutAlternate(view, *url, true);
}

// The selected rows' entries leave the task; the row at the last deleted
// place is selected. The list file is written with the next change.
void TLogoAppForm::AlternateDeleteExecute() {
    const AltView view = CurrentAlternates();
    if (!view.task)
        return;
    const AlternatePage& page = view.panel->Alternates();
    const auto rows = page.SelectedRows();
    if (rows.empty())
        return;
    // The addresses are collected before the change, because the row numbers stop matching once
    // entries are removed.
    std::vector<std::string> addresses;
    for (int row : rows)
        addresses.push_back(page.AddressAt(row));
    ChangeAlternates(view, [this, addresses, last = rows.back()](TOptions& task) {
        for (const std::string& address : addresses)
            RemoveAltEntry(task, address);
        RefreshAlternates();
        const AltView shown = CurrentAlternates();
        if (!shown.panel)
            return false;
        AlternatePage& alternates = shown.panel->Alternates();
        // Example: five rows with rows 1 and 4 selected. After removal three rows remain, and row
        // min(4, 2) = 2 is selected.
        alternates.SelectRow(std::min(last, alternates.RowCount() - 1));
        // The edit box is cleared, since it may hold the address that was just deleted.
        alternates.Edit().clear();
        return false;
    });
}

// The selected rows take the opposite of the first one's tick, and their
// entries follow.
void TLogoAppForm::AltDisableExecute() {
    const AltView view = CurrentAlternates();
    if (!view.task)
        return;
    AlternatePage& page = view.panel->Alternates();
    const auto rows = page.SelectedRows();
    if (rows.empty())
        return;
    // Example: row 0 ticked and row 2 unticked both selected. Then enable is false, and both end
    // unticked.
    const bool enable = !page.CheckedAt(rows.front());
    std::vector<std::string> addresses;
    for (int row : rows)
        addresses.push_back(page.AddressAt(row));
    ChangeAlternates(view, [&page, addresses, enable](TOptions& task) {
        for (const std::string& address : addresses) {
            const int entry = FindAltEntry(task.AltAdresses(), address);
            if (entry >= 0)
                task.AltAdresses().Items(entry).SetEnabled(enable);
            // The row's tick is set even when no matching entry was found.
            page.SetChecked(address, enable);
        }
        return false;
    });
}

void TLogoAppForm::AltEntryChecked(int page, const std::string& address, bool checked) {
    const AltView view = CurrentAlternates();
    // A tick that comes from a panel other than the current page's panel is ignored.
    if (!view.task || view.page != page)
        return;
    ChangeAlternates(view, [address, checked](TOptions& task) {
        const int entry = FindAltEntry(task.AltAdresses(), address);
        if (entry >= 0)
            task.AltAdresses().Items(entry).SetEnabled(checked);
        // Nothing is recorded, so the list file is written with a later change.
        return false;
    });
}

// One address per line, as the rows show them.
void TLogoAppForm::AlternateSaveExecute() {
    const AltView view = CurrentAlternates();
    // Saving needs the alternate page to be active and at least one row.
    if (!view.task || !view.panel->AlternatesActive() || view.panel->Alternates().RowCount() == 0)
        return;
    // The last name is offered again only when it ends in ".lst", in any case. Otherwise the
    // dialog starts with no name.
    if (!LowerCase(altListFileName_).ends_with(".lst"))
        altListFileName_.clear();
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.fileName = altListFileName_;
    request.filter = kListFilter;
    request.initialDir = settings_->WorkDir();
    request.defaultExt = "lst";
    request.overwritePrompt = true;
    const auto chosen = prompter_.ChooseFile(request);
    if (!chosen || chosen->files.empty())
        return;
    const std::string path = chosen->files.front();
    altListFileName_ = path;
    std::error_code ec;
    // An existing file is removed through RemoveFile before the new one is written.
    if (std::filesystem::exists(path, ec))
        RemoveFile(path);
    // Binary mode keeps the "\n" line ends unchanged on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const AlternatePage& page = view.panel->Alternates();
    for (int row = 0; row < page.RowCount(); ++row)
        out << page.AddressAt(row) << "\n";
    out.close();
    // The stream state is checked after close, so a write failure reported at close is also shown.
    if (!out)
        prompter_.Error("I can't write to file " + path, "Error");
}

// Every line that passes as an address of the task is added as by Add;
// lines that do not are reported together.
void TLogoAppForm::AlternateLoadExecute() {
    const AltView view = CurrentAlternates();
    if (!view.task || !view.panel->AlternatesActive())
        return;
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.filter = kListFilter;
    request.initialDir = settings_->WorkDir();
    const auto chosen = prompter_.ChooseFile(request);
    if (!chosen || chosen->files.empty())
        return;
    const std::string path = chosen->files.front();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        prompter_.Error("I can't read file " + path, "Error");
        return;
    }
    std::vector<std::string> accepted;
    bool refused = false;
    bool anyText = false;
    for (std::string line; std::getline(in, line);) {
        // Lines are trimmed, and a line left empty by trimming is skipped without counting as
        // text.
        line = Trimmed(line);
        if (line.empty())
            continue;
        anyText = true;
        // Each line is judged as a typed address would be. Accepted addresses are only collected
        // here, so the task is changed once, after the whole file has been read.
        const AltUrlCheck check = CompleteAltUrl(line, *view.task);
        if (check.accepted)
            accepted.push_back(check.url);
        else
            refused = true;
    }
    // added becomes true if any PutAltEntry call returns true; only then is the edit recorded. The
    // change also runs when nothing was accepted, and then returns false.
    ChangeAlternates(view, [this, accepted](TOptions& task) {
        bool added = false;
        for (const std::string& url : accepted)
            added = PutAltEntry(task, url) || added;
        RefreshAlternates();
        return added;
    });
    // A refused line takes precedence: with valid and invalid lines mixed, the valid ones are
    // added and only the invalid ones are reported. "Empty file" is shown only when no line had
    // text.
    if (refused)
        prompter_.Error(
            "Some text in input file doesn't match as alternate \r\nweb adress for this task.",
            "Invalid adresses");
    else if (!anyText)
        prompter_.Error("File doesn't contain any text!", "Empty file");
}

// A search for more addresses of a Running download, with the options of
// checking what it finds; a running download goes on after it.
void TLogoAppForm::AlternateSearchExecute() {
    const AltView view = CurrentAlternates();
    if (view.page != kRunning || !view.task || view.task->TaskType() != TTaskType::tskDownload)
        return;
    const TaskRef ref = TaskRef::Of(*view.task);
    if (const auto refusal = SearchMoreRefusal(*ref.task)) {
        ShowRefusal(prompter_, *refusal);
        return;
    }
    // The flag is cleared before the question. If the user declines or cancels, the task is left
    // without a forced search; it is set again only once a search really starts.
    ref.task->SetForceSearch(false);
    // The time is compared with Now(), which is the context's clock.
    if (SearchedRecently(*ref.task, Now()) &&
        !AnsweredYes(prompter_,
                     "Last search for alternate URLs was made less than 1 day ago. It's "
                     "recommended to change search engines. Do you wish to continue?",
                     MsgIcon::Question))
        return;
    TDlgChkSrch dialog(this);
    dialog.ChkExisting().setChecked(ref.task->CheckExisting());
    dialog.ChkRemoveNonExisting().setChecked(ref.task->RemoveExisting());
    // The dialog is modal, so the task may have left Running while it was open. Without a row in
    // the Running list, nothing is started.
    if (!context_.runDialog(dialog) || listRunning_->RowOf(ref) < 0)
        return;
    TOptions& task = *ref.task;
    task.SetCheckExisting(dialog.ChkExisting().isChecked());
    task.SetRemoveExisting(dialog.ChkRemoveNonExisting().isChecked());
    task.SetForceSearch(true);
    task.SetOnlySearch(true);
    // The start address is cleared, so the worker does not go on from a previously chosen
    // alternate.
    task.SetStartAddress("");
    // A busy task is stopped first. DownloadAfterSearch is set only in that case, so a download
    // that was running continues once the search ends.
    if (dispatcher_->IsBusy(task)) {
        dispatcher_->StopTask(task);
        task.SetDownloadAfterSearch(true);
    }
    dispatcher_->StartTask(task);
    // A dispatch pass runs at once instead of waiting for the dispatch timer.
    ChkThreadsExecute();
}

void TLogoAppForm::PingAltUrlsExecute() {
    const AltView view = CurrentAlternates();
    if (view.page != kRunning || !view.task)
        return;
    TOptions& task = *view.task;
    // The refusal depends on ICMP being available in this process and on whether a worker already
    // runs the task.
    if (const auto refusal =
            PingRefusal(task, Globals().IcmpAvailable, dispatcher_->IsBusy(task))) {
        ShowRefusal(prompter_, *refusal);
        return;
    }
    // Ping has no dialog, so it needs no row check. Clearing the search and start-address flags
    // stops an earlier choice from turning this run into a search or a resumed download.
    task.SetForceSearch(false);
    task.SetStartAddress("");
    task.SetOnlyPing(true);
    dispatcher_->StartTask(task);
    ChkThreadsExecute();
}

void TLogoAppForm::ChkAltUrlsExecute() {
    const AltView view = CurrentAlternates();
    if (view.page != kRunning || !view.task)
        return;
    const TaskRef ref = TaskRef::Of(*view.task);
    if (const auto refusal = CheckRefusal(*ref.task, dispatcher_->IsBusy(*ref.task))) {
        ShowRefusal(prompter_, *refusal);
        return;
    }
    TDlgChkSrch dialog(this);
    // A check only looks at the existing entries, so only the option to remove addresses that
    // don't exist is offered.
    dialog.ChkExisting().hide();
    dialog.ChkRemoveNonExisting().setChecked(ref.task->RemoveExisting());
    if (!context_.runDialog(dialog) || listRunning_->RowOf(ref) < 0)
        return;
    TOptions& task = *ref.task;
    task.SetRemoveExisting(dialog.ChkRemoveNonExisting().isChecked());
    task.SetForceSearch(false);
    // OnlyPing and ForceSearch are cleared, so the run is only a check.
    task.SetOnlyPing(false);
    task.SetStartAddress("");
    task.SetOnlyChk(true);
    dispatcher_->StartTask(task);
    ChkThreadsExecute();
}

// Maps the first selected row to the task's entry by its address. Returns -1 when there is no
// task, no selected row, or no entry with that address.
int TLogoAppForm::SelectedAltEntry(const AltView& view) const {
    if (!view.task)
        return -1;
    const AlternatePage& page = view.panel->Alternates();
    const auto rows = page.SelectedRows();
    return rows.empty() ? -1 : FindAltEntry(view.task->AltAdresses(), page.AddressAt(rows.front()));
}

// The result page in which a search engine found the selected address.
void TLogoAppForm::AlternateGoToPageExecute() {
    const AltView view = CurrentAlternates();
    const int entry = SelectedAltEntry(view);
    if (entry < 0)
        return;
    // No path means the address did not come from a search engine. A path whose file is missing
    // means the saved result page was deleted.
    const auto path = SearchPagePath(*view.task, view.task->AltAdresses().Items(entry));
    if (!path)
        prompter_.Error(
            "This URL was not found with a search engine.\r\nWeb page containing this URL "
            "is not present on disk.",
            "Page doesn't exist");
    else if (std::error_code ec; !std::filesystem::exists(*path, ec))
        prompter_.Error("File " + *path + " doesn't exist. It was deleted.", "Page doesn't exist");
    else
        context_.pageOpener(*path);
}

void TLogoAppForm::AlternateAddToRunExecute() {
    const AltView view = CurrentAlternates();
    const int entry = SelectedAltEntry(view);
    if (entry < 0)
        return;
    // The entry's own address: the row may hide its password.
    const std::string address = view.task->AltAdresses().Items(entry).ServerUrl();
    // RunRoadOf gets the page (Running or not), the task and the number of selected rows, and
    // decides between continuing the same task and starting a new one.
    const size_t rows = view.panel->Alternates().SelectedRows().size();
    if (RunRoadOf(view.page == kRunning, *view.task, rows) == AltRunRoad::SameTask)
        RunFromAlternate(view, address);
    else
        NewTaskFromAlternate(*view.task, address);
}

// The Running download goes on from the address (resuming there when its
// size is known), after a question when the address's file differs.
void TLogoAppForm::RunFromAlternate(const AltView& view, const std::string& address) {
    const TaskRef ref = TaskRef::Of(*view.task);
    const int entry = FindAltEntry(ref.task->AltAdresses(), address);
    if (entry < 0)
        return;
    bool takeAddress = false;
    // Example: task size 1000 and entry size 1000 give no question. Entry size 900 asks, then
    // takes the address as the web address. A 0-byte entry asks, but keeps the task's web address.
    switch (SizeQuestionOf(ref.task->AltAdresses().Items(entry).Size(), ref.task->Size())) {
    case AltSizeQuestion::Empty:
        if (!AnsweredYes(prompter_,
                         "Size of selected web file is 0 bytes. Do you wish to download it?",
                         MsgIcon::Warning))
            return;
        break;
    case AltSizeQuestion::OtherSize:
        if (!AnsweredYes(prompter_,
                         "File size of selected alternate URL is not equal to original size. Do "
                         "you wish to download selected alternate URL?",
                         MsgIcon::Warning))
            return;
        takeAddress = true;
        break;
    case AltSizeQuestion::None:
        break;
    }
    // The task edit runs through the lists' serial runner. It checks again that the task is still
    // in Running, since it may have been removed by then.
    lists_.Serial().Run([this, ref, address, takeAddress] {
        if (listRunning_->RowOf(ref) < 0)
            return;
        TOptions& task = *ref.task;
        if (takeAddress)
            task.SetWebAddress(address);
        // A busy worker is stopped before the start, so the task starts again from the new
        // address.
        if (dispatcher_->IsBusy(task))
            dispatcher_->StopTask(task);
        // Trace: a known size (1000) keeps the web address and resumes from the start address.
        // Size 0 means nothing to resume, so the address becomes the web address itself.
        if (task.Size() > 0)
            task.SetStartAddress(address);
        else
            task.SetWebAddress(address);
        // OnlySearch is cleared, so the run downloads even after a search-only run.
        task.SetOnlySearch(false);
        dispatcher_->StartTask(task);
        Redraw(&task);
    });
    ChkThreadsExecute();
}

// A new download from the address through the new-task dialog; it takes
// the source's alternates of the same file.
void TLogoAppForm::NewTaskFromAlternate(const TOptions& source, const std::string& address) {
    TOptions alternates; // the source may change or go while the dialog is open
    alternates.CopyFrom(&source);
    TDlgRunProperties dialog(*settings_, prompter_, this);
    OfferOtherOptions(dialog);
    dialog.SetNewTask(true);
    dialog.LoadOptions(*settings_);
    // When LinkForDialog yields nothing, the dialog keeps only the settings' defaults.
    if (const auto fill = LinkForDialog(address, true, settings_->WorkDir()))
        dialog.FillFromLink(fill->user, fill->password, fill->port, fill->webAddress,
                            fill->localFile);
    dialog.ShowAsDownload(std::string());
    // The capture service is told that a new-task dialog is open for as long as it runs. The flag
    // is cleared even when the dialog is cancelled.
    capture_->SetNewTaskOpen(true);
    const bool accepted = AcceptedNewTask(dialog);
    capture_->SetNewTaskOpen(false);
    if (!accepted)
        return;
    TOptions record;
    record.CopyFrom(&dialog.OwnOptions());
    // The copy made before the dialog supplies the alternates with the same file name, even if the
    // source changed while the dialog was open.
    CopyAltsNamedLike(alternates, record);
    // Running is shown before the task is added, so the new row appears on the page shown.
    ShowPage(kRunning);
    AddNewTask(record);
}

} // namespace karvelo
