#pragma once

#include "dialogs/DlgOptionsControls.h"
#include "dialogs/OKBottomDlg.h"
#include "model/Options.h"
#include "platform/Prompter.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QStackedWidget;
class QTreeWidgetItem;

namespace karvelo {

// Facilities of the desktop the options dialog shows or uses; the main
// window hands them in. Each may be left empty.
struct OptionsServices {
    // The names of the system's dial-up (network) connections.
    std::function<std::vector<std::string>()> dialUpEntries;
    // Opens the system's editor of one connection.
    std::function<void(const std::string&)> editDialUpEntry;
    // Switches the program's start with the system on or off.
    std::function<void(bool)> setAutostart;
    // The main window's password command: true when the user gave the
    // program password; it tells the user of a wrong one itself.
    std::function<bool()> askProgramPassword;
    // Opens a file with the desktop's handler.
    std::function<bool(const std::string&)> openFile;
    // The main window's check that a browser running the browser filter is
    // installed (it asks the user when it finds none); false unchecks the
    // browser's box. Without it every browser passes.
    std::function<bool()> browserCheck;
};

// The options dialog: edits the global settings (TaskType tskNothing) or
// the settings of one task, where only the pages that make sense for the
// task's kind are shown. The caller loads a record, shows the dialog and
// on OK stores it back into the record.
class TDlgOptions : public TOKBottomDlg {
    Q_OBJECT
public:
    // settings: the global settings record (its ShowPasswords and program
    // password are read; "Show pass&words" changes it at once).
    TDlgOptions(TOptions& settings, Prompter& prompter, OptionsServices services = {},
                QWidget* parent = nullptr);
    ~TDlgOptions() override;

    void LoadOptions(const TOptions& record);
    void StoreOptions(TOptions& record);
    // Shows or masks the passwords by the global ShowPasswords.
    void SetPasswordChar();

    // The dialog's controls, for the editors that open it on a task.
    const DlgOptionsControls& Controls() const { return c_; }

    // The captions of the pages that are shown, in their order.
    QStringList VisiblePages() const;
    QString CurrentPage() const;
    void ShowPage(const QString& caption);
    // The search engine picker and editor run here (tests replace them).
    using PickEngines = std::function<bool(const std::string& standardPath,
                                           const std::string& userPath, TSearchCollection& into)>;
    using EditEngine = std::function<bool(TSearchItem& engine)>;
    void SetEnginePicker(PickEngines pick);
    void SetEngineEditor(EditEngine edit);
    // The pattern warnings: answer true to go on; the special-character one
    // also reports its "don't show again" box.
    using WarnSpecial = std::function<bool(const std::string& pattern, bool& dontShowAgain)>;
    using WarnMalformed = std::function<void(const std::string& pattern)>;
    void SetPatternWarnings(WarnSpecial special, WarnMalformed malformed);
    // Forgets that the connection-count question was asked in this run.
    static void ResetConnectionQuestion();

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    // OK runs the leave handlers and checks the working folder and the
    // number of connections.
    bool CloseQuery(int result) override;

private:
    struct ServerList;

    // Building the pages.
    QWidget* AddPage(const char* name, const QString& caption);
    void LayOutTabs();
    void BuildGeneral();
    void BuildDownloads();
    void BuildSearching();
    void BuildMp3();
    void BuildSchedule();
    void BuildInternet();
    void BuildConnections();
    void BuildHttp();
    void BuildFtp();
    void BuildInterface();
    void BuildHidden();
    OptionsPatternList* NewPatternList(const char* list, const char* edit, const char* buttons);
    OptionsServerList* NewServerList(const char* list, const char* use, const QString& useCaption,
                                     const char* buttons, const char* standard, const char* user,
                                     TSearchCollection& copy);
    OptionsProxyGroup* NewProxyGroup(const char* group, const QString& caption, const char* prefix,
                                     const char* useName);
    QLabel* NewTasksMarker();
    void SetPageVisible(QWidget* page, bool visible);
    bool PageVisible(QWidget* page) const;

    // Loading and storing.
    void LoadVisibility(const TOptions& record);
    void LoadGlobalOnly(const TOptions& record);
    void LoadFields(const TOptions& record);

    // Editing rules.
    void PatternAdd(OptionsPatternList& list, bool replace);
    void PatternDelete(OptionsPatternList& list);
    bool CheckedPatternExists(const OptionsPatternList& list) const;
    void MonitoringClicked(QCheckBox* box);
    void BrowserCouplings();
    void BrowserBoxClicked(QCheckBox* box);
    void ServerAdd(ServerList& list);
    void ServerEdit(ServerList& list);
    void ServerDelete(ServerList& list);
    void ServerRowChanged(ServerList& list, QTreeWidgetItem* row);
    void ServerListLeft(ServerList& list);
    void UseBoxClicked(ServerList& list, bool checked);
    void FillServerList(ServerList& list);
    bool AnySearchEngine() const;
    void SearchUnknownCouplings();
    void ProxyEdited(OptionsProxyGroup& group, int field, bool byUser);
    void CopyHttpProxyToFtp(int field);
    void IdentifyExit();
    void IdentifyDelete();
    void MirrorsEdit();
    void MirrorCouplings();
    bool ConnectionExists(const std::string& name) const;
    bool ValidConnectionChecked() const;
    void ConnectionAdd(bool replace);
    void ConnectionDelete();
    void ConnectionRowChanged(QTreeWidgetItem* row);
    void SoundBrowse(int sound);
    void SoundBoxClicked(int sound, bool checked);
    void ShowPasswordsClicked(bool checked);
    void LeaveTimeField(QTimeEdit* edit);
    void RunLeaveHandlers();

    void Error(const std::string& text, const std::string& title);
    MsgButton Ask(const std::string& text, const std::string& title,
                  MsgIcon icon = MsgIcon::Warning);
    // The sound boxes and their files, in the order of the sounds.
    std::array<std::pair<QCheckBox*, QLineEdit*>, 4> Sounds() const;

    TOptions& settings_;
    Prompter& prompter_;
    OptionsServices services_;
    PickEngines pickEngines_;
    EditEngine editEngine_;
    WarnSpecial warnSpecial_;
    WarnMalformed warnMalformed_;
    bool loading_ = false;
    TTaskType taskType_ = TTaskType::tskNothing;
    std::vector<std::string> dialUpEntries_;
    std::string soundFolder_;
    TSearchCollection ftpSearchCopy_, httpSearchCopy_, mp3SearchCopy_;
    TServerCollection ftpMailCopy_;

    DlgOptionsControls c_;
    QStackedWidget* pages_;
    QWidget* tabBar_;
    QGridLayout* tabGrid_;
    QButtonGroup* tabButtons_;
    std::vector<QAbstractButton*> tabs_;
    std::vector<bool> tabShown_;
    std::vector<QLabel*> markers_;
    std::vector<std::unique_ptr<ServerList>> serverLists_;
};

} // namespace karvelo
