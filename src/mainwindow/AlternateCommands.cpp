// The alternate page's commands on the entries themselves: the actions, the
// menu and toolbars, what the commands follow, and Add, Set, Delete,
// Disable/Enable and the list files.
#include "mainwindow/AlternateCommands.h"

#include "core/AlternateEntries.h"
#include "core/AlternateRules.h"
#include "engine/RemoveFile.h"
#include "icons/IconSet.h"
#include "mainwindow/AlternatePage.h"
#include "mainwindow/Page.h"
#include "mainwindow/PageHost.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskListModel.h"
#include "mainwindow/TaskListView.h"
#include "model/Text.h"
#include "model/Url.h"
#include "platform/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>
#include <QToolBar>
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace karvelo {
namespace {

// Pairs of description and pattern, each part ended by "|", handed to the file dialog request.
constexpr const char* kListFilter =
    "List files (*.lst)|*.LST|Text files (*.txt)|*.TXT|All Files (*.*)|*.*";

// Matches any of the platform's standard key bindings for copy or paste, so every binding is
// caught where a platform has more than one.
bool IsClipboardKey(const QKeySequence& key) {
    return QKeySequence::keyBindings(QKeySequence::Copy).contains(key) ||
           QKeySequence::keyBindings(QKeySequence::Paste).contains(key);
}

} // namespace

// The actions must exist before the focus handler runs, since it goes through the frame's actions.
AlternateCommands::AlternateCommands(PageHost& host) : host_(host) {
    BuildActions();
    // While an address is typed, the keys that copy and paste text belong
    // to the edit box: the commands that have them (Copy URL, Paste) give
    // them up until it loses the focus.
    connect(qApp, &QApplication::focusChanged, this, &AlternateCommands::FocusChanged);
}

// Each action is a child of the main window, so it lives as long as the frame and FocusChanged
// finds it through findChildren.
void AlternateCommands::BuildActions() {
    QMainWindow& frame = host_.Frame();
    const auto action = [this, &frame](const char* name, const QString& caption, const QIcon& icon,
                                       void (AlternateCommands::*handler)()) {
        auto* a = new QAction(icon, caption, &frame);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    add_ = action("AlternateAdd", tr("&Add"), icons::Named("new"), &AlternateCommands::Add);
    set_ = action("AlternateSet", tr("&Set"), icons::Named("properties"), &AlternateCommands::Set);
    delete_ = action("AlternateDelete", tr("&Delete"), icons::Named("delete"),
                     &AlternateCommands::Delete);
    disable_ = action("AltDisable", tr("Disa&ble/Enable"), icons::Named("disable"),
                      &AlternateCommands::DisableEnable);
    save_ = action("AlternateSave", tr("Sa&ve List..."), icons::Named("save-tasks"),
                   &AlternateCommands::SaveList);
    load_ = action("AlternateLoad", tr("&Load List..."), icons::Named("load-tasks"),
                   &AlternateCommands::LoadList);
    search_ = action("AlternateSearch", tr("Search for &More"), icons::RowImage(10),
                     &AlternateCommands::SearchForMore);
    goToPage_ = action("AlternateGoToPage", tr("Go to the Search &Page"), icons::Named("view"),
                       &AlternateCommands::GoToSearchPage);
    ping_ = action("PingAltUrls", tr("Pi&ng Addresses"), icons::Named("ping"),
                   &AlternateCommands::PingAddresses);
    check_ = action("ChkAltUrls", tr("&Check Addresses"), icons::Named("check"),
                    &AlternateCommands::CheckAddresses);
    addToRun_ = action("AlternateAddToRun", tr("Add to &running"), icons::Named("add-to-running"),
                       &AlternateCommands::AddToRunning);
    // Separators go only between groups, never before the first.
    menu_ = host_.AddPageMenu("MenuAlternate", tr("&Alternate"));
    for (const auto& group : Groups()) {
        if (!menu_->isEmpty())
            menu_->addSeparator();
        menu_->addActions(group);
    }
    // The menu stays hidden until FollowPage finds the alternate page shown.
    ShowMenu(false);
}

// The menu and every toolbar take the same groups, so all of them show the same QAction objects
// and each enabling applies everywhere at once.
std::vector<QList<QAction*>> AlternateCommands::Groups() const {
    return {{add_, set_, delete_, disable_},
            {save_, load_},
            {search_, goToPage_, ping_, check_},
            {addToRun_}};
}

// Called once for each info panel; the panel is kept so IsAddressEdit can recognise its edit box.
void AlternateCommands::Attach(TaskInfoPanel& panel) {
    panels_.push_back(&panel);
    AlternatePage& page = panel.Alternates();
    QToolBar& bar = page.Toolbar();
    for (const auto& group : Groups()) {
        if (!bar.actions().isEmpty())
            bar.addSeparator();
        bar.addActions(group);
    }
    connect(&panel, &TaskInfoPanel::pageChanged, this, &AlternateCommands::FollowPage);
    connect(&page, &AlternatePage::entryChecked, this,
            [this, &panel](const std::string& address, bool checked) {
                EntryChecked(panel, address, checked);
            });
    // A widget shortcut fires only while the list has the focus, so Delete typed in the edit box
    // stays with the text.
    auto* key = new QShortcut(QKeySequence(Qt::Key_Delete), &page.List());
    key->setContext(Qt::WidgetShortcut);
    connect(key, &QShortcut::activated, this, &AlternateCommands::Delete);
}

bool AlternateCommands::IsAddressEdit(const QWidget* widget) const {
    return widget && std::any_of(panels_.begin(), panels_.end(), [widget](TaskInfoPanel* panel) {
               return widget == &panel->Alternates().Edit();
           });
}

// During the window's teardown the actions and panels may already be going, so the handler does
// nothing.
void AlternateCommands::FocusChanged(QWidget* old, QWidget* now) {
    if (host_.Destroying())
        return;
    // Only a move into or out of an address edit matters; moving between two panels' edits keeps
    // the held keys. An action whose shortcuts include a copy or paste key loses all of its
    // shortcuts, which are kept to be put back.
    if (IsAddressEdit(now) && !IsAddressEdit(old)) {
        for (QAction* a : host_.Frame().findChildren<QAction*>()) {
            const QList<QKeySequence> keys = a->shortcuts();
            if (std::any_of(keys.begin(), keys.end(), IsClipboardKey)) {
                heldClipboardKeys_.emplace_back(a, keys);
                a->setShortcuts({});
            }
        }
    } else if (IsAddressEdit(old) && !IsAddressEdit(now)) {
        // Each held action gets back the full list it had when the edit took the focus.
        for (auto& [a, keys] : heldClipboardKeys_)
            a->setShortcuts(keys);
        heldClipboardKeys_.clear();
    }
}

void AlternateCommands::ShowMenu(bool shown) {
    menu_->menuAction()->setVisible(shown);
}

// Without a panel the other fields keep their defaults and the view has no task.
AlternateCommands::View AlternateCommands::Current() const {
    const Page& page = host_.CurrentPage();
    View view;
    view.panel = page.Panel();
    if (!view.panel)
        return view;
    view.task = page.SelectedTask();
    view.infoShown = page.InfoShown();
    if (const TaskListView* list = page.List())
        view.list = list->Model().Kind();
    return view;
}

void AlternateCommands::FollowPage() {
    const View view = Current();
    // The menu shows only while the current page has an info panel, the panel is shown and its
    // alternate page is the active one.
    ShowMenu(view.panel && view.infoShown && view.panel->AlternatesActive());
}

bool AlternateCommands::ListFocused() const {
    const View view = Current();
    return view.panel && view.panel->AlternatesActive() && view.infoShown &&
           QApplication::focusWidget() == &view.panel->Alternates().List();
}

// Add and Load need a task with an alternate page; the other commands rows
// on it; searching, pinging and checking a Running task.
void AlternateCommands::EnableCommands() {
    const View view = Current();
    // Upload tasks have no alternate page, so every command is off for them.
    const bool listed = view.task && view.task->TaskType() != TTaskType::tskUpload;
    const bool rows = listed && view.panel->Alternates().RowCount() > 0;
    const bool running = view.Running();
    const bool download = listed && view.task->TaskType() == TTaskType::tskDownload;
    for (QAction* a : {add_, load_})
        a->setEnabled(listed);
    for (QAction* a : {set_, delete_, disable_, save_, goToPage_, addToRun_})
        a->setEnabled(rows);
    ping_->setEnabled(rows && running);
    check_->setEnabled(rows && running);
    search_->setEnabled(running && download);
    // A search task's entries are its results, so the menu takes that title.
    menu_->setTitle(listed && view.task->IsSearch() ? tr("Resu&lts") : tr("&Alternate"));
    // For a running download the command starts a run from the chosen address instead of adding a
    // new task, and its texts say so.
    if (running && download) {
        addToRun_->setText(tr("&Run from this location"));
        addToRun_->setToolTip(tr("Download from an alternate URL"));
        addToRun_->setStatusTip(tr("Starts downloading from selected alternate URL"));
    } else {
        addToRun_->setText(tr("Add to &running"));
        addToRun_->setToolTip(tr("Add to running"));
        addToRun_->setStatusTip(tr("Adds selected items to running tasks"));
    }
    FollowPage();
}

void AlternateCommands::Refresh(const std::string& select) {
    const View view = Current();
    if (!view.panel)
        return;
    // The page is filled again for the current task; select names the address whose row is chosen
    // afterwards.
    view.panel->ShowAlternates(view.task, select);
    EnableCommands();
}

void AlternateCommands::ApplyPasswordsShown() {
    for (TaskInfoPanel* panel : panels_)
        panel->Alternates().SetPasswordsShown(host_.Settings().ShowPasswords());
    Refresh();
}

void AlternateCommands::TaskChanged(TaskInfoPanel& panel, const TOptions& task) {
    panel.ShowAlternates(&task);
    EnableCommands();
}

// The change runs inside the task lists' edit. On a page without a task list it is recorded as a
// favourites edit. Otherwise it runs only while the task still has a row in that list. In both
// cases the change's result (true when entries were added) decides whether the edit is recorded.
void AlternateCommands::ChangeEntries(const View& view, std::function<bool(TOptions&)> change) {
    TaskLists& lists = host_.Lists();
    lists.Change([&lists, list = view.list, ref = TaskRef::Of(*view.task),
                  change = std::move(change)](TaskLists::Edit& edit) {
        if (!list) {
            if (change(*ref.task))
                edit.Favourites();
            return;
        }
        if (lists.RowOf(*list, ref) >= 0 && change(*ref.task))
            edit.Edited(*list, *ref.task);
    });
}

std::optional<std::string> AlternateCommands::CheckedEditAddress(const View& view) {
    QLineEdit& edit = view.panel->Alternates().Edit();
    // The typed text is checked and completed against the task; a refusal with no error text is
    // dropped without a message.
    const AltUrlCheck check = CompleteAltUrl(edit.text().toStdString(), *view.task);
    if (!check.accepted) {
        if (!check.errorText.empty())
            host_.Prompts().Error(check.errorText.c_str(), check.errorTitle.c_str());
        return std::nullopt;
    }
    // An FTP address goes back into the edit box in its completed form.
    if (UrlScheme(check.url) == "ftp")
        edit.setText(QString::fromStdString(check.url)); // decoded
    return check.url;
}

// The address joins the task: the entry it stands for takes it (nothing is
// written then); otherwise (Set) the selected row's entry takes it, or a
// new entry does, and the page's list file is written.
void AlternateCommands::PutAddress(const View& view, const std::string& url, bool replaceSelected) {
    const AlternatePage& page = view.panel->Alternates();
    const auto rows = page.SelectedRows();
    // Only Set takes the first selected row's address as the entry to be overwritten.
    const std::string previous =
        replaceSelected && !rows.empty() ? page.AddressAt(rows.front()) : std::string();
    ChangeEntries(view, [this, url, previous](TOptions& task) {
        // An address that is already an entry gives replaced -1, so no other entry is overwritten
        // with a copy of it.
        const bool known = FindAltEntry(task.AltAdresses(), url) >= 0;
        const int replaced =
            known || previous.empty() ? -1 : FindAltEntry(task.AltAdresses(), previous);
        if (replaced >= 0) {
            TServerItem& entry = task.AltAdresses().Items(replaced);
            entry.SetServer(WithKeptPassword(url, entry));
            entry.SetEnabled(true);
        } else {
            PutAltEntry(task, url);
        }
        Refresh(url);
        // True only when the address is new to the task, which records the edit.
        return !known;
    });
}

void AlternateCommands::Add() {
    const View view = Current();
    if (!view.task)
        return;
    if (const auto url = CheckedEditAddress(view))
        PutAddress(view, *url, false);
}

void AlternateCommands::Set() {
    const View view = Current();
    if (!view.task || !view.panel->AlternatesActive())
        return;
    if (const auto url = CheckedEditAddress(view))
        PutAddress(view, *url, true);
}

// The selected rows' entries leave the task; the row at the last deleted
// place is selected. The list file is written with the next change.
void AlternateCommands::Delete() {
    const View view = Current();
    if (!view.task)
        return;
    const AlternatePage& page = view.panel->Alternates();
    const auto rows = page.SelectedRows();
    if (rows.empty())
        return;
    std::vector<std::string> addresses;
    for (int row : rows)
        addresses.push_back(page.AddressAt(row));
    // The addresses are read before the change, since the rows move as entries go.
    ChangeEntries(view, [this, addresses, last = rows.back()](TOptions& task) {
        for (const std::string& address : addresses)
            RemoveAltEntry(task, address);
        Refresh();
        // Refresh has filled the page again, so the view is read once more before a row is chosen.
        const View shown = Current();
        if (!shown.panel)
            return false;
        AlternatePage& alternates = shown.panel->Alternates();
        // Deleting rows 3 and 4 of 5 leaves 3 rows, so row 2 is selected.
        alternates.SelectRow(std::min(last, alternates.RowCount() - 1));
        alternates.Edit().clear();
        return false;
    });
}

// The selected rows take the opposite of the first one's tick, and their
// entries follow.
void AlternateCommands::DisableEnable() {
    const View view = Current();
    if (!view.task)
        return;
    AlternatePage& page = view.panel->Alternates();
    const auto rows = page.SelectedRows();
    if (rows.empty())
        return;
    // With row 0 ticked and row 1 not, both end up unticked.
    const bool enable = !page.CheckedAt(rows.front());
    std::vector<std::string> addresses;
    for (int row : rows)
        addresses.push_back(page.AddressAt(row));
    ChangeEntries(view, [&page, addresses, enable](TOptions& task) {
        for (const std::string& address : addresses) {
            const int entry = FindAltEntry(task.AltAdresses(), address);
            if (entry >= 0)
                task.AltAdresses().Items(entry).SetEnabled(enable);
            // The tick is set on the page directly, without a full refresh, whether or not the
            // entry was found.
            page.SetChecked(address, enable);
        }
        return false;
    });
}

void AlternateCommands::EntryChecked(const TaskInfoPanel& panel, const std::string& address,
                                     bool checked) {
    const View view = Current();
    // Only ticks from the panel of the current page reach the task.
    if (!view.task || view.panel != &panel)
        return;
    ChangeEntries(view, [address, checked](TOptions& task) {
        const int entry = FindAltEntry(task.AltAdresses(), address);
        if (entry >= 0)
            task.AltAdresses().Items(entry).SetEnabled(checked);
        return false;
    });
}

// One address per line, as the rows show them.
void AlternateCommands::SaveList() {
    const View view = Current();
    if (!view.task || !view.panel->AlternatesActive() || view.panel->Alternates().RowCount() == 0)
        return;
    // A remembered name without the ".lst" suffix is not offered again.
    if (!LowerCase(listFileName_).ends_with(".lst"))
        listFileName_.clear();
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.fileName = listFileName_;
    request.filter = kListFilter;
    request.initialDir = host_.Settings().WorkDir();
    request.defaultExt = "lst";
    request.overwritePrompt = true;
    const auto chosen = host_.Prompts().ChooseFile(request);
    if (!chosen || chosen->files.empty())
        return;
    const std::string path = chosen->files.front();
    listFileName_ = path;
    std::error_code ec;
    // An existing file is removed before it is written again from scratch.
    if (std::filesystem::exists(path, ec))
        RemoveFile(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const AlternatePage& page = view.panel->Alternates();
    for (int row = 0; row < page.RowCount(); ++row)
        out << page.AddressAt(row) << "\n";
    out.close();
    // The stream is checked after close, so a failure when the last bytes are written is reported
    // too.
    if (!out)
        host_.Prompts().Error("I can't write to file " + path, "Error");
}

// Every line that passes as an address of the task is added as by Add;
// lines that do not are reported together.
void AlternateCommands::LoadList() {
    const View view = Current();
    if (!view.task || !view.panel->AlternatesActive())
        return;
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.filter = kListFilter;
    request.initialDir = host_.Settings().WorkDir();
    Prompter& prompter = host_.Prompts();
    const auto chosen = prompter.ChooseFile(request);
    if (!chosen || chosen->files.empty())
        return;
    const std::string path = chosen->files.front();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        prompter.Error("I can't read file " + path, "Error");
        return;
    }
    std::vector<std::string> accepted;
    bool refused = false;
    bool anyText = false;
    for (std::string line; std::getline(in, line);) {
        // Lines are trimmed, and blank lines count as neither text nor refusals.
        line = Trimmed(line);
        if (line.empty())
            continue;
        anyText = true;
        const AltUrlCheck check = CompleteAltUrl(line, *view.task);
        if (check.accepted)
            accepted.push_back(check.url);
        else
            refused = true;
    }
    ChangeEntries(view, [this, accepted](TOptions& task) {
        bool added = false;
        for (const std::string& url : accepted)
            added = PutAltEntry(task, url) || added;
        Refresh();
        return added;
    });
    // Accepted addresses stay added even when some lines were refused; a refusal is reported in
    // place of the empty-file message.
    if (refused)
        prompter.Error(
            "Some text in input file doesn't match as alternate \r\nweb adress for this task.",
            "Invalid adresses");
    else if (!anyText)
        prompter.Error("File doesn't contain any text!", "Empty file");
}

} // namespace karvelo
