/*
 * Builds the task properties dialog and moves a task record between its controls and the dialog's
 * own copy, own_. LoadOptions copies a source record into own_ and fills every control inside a
 * QuietScope, so the couplings between controls stay still. SetOwnOptions reads the controls back
 * into own_, and done runs it on every close once FormCloseQuery has passed an OK. The checked
 * kind radio decides which fields are read and written, and ShowKindLayout arranges the pages for
 * a kind. The clock behind the start-date checks can be replaced through SetClock.
 */
#include "dialogs/DlgRunProperties.h"

#include "dialogs/DateTimeFields.h"
#include "dialogs/DlgRunPropertiesControls.h"
#include "dialogs/HelpContexts.h"
#include "dialogs/HelpTopic.h"
#include "dialogs/OkCancelButtons.h"
#include "dialogs/TaskFormRules.h"
#include "engine/UrlHelpers.h"
#include "model/DateTime.h"
#include "model/Text.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

namespace karvelo {

namespace {

constexpr int kHelpContext = help::kTaskProperties;
// The combo index of the exact search, which every new task starts with whatever its record says.
constexpr int kExactSearch = static_cast<int>(TSearchType::ExactSearch);
// Start dates further back than this show today instead.
constexpr double kOldStartDays = 100.0;

// A folder shown in the local file box ends with "/", so that the address's
// file name is put behind it.
std::string AsFolder(const std::string& folder) {
    // Example: "/home/dl" becomes "/home/dl/", while "/home/dl/" and an empty folder stay as they
    // are, so an empty work folder leaves the box empty.
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// The time of day of a picker as a record's date-time fraction.
TDateTime TimeValue(const QTimeEdit* picker) {
    // Used for the not-between and repeat-at times, which the record keeps without a day.
    return DateTimeOf(DateOf(0), picker->time());
}

} // namespace

// The default clock reads Now(), and tests replace it through SetClock. c_ exists before
// BuildRunPropertiesPages runs, so every control pointer is set before the handlers are connected
// at the end.
TDlgRunProperties::TDlgRunProperties(const TOptions& settings, Prompter& prompter, QWidget* parent)
    : QDialog(parent), settings_(settings), prompter_(prompter),
      c_(std::make_unique<DlgRunPropertiesControls>()), clock_([] { return Now(); }) {
    setObjectName("DlgRunProperties");
    setWindowTitle(QStringLiteral("Properties"));
    DlgRunPropertiesControls& c = *c_;
    BuildRunPropertiesPages(this, c);
    // OK and Cancel are kept in the controls, so the event filter can see the focus moving to
    // Cancel and SetReadOnly can disable OK.
    QDialogButtonBox* buttons = OkCancelButtons(this);
    c.okBtn = buttons->button(QDialogButtonBox::Ok);
    c.cancelBtn = buttons->button(QDialogButtonBox::Cancel);
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    help->setText(QStringLiteral("&Help"));
    help->setObjectName("HelpBtn");
    // The button stays hidden until SetOptionsEditor gives an editor. With auto-default off,
    // taking the focus never makes it the button that Return presses.
    c.btnOtherOptions = new QPushButton(QStringLiteral("Other options..."));
    c.btnOtherOptions->setAutoDefault(false);
    c.btnOtherOptions->setObjectName("BtnOtherOptions");
    c.btnOtherOptions->hide();
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { HelpBtnClick(); });
    // F1 opens the help of the page shown.
    auto* pageHelp = new QShortcut(QKeySequence::HelpContents, this);
    // The lambda holds a reference to the controls, which c_ keeps for the dialog's whole life. At
    // most one page matches, and the hidden page opens no help.
    connect(pageHelp, &QShortcut::activated, this, [&c] {
        const std::pair<QWidget*, int> contexts[] = {{c.pageStandard, help::kTaskStandard},
                                                     {c.pageConnections, help::kTaskConnections},
                                                     {c.pageSearch, help::kTaskSearch},
                                                     {c.pageSchedule, help::kTaskSchedule}};
        for (const auto& [page, context] : contexts)
            if (c.pages->currentWidget() == page)
                ShowHelpTopic(context);
    });
    connect(c.btnOtherOptions, &QPushButton::clicked, this, [this] { BtnOtherOptionsClick(); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(c.btnOtherOptions);
    // The button box takes the stretch, so "Other options..." stays at the left edge.
    bottom->addWidget(buttons, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(c.pages);
    layout->addLayout(bottom);
    // OK was made the default before it was inside the dialog; made so again
    // now, the dialog keeps it as its own default, and Return presses OK
    // after the focus has visited the other buttons.
    c.okBtn->setDefault(false);
    c.okBtn->setDefault(true);
    // Connected last, once every control and button exists. The couplings read Quiet, which is
    // true while the dialog is hidden, so filling the dialog before it is shown does not set them
    // off.
    ConnectHandlers();
    ConnectCouplings();
}

TDlgRunProperties::~TDlgRunProperties() = default;

void TDlgRunProperties::SetNewTask(bool newTask) {
    newTask_ = newTask;
}

bool TDlgRunProperties::NewTask() const {
    return newTask_;
}

TOptions& TDlgRunProperties::OwnOptions() {
    return own_;
}

void TDlgRunProperties::SetClock(Clock clock) {
    clock_ = std::move(clock);
}

void TDlgRunProperties::SetOptionsEditor(OptionsEditor editor) {
    optionsEditor_ = std::move(editor);
    // The button shows exactly when an editor is set; an empty function hides it again.
    c_->btnOtherOptions->setVisible(static_cast<bool>(optionsEditor_));
}

void TDlgRunProperties::LoadOptions(const TOptions& source) {
    DlgRunPropertiesControls& c = *c_;
    // The scope raises quiet_ for the whole fill, so the couplings, which check boxes on value
    // changes, ignore these changes. Comparing the two addresses below keeps own_ from being
    // copied onto itself.
    QuietScope quiet(quiet_);
    if (newTask_)
        setWindowTitle(QStringLiteral("New task"));
    // The echo mode follows the global setting again on each load.
    c.editPassword->setEchoMode(settings_.ShowPasswords() ? QLineEdit::Normal
                                                          : QLineEdit::Password);
    // After the options dialog the record is loaded again from itself.
    if (&source != &own_)
        own_.CopyFrom(&source);
    // The search choices as loaded. RestoreSavedSearch puts them back when a new task leaves the
    // MP3 kind, which cleared them.
    savedUseFtpSearch_ = own_.UseFtpSearch();
    savedUseHttpSearch_ = own_.UseHttpSearch();

    // The address the user entered wins over the stored one, which shows only when nothing was
    // entered.
    c.editWWW->setText(
        QText(own_.EnteredAddress().empty() ? own_.WebAddress() : own_.EnteredAddress()));
    c.memoComment->setPlainText(QText(own_.Comment()));
    const TTaskType kind = own_.TaskType();
    // The alternate-search box is set only for downloads and new tasks; for other existing kinds
    // it keeps its current state.
    if (kind == TTaskType::tskDownload || newTask_)
        c.chkFTPSearch->setChecked(SearchesForAlternates(own_));
    // E-mail shows as on only when it is enabled and at least one address is stored.
    c.chkUseEmail->setChecked(own_.UseEMail() && own_.EMails().Count() > 0);
    // A new task always shows the exact search here, whatever type its record holds.
    c.comboSrchType->setCurrentIndex(newTask_ ? kExactSearch : static_cast<int>(own_.SearchType()));
    const int sort = static_cast<int>(own_.SortSearchBy());
    // A stored sort outside the combo's range selects the first entry: with three entries, a
    // stored 5 gives 0.
    c.comboSrchSort->setCurrentIndex(sort >= 0 && sort < c.comboSrchSort->count() ? sort : 0);

    c.chkSrchDomain->setChecked(own_.UseSearchInDomain());
    c.editSrchDomain->setText(QText(own_.FirstSearchInDomain()));
    c.chkSrchPath->setChecked(own_.UseSearchOnPath());
    c.editSrchPath->setText(QText(own_.FirstSearchOnPath()));
    c.chkSrchRetry->setChecked(own_.RetryNotFoundSearch());
    c.chkSrchExactFirst->setChecked(own_.ExactHitsFirst());
    // Both hit counters show the one MaxHits value; SetOwnOptions writes back only the counter of
    // the chosen kind.
    c.sEditSrchMaxHits->setValue(own_.MaxHits());
    c.sEditMp3MaxHits->setValue(own_.MaxHits());
    c.chkSrchMaxHitsPerMatch->setChecked(own_.UseMaxHitsPerMatch());
    c.sEditSrchMaxHitsPerMatch->setValue(own_.MaxHitsPermatch());
    // The file search and MP3 pages each have their own copy of these boxes. Both copies load the
    // same value, and the chosen kind decides which copy is read back.
    for (QCheckBox* box : {c.chkExisting, c.chkExisting2})
        box->setChecked(own_.CheckExisting());
    for (QCheckBox* box : {c.chkRemoveNonExisting, c.chkRemoveNonExisting2})
        box->setChecked(own_.RemoveExisting());
    c.chkSrchSizes->setChecked(own_.UseSearchSizes());
    c.editMinSize->setValue(own_.MinSearchSize());
    c.editMaxSize->setValue(own_.MaxSearchSize());
    // A stored target file wins. Otherwise the box shows the work folder with a trailing slash,
    // e.g. "/home/dl" shows as "/home/dl/".
    c.editLocal->setText(
        QText(!own_.SaveToFile().empty() ? own_.SaveToFile() : AsFolder(own_.WorkDir())));

    // A record with no kind leaves the page layout and the repeat panel as they are.
    if (kind != TTaskType::tskNothing) {
        ShowKindLayout(kind);
        // The repeat settings show only when the record reports IsSearch.
        c.panelRepeatEvery->setVisible(own_.IsSearch());
    }
    switch (kind) {
    case TTaskType::tskUpload: {
        QRadioButton* radios[] = {c.radioResume, c.radioDelete, c.radioRename};
        // The overwrite value is used as the index into resume, delete and rename, in that order.
        radios[static_cast<int>(own_.OverWrite())]->setChecked(true);
        break;
    }
    case TTaskType::tskDownload:
        c.editReferer->setText(QText(own_.Referer()));
        break;
    case TTaskType::tskSearch:
        c.editSrchFile->setText(QText(own_.WebAddress()));
        break;
    case TTaskType::tskMP3Search:
        c.editAuthor->setText(QText(own_.Author()));
        c.editSong->setText(QText(own_.Song()));
        c.editAlbum->setText(QText(own_.Album()));
        break;
    default:
        break;
    }
    // An existing task keeps its kind.
    for (QRadioButton* radio : {c.radioDownload, c.radioUpload, c.radioSearch, c.radioMp3Search})
        radio->setVisible(newTask_ || radio->isChecked());

    // PriorityChoiceOf reduces the stored priority to one of three choices.
    switch (PriorityChoiceOf(own_.Priority())) {
    case PriorityChoice::Low:
        c.radioPriorityLow->setChecked(true);
        break;
    case PriorityChoice::Normal:
        c.radioPriorityNormal->setChecked(true);
        break;
    case PriorityChoice::High:
        c.radioPriorityHigh->setChecked(true);
        break;
    }
    c.editUser->setText(QText(own_.TCPUser()));
    c.editPassword->setText(QText(own_.TCPPassword()));
    // The address scheme picks the port: an ftp address shows FtpPort, and any other address shows
    // HttpPort.
    const int port = UrlScheme(own_.WebAddress()) == "ftp" ? own_.FtpPort() : own_.HttpPort();
    // Both 0 and -1 show an empty box, and SetOwnOptions writes -1 back for an empty box.
    c.editPort->setText(port == 0 || port == -1 ? QString() : QString::number(port));
    c.chkTruncate->setChecked(own_.UseTruncate());
    c.sEditTruncate->setValue(own_.TruncateLimit());

    // A new task starts as the settings say on its first load; a reload
    // (after the options dialog) keeps the start the user chose.
    if (newTask_ && !loaded_) {
        if (own_.StartNowNew())
            c.radioSchStartNowNew->setChecked(true);
    } else {
        QRadioButton* radios[] = {c.radioSchStartPlay, c.radioSchStartNowNew, c.radioSchStartAt};
        // The start value is used as the index into play, now-new and at, in that order.
        radios[static_cast<int>(own_.Start())]->setChecked(true);
    }
    const TDateTime start = own_.StartTime();
    // A start of 0, which means no start time is set, shows midnight.
    c.dateSchStartTime->setTime(start != 0 ? TimeOf(start) : QTime(0, 0));
    const TDateTime now = clock_();
    // Today's date replaces a start day more than 100 days back. With today as day 45000, a start
    // on day 44800 shows today, a start on day 44950 keeps its own day, and a start of 0 shows
    // today.
    c.dateSchStartDate->setDate(
        DateOf(std::floor(start) < std::floor(now) - kOldStartDays ? now : start));

    c.chkSchUseNotBetween->setChecked(own_.UseNotBetween());
    c.timeNotBetween1->setTime(TimeOf(own_.Not1Between()));
    c.timeNotBetween2->setTime(TimeOf(own_.NotBetween2()));

    c.chkSchUseRepeatEvery->setChecked(own_.UseRepeatEvery());
    c.spinSchRepeatEvery->setValue(own_.RepeatEvery());
    // The record's unit counts from 1 and the combo from 0, so unit 1 selects entry 0; a stored
    // value outside the combo also falls back to entry 0.
    const int unit = static_cast<int>(own_.RepeatEveryUnit()) - 1;
    c.comboSchRepeatEveryUnit->setCurrentIndex(
        unit >= 0 && unit < c.comboSchRepeatEveryUnit->count() ? unit : 0);
    c.timeSchRepeatEveryAt->setTime(TimeOf(own_.RepeatEveryAt()));
    // The at-time picker is enabled for every entry except the first, as the coupling in
    // ConnectCouplings also does.
    c.timeSchRepeatEveryAt->setEnabled(c.comboSchRepeatEveryUnit->currentIndex() != 0);
    // Marks the first load as done, so a reload after the options dialog keeps the start the user
    // chose.
    loaded_ = true;
}

void TDlgRunProperties::SetOwnOptions() {
    DlgRunPropertiesControls& c = *c_;
    // A new task starts with no run history.
    if (newTask_) {
        own_.SetFirstStart(0);
        own_.SetLastStart(0);
        own_.SetLastFinish(0);
    }
    // The kind comes from the radios rather than the loaded record, so a switch of kind in a new
    // task is kept.
    const TTaskType kind = CheckedKind();
    own_.SetTaskType(kind);
    // Only the fields of the chosen kind are written; the fields of the other kinds keep their
    // loaded values in own_.
    if (kind == TTaskType::tskMP3Search) {
        own_.SetAuthor(Trimmed(StdText(c.editAuthor->text())));
        own_.SetSong(Trimmed(StdText(c.editSong->text())));
        own_.SetAlbum(Trimmed(StdText(c.editAlbum->text())));
        // The MP3 page's own copies of the existing-file boxes and the hit counter are read here.
        own_.SetCheckExisting(c.chkExisting2->isChecked());
        own_.SetRemoveExisting(c.chkRemoveNonExisting2->isChecked());
        own_.SetMaxHits(c.sEditMp3MaxHits->value());
    }
    if (kind == TTaskType::tskSearch) {
        own_.SetWebAddress(StdText(c.editSrchFile->text()));
        // A search has no local target, so any earlier target is cleared.
        own_.SetSaveToFile("");
        own_.SetSearchType(static_cast<TSearchType>(c.comboSrchType->currentIndex()));
        own_.SetMaxHits(c.sEditSrchMaxHits->value());
        own_.SetSortSearchBy(static_cast<TSortSearchBy>(c.comboSrchSort->currentIndex()));
        own_.SetUseSearchInDomain(c.chkSrchDomain->isChecked());
        own_.SetFirstSearchInDomain(Trimmed(StdText(c.editSrchDomain->text())));
        own_.SetUseSearchOnPath(c.chkSrchPath->isChecked());
        own_.SetFirstSearchOnPath(StdText(c.editSrchPath->text()));
        own_.SetExactHitsFirst(c.chkSrchExactFirst->isChecked());
        own_.SetUseMaxHitsPerMatch(c.chkSrchMaxHitsPerMatch->isChecked());
        own_.SetMaxHitsPermatch(c.sEditSrchMaxHitsPerMatch->value());
        own_.SetCheckExisting(c.chkExisting->isChecked());
        own_.SetRemoveExisting(c.chkRemoveNonExisting->isChecked());
        own_.SetUseSearchSizes(c.chkSrchSizes->isChecked());
        own_.SetMinSearchSize(c.editMinSize->value());
        own_.SetMaxSearchSize(c.editMaxSize->value());
    }
    // IsTransfer is asked after SetTaskType, so it reflects the chosen kind.
    if (own_.IsTransfer()) {
        const std::string address = Trimmed(StdText(c.editWWW->text()));
        // A new task, or one without an entered address, stores the typed address. An existing
        // task whose entered address was changed stores the new address and drops the entered one,
        // so the new address shows on the next load. An unchanged entered address leaves
        // WebAddress as it was.
        if (newTask_ || own_.EnteredAddress().empty()) {
            own_.SetWebAddress(address);
        } else if (address != own_.EnteredAddress()) {
            own_.SetWebAddress(address);
            own_.SetEnteredAddress("");
        }
        own_.SetSaveToFile(Trimmed(StdText(c.editLocal->text())));
    }
    if (kind == TTaskType::tskUpload) {
        const TOverwrite overwrite = c.radioDelete->isChecked()   ? TOverwrite::ovDelete
                                     : c.radioRename->isChecked() ? TOverwrite::ovRename
                                                                  : TOverwrite::ovResume;
        // Changing the overwrite choice also sets the force flag; keeping the choice leaves that
        // flag as loaded.
        if (overwrite != own_.OverWrite())
            own_.SetForceOverwrite(true);
        own_.SetOverWrite(overwrite);
    }
    if (kind == TTaskType::tskDownload) {
        own_.SetReferer(StdText(c.editReferer->text()));
        ApplyAlternateSearch(own_, c.chkFTPSearch->isChecked());
    }
    own_.SetUseEMail(c.chkUseEmail->isChecked());
    own_.SetRetryNotFoundSearch(c.chkSrchRetry->isChecked());
    own_.SetComment(StdText(c.memoComment->toPlainText()));
    // Low and High are read explicitly, and any other state, including no radio checked, is stored
    // as Normal.
    own_.SetPriority(PriorityOf(c.radioPriorityLow->isChecked()    ? PriorityChoice::Low
                                : c.radioPriorityHigh->isChecked() ? PriorityChoice::High
                                                                   : PriorityChoice::Normal));

    const std::string user = StdText(c.editUser->text());
    const std::string password = StdText(c.editPassword->text());
    // The pair goes into the record's user and password list as well as into the task's own
    // fields.
    RememberIdentification(own_.UserPwdList(), user, password);
    own_.SetTCPUser(user);
    own_.SetTCPPassword(password);
    bool isNumber = false;
    const int port = c.editPort->text().toInt(&isNumber);
    // Only a positive whole number is stored as the port: "21" gives 21, while "", "0" and "abc"
    // give -1.
    const int portValue = isNumber && port > 0 ? port : -1;
    // The scheme of the address just stored picks the port field, as in LoadOptions.
    if (UrlScheme(own_.WebAddress()) == "ftp")
        own_.SetFtpPort(portValue);
    else
        own_.SetHttpPort(portValue);
    own_.SetUseTruncate(c.chkTruncate->isChecked());
    own_.SetTruncateLimit(c.sEditTruncate->value());

    // Start-at wins over now-new, and with neither checked, play is stored.
    own_.SetStart(c.radioSchStartAt->isChecked()       ? TStart::startAt
                  : c.radioSchStartNowNew->isChecked() ? TStart::startNowAll
                                                       : TStart::startPlay);
    own_.SetStartTime(DateTimeOf(c.dateSchStartDate->date(), c.dateSchStartTime->time()));
    own_.SetUseNotBetween(c.chkSchUseNotBetween->isChecked());
    own_.SetNot1Between(TimeValue(c.timeNotBetween1));
    own_.SetNotBetween2(TimeValue(c.timeNotBetween2));
    own_.SetUseRepeatEvery(c.chkSchUseRepeatEvery->isChecked());
    own_.SetRepeatEvery(c.spinSchRepeatEvery->value());
    own_.SetRepeatEveryUnit(static_cast<TTimeUnit>(c.comboSchRepeatEveryUnit->currentIndex() + 1));
    own_.SetRepeatEveryAt(TimeValue(c.timeSchRepeatEveryAt));
}

void TDlgRunProperties::FillFromLink(const std::string& user, const std::string& password,
                                     const std::string& port, const std::string& webAddress,
                                     const std::string& localFile) {
    DlgRunPropertiesControls& c = *c_;
    c.editUser->setText(QText(user));
    c.editPassword->setText(QText(password));
    // The port box is replaced only when PortNumber returns 0 or more for the text.
    if (PortNumber(port) >= 0)
        c.editPort->setText(QText(port));
    c.editWWW->setText(QText(webAddress));
    c.editLocal->setText(QText(localFile));
}

void TDlgRunProperties::ShowAsDownload(const std::string& referer) {
    // The layout comes first, because RadioDownloadClick is what shows the referer box.
    ShowKindLayout(TTaskType::tskDownload);
    c_->editReferer->setText(QText(referer));
}

void TDlgRunProperties::ShowAsUpload(const std::string& localFile,
                                     const std::string& searchedName) {
    // Both texts are set before the layout; RadioUploadClick leaves both boxes' texts as they are.
    c_->editLocal->setText(QText(localFile));
    c_->editSrchFile->setText(QText(searchedName));
    ShowKindLayout(TTaskType::tskUpload);
}

std::string TDlgRunProperties::LocalFile() const {
    return StdText(c_->editLocal->text());
}

void TDlgRunProperties::SetLocalFile(const std::string& path) {
    c_->editLocal->setText(QText(path));
    // A name the program offers (a free one beside a taken one) stays.
    localChosen_ = true;
}

void TDlgRunProperties::SetReadOnly() {
    setWindowTitle(QStringLiteral("Running - options are read only"));
    // Only OK is disabled. Cancel still closes the dialog, and done still writes the controls into
    // OwnOptions.
    c_->okBtn->setEnabled(false);
}

void TDlgRunProperties::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show, such as the window system restoring the dialog, keeps the current page
    // and focus; only a show started by the program resets them.
    if (event->spontaneous())
        return;
    DlgRunPropertiesControls& c = *c_;
    // Each such show opens on the Standard page, with the focus on the main field of the checked
    // kind.
    c.pages->setCurrentWidget(c.pageStandard);
    if (c.radioSearch->isChecked())
        c.editSrchFile->setFocus();
    else if (c.radioMp3Search->isChecked())
        c.editAuthor->setFocus();
    else
        c.editWWW->setFocus();
}

void TDlgRunProperties::done(int result) {
    // A refused OK returns without writing or closing. Cancel and every other result skip the
    // checks but still write the controls into OwnOptions.
    if (result == QDialog::Accepted && !FormCloseQuery())
        return;
    SetOwnOptions();
    QDialog::done(result);
}

void TDlgRunProperties::HelpBtnClick() {
    ShowHelpTopic(kHelpContext);
}

TTaskType TDlgRunProperties::CheckedKind() const {
    const DlgRunPropertiesControls& c = *c_;
    if (c.radioUpload->isChecked())
        return TTaskType::tskUpload;
    if (c.radioSearch->isChecked())
        return TTaskType::tskSearch;
    if (c.radioMp3Search->isChecked())
        return TTaskType::tskMP3Search;
    // Download is the fallback when none of the other three radios is checked.
    return TTaskType::tskDownload;
}

bool TDlgRunProperties::Quiet() const {
    // Quiet is true while any QuietScope is alive or while the dialog is hidden, so fills done
    // before the show and the dialog's own changes leave the couplings alone.
    return quiet_ > 0 || !isVisible();
}

} // namespace karvelo
