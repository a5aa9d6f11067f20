/*
 * Validates the run properties dialog when it is about to close. FormCloseQuery first runs the
 * exit handlers so each control's value is committed, then checks the local name and the start
 * date, and then runs one check chosen by the checked task kind. Some problems only ask, and
 * Cancel on any question keeps the dialog open. Checks that need search servers may open the
 * options dialog and test own_ again afterwards.
 */
#include "dialogs/DateTimeFields.h"
#include "dialogs/DlgRunProperties.h"
#include "dialogs/DlgRunPropertiesControls.h"
#include "dialogs/MomentFields.h"
#include "dialogs/OKBottomDlg.h"
#include "dialogs/OptionsRules.h"
#include "dialogs/TaskFormPaths.h"
#include "dialogs/TaskFormRules.h"
#include "engine/UrlHelpers.h"
#include "model/Text.h"

#include <filesystem>
#include <system_error>

// The input checks of OK: each reports the first problem it finds and keeps
// the dialog open with the focus on the control to correct.
namespace karvelo {

// Asks a Yes/No/Cancel question with Cancel as default. Returns true only for Yes, so No and
// Cancel both count as refusal; callers that must tell them apart pass answer to get the button.
bool TDlgRunProperties::AskYes(const std::string& text, const std::string& title, MsgIcon icon,
                               MsgButton* answer) {
    const MsgButton given = prompter_.Message(
        {text, title, MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::Cancel, icon});
    if (answer)
        *answer = given;
    return given == MsgButton::Yes;
}

// The control sits on the Standard tab, so that tab is made current before the focus moves.
void TDlgRunProperties::FocusOnStandard(QWidget* control) {
    c_->pages->setCurrentWidget(c_->pageStandard);
    control->setFocus();
}

bool TDlgRunProperties::FormCloseQuery() {
    DlgRunPropertiesControls& c = *c_;
    // The values are taken as if the user had left each control.
    ChkSchUseNotBetweenExit();
    // Each time picker, including the hidden repeat-at one, goes through TimeExit.
    for (QWidget* picker : std::initializer_list<QWidget*>{
             c.timeNotBetween1, c.timeNotBetween2, c.dateSchStartTime, c.timeSchRepeatEveryAt})
        TimeExit(picker);
    EditSrchDomainExit();
    EditSrchPathExit();
    EditWWWExit();
    // A refused local name has been reported already.
    if (!EditLocalExit())
        return false;
    if (!CheckStartDate())
        return false;
    // Download and upload also need a valid local file; any kind other than the three named falls
    // into the MP3 check.
    switch (CheckedKind()) {
    case TTaskType::tskDownload:
        return CheckDownload() && CheckLocalFile();
    case TTaskType::tskUpload:
        return CheckUpload() && CheckLocalFile();
    case TTaskType::tskSearch:
        return CheckFileSearch();
    default:
        return CheckMp3Search();
    }
}

bool TDlgRunProperties::CheckStartDate() {
    DlgRunPropertiesControls& c = *c_;
    // Passes without checking when the start is not set to a fixed moment or when an existing task
    // is edited; a new task needs the chosen date and time to be ahead of clock_().
    if (!c.radioSchStartAt->isChecked() || !newTask_ ||
        IsStartTimeAhead(DateTimeOf(c.dateSchStartDate->date(), c.dateSchStartTime->time()),
                         clock_()))
        return true;
    InvalidDateBox(prompter_);
    {
        // The date is reset to today's date under QuietScope, and the user is then left on the
        // time field to correct.
        QuietScope quiet(quiet_);
        c.dateSchStartDate->setDate(DateOf(clock_()));
    }
    c.pages->setCurrentWidget(c.pageSchedule);
    c.dateSchStartTime->setFocus();
    return false;
}

bool TDlgRunProperties::CheckDownload() {
    DlgRunPropertiesControls& c = *c_;
    std::string address = Trimmed(StdText(c.editWWW->text()));
    // A download needs a valid host and a file name in the path; the trimmed text is checked, not
    // the raw field.
    if (!HasValidHost(address) || UrlFileName(address).empty()) {
        prompter_.Error(
            "You should enter Web location and filename! If you aren't sure you can try to "
            "SEARCH the file.",
            "Wrong WWW address");
        FocusOnStandard(c.editWWW);
        return false;
    }
    const std::string protocol = SplitUrl(address).scheme;
    if (!IsServerAddress(address)) {
        prompter_.Error(("Protocol " + protocol +
                         " is not supported! You can download only from http and ftp servers.")
                            .c_str(),
                        "Invalid Internet protocol");
        FocusOnStandard(c.editWWW);
        return false;
    }
    // Percent-encoding is found by decoding: an address with %20 decodes to one with a space and
    // so differs. Cancel keeps the dialog open, No keeps the encoded address, Yes writes the
    // decoded one back into the field.
    if (protocol == "ftp" && UrlDecode(address) != address) {
        MsgButton answer = MsgButton::None;
        AskYes("Entered address contains special formating (e.g. %20 instead of space). FTP "
               "servers usually do not understand it. Should I replace special characters?",
               "Warning", MsgIcon::Warning, &answer);
        if (answer == MsgButton::Cancel)
            return false;
        if (answer == MsgButton::Yes) {
            address = UrlDecode(address);
            c.editWWW->setText(QText(address));
        }
    }
    // The possibly decoded address goes on to the MP3 check.
    return CheckMp3Alternates(address);
}

// A download of an MP3 file may also search the MP3 search engines.
bool TDlgRunProperties::CheckMp3Alternates(const std::string& address) {
    // searching is the alternate-URL box; mp3Ready needs configured servers and the option turned
    // on.
    const bool searching = c_->chkFTPSearch->isChecked();
    const bool mp3Ready = HasMp3SearchServers(own_) && own_.UseMp3Search();
    // The extension is lower-cased first, so a name ending in .MP3 counts as MP3. For a non-MP3
    // file on a new task with alternate search on, MP3 search is switched off in own_.
    if (LowerCase(std::filesystem::path(UrlFileName(address)).extension().string()) != ".mp3") {
        if (searching && newTask_ && mp3Ready)
            own_.SetUseMp3Search(false);
        return true;
    }
    // An MP3 download passes when alternate search is off or MP3 search is already usable.
    if (!searching || mp3Ready)
        return true;
    MsgButton answer = MsgButton::None;
    AskYes("Do you wish to search for alternate adresses using MP3 search engines?", "Searching",
           MsgIcon::Question, &answer);
    if (answer == MsgButton::Cancel)
        return false;
    if (answer == MsgButton::No)
        return true;
    // Yes only explains where to set servers and returns false, so the user stays in the dialog to
    // do it.
    prompter_.Message({"Please specify search servers by clicking button \"Other options...\".",
                       "MP3 search", static_cast<uint32_t>(MsgButton::Ok), MsgButton::None,
                       MsgIcon::Question});
    return false;
}

bool TDlgRunProperties::CheckUpload() {
    DlgRunPropertiesControls& c = *c_;
    const std::string local = Trimmed(StdText(c.editLocal->text()));
    // Upload checks local name, local existence, target host, protocol and remote file name in
    // that order, focusing the field of the first failure.
    if (FileNamePart(local).empty()) {
        prompter_.Error("Please specify filename for uploading!", "Missing filename");
        FocusOnStandard(c.editLocal);
        return false;
    }
    std::error_code error;
    // The error_code overload keeps a missing or unreadable path from throwing. A missing file
    // only asks; No or Cancel both return to the local field.
    if (!std::filesystem::is_regular_file(local, error) &&
        !AskYes("File " + local + " doesn't exists. Do you wish to continue?", "File not found",
                MsgIcon::Question)) {
        FocusOnStandard(c.editLocal);
        return false;
    }
    const std::string address = Trimmed(StdText(c.editWWW->text()));
    if (!HasValidHost(address)) {
        prompter_.Error("Target web adress for uploading is invalid!", "Invalid web address");
        FocusOnStandard(c.editWWW);
        return false;
    }
    const std::string protocol = SplitUrl(address).scheme;
    // Only ftp is accepted as an upload target.
    if (protocol != "ftp") {
        prompter_.Error(
            ("Protocol " + protocol + " is not supported! You can upload only to FTP servers.")
                .c_str(),
            "Invalid Internet protocol");
        FocusOnStandard(c.editWWW);
        return false;
    }
    if (UrlFileName(address).empty()) {
        prompter_.Error("Please specify filename for uploading!", "Missing filename");
        FocusOnStandard(c.editWWW);
        return false;
    }
    return true;
}

bool TDlgRunProperties::CheckFileSearch() {
    DlgRunPropertiesControls& c = *c_;
    const std::string name = Trimmed(StdText(c.editSrchFile->text()));
    if (name.empty()) {
        prompter_.Error("Please enter filename for searching!", "Missing filename");
        FocusOnStandard(c.editSrchFile);
        return false;
    }
    // A space in the name only warns, and only for new tasks; No or Cancel both stop.
    if (newTask_ && name.find(' ') != std::string::npos &&
        !AskYes("Filename contains space character. Do you wish to continue?", "Warning",
                MsgIcon::Warning))
        return false;
    // Exact searches may also use the web search engines.
    const bool exact =
        c.comboSrchType->currentIndex() == static_cast<int>(TSearchType::ExactSearch);
    // Re-evaluated after the options dialog because own_ may change there. HTTP search servers
    // count only for exact searches.
    auto served = [this, exact] {
        return (HasFtpSearchServers(own_) && own_.UseFtpSearch()) ||
               (exact && HasHttpSearchServers(own_) && own_.UseHttpSearch());
    };
    if (!served()) {
        MsgButton answer = MsgButton::None;
        AskYes("Would you like to specify search servers?", "File search", MsgIcon::Question,
               &answer);
        if (answer == MsgButton::Cancel)
            return false;
        // No proceeds without servers; Yes opens the searching options and, if servers are still
        // missing, clears the alternate search box and keeps the dialog open.
        if (answer == MsgButton::Yes) {
            SetOwnOptions();
            OpenOptions({OptionsRequest::Page::Searching, true, exact,
                         OptionsRequest::Focus::FtpSearchServers});
            if (!served()) {
                QuietScope quiet(quiet_);
                c.chkFTPSearch->setChecked(false);
                return false;
            }
        }
    }
    // For a new task whose web field does not end in .mp3, case ignored, MP3 search is switched
    // off.
    if (newTask_ && !LowerCase(StdText(c.editWWW->text())).ends_with(".mp3"))
        own_.SetUseMp3Search(false);
    return true;
}

bool TDlgRunProperties::CheckLocalFile() {
    DlgRunPropertiesControls& c = *c_;
    const std::string local = Trimmed(StdText(c.editLocal->text()));
    if (!IsValidLocalPath(local) || FileNamePart(local).empty()) {
        prompter_.Error(("Filename " + local + " is not correct!").c_str(), "Invalid filename");
        FocusOnStandard(c.editLocal);
        return false;
    }
    const std::string folder = FolderPart(local);
    // When the drive is not ready the question names the nearest existing folder, or the folder
    // itself if none is found; refusing returns to the local field.
    if (!IsDriveReady(folder)) {
        const std::string nearest = NearestExistingFolder(folder);
        if (!AskYes(DriveNotReadyQuestion(nearest.empty() ? folder : nearest), "Drive not ready",
                    MsgIcon::Question)) {
            FocusOnStandard(c.editLocal);
            return false;
        }
    }
    return true;
}

bool TDlgRunProperties::CheckMp3Search() {
    DlgRunPropertiesControls& c = *c_;
    // An MP3 search turns off FTP and HTTP search in own_ before anything else, even when the
    // check then fails.
    own_.SetUseFtpSearch(false);
    own_.SetUseHttpSearch(false);
    // At least one of artist, title and album must be non-blank after trimming.
    if (Trimmed(StdText(c.editAuthor->text())).empty() &&
        Trimmed(StdText(c.editSong->text())).empty() &&
        Trimmed(StdText(c.editAlbum->text())).empty()) {
        prompter_.Error("Please enter author, song title or album for searching!", "Missing data");
        FocusOnStandard(c.editAuthor);
        return false;
    }
    auto served = [this] { return HasMp3SearchServers(own_) && own_.UseMp3Search(); };
    // Declining the server question lets the check pass; only accepting and still lacking servers
    // fails.
    if (!served() &&
        AskYes("Would you like to specify search servers?", "Mp3 search", MsgIcon::Question)) {
        SetOwnOptions();
        OpenOptions(
            {OptionsRequest::Page::Mp3, false, false, OptionsRequest::Focus::Mp3SearchServers});
        if (!served())
            return false;
    }
    // Audio file types are asked for only while MP3 search is on; declining again lets the check
    // pass.
    if (!HasAudioTypes(own_) && own_.UseMp3Search() &&
        AskYes("Would you like to specify what to treat as audio files?", "Mp3 search",
               MsgIcon::Question)) {
        SetOwnOptions();
        OpenOptions(
            {OptionsRequest::Page::Mp3, false, false, OptionsRequest::Focus::AudioFileTypes});
        if (!HasAudioTypes(own_))
            return false;
    }
    return true;
}

} // namespace karvelo
