/*
 * Declares the struct of control pointers that the dialog's files share, two text converters
 * between std::string and QString, and a counter guard. BuildRunPropertiesPages creates the page
 * controls into the struct, the dialog's constructor adds its buttons, and the handlers reach
 * every control by name through it. QuietScope raises the dialog's quiet counter for the life of
 * one scope, and Quiet reads that counter to keep the couplings between controls still.
 */
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <string>

namespace karvelo {

// The controls of the task properties dialog, named as in its control
// tables. The dialog owns them through its widget tree.
struct DlgRunPropertiesControls {
    // Every pointer starts as null and is set while the dialog is built; the struct itself deletes
    // nothing.
    QTabWidget* pages = nullptr;
    QWidget* pageStandard = nullptr;
    QWidget* pageConnections = nullptr;
    QWidget* pageSearch = nullptr;
    QWidget* pageSchedule = nullptr;
    QWidget* pageHidden = nullptr; // "TabSheet1", never shown
    QPushButton* okBtn = nullptr;
    QPushButton* cancelBtn = nullptr;
    QPushButton* btnOtherOptions = nullptr;

    // Standard page.
    QRadioButton* radioDownload = nullptr;
    QRadioButton* radioUpload = nullptr;
    QRadioButton* radioSearch = nullptr;
    QRadioButton* radioMp3Search = nullptr;
    QPlainTextEdit* memoComment = nullptr;
    // The stack of the three kind pages. The kind handlers pick its current page, and
    // EditLocalExit checks the local name only while the transfer page is current.
    QStackedWidget* notebook = nullptr;
    QWidget* notebookDownUpLoad = nullptr;
    QWidget* notebookFileSearch = nullptr;
    QWidget* notebookMp3Search = nullptr;
    QLineEdit* editWWW = nullptr;
    // The download's alternate-search box. Checking it while no search servers are set asks
    // whether to open the options dialog.
    QCheckBox* chkFTPSearch = nullptr;
    QLineEdit* editLocal = nullptr;
    QToolButton* btnBrowseLocal = nullptr;
    // Holds the three overwrite radios, which are shown for uploads only.
    QWidget* panelOverwr = nullptr;
    QRadioButton* radioResume = nullptr;
    QRadioButton* radioDelete = nullptr;
    QRadioButton* radioRename = nullptr;
    QLineEdit* editSrchFile = nullptr;
    QComboBox* comboSrchType = nullptr;
    QSpinBox* sEditSrchMaxHits = nullptr;
    // These are the file search page's copies; the MP3 page has its own copies in chkExisting2 and
    // chkRemoveNonExisting2.
    QCheckBox* chkExisting = nullptr;
    QCheckBox* chkRemoveNonExisting = nullptr;
    QLineEdit* editAuthor = nullptr;
    QLineEdit* editSong = nullptr;
    QLineEdit* editAlbum = nullptr;
    QSpinBox* sEditMp3MaxHits = nullptr;
    QCheckBox* chkExisting2 = nullptr;
    QCheckBox* chkRemoveNonExisting2 = nullptr;

    // Connections page.
    QRadioButton* radioPriorityLow = nullptr;
    QRadioButton* radioPriorityNormal = nullptr;
    QRadioButton* radioPriorityHigh = nullptr;
    // Hidden for both search kinds.
    QWidget* panelConnections = nullptr;
    QLineEdit* editUser = nullptr;
    QLineEdit* editPassword = nullptr;
    QLineEdit* editPort = nullptr;
    QCheckBox* chkTruncate = nullptr;
    QSpinBox* sEditTruncate = nullptr;
    // The referer label and box show for downloads only.
    QLabel* lblReferer = nullptr;
    QLineEdit* editReferer = nullptr;

    // Search page.
    QCheckBox* chkSrchDomain = nullptr;
    QLineEdit* editSrchDomain = nullptr;
    QCheckBox* chkSrchPath = nullptr;
    QLineEdit* editSrchPath = nullptr;
    QCheckBox* chkSrchExactFirst = nullptr;
    QCheckBox* chkSrchMaxHitsPerMatch = nullptr;
    QSpinBox* sEditSrchMaxHitsPerMatch = nullptr;
    QComboBox* comboSrchSort = nullptr;
    QCheckBox* chkSrchSizes = nullptr;
    QSpinBox* editMinSize = nullptr;
    QSpinBox* editMaxSize = nullptr;

    // Schedule page.
    QCheckBox* chkSchUseNotBetween = nullptr;
    QTimeEdit* timeNotBetween1 = nullptr;
    QTimeEdit* timeNotBetween2 = nullptr;
    QRadioButton* radioSchStartNowNew = nullptr;
    QRadioButton* radioSchStartPlay = nullptr;
    QRadioButton* radioSchStartAt = nullptr;
    // The start date and time; SetOwnOptions joins them into the record's start time.
    QDateEdit* dateSchStartDate = nullptr;
    QTimeEdit* dateSchStartTime = nullptr;
    QWidget* panelRepeatEvery = nullptr;
    QCheckBox* chkSchUseRepeatEvery = nullptr;
    QSpinBox* spinSchRepeatEvery = nullptr;
    // Entry i stands for record unit i + 1, and entry 0 disables the at-time picker.
    QComboBox* comboSchRepeatEveryUnit = nullptr;
    QTimeEdit* timeSchRepeatEveryAt = nullptr;
    // Coupled with the repeat box: checking this box checks repeat, and unchecking repeat unchecks
    // this box.
    QCheckBox* chkSrchRetry = nullptr;

    // The hidden page.
    QCheckBox* chkUseEmail = nullptr;
};

// QString holds UTF-16; fromStdString reads the bytes as UTF-8, and toStdString below writes
// UTF-8.
inline QString QText(const std::string& text) {
    return QString::fromStdString(text);
}

inline std::string StdText(const QString& text) {
    return text.toStdString();
}

// Counts the dialog's own changes of its controls while it lives.
class QuietScope {
public:
    // The guard holds a reference, so the counter must outlive the scope. Scopes can nest because
    // each one adds one and later removes one.
    explicit QuietScope(int& depth) : depth_(depth) { ++depth_; }
    ~QuietScope() { --depth_; }
    // Copying is deleted, so no increment is undone twice.
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    int& depth_;
};

// Makes the controls and lays out the pages inside dialog.
void BuildRunPropertiesPages(QWidget* dialog, DlgRunPropertiesControls& c);

} // namespace karvelo
