// The editing rules of the options dialog: what its lists, boxes and
// fields do while the user edits them, before OK.
#include "dialogs/DlgOptionsParts.h"
#include "dialogs/SearchEngineRules.h"
#include "engine/UrlHelpers.h"
#include "model/ProgramPaths.h"
#include "model/Text.h"
#include "platform/ProgramFolder.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>
#include <filesystem>

namespace karvelo {

namespace {

// The caller owns the returned row until it is added to a list.
QTreeWidgetItem* NewCheckedRow(const QString& text) {
    auto* row = new QTreeWidgetItem({text});
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, Qt::Checked);
    return row;
}

// Only top-level rows are examined. An empty list gives false.
bool AnyRowChecked(const QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            return true;
    return false;
}

// Makes the row the current one and the only selected one. Focus moves to the list so the user
// sees the result of an add or a delete.
void SelectOnly(QTreeWidget* list, QTreeWidgetItem* row) {
    list->clearSelection();
    list->setCurrentItem(row);
    row->setSelected(true);
    list->setFocus();
}

} // namespace

// Pattern lists.

bool TDlgOptions::CheckedPatternExists(const OptionsPatternList& list) const {
    // Only check states count, not texts, so a list whose rows are all unchecked counts as having
    // no pattern.
    return AnyRowChecked(list.List());
}

// The checks run in this order. Empty text is ignored silently, forbidden characters give an
// error, and a pattern that matches every file needs a Yes. A pattern already in the list is only
// rechecked and selected. Set characters may give a warning, and a malformed pattern is refused.
// Only after all of these is the text stored.
void TDlgOptions::PatternAdd(OptionsPatternList& list, bool replace) {
    const std::string pattern = S(list.Edit()->text());
    if (pattern.empty())
        return;
    if (HasForbiddenNameChar(pattern)) {
        const Refusal refusal = ForbiddenNameRefusal();
        Error(refusal.text, refusal.title);
        list.Edit()->setFocus();
        return;
    }
    // Any answer other than Yes drops the pattern and leaves the edit field as it is.
    if (MatchesEveryFile(pattern) && Ask(AllFilesQuestion(pattern), "Warning") != MsgButton::Yes)
        return;
    // An existing equal pattern is not added twice; its row is checked again and selected, even
    // when replace was asked for.
    if (const auto row = FindPatternRow(RowsOf(list.List()), pattern)) {
        QTreeWidgetItem* item = list.List()->topLevelItem(*row);
        item->setCheckState(0, Qt::Checked);
        SelectOnly(list.List(), item);
        return;
    }
    // The warning appears only while the warn box is checked. Choosing "don't show again" unchecks
    // that box, so later adds in this dialog skip the warning, and the box is stored with the
    // other options.
    if (HasSetChar(pattern) && c_.chkWarnRegEx->isChecked()) {
        bool dontShowAgain = false;
        const bool go = warnSpecial_(pattern, dontShowAgain);
        if (dontShowAgain)
            c_.chkWarnRegEx->setChecked(false);
        if (!go)
            return;
    }
    if (IsMalformedPattern(pattern)) {
        warnMalformed_(pattern);
        return;
    }
    // Stored patterns are lower case, so "*.ZIP" shows as "*.zip".
    const QString text = Q(LowerCase(pattern));
    // With replace but no current row, the pattern is added as a new row instead.
    QTreeWidgetItem* item = replace ? list.List()->currentItem() : nullptr;
    if (item) {
        item->setText(0, text);
    } else {
        item = NewCheckedRow(text);
        list.List()->addTopLevelItem(item);
    }
    SelectOnly(list.List(), item);
    // A new pattern is meant for the clipboard watch; watching the browser
    // needs its filter and stays the user's own choice.
    if (!replace && &list == c_.monitorPatterns)
        c_.chkMonitorClipboard->setChecked(true);
}

// Deleting a row removes it from the tree, and the row at the same index is then selected. With
// three rows, deleting index 2 leaves two, and min(2, 1) selects the new last row. An empty list
// selects nothing.
void TDlgOptions::PatternDelete(OptionsPatternList& list) {
    QTreeWidgetItem* row = list.List()->currentItem();
    if (!row)
        return;
    const int index = list.List()->indexOfTopLevelItem(row);
    delete row;
    const int count = list.List()->topLevelItemCount();
    if (count > 0)
        SelectOnly(list.List(), list.List()->topLevelItem(std::min(index, count - 1)));
    // With no checked monitor pattern left, both monitoring boxes go off. BrowserCouplings then
    // disables the browser boxes.
    if (&list == c_.monitorPatterns && !CheckedPatternExists(list)) {
        c_.chkMonitorClipboard->setChecked(false);
        c_.chkMonitorClicks->setChecked(false);
        BrowserCouplings();
    }
}

// Monitoring.

void TDlgOptions::MonitoringClicked(QCheckBox* box) {
    // Monitoring needs a checked pattern, so turning it on without one is refused and the box is
    // unchecked again. The browser boxes are recoupled in either case.
    if (box->isChecked() && !CheckedPatternExists(*c_.monitorPatterns)) {
        Error("Please specify at least one filename for automatic downloading.",
              "Missing file pattern");
        box->setChecked(false);
    }
    BrowserCouplings();
}

// The browser and referer boxes are usable only while click monitoring is on. Turning it on
// outside loading with no browser chosen checks both browsers, so click monitoring never runs with
// no browser. During loading the stored values are kept.
void TDlgOptions::BrowserCouplings() {
    const bool clicks = c_.chkMonitorClicks->isChecked();
    for (QCheckBox* box : {c_.chkMSIE, c_.chkNetscape, c_.chkUseReferer})
        box->setEnabled(clicks);
    if (clicks && !loading_ && !c_.chkMSIE->isChecked() && !c_.chkNetscape->isChecked()) {
        c_.chkMSIE->setChecked(true);
        c_.chkNetscape->setChecked(true);
    }
}

// Checking a browser box first runs the optional browserCheck service, and a false result unchecks
// the box again. Click monitoring then follows the browser boxes: it is on if at least one is
// checked and off if none is.
void TDlgOptions::BrowserBoxClicked(QCheckBox* box) {
    if (box->isChecked() && services_.browserCheck && !services_.browserCheck())
        box->setChecked(false);
    c_.chkMonitorClicks->setChecked(c_.chkMSIE->isChecked() || c_.chkNetscape->isChecked());
    BrowserCouplings();
}

// Search-server lists.

void TDlgOptions::FillServerList(ServerList& list) {
    // loading_ is set while the rows are built, so ServerRowChanged does not take the initial
    // check states for user clicks. The old value is restored rather than cleared, because
    // LoadOptions calls this while it is already loading.
    const bool wasLoading = loading_;
    loading_ = true;
    list.list->clear();
    for (int i = 0; i < list.copy->Count(); ++i) {
        TSearchItem& engine = list.copy->Items(i);
        auto* row = new QTreeWidgetItem({Q(engine.Server()), Q(engine.Comments())});
        // Rows can be checked but accept no drops onto themselves, so a drag can reorder rows but
        // not nest one inside another.
        row->setFlags((row->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsDropEnabled);
        row->setCheckState(0, engine.Enabled() ? Qt::Checked : Qt::Unchecked);
        // Each row keeps the address of its engine in the private copy, and ItemOfRow reads it
        // back. Storing and editing work through these addresses.
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&engine)));
        list.list->addTopLevelItem(row);
    }
    loading_ = wasLoading;
}

void TDlgOptions::ServerAdd(ServerList& list) {
    // The rows keep their order: the private collection follows the list
    // before the picker appends to it.
    TSearchCollection ordered;
    for (int i = 0; i < list.list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list.list->topLevelItem(i);
        TSearchItem& item = ordered.Add();
        item = *ItemOfRow<TSearchItem>(row);
        item.SetEnabled(row->checkState(0) == Qt::Checked);
    }
    *list.copy = ordered;
    // The count is taken before picking so that an addition can be detected. For example, three
    // engines before and five after checks the Use box.
    const int before = list.copy->Count();
    const std::string folder = ProgramFolder();
    // The picker gets the shipped standard file, the user's file in the program folder and the
    // copy to append to. The list is refilled on both paths, so its rows point into the copy as it
    // stands after the picker.
    if (!pickEngines_(ShippedDataFile(list.standard).string(), folder + list.user, *list.copy)) {
        FillServerList(list);
        return;
    }
    FillServerList(list);
    // The last row is selected because appended engines end up there.
    if (const int count = list.list->topLevelItemCount(); count > 0)
        SelectOnly(list.list, list.list->topLevelItem(count - 1));
    if (list.copy->Count() > before)
        list.use->setChecked(true);
}

// Exactly one selected row is edited, and on a copy, so a refused edit leaves the engine
// untouched. If the result matches another engine by server, type and queries, only the comments,
// results per page and browser flag go to that engine, and the edited engine keeps its old values,
// so no two engines become equal.
void TDlgOptions::ServerEdit(ServerList& list) {
    const QList<QTreeWidgetItem*> selected = list.list->selectedItems();
    if (selected.size() != 1)
        return;
    QTreeWidgetItem* row = selected.front();
    TSearchItem* engine = ItemOfRow<TSearchItem>(row);
    TSearchItem edited = *engine;
    if (!editEngine_(edited))
        return;
    TSearchItem* target = engine;
    for (int i = 0; i < list.copy->Count(); ++i) {
        TSearchItem& other = list.copy->Items(i);
        if (&other != engine &&
            SameEngine(other, edited.Server(), edited.ServerType(), QueryText(edited.Queries()))) {
            target = &other;
            break;
        }
    }
    if (target == engine) {
        *engine = edited;
    } else {
        target->SetComments(edited.Comments());
        target->SetResultsPerPage(edited.ResultsPerPage());
        target->SetOpenInBrowser(edited.OpenInBrowser());
    }
    // New texts are no click on the row's box: the "Use" box stays as it is.
    const QSignalBlocker quiet(list.list);
    // Rows are matched by the target's address, so the row that gets the new texts is the
    // target's, which may not be the selected row.
    for (int i = 0; i < list.list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* r = list.list->topLevelItem(i);
        if (ItemOfRow<TSearchItem>(r) == target) {
            r->setText(0, Q(target->Server()));
            r->setText(1, Q(target->Comments()));
        }
    }
}

// One question covers all selected rows. Each engine's address is read before its row is deleted,
// and the engine is then removed from the copy by address.
void TDlgOptions::ServerDelete(ServerList& list) {
    const QList<QTreeWidgetItem*> selected = list.list->selectedItems();
    if (selected.isEmpty())
        return;
    if (Ask("Are you sure to delete selected servers? They would may not be available later.",
            "Warning") != MsgButton::Yes)
        return;
    for (QTreeWidgetItem* row : selected) {
        const TSearchItem* engine = ItemOfRow<TSearchItem>(row);
        delete row;
        for (int i = 0; i < list.copy->Count(); ++i)
            if (&list.copy->Items(i) == engine) {
                list.copy->Delete(i);
                break;
            }
    }
    // An empty list cannot be in use.
    if (list.list->topLevelItemCount() == 0)
        list.use->setChecked(false);
}

void TDlgOptions::ServerRowChanged(ServerList& list, QTreeWidgetItem* row) {
    // Checking a row by hand turns its list's Use box on. Unchecking a row leaves Use alone until
    // the list loses focus. Changes made while loading are ignored.
    if (!loading_ && row->checkState(0) == Qt::Checked)
        list.use->setChecked(true);
}

void TDlgOptions::ServerListLeft(ServerList& list) {
    // Called on focus loss and from RunLeaveHandlers.
    if (!AnyRowChecked(list.list))
        list.use->setChecked(false);
}

void TDlgOptions::UseBoxClicked(ServerList& list, bool checked) {
    // Use is refused while no row of this list is checked.
    if (checked && !AnyRowChecked(list.list)) {
        Error("Please specify at least one searching server", "Missing data");
        list.use->setChecked(false);
    }
}

// The two conditions may come from different lists. For example, checked FTP rows with FTP Use
// off, plus HTTP Use on with no checked HTTP rows, still gives true.
bool TDlgOptions::AnySearchEngine() const {
    bool anyRow = false;
    bool anyUse = false;
    for (const auto& list : serverLists_) {
        anyRow = anyRow || AnyRowChecked(list->list);
        anyUse = anyUse || list->use->isChecked();
    }
    return anyRow && anyUse;
}

void TDlgOptions::SearchUnknownCouplings() {
    QCheckBox* unknown = c_.chkSearchUnknown;
    QCheckBox* existing = c_.chkExisting;
    // The existing-file check needs unknown search, and removing non-existing files needs both
    // boxes checked.
    c_.chkExisting->setEnabled(unknown->isChecked());
    c_.chkRemoveNonExisting->setEnabled(unknown->isChecked() && existing->isChecked());
}

// Proxies.

void TDlgOptions::ProxyEdited(OptionsProxyGroup& group, int field, bool byUser) {
    // Nothing runs while loading. When byUser is false, the call is a change to the text from any
    // source: only the server field counts, and an empty server unchecks Use while a filled one
    // checks it. When byUser is true, editing any other field turns Use on. HTTP edits are copied
    // to FTP while the shared-proxy box is checked, and any FTP edit unchecks that box.
    if (loading_)
        return;
    const bool http = &group == c_.httpProxy;
    if (!byUser) {
        // Every change of the text: the server field decides its box.
        if (field == OptionsProxyGroup::Server)
            group.Use()->setChecked(!group.FieldEdit(OptionsProxyGroup::Server)->text().isEmpty());
        return;
    }
    if (field != OptionsProxyGroup::Server)
        group.Use()->setChecked(true);
    if (http && c_.chkFTPHTTPProxies->isChecked())
        CopyHttpProxyToFtp(field);
    if (!http)
        c_.chkFTPHTTPProxies->setChecked(false);
}

// SetQuietly writes the FTP field. The FTP Use box then follows the same rule as ProxyEdited: the
// server field decides by emptiness, and any other field turns Use on.
void TDlgOptions::CopyHttpProxyToFtp(int field) {
    OptionsProxyGroup& ftp = *c_.ftpProxy;
    ftp.SetQuietly(field, c_.httpProxy->FieldEdit(field)->text());
    if (field == OptionsProxyGroup::Server)
        ftp.Use()->setChecked(!ftp.FieldEdit(OptionsProxyGroup::Server)->text().isEmpty());
    else
        ftp.Use()->setChecked(true);
}

// Identify as.

void TDlgOptions::IdentifyExit() {
    auto* identify = c_.comboHttpIdentify;
    const QString text = identify->currentText();
    // Typed text that matches no entry becomes a new entry. Sorting may change the edit text, so
    // the typed text is put back afterwards.
    if (!text.isEmpty() && identify->findText(text, Qt::MatchExactly) < 0) {
        identify->addItem(text);
        identify->model()->sort(0);
        identify->setEditText(text);
    }
}

void TDlgOptions::IdentifyDelete() {
    auto* identify = c_.comboHttpIdentify;
    // Only an entry equal to the edit text is removed, but the edit text is cleared in every case.
    if (const int index = identify->findText(identify->currentText(), Qt::MatchExactly); index >= 0)
        identify->removeItem(index);
    identify->setEditText(QString());
}

// Mirror list.

void TDlgOptions::MirrorsEdit() {
    // The mirror list is the shipped StdMirr.txt file. If it is missing, the error names it in the
    // program folder. Otherwise the optional openFile service opens it, and mirror use is turned
    // on whether or not that service exists.
    const std::filesystem::path mirrors = ShippedDataFile("StdMirr.txt");
    std::error_code ec;
    if (!std::filesystem::exists(mirrors, ec)) {
        Error("I can't find file " + ProgramFolder() + "StdMirr.txt" +
                  " containing list of mirrors. Please download it from our Web server.",
              "Missing file");
        return;
    }
    if (services_.openFile)
        services_.openFile(mirrors.string());
    c_.chkUseMirrors->setChecked(true);
}

void TDlgOptions::MirrorCouplings() {
    const bool on = c_.chkUseMirrors->isChecked();
    // The country choice is usable only while mirrors are in use.
    c_.chkuseCountries->setEnabled(on);
    c_.editCountries->setEnabled(on);
}

// Dial-up connections.

bool TDlgOptions::ConnectionExists(const std::string& name) const {
    // Requires an exact match with a dial-up entry known to the dialog.
    return std::find(dialUpEntries_.begin(), dialUpEntries_.end(), name) != dialUpEntries_.end();
}

// A row counts only if it is checked and names an existing connection, so a checked name of a
// removed connection does not keep "Use connection" on.
bool TDlgOptions::ValidConnectionChecked() const {
    auto* list = c_.listConnections;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked && ConnectionExists(S(row->text(0))))
            return true;
    }
    return false;
}

void TDlgOptions::ConnectionAdd(bool replace) {
    auto* entries = c_.comboConnection;
    // An index below 0 means no entry is chosen.
    if (entries->currentIndex() < 0) {
        Error("Please select a connection! You may create connections in system folder Dial-Up "
              "Networking.",
              "Missing connection name");
        return;
    }
    auto* list = c_.listConnections;
    QTreeWidgetItem* row = replace ? list->currentItem() : nullptr;
    const bool wasLoading = loading_;
    // loading_ is set so that ConnectionRowChanged ignores the check state given to a new row.
    loading_ = true;
    if (row) {
        row->setText(0, entries->currentText());
    } else {
        row = NewCheckedRow(entries->currentText());
        list->addTopLevelItem(row);
    }
    loading_ = wasLoading;
    SelectOnly(list, row);
    // Adding a connection turns its use on; replacing a row leaves it as it is.
    if (!replace)
        c_.chkUseConnection->setChecked(true);
}

void TDlgOptions::ConnectionDelete() {
    auto* list = c_.listConnections;
    // Deleting a null current item does nothing, but the use check still runs.
    delete list->currentItem();
    if (!ValidConnectionChecked())
        c_.chkUseConnection->setChecked(false);
}

void TDlgOptions::ConnectionRowChanged(QTreeWidgetItem* row) {
    if (loading_)
        return;
    // Unchecking a row may turn use off. Checking an unknown name shows an error and unchecks the
    // row again; loading_ is set so this uncheck returns early here. A valid name turns use on.
    if (row->checkState(0) != Qt::Checked) {
        if (!ValidConnectionChecked())
            c_.chkUseConnection->setChecked(false);
        return;
    }
    const std::string name = S(row->text(0));
    if (!ConnectionExists(name)) {
        Error("Connection named \"" + name +
                  "\" doesn't exist! You may create and edit connections in system folder "
                  "Dial-Up Networking.",
              "Invalid connection name");
        const bool wasLoading = loading_;
        loading_ = true;
        row->setCheckState(0, Qt::Unchecked);
        loading_ = wasLoading;
        return;
    }
    c_.chkUseConnection->setChecked(true);
}

// Sounds.

void TDlgOptions::SoundBrowse(int sound) {
    // Sounds() gives a box and edit pair for each sound number. The chooser starts from the edit's
    // file and the last folder browsed. A cancel or an empty result changes nothing.
    const auto [box, edit] = Sounds()[static_cast<size_t>(sound)];
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.title = "Browse for sound";
    request.filter = "Wave files (*.wav)|*.wav";
    request.defaultExt = "wav";
    request.fileName = S(edit->text());
    request.initialDir = soundFolder_;
    const auto chosen = prompter_.ChooseFile(request);
    if (!chosen || chosen->files.empty())
        return;
    const std::string& file = chosen->files.front();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Error("File " + file + " doesn't exist!", "Invalid filename");
        return;
    }
    edit->setText(Q(file));
    box->setChecked(true);
    // Choosing C:\Sounds\done.wav makes C:\Sounds the start folder of the next browse.
    soundFolder_ = std::filesystem::path(file).parent_path().string();
}

void TDlgOptions::SoundBoxClicked(int sound, bool checked) {
    // Only turning a box on is checked. An empty name and a missing file each give their own error
    // and uncheck the box; an existing file keeps it checked.
    if (!checked)
        return;
    const auto [box, edit] = Sounds()[static_cast<size_t>(sound)];
    const std::string file = S(edit->text());
    std::error_code ec;
    if (file.empty())
        Error("Please choose sound file!", "Invalid filename");
    else if (!std::filesystem::exists(file, ec))
        Error("File " + file + " doesn't exist!", "Invalid filename");
    else
        return;
    box->setChecked(false);
}

// Show passwords.

// The password command reports a wrong password itself; a cancelled one
// needs no message.
void TDlgOptions::ShowPasswordsClicked(bool checked) {
    // Turning the option off always works. Turning it on needs no password when none is set;
    // otherwise askProgramPassword must return true, and without that service the option stays
    // off. The box is then set from the stored setting, so a refused turn-on shows unchecked, and
    // the password fields are redrawn.
    if (!checked)
        settings_.SetShowPasswords(false);
    else if (settings_.Password().empty() ||
             (services_.askProgramPassword && services_.askProgramPassword()))
        settings_.SetShowPasswords(true);
    c_.chkShowPasswords->setChecked(settings_.ShowPasswords());
    SetPasswordChar();
}

// Schedule.

void TDlgOptions::LeaveTimeField(QTimeEdit* edit) {
    const QTime time = edit->time();
    // Seconds and milliseconds are dropped, so 01:30:45 becomes 01:30. A zero maximum work time or
    // autostart delay means none, so that box goes off. Equal not-between times give an empty
    // range, so that box goes off too.
    const QTime minutes(time.hour(), time.minute());
    if (minutes != time)
        edit->setTime(minutes);
    if (edit == c_.timeSchMaxTime && minutes == QTime(0, 0))
        c_.chkSchUseMaxWorkTime->setChecked(false);
    if (edit == c_.timeSchAutostartDelay && minutes == QTime(0, 0))
        c_.chkAutostartDelay->setChecked(false);
    if ((edit == c_.timeNotBetween1 || edit == c_.timeNotBetween2) &&
        c_.timeNotBetween1->time() == c_.timeNotBetween2->time())
        c_.chkSchUseNotBetween->setChecked(false);
}

// Leaving controls.

bool TDlgOptions::eventFilter(QObject* watched, QEvent* event) {
    // Only focus loss is handled, and the event always goes on to the base class, so it is never
    // consumed here.
    if (event->type() == QEvent::FocusOut) {
        for (auto& list : serverLists_)
            if (watched == list->list)
                ServerListLeft(*list);
        if (watched == c_.chkUseConnection || watched == c_.listConnections) {
            if (!ValidConnectionChecked())
                c_.chkUseConnection->setChecked(false);
        }
        if (watched == c_.comboHttpIdentify)
            IdentifyExit();
    }
    return TOKBottomDlg::eventFilter(watched, event);
}

void TDlgOptions::RunLeaveHandlers() {
    // A roll-back of 0 bytes is none; a box the user turned off stays off.
    if (c_.spinRollBack->value() == 0)
        c_.chkRollBack->setChecked(false);
    for (QTimeEdit* time : {c_.timeNotBetween1, c_.timeSchMaxTime, c_.timeSchAutostartDelay})
        LeaveTimeField(time);
    if (!ValidConnectionChecked())
        c_.chkUseConnection->setChecked(false);
    for (auto& list : serverLists_)
        ServerListLeft(*list);
    IdentifyExit();
    for (auto [box, field, lower] : {std::tuple{c_.chkSrchPath, c_.editSrchPath, false},
                                     {c_.chkSrchDomain, c_.editSrchDomain, true}}) {
        field->setText(lower ? field->text().trimmed().toLower() : field->text().trimmed());
        if (field->text().isEmpty())
            box->setChecked(false);
    }
    for (OptionsProxyGroup* proxy : {c_.httpProxy, c_.ftpProxy})
        if (!proxy->FieldEdit(OptionsProxyGroup::Server)->text().trimmed().isEmpty() ||
            proxy->Use()->isChecked())
            proxy->SplitServerField();
}

} // namespace karvelo
