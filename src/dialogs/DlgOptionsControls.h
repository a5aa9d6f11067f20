/*
 * Gathers every control of the options dialog as a pointer grouped by page. The dialog's Build
 * functions fill them, and its load, store and rule functions, as well as editors opening the
 * dialog on a task, reach any control by name. Every pointer starts null and stays so until the
 * Build functions run. SetPasswordChar dereferences the password edits and the user list, so the
 * dialog calls it only after them.
 */
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>

namespace karvelo {

// Forward declarations suffice because only pointers to these are held; code that calls their
// members needs their headers.
class OptionsPatternList;
class OptionsProxyGroup;
class OptionsServerList;
class TOrderedList;

// The controls of the options dialog, named as in its control tables. The
// dialog owns them through its widget tree; the parts of its pattern lists,
// server lists and proxy groups are named here too, beside their group.
struct DlgOptionsControls {
    // General page.
    QWidget* tabGeneral = nullptr;
    // On OK this text is normalised and written back, and a folder that is invalid, or on a drive
    // that is not ready, is refused or questioned.
    QLineEdit* editWorkDir = nullptr;
    QWidget* panelGeneralRest = nullptr;
    QSpinBox* spinMinDiskSpace = nullptr;
    QCheckBox* chkRecycledDel = nullptr;
    QCheckBox* chkShowAds = nullptr;

    // Downloads page.
    QWidget* tabDownloads = nullptr;
    OptionsPatternList* monitorPatterns = nullptr;
    QTreeWidget* listMonitor = nullptr;
    QCheckBox* chkRollBack = nullptr;
    QSpinBox* spinRollBack = nullptr;
    QWidget* panelRollBack = nullptr;
    QGroupBox* groupMonitoring = nullptr;
    QCheckBox* chkMonitorClipboard = nullptr;
    QCheckBox* chkMonitorClicks = nullptr;
    QCheckBox* chkMSIE = nullptr;
    QCheckBox* chkUseReferer = nullptr;
    QGroupBox* groupDownlSrch = nullptr;
    QCheckBox* chkSearchUnknown = nullptr;
    QCheckBox* chkExisting = nullptr;
    QCheckBox* chkRemoveNonExisting = nullptr;

    // Searching page.
    QWidget* tabSearching = nullptr;
    QSpinBox* sEditSrchMaxHits = nullptr;
    QWidget* panelSrchMaxHits = nullptr;
    QLabel* labelOnlyNotFound = nullptr;
    OptionsServerList* ftpSearchServers = nullptr;
    TOrderedList* listFTPSearchServers = nullptr;
    QCheckBox* chkFTPSearch = nullptr;
    OptionsServerList* httpSearchServers = nullptr;
    TOrderedList* listHTTPSearchServers = nullptr;
    QCheckBox* chkSrchHTTP = nullptr;
    QGroupBox* groupSrchParams = nullptr;
    QCheckBox* chkSrchDomain = nullptr;
    QLineEdit* editSrchDomain = nullptr;
    QCheckBox* chkSrchPath = nullptr;
    QLineEdit* editSrchPath = nullptr;
    QCheckBox* chkSrchExactFirst = nullptr;
    QComboBox* comboSrchSort = nullptr;
    QCheckBox* chkSrchMaxHitsPerMatch = nullptr;
    QSpinBox* sEditSrchMaxHitsPerMatch = nullptr;
    QCheckBox* chkUseMirrors = nullptr;
    QCheckBox* chkuseCountries = nullptr;
    QLineEdit* editCountries = nullptr;
    QWidget* panelCountries = nullptr;

    // MP3 page.
    QWidget* tabMP3 = nullptr;
    OptionsServerList* mp3SearchServers = nullptr;
    TOrderedList* listMp3SearchServers = nullptr;
    QCheckBox* chkSrchMp3 = nullptr;
    OptionsPatternList* mp3Patterns = nullptr;
    QTreeWidget* listMp3Files = nullptr;
    QWidget* panelMp3Files = nullptr;
    QLabel* labelMp3Files = nullptr;

    // Schedule page.
    QWidget* tabSchedule = nullptr;
    QCheckBox* chkSchUseMaxWorkTime = nullptr;
    QTimeEdit* timeSchMaxTime = nullptr;
    QCheckBox* chkSchUseNotBetween = nullptr;
    QTimeEdit* timeNotBetween1 = nullptr;
    QTimeEdit* timeNotBetween2 = nullptr;
    QCheckBox* chkSchCloseConnection = nullptr;
    QCheckBox* chkSchAskClosing = nullptr;
    QCheckBox* chkSchExit = nullptr;
    QCheckBox* chkSchTurnOffPC = nullptr;
    QCheckBox* chkSchStartNowNew = nullptr;
    QRadioButton* radioSchStartNowAll = nullptr;
    QRadioButton* radioSchStartPlay = nullptr;
    // QRadioButton despite the chk prefix; Qt makes sibling radios under one parent exclusive, so
    // these three form one choice.
    QRadioButton* chkAutoPrevious = nullptr;
    QRadioButton* chkAskPrevious = nullptr;
    QRadioButton* chkDontRunPrevious = nullptr;
    QCheckBox* chkAutostart = nullptr;
    QCheckBox* chkAutostartDelay = nullptr;
    QTimeEdit* timeSchAutostartDelay = nullptr;

    // Internet page.
    QWidget* tabInternet = nullptr;
    // Its current index, not its text, goes with the maximum connection count to
    // TooManyConnections on OK.
    QComboBox* comboSpeed = nullptr;
    QGroupBox* groupDialUp = nullptr;
    QCheckBox* chkUseConnection = nullptr;
    QTreeWidget* listConnections = nullptr;
    QComboBox* comboConnection = nullptr;
    QSpinBox* sEditRepeatDialing = nullptr;
    QCheckBox* chkPulse = nullptr;
    // Column 2 of each row holds the real password, and column 1 shows either it or a run of '*'
    // of the same length.
    TOrderedList* listUserPass = nullptr;
    // One of the three password edits whose echo mode follows the global ShowPasswords.
    QLineEdit* editPassword = nullptr;

    // Connections page.
    QWidget* tabConnections = nullptr;
    // A count that TooManyConnections rejects brings the once-per-run question on OK, and a
    // refusal focuses this box.
    QSpinBox* spinConnMaxConn = nullptr;
    QWidget* panelConnMaxConn = nullptr;
    QCheckBox* chkConnPing = nullptr;
    QSpinBox* spinConnTimeoutConn = nullptr;
    QSpinBox* spinConnRetryConn = nullptr;
    QSpinBox* spinConnDelayConn = nullptr;
    QSpinBox* spinConnTimeoutResume = nullptr;
    QSpinBox* spinConnTimeoutNoResume = nullptr;
    QSpinBox* spinConnRetryDownl = nullptr;
    QSpinBox* spinConnDelayDownl = nullptr;

    // HTTP page.
    QWidget* tabHTTP = nullptr;
    QSpinBox* spinHTTPMaxConnections = nullptr;
    QComboBox* comboHttpIdentify = nullptr;
    OptionsProxyGroup* httpProxy = nullptr;
    QCheckBox* checkUseHttpProxy = nullptr;
    QLineEdit* editHttpProxy = nullptr;
    QLineEdit* editHttpProxyPort = nullptr;
    QLineEdit* editHttpProxyUser = nullptr;
    // Masked with the other password edits by SetPasswordChar.
    QLineEdit* editHttpProxyPassword = nullptr;
    QLineEdit* editHttpPort = nullptr;

    // FTP page.
    QWidget* tabFTP = nullptr;
    QSpinBox* spinFTPMaxConnections = nullptr;
    QCheckBox* chkFTPPassive = nullptr;
    OptionsProxyGroup* ftpProxy = nullptr;
    QCheckBox* checkUseFtpProxy = nullptr;
    QLineEdit* editFTPProxy = nullptr;
    QLineEdit* editFTPProxyPort = nullptr;
    QLineEdit* editFTPProxyUser = nullptr;
    // Masked with the other password edits by SetPasswordChar.
    QLineEdit* editFTPProxyPassword = nullptr;
    QCheckBox* chkFTPHTTPProxies = nullptr;
    QRadioButton* radioProxy = nullptr;
    QRadioButton* radioSocks4 = nullptr;
    QRadioButton* radioSocks4A = nullptr;
    QRadioButton* radioSocks5 = nullptr;
    OptionsPatternList* ftpTextPatterns = nullptr;
    QTreeWidget* listFTPTextFiles = nullptr;
    QWidget* panelFTPTextFiles = nullptr;
    QLineEdit* editFtpPort = nullptr;

    // Interface page.
    QWidget* tabInterface = nullptr;
    // Clicking it changes the global settings record at once rather than waiting for OK.
    QCheckBox* chkShowPasswords = nullptr;
    QCheckBox* chkWarnRegEx = nullptr;
    QFontComboBox* fontComboBox1 = nullptr;
    QSpinBox* sEditFontSize = nullptr;
    QCheckBox* chkGrid = nullptr;
    QProgressBar* progressPreview = nullptr;
    QPushButton* colorFrom = nullptr;
    QPushButton* colorTo = nullptr;
    // Sounds() pairs each box with the edit below it, in the order these four pairs appear here.
    QCheckBox* chkSndFinish = nullptr;
    QLineEdit* editSndFinish = nullptr;
    QCheckBox* chkSndError = nullptr;
    QLineEdit* editSndError = nullptr;
    QCheckBox* chkSndCloseConn = nullptr;
    QLineEdit* editSndCloseConn = nullptr;
    QCheckBox* chkSndTurnOffPC = nullptr;
    QLineEdit* editSndTurnOffPC = nullptr;

    // The hidden page ("Other"), never shown: it keeps the values the record holds.
    QWidget* tabHidden = nullptr;
    QComboBox* comboCountry = nullptr;
    QLineEdit* editDomain = nullptr;
    QCheckBox* chkNewVersion = nullptr;
    QCheckBox* chkSetDate = nullptr;
    QCheckBox* chkSaveLog = nullptr;
    QCheckBox* chkSplit = nullptr;
    QCheckBox* chkShowTips = nullptr;
    QCheckBox* chkNetscape = nullptr;
    QLineEdit* editIdentifyVer = nullptr;
    QCheckBox* chkUseEMail = nullptr;
    QTreeWidget* listEMails = nullptr;
    TOrderedList* listFTPMailServers = nullptr;
    QCheckBox* chkRenameExtensions = nullptr;
    QTreeWidget* listExtensions = nullptr;
    QCheckBox* chkSnglFindNonExisting = nullptr;
    QCheckBox* chkUseOnFail1 = nullptr;
    QComboBox* comboOnFail1 = nullptr;
    QCheckBox* chkUseOnFail2 = nullptr;
    QComboBox* comboOnFail2 = nullptr;
    QCheckBox* chkNoRobots = nullptr;
    QCheckBox* chkFtpAIProxy = nullptr;
    QCheckBox* chkHttpAIProxy = nullptr;
    QCheckBox* chkGlobalRetry = nullptr;
    QSpinBox* spinGlobalRetryDelay = nullptr;
    QComboBox* comboGlobalRetryUnit = nullptr;
    QComboBox* comboRepeatEveryUnit = nullptr;
    QTimeEdit* timeRepeatEveryAt = nullptr;
    QCheckBox* chkRetryNotFoundSearch = nullptr;
    QSpinBox* spinRepeatEvery = nullptr;
};

} // namespace karvelo
