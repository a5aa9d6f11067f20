#pragma once

#include "model/Options.h"
#include "platform/Prompter.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class QDate;

namespace karvelo {

struct DlgRunPropertiesControls;

// The dialog in which the user creates a task or edits one. It works on its
// own copy of the record (OwnOptions); the caller copies that back after OK.
class TDlgRunProperties : public QDialog {
    Q_OBJECT
public:
    using Clock = std::function<TDateTime()>;

    // settings: the global settings record (its ShowPasswords and WorkDir are
    // read); every message box and file dialog goes through prompter.
    TDlgRunProperties(const TOptions& settings, Prompter& prompter, QWidget* parent = nullptr);
    ~TDlgRunProperties() override;

    // Set before LoadOptions when the task does not exist yet.
    void SetNewTask(bool newTask);
    bool NewTask() const;
    // Copies source into OwnOptions and fills every control from it.
    void LoadOptions(const TOptions& source);
    // Writes every control into OwnOptions (also done on every close).
    void SetOwnOptions();
    TOptions& OwnOptions();
    // The clock of the start-date check (tests set it).
    void SetClock(Clock clock);

    // What the new-task commands put into the dialog from a captured link,
    // a drop or a chosen file. An empty port leaves the port box alone.
    void FillFromLink(const std::string& user, const std::string& password, const std::string& port,
                      const std::string& webAddress, const std::string& localFile);
    // "&Download" (or "&Upload") chosen, the Connections page shown and the
    // Search page hidden; the referer box gets referer (download only).
    void ShowAsDownload(const std::string& referer);
    void ShowAsUpload(const std::string& localFile, const std::string& searchedName);
    // The local file box (the duplicate check puts a free name into it,
    // which then no longer follows the address).
    std::string LocalFile() const;
    void SetLocalFile(const std::string& path);
    // A running task: the caption "Running - options are read only" and OK
    // disabled.
    void SetReadOnly();

    // What this dialog asks of the options dialog it opens on OwnOptions.
    struct OptionsRequest {
        enum class Page { Any, Searching, Mp3 };
        enum class Focus { None, FtpSearchServers, Mp3SearchServers, AudioFileTypes };
        Page page = Page::Any;
        // Uncheck "Use &FTP search servers (in this order):" and "Search on
        // &HTTP servers using (in order):" when the options dialog opens.
        bool uncheckFtpSearch = false;
        bool uncheckHttpSearch = false;
        Focus focus = Focus::None;
    };
    // Opens the options dialog on the record; on OK it has stored its
    // controls into the record and answers true.
    using OptionsEditor = std::function<bool(TOptions& record, const OptionsRequest& request)>;
    // Without an editor "Other options..." is hidden, and questions that
    // would open the options dialog go on as if it was cancelled.
    void SetOptionsEditor(OptionsEditor editor);

protected:
    void showEvent(QShowEvent* event) override;
    // OK passes only through the input checks; every close writes the
    // controls into OwnOptions.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectHandlers();
    // Checks the kind's radio and lays the pages out for it.
    void ShowKindLayout(TTaskType kind);
    // The kind radios' handlers, run when a radio becomes checked.
    void RadioDownloadClick();
    void RadioUploadClick();
    void RadioSearchClick();
    void RadioMp3SearchClick();
    void RestoreSavedSearch();
    void EditWWWExit();
    // The local name a new download gets from its address while the user
    // has not chosen one.
    void FollowAddress(const std::string& address);
    // False when the name was refused (the box has the focus again).
    bool EditLocalExit();
    void EditLocalAfterDialog();
    void BrowseLocal();
    void ChkFTPSearchClick(bool checked);
    void BtnOtherOptionsClick();
    void HelpBtnClick();
    bool AcceptCalendarDate(const QDate& date);
    void TimeExit(QWidget* picker);
    void ChkSchUseNotBetweenExit();
    void EditSrchDomainExit();
    void EditSrchPathExit();
    void CheckFilledBoxExit(QWidget* box);
    void ConnectCouplings();
    bool OpenOptions(const OptionsRequest& request);

    // The input checks of OK, in order; false keeps the dialog open.
    bool FormCloseQuery();
    bool CheckStartDate();
    bool CheckDownload();
    bool CheckUpload();
    bool CheckFileSearch();
    bool CheckLocalFile();
    bool CheckMp3Search();
    bool CheckMp3Alternates(const std::string& address);
    // A question with Yes, No and Cancel, Cancel being the default.
    bool AskYes(const std::string& text, const std::string& title, MsgIcon icon,
                MsgButton* answer = nullptr);
    void FocusOnStandard(QWidget* control);

    TTaskType CheckedKind() const;
    // The couplings between controls rest while the dialog is hidden or
    // changes its controls itself.
    bool Quiet() const;

    const TOptions& settings_;
    Prompter& prompter_;
    TOptions own_;
    std::unique_ptr<DlgRunPropertiesControls> c_;
    Clock clock_;
    OptionsEditor optionsEditor_;
    bool newTask_ = false;
    bool loaded_ = false; // LoadOptions ran once
    bool savedUseFtpSearch_ = false;
    bool savedUseHttpSearch_ = false;
    // A web page address unchecks the search box only once per dialog.
    bool webPageUnchecked_ = false;
    // The user typed or chose the local name; until then a new download's
    // name follows its address.
    bool localChosen_ = false;
    // Set while the dialog itself changes controls: the couplings between
    // controls follow the user's edits only.
    int quiet_ = 0;
};

} // namespace karvelo
