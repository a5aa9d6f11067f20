/*
 * Holds the dialog's reactions to the user: the kind radios that rearrange the pages, the checks
 * made on leaving the address, local file, search and time fields, the local name that follows a
 * new download's address, the alternate-search question, and the rules that couple one control to
 * another. ConnectHandlers connects the kind radios and text edits to signals, and installs the
 * dialog as event filter on the watched controls, so leaving one of them arrives in eventFilter.
 * ConnectCouplings wraps each rule so that it runs only while Quiet is false, so LoadOptions and
 * the handlers' own corrections do not set the rules off.
 */
#include "dialogs/DateTimeFields.h"
#include "dialogs/DlgRunProperties.h"
#include "dialogs/DlgRunPropertiesControls.h"
#include "dialogs/MomentFields.h"
#include "dialogs/OKBottomDlg.h"
#include "dialogs/TaskFormPaths.h"
#include "dialogs/TaskFormRules.h"
#include "engine/UrlHelpers.h"
#include "model/Text.h"

#include <QApplication>
#include <QFocusEvent>
#include <QSignalBlocker>
#include <algorithm>

namespace karvelo {

void TDlgRunProperties::ConnectHandlers() {
    DlgRunPropertiesControls& c = *c_;
    const std::pair<QRadioButton*, void (TDlgRunProperties::*)()> kinds[] = {
        {c.radioDownload, &TDlgRunProperties::RadioDownloadClick},
        {c.radioUpload, &TDlgRunProperties::RadioUploadClick},
        {c.radioSearch, &TDlgRunProperties::RadioSearchClick},
        {c.radioMp3Search, &TDlgRunProperties::RadioMp3SearchClick},
    };
    // Each radio runs its kind handler through a member pointer.
    for (const auto& [radio, handler] : kinds)
        connect(radio, &QRadioButton::toggled, this, [this, handler](bool checked) {
            // Only the radio that becomes checked runs its handler; the toggle of the radio that
            // loses the check is ignored.
            if (checked)
                (this->*handler)();
        });
    connect(c.chkFTPSearch, &QCheckBox::toggled, this,
            [this](bool checked) { ChkFTPSearchClick(checked); });
    connect(c.btnBrowseLocal, &QToolButton::clicked, this, [this] { BrowseLocal(); });
    // textEdited fires only when the user types, not on setText, so names the program puts in
    // never count as chosen.
    connect(c.editLocal, &QLineEdit::textEdited, this, [this] { localChosen_ = true; });
    // Every keystroke in the address derives the local name of a new download again from the
    // tidied address.
    connect(c.editWWW, &QLineEdit::textEdited, this, [this](const QString& text) {
        FollowAddress(TidyWebLocation(StdText(text), c_->radioUpload->isChecked()).address);
    });
    // The handlers of leaving a control.
    for (QWidget* w : std::initializer_list<QWidget*>{
             c.editWWW, c.editLocal, c.editSrchDomain, c.editSrchPath, c.chkSrchDomain,
             c.chkSrchPath, c.chkSchUseNotBetween, c.timeNotBetween1, c.timeNotBetween2,
             c.dateSchStartTime, c.timeSchRepeatEveryAt})
        w->installEventFilter(this);
}

bool TDlgRunProperties::eventFilter(QObject* watched, QEvent* event) {
    // Every event other than a focus loss goes to the base class unchanged.
    if (event->type() != QEvent::FocusOut)
        return QDialog::eventFilter(watched, event);
    // Another window taking the focus (a message box, a popup) is no leaving.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // A message box shown by one of these handlers would move the focus to another window; this
    // check keeps that move from running a handler again.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    DlgRunPropertiesControls& c = *c_;
    // Going to Cancel checks nothing, so that a refused name cannot hold the
    // dialog open.
    if (QApplication::focusWidget() == c.cancelBtn)
        return false;
    // The watched controls not named here are the four time pickers, which share TimeExit.
    if (watched == c.editWWW)
        EditWWWExit();
    else if (watched == c.editLocal)
        EditLocalExit();
    else if (watched == c.editSrchDomain)
        EditSrchDomainExit();
    else if (watched == c.editSrchPath)
        EditSrchPathExit();
    else if (watched == c.chkSrchDomain || watched == c.chkSrchPath)
        CheckFilledBoxExit(static_cast<QWidget*>(watched));
    else if (watched == c.chkSchUseNotBetween)
        ChkSchUseNotBetweenExit();
    else
        TimeExit(static_cast<QWidget*>(watched));
    // False lets the focus change go on; a handler that refuses a value sets the focus back
    // itself.
    return false;
}

void TDlgRunProperties::ShowKindLayout(TTaskType kind) {
    DlgRunPropertiesControls& c = *c_;
    QRadioButton* radio = kind == TTaskType::tskUpload      ? c.radioUpload
                          : kind == TTaskType::tskSearch    ? c.radioSearch
                          : kind == TTaskType::tskMP3Search ? c.radioMp3Search
                                                            : c.radioDownload;
    {
        // The check is made with the radio's signals blocked, so its toggled handler stays silent
        // and the switch below runs the handler exactly once.
        const QSignalBlocker block(radio);
        radio->setChecked(true);
    }
    // Any kind other than these three gets the download layout.
    switch (kind) {
    case TTaskType::tskUpload:
        RadioUploadClick();
        break;
    case TTaskType::tskSearch:
        RadioSearchClick();
        break;
    case TTaskType::tskMP3Search:
        RadioMp3SearchClick();
        break;
    default:
        RadioDownloadClick();
        break;
    }
}

void TDlgRunProperties::RadioDownloadClick() {
    DlgRunPropertiesControls& c = *c_;
    c.lblReferer->show();
    c.editReferer->show();
    c.panelOverwr->hide();
    c.notebook->setCurrentWidget(c.notebookDownUpLoad);
    c.chkTruncate->setText(QStringLiteral("&Download only first"));
    c.chkFTPSearch->show();
    c.chkUseEmail->show();
    c.panelConnections->show();
    // The Search page is a tab only for the file search kind.
    c.pages->setTabVisible(c.pages->indexOf(c.pageSearch), false);
    // Leaving the MP3 kind gives a new task its loaded search flags back.
    RestoreSavedSearch();
    // The focus moves only while the dialog is shown; showEvent sets it on the first show.
    if (isVisible())
        c.editWWW->setFocus();
}

void TDlgRunProperties::RadioUploadClick() {
    DlgRunPropertiesControls& c = *c_;
    c.notebook->setCurrentWidget(c.notebookDownUpLoad);
    c.chkTruncate->setText(QStringLiteral("Uploa&d only first"));
    c.lblReferer->hide();
    c.editReferer->hide();
    c.chkFTPSearch->hide();
    c.chkUseEmail->hide();
    c.panelConnections->show();
    c.pages->setTabVisible(c.pages->indexOf(c.pageSearch), false);
    c.panelOverwr->show();
    RestoreSavedSearch();
    if (isVisible())
        c.editWWW->setFocus();
}

void TDlgRunProperties::RadioSearchClick() {
    DlgRunPropertiesControls& c = *c_;
    c.lblReferer->hide();
    c.editReferer->hide();
    c.panelOverwr->hide();
    c.notebook->setCurrentWidget(c.notebookFileSearch);
    // A typed address is carried over as the searched name; an empty address leaves that box as it
    // is.
    if (!c.editWWW->text().isEmpty())
        c.editSrchFile->setText(c.editWWW->text());
    c.panelConnections->hide();
    c.pages->setTabVisible(c.pages->indexOf(c.pageSearch), true);
    RestoreSavedSearch();
    if (isVisible())
        c.editSrchFile->setFocus();
}

void TDlgRunProperties::RadioMp3SearchClick() {
    DlgRunPropertiesControls& c = *c_;
    c.lblReferer->hide();
    c.editReferer->hide();
    c.panelOverwr->hide();
    c.notebook->setCurrentWidget(c.notebookMp3Search);
    if (!c.editWWW->text().isEmpty())
        c.editAuthor->setText(c.editWWW->text());
    c.panelConnections->hide();
    c.pages->setTabVisible(c.pages->indexOf(c.pageSearch), false);
    // An MP3 search uses only the MP3 search servers.
    if (newTask_) {
        own_.SetUseFtpSearch(false);
        own_.SetUseHttpSearch(false);
    }
    if (isVisible())
        c.editAuthor->setFocus();
}

// A new task that leaves the MP3 search gets back the search kinds it was
// loaded with.
void TDlgRunProperties::RestoreSavedSearch() {
    // Only a new task had its flags cleared by the MP3 kind, so an existing task keeps its flags.
    if (!newTask_)
        return;
    own_.SetUseFtpSearch(savedUseFtpSearch_);
    own_.SetUseHttpSearch(savedUseHttpSearch_);
}

void TDlgRunProperties::EditWWWExit() {
    DlgRunPropertiesControls& c = *c_;
    // Quiet, so that the texts put into the user, password and port boxes do not set off the
    // couplings.
    QuietScope quiet(quiet_);
    const WebLocation location =
        TidyWebLocation(StdText(c.editWWW->text()), c.radioUpload->isChecked());
    // The parts found in the typed address overwrite their boxes only when they are not empty;
    // empty parts leave the boxes alone.
    if (!location.user.empty())
        c.editUser->setText(QText(location.user));
    if (!location.password.empty())
        c.editPassword->setText(QText(location.password));
    if (!location.port.empty())
        c.editPort->setText(QText(location.port));
    c.editWWW->setText(QText(location.address));
    const std::string& address = location.address;
    // Only a download whose address passes HasValidHost goes on to the name handling.
    if (!c.radioDownload->isChecked() || address.empty() || !HasValidHost(address))
        return;
    // In a new task, the first address that names a web page unchecks the alternate search; later
    // addresses leave the box as the user set it.
    if (newTask_ && !webPageUnchecked_ && IsWebPageName(UrlFileName(address))) {
        c.chkFTPSearch->setChecked(false);
        webPageUnchecked_ = true;
    }
    // FollowAddress may put a new name first, and LocalFileForAddress then gets the box as it is
    // now; an empty result leaves the box alone.
    FollowAddress(address);
    if (auto local = LocalFileForAddress(address, Trimmed(StdText(c.editLocal->text()))))
        c.editLocal->setText(QText(*local));
}

void TDlgRunProperties::FollowAddress(const std::string& address) {
    DlgRunPropertiesControls& c = *c_;
    // Returns at once unless the task is a new download whose local name the user has not chosen.
    if (!newTask_ || localChosen_ || !c.radioDownload->isChecked())
        return;
    // Only the folder part of the box is passed, so the previous file name plays no part.
    if (auto local =
            LocalFileForAddress(address, FolderPart(Trimmed(StdText(c.editLocal->text())))))
        c.editLocal->setText(QText(*local));
}

bool TDlgRunProperties::EditLocalExit() {
    DlgRunPropertiesControls& c = *c_;
    // Nothing is checked while the box is hidden or a search page is current.
    if (!c.editLocal->isVisible() || c.notebook->currentWidget() != c.notebookDownUpLoad)
        return true;
    std::string name = Trimmed(StdText(c.editLocal->text()));
    // The trimmed text is written back before any message, so the user sees the text that was
    // checked.
    c.editLocal->setText(QText(name));
    switch (CheckFileNameText(name)) {
    case FileNameProblem::BadCharacters:
        prompter_.Error("Filename cannot contain any of these characters:\r\n? * | \" < >",
                        "Invalid filename");
        FocusOnStandard(c.editLocal);
        return false;
    case FileNameProblem::NoFileName:
        // A download without an address gets its name from the address;
        // OK reports the missing address.
        if (c.radioDownload->isChecked() &&
            UrlFileName(Trimmed(StdText(c.editWWW->text()))).empty())
            break;
        prompter_.Error("Please specify a filename!", "Missing filename");
        FocusOnStandard(c.editLocal);
        return false;
    case FileNameProblem::None:
        break;
    }
    // Backslashes become forward slashes: "C:\dl\a.zip" becomes "C:/dl/a.zip".
    std::replace(name.begin(), name.end(), '\\', '/');
    c.editLocal->setText(QText(name));
    // An upload then rebuilds its address from the local name.
    EditLocalAfterDialog();
    return true;
}

void TDlgRunProperties::EditLocalAfterDialog() {
    DlgRunPropertiesControls& c = *c_;
    // Only uploads take their address from the local file.
    if (!c.radioUpload->isChecked())
        return;
    c.editWWW->setText(QText(UploadAddressFor(Trimmed(StdText(c.editWWW->text())),
                                              Trimmed(StdText(c.editLocal->text())))));
}

void TDlgRunProperties::BrowseLocal() {
    DlgRunPropertiesControls& c = *c_;
    const std::string local = Trimmed(StdText(c.editLocal->text()));
    FileDialogRequest request;
    // An upload opens an existing file; the other kinds pick a file to save to.
    request.kind = c.radioUpload->isChecked() ? FileDialogKind::Open : FileDialogKind::Save;
    request.title = "Location on your computer";
    request.initialDir = FolderPart(local);
    request.fileName = FileNamePart(local);
    const auto chosen = prompter_.ChooseFile(request);
    // A cancelled dialog or an empty choice changes nothing. Otherwise the first file is taken and
    // counts as chosen by the user.
    if (!chosen || chosen->files.empty())
        return;
    c.editLocal->setText(QText(chosen->files.front()));
    localChosen_ = true;
    EditLocalAfterDialog();
}

void TDlgRunProperties::ChkFTPSearchClick(bool checked) {
    auto hasServers = [this] {
        return HasFtpSearchServers(own_) || HasHttpSearchServers(own_) || HasMp3SearchServers(own_);
    };
    // Nothing is asked when the box was unchecked, when the change is the dialog's own, or when
    // any kind of search server is already set.
    if (!checked || Quiet() || hasServers())
        return;
    if (AskYes("Would you like to specify search servers?", "File search", MsgIcon::Question)) {
        // The controls go into own_ first, because on OK OpenOptions reloads every control from
        // own_.
        SetOwnOptions();
        OpenOptions(
            {OptionsRequest::Page::Searching, true, true, OptionsRequest::Focus::FtpSearchServers});
    }
    // Whatever the answer was, the box is unchecked again while there are still no servers, and
    // the QuietScope keeps this from counting as a user edit.
    if (!hasServers()) {
        QuietScope quiet(quiet_);
        c_->chkFTPSearch->setChecked(false);
    }
}

void TDlgRunProperties::BtnOtherOptionsClick() {
    // The controls go into own_ first, so edits not yet saved survive the reload that follows the
    // options dialog's OK.
    SetOwnOptions();
    OpenOptions({});
}

// On OK the options dialog has stored into the own record, which the
// dialog shows again.
bool TDlgRunProperties::OpenOptions(const OptionsRequest& request) {
    // Without an editor, or when the editor answers false, nothing is reloaded and false is
    // returned.
    if (!optionsEditor_ || !optionsEditor_(own_, request))
        return false;
    // Loading own_ from itself skips the copy, and because loaded_ is already set, the start radio
    // follows the record.
    LoadOptions(own_);
    return true;
}

bool TDlgRunProperties::AcceptCalendarDate(const QDate& date) {
    // While the dialog is hidden, any date is accepted.
    if (!isVisible())
        return true;
    // A day before today by clock_ is refused with a message; today itself passes and checks
    // "Start at".
    if (date < DateOf(clock_())) {
        InvalidDateBox(prompter_);
        return false;
    }
    c_->radioSchStartAt->setChecked(true);
    return true;
}

void TDlgRunProperties::TimeExit(QWidget* picker) {
    DlgRunPropertiesControls& c = *c_;
    auto* time = static_cast<QTimeEdit*>(picker);
    {
        // Dropping the seconds is no edit of the user's.
        QuietScope quiet(quiet_);
        // Example: 13:45:30 becomes 13:45:00.
        time->setTime(QTime(time->time().hour(), time->time().minute()));
    }
    // Equal from and to times turn the not-between rule off.
    if (c.timeNotBetween1->time() == c.timeNotBetween2->time())
        c.chkSchUseNotBetween->setChecked(false);
}

void TDlgRunProperties::ChkSchUseNotBetweenExit() {
    DlgRunPropertiesControls& c = *c_;
    if (c.timeNotBetween1->time() == c.timeNotBetween2->time())
        c.chkSchUseNotBetween->setChecked(false);
}

void TDlgRunProperties::EditSrchDomainExit() {
    DlgRunPropertiesControls& c = *c_;
    c.editSrchDomain->setText(QText(LowerCase(Trimmed(StdText(c.editSrchDomain->text())))));
    // The cleaned text is written back, and an empty text unchecks the box.
    if (c.editSrchDomain->text().isEmpty())
        c.chkSrchDomain->setChecked(false);
}

void TDlgRunProperties::EditSrchPathExit() {
    DlgRunPropertiesControls& c = *c_;
    c.editSrchPath->setText(QText(Trimmed(StdText(c.editSrchPath->text()))));
    if (c.editSrchPath->text().isEmpty())
        c.chkSrchPath->setChecked(false);
}

// Leaving the domain or path box checked with an empty text unchecks it.
void TDlgRunProperties::CheckFilledBoxExit(QWidget* box) {
    DlgRunPropertiesControls& c = *c_;
    // Any box other than the domain box is taken to be the path box.
    const QLineEdit* text = box == c.chkSrchDomain ? c.editSrchDomain : c.editSrchPath;
    if (text->text().isEmpty())
        static_cast<QCheckBox*>(box)->setChecked(false);
}

void TDlgRunProperties::ConnectCouplings() {
    DlgRunPropertiesControls& c = *c_;
    // Each rule follows the user's edits while the dialog is shown.
    auto when = [this](auto action) {
        return [this, action](auto&&...) {
            if (!Quiet())
                action();
        };
    };
    // checks builds a slot that checks the given button.
    auto checks = [when](QAbstractButton* box) { return when([box] { box->setChecked(true); }); };

    connect(c.dateSchStartDate, &QDateEdit::dateChanged, this, checks(c.radioSchStartAt));
    connect(c.dateSchStartTime, &QTimeEdit::timeChanged, this, checks(c.radioSchStartAt));
    // The picks of the start date go through AcceptCalendarDate, which refuses past days and
    // checks "Start at".
    CheckCalendarDates(c.dateSchStartDate,
                       [this](const QDate& date) { return AcceptCalendarDate(date); });

    connect(c.spinSchRepeatEvery, &QSpinBox::valueChanged, this, checks(c.chkSchUseRepeatEvery));
    connect(c.timeSchRepeatEveryAt, &QTimeEdit::timeChanged, this, checks(c.chkSchUseRepeatEvery));
    connect(c.comboSchRepeatEveryUnit, &QComboBox::currentIndexChanged, this,
            checks(c.chkSchUseRepeatEvery));
    // The time of day counts for days and weeks only.
    connect(c.comboSchRepeatEveryUnit, &QComboBox::currentIndexChanged, this,
            [&c](int unit) { c.timeSchRepeatEveryAt->setEnabled(unit != 0); });
    // Repeat and retry are linked one way each: unchecking repeat unchecks retry, and checking
    // retry checks repeat.
    connect(c.chkSchUseRepeatEvery, &QCheckBox::toggled, this, [&c, when](bool checked) {
        if (!checked)
            when([&c] { c.chkSrchRetry->setChecked(false); })();
    });
    connect(c.chkSrchRetry, &QCheckBox::toggled, this, [&c, when](bool checked) {
        if (checked)
            when([&c] { c.chkSchUseRepeatEvery->setChecked(true); })();
    });

    connect(c.timeNotBetween1, &QTimeEdit::timeChanged, this, checks(c.chkSchUseNotBetween));
    connect(c.timeNotBetween2, &QTimeEdit::timeChanged, this, checks(c.chkSchUseNotBetween));
    connect(c.sEditTruncate, &QSpinBox::valueChanged, this, checks(c.chkTruncate));
    connect(c.sEditSrchMaxHitsPerMatch, &QSpinBox::valueChanged, this,
            checks(c.chkSrchMaxHitsPerMatch));

    // The two sizes keep min at or below max by moving the other bound. Raising min to 500 while
    // max is 200 sets max to 500, and the valueChanged that follows only checks a box that is
    // already checked.
    connect(c.editMinSize, &QSpinBox::valueChanged, this, when([&c] {
                c.chkSrchSizes->setChecked(true);
                if (c.editMaxSize->value() < c.editMinSize->value())
                    c.editMaxSize->setValue(c.editMinSize->value());
            }));
    connect(c.editMaxSize, &QSpinBox::valueChanged, this, when([&c] {
                c.chkSrchSizes->setChecked(true);
                if (c.editMinSize->value() > c.editMaxSize->value())
                    c.editMinSize->setValue(c.editMaxSize->value());
            }));
    // Typing in the domain or path box checks the box while it has text and unchecks it when the
    // text is cleared.
    connect(c.editSrchDomain, &QLineEdit::textChanged, this,
            when([&c] { c.chkSrchDomain->setChecked(!c.editSrchDomain->text().isEmpty()); }));
    connect(c.editSrchPath, &QLineEdit::textChanged, this,
            when([&c] { c.chkSrchPath->setChecked(!c.editSrchPath->text().isEmpty()); }));
}

} // namespace karvelo
