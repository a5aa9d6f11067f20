/*
 * Builds the widget tree of the run properties dialog and stores each control it creates in a
 * DlgRunPropertiesControls record passed by reference. BuildRunPropertiesPages is the only entry
 * point outside the anonymous namespace. It calls one builder per tab, and the Standard builder in
 * turn builds the download/upload, file search and MP3 search pages of a stacked widget. Builders
 * that receive the dialog use it as the owner of the QButtonGroups that keep radio choices
 * exclusive. Some controls are created, laid out and then hidden, so the record holds every field
 * even where the user is not shown it.
 */
#include "dialogs/ControlMakers.h"
#include "dialogs/DateTimeFields.h"
#include "dialogs/DlgRunPropertiesControls.h"
#include "dialogs/MomentFields.h"
#include "dialogs/PageControl.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QVBoxLayout>

namespace karvelo {

namespace {

using controls::Check;
using controls::Edit;
using controls::Radio;
using controls::Spin;

// Sets the Qt object name and hands the same pointer back, so a widget can be created, named and
// stored in one expression; the template keeps the concrete widget type W in the result.
template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// Puts the listed radios in one new QButtonGroup owned by owner, so Qt deletes the group with the
// owner. A QButtonGroup is exclusive by default, so at most one of the listed radios is checked
// even when they sit in different parent widgets. Callers discard the returned pointer.
QButtonGroup* Group(QObject* owner, std::initializer_list<QRadioButton*> radios) {
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* radio : radios)
        group->addButton(radio);
    return group;
}

// Minimum results and the two existence boxes of both search pages.
void AddSearchResults(QGridLayout* grid, int row, QSpinBox* maxHits, QCheckBox* existing,
                      QCheckBox* removeNonExisting) {
    // Uses three grid rows starting at row, and callers stretch the row just after them: the file
    // search passes row 2 and stretches row 5, the MP3 search passes 3 and stretches 6.
    grid->addWidget(controls::Caption("Mi&nimum results:", maxHits), row, 0);
    grid->addWidget(maxHits, row, 1, Qt::AlignLeft);
    // The two check boxes span both columns (row span 1, column span 2) so their text is not
    // squeezed into the caption column.
    grid->addWidget(existing, row + 1, 0, 1, 2);
    grid->addWidget(removeNonExisting, row + 2, 0, 1, 2);
}

// Builds the single page shared by download and upload tasks: web address, alternate-URL search
// box, local path with browse button, and the remote-file-exists choice. dialog is used only as
// owner of the radio group.
QWidget* DownUpLoadPage(QWidget* dialog, DlgRunPropertiesControls& c) {
    auto* page = Named(new QWidget, "DownUpLoad");
    c.editWWW = Edit("EditWWW");
    c.chkFTPSearch = Check("ChkFTPSearch", "&Search for alternate URLs when necessary");
    // Searching for alternate URLs starts checked.
    c.chkFTPSearch->setChecked(true);
    c.editLocal = Edit("EditLocal");
    c.btnBrowseLocal = Named(new QToolButton, "BtnBrowseLocal");
    c.btnBrowseLocal->setText(QStringLiteral("..."));
    c.panelOverwr = Named(new QWidget, "PanelOverwr");
    c.radioResume = Radio("RadioResume", "&resume it");
    // resume is the default answer of the three overwrite radios.
    c.radioResume->setChecked(true);
    c.radioDelete = Radio("RadioDelete", "del&ete it");
    c.radioRename = Radio("RadioRename", "choose &another name");
    Group(dialog, {c.radioResume, c.radioDelete, c.radioRename});
    // The same hint goes on the panel and on each radio, so it shows wherever the pointer rests
    // over the row.
    const QString hint = QStringLiteral("Only during first upload or when you change this option");
    for (QWidget* w : std::initializer_list<QWidget*>{c.panelOverwr, c.radioResume, c.radioDelete,
                                                      c.radioRename})
        w->setToolTip(hint);
    auto* overwrite = new QHBoxLayout(c.panelOverwr);
    // Zero margins line the panel's contents up with the page's other rows.
    overwrite->setContentsMargins(0, 0, 0, 0);
    overwrite->addWidget(controls::Caption("If remote file exists"));
    overwrite->addWidget(c.radioResume);
    overwrite->addWidget(c.radioDelete);
    overwrite->addWidget(c.radioRename);
    overwrite->addStretch();
    // The overwrite panel starts hidden; nothing in this builder shows it.
    c.panelOverwr->hide();

    auto* local = new QHBoxLayout;
    local->addWidget(c.editLocal);
    local->addWidget(c.btnBrowseLocal);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(controls::Caption("&Web location:", c.editWWW));
    layout->addWidget(c.editWWW);
    layout->addWidget(c.chkFTPSearch);
    layout->addWidget(controls::Caption("&Location on your computer:", c.editLocal));
    layout->addLayout(local);
    layout->addWidget(c.panelOverwr);
    // The stretch takes spare height so the rows stay packed at the top of the stacked page.
    layout->addStretch();
    return page;
}

// Builds the file search page of the stacked widget: file name, a search type combo that stays
// hidden, and the shared results rows.
QWidget* FileSearchPage(DlgRunPropertiesControls& c) {
    auto* page = Named(new QWidget, "File search");
    c.editSrchFile = Edit("EditSrchFile");
    c.comboSrchType = Named(new QComboBox, "ComboSrchType");
    // Item order matters: CheckFileSearch compares the combo's current index with
    // TSearchType::ExactSearch cast to int, so this list must stay in the order of that
    // enumeration.
    c.comboSrchType->addItems({"Case insensitive substring search",
                               "Case sensitive substring search", "Case insensitive glob search",
                               "Case sensitive glob search", "Regular expression search",
                               "Exact search", "Navigate", "Case insensitive substring match",
                               "Case sensitive substring match", "Case insensitive glob match",
                               "Case sensitive glob match", "Regular expression match"});
    QLabel* typeLabel = controls::Caption("&Search type:", c.comboSrchType);
    // The search type is kept in the record but not offered.
    c.comboSrchType->hide();
    // With both label and combo hidden, grid row 1 has no visible widget and takes no height.
    typeLabel->hide();
    c.sEditSrchMaxHits = Spin("SEditSrchMaxHits", 1, 1000, 10, 50);
    c.chkExisting = Check("ChkExisting", "Check if files &exist");
    c.chkRemoveNonExisting = Check("ChkRemoveNonExisting", "&Remove nonexisting");
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(controls::Caption("File&name:", c.editSrchFile), 0, 0);
    grid->addWidget(c.editSrchFile, 0, 1);
    grid->addWidget(typeLabel, 1, 0);
    grid->addWidget(c.comboSrchType, 1, 1);
    AddSearchResults(grid, 2, c.sEditSrchMaxHits, c.chkExisting, c.chkRemoveNonExisting);
    // Row 5 is the first row after the three results rows (2 to 4); stretching it keeps the fields
    // at the top.
    grid->setRowStretch(5, 1);
    return page;
}

// Builds the MP3 search page. It needs its own existence boxes, suffixed 2, because a Qt widget
// has only one parent and the file search page already holds the first pair.
QWidget* Mp3SearchPage(DlgRunPropertiesControls& c) {
    auto* page = Named(new QWidget, "Mp3 search");
    c.editAuthor = Edit("EditAuthor");
    c.editSong = Edit("EditSong");
    c.editAlbum = Edit("EditAlbum");
    c.sEditMp3MaxHits = Spin("SEditMp3MaxHits", 1, 1000, 10, 50);
    c.chkExisting2 = Check("ChkExisting2", "Check if the files &exist");
    c.chkRemoveNonExisting2 = Check("ChkRemoveNonExisting2", "&Remove nonexisting");
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(controls::Caption("&Artist", c.editAuthor), 0, 0);
    grid->addWidget(c.editAuthor, 0, 1);
    grid->addWidget(controls::Caption("&Title", c.editSong), 1, 0);
    grid->addWidget(c.editSong, 1, 1);
    grid->addWidget(controls::Caption("Al&bum", c.editAlbum), 2, 0);
    grid->addWidget(c.editAlbum, 2, 1);
    AddSearchResults(grid, 3, c.sEditMp3MaxHits, c.chkExisting2, c.chkRemoveNonExisting2);
    // Rows 3 to 5 hold the results rows, so row 6 is the stretch row.
    grid->setRowStretch(6, 1);
    return page;
}

// Builds the Standard tab: the task kind radios, the stacked kind pages and the comment memo. It
// fills the stacked-page fields of the record by calling the three page builders.
QWidget* StandardPage(QWidget* dialog, DlgRunPropertiesControls& c) {
    auto* page = Named(new QWidget, "PageStandard");
    c.radioDownload = Radio("RadioDownload", "&Download");
    // Download is the kind checked by default.
    c.radioDownload->setChecked(true);
    c.radioUpload = Radio("RadioUpload", "&Upload");
    c.radioSearch = Radio("RadioSearch", "&File search");
    c.radioMp3Search = Radio("RadioMp3Search", "&MP3 search");
    Group(dialog, {c.radioDownload, c.radioUpload, c.radioSearch, c.radioMp3Search});
    auto* kinds = new QHBoxLayout;
    for (QRadioButton* radio : {c.radioDownload, c.radioUpload, c.radioSearch, c.radioMp3Search})
        kinds->addWidget(radio);
    kinds->addStretch();

    // Pages are added in the order download/upload, file search, MP3 search, giving stack indices
    // 0, 1 and 2; nothing here switches between them.
    c.notebook = Named(new QStackedWidget, "Notebook1");
    c.notebookDownUpLoad = DownUpLoadPage(dialog, c);
    c.notebookFileSearch = FileSearchPage(c);
    c.notebookMp3Search = Mp3SearchPage(c);
    c.notebook->addWidget(c.notebookDownUpLoad);
    c.notebook->addWidget(c.notebookFileSearch);
    c.notebook->addWidget(c.notebookMp3Search);

    c.memoComment = Named(new QPlainTextEdit, "MemoComment");
    // With this, Tab moves focus to the next control instead of typing a tab character into the
    // comments.
    c.memoComment->setTabChangesFocus(true);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(kinds);
    layout->addWidget(c.notebook);
    layout->addWidget(controls::Caption("&Comments:", c.memoComment));
    layout->addWidget(c.memoComment);
    return page;
}

// Builds the Connections tab: a priority group box and a panel with login, port, size limit and
// HTTP referer.
QWidget* ConnectionsPage(QWidget* dialog, DlgRunPropertiesControls& c) {
    auto* page = Named(new QWidget, "PageConnections");
    c.radioPriorityLow = Radio("RadioPriorityLow", "&low");
    c.radioPriorityNormal = Radio("RadioPriorityNormal", "&normal");
    // normal is the default priority.
    c.radioPriorityNormal->setChecked(true);
    c.radioPriorityHigh = Radio("RadioPriorityHigh", "hi&gh");
    Group(dialog, {c.radioPriorityLow, c.radioPriorityNormal, c.radioPriorityHigh});
    auto* priority = new QGroupBox(QStringLiteral("Priority"));
    auto* priorityRow = new QHBoxLayout(priority);
    for (QRadioButton* radio : {c.radioPriorityLow, c.radioPriorityNormal, c.radioPriorityHigh})
        priorityRow->addWidget(radio);
    priorityRow->addStretch();

    c.panelConnections = Named(new QWidget, "PanelConnections");
    c.editUser = Edit("EditUser");
    c.editPassword = Edit("EditPassword");
    // Password echo mode masks the typed characters.
    c.editPassword->setEchoMode(QLineEdit::Password);
    c.editPort = Edit("EditPort");
    // The validator accepts only integers from 0 to 10000000 while typing; parenting it to the
    // edit deletes it with the edit.
    c.editPort->setValidator(new QIntValidator(0, 10000000, c.editPort));
    c.chkTruncate = Check("ChkTruncate", "&Download only first");
    c.sEditTruncate = Spin("SEditTruncate", 1, 100000000, 100, 1000);
    c.editReferer = Edit("EditReferer");
    c.lblReferer =
        controls::Caption("&Referer for HTTP downloads (required by some servers)", c.editReferer);
    // The caption is kept in the record, so it gets its own object name after creation.
    c.lblReferer->setObjectName("LblReferer");
    auto* login = new QGridLayout;
    login->addWidget(controls::Caption("&User", c.editUser), 0, 0);
    // User and password span columns 1 and 2 while the port sits only in column 1; stretching
    // column 2 keeps the port box narrow.
    login->addWidget(c.editUser, 0, 1, 1, 2);
    login->addWidget(controls::Caption("Pass&word", c.editPassword), 1, 0);
    login->addWidget(c.editPassword, 1, 1, 1, 2);
    login->addWidget(controls::Caption("P&ort:", c.editPort), 2, 0);
    login->addWidget(c.editPort, 2, 1);
    login->setColumnStretch(2, 1);
    auto* truncate = new QHBoxLayout;
    truncate->addWidget(c.chkTruncate);
    truncate->addWidget(c.sEditTruncate);
    truncate->addWidget(controls::Caption("&kB", c.sEditTruncate));
    truncate->addStretch();
    auto* panel = new QVBoxLayout(c.panelConnections);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(login);
    panel->addLayout(truncate);
    panel->addWidget(c.lblReferer);
    panel->addWidget(c.editReferer);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(priority);
    layout->addWidget(c.panelConnections);
    layout->addStretch();
    return page;
}

// Builds the search parameters tab. It takes no dialog because it creates no radios, and
// BuildRunPropertiesPages hides this tab after adding it.
QWidget* SearchPage(DlgRunPropertiesControls& c) {
    auto* page = Named(new QWidget, "PageSearch");
    c.chkSrchDomain = Check("ChkSrchDomain", "Search in &domain");
    c.editSrchDomain = Edit("EditSrchDomain");
    c.chkSrchPath = Check("ChkSrchPath", "Search on &path");
    c.editSrchPath = Edit("EditSrchPath");
    c.chkSrchExactFirst = Check("ChkSrchExactFirst", "Try &exact hits first");
    c.chkSrchMaxHitsPerMatch = Check("ChkSrchMaxHitsPerMatch", "Use ma&ximal hits per match");
    c.sEditSrchMaxHitsPerMatch = Spin("SEditSrchMaxHitsPerMatch", 1, 1000, 1, 5);
    c.comboSrchSort = Named(new QComboBox, "ComboSrchSort");
    c.comboSrchSort->addItems(
        {"Nothing (unsorted)", "Host and path", "Date, host and path", "Size, date"});
    c.chkSrchSizes = Check("ChkSrchSizes", "&Minimal");
    // Both size limits allow 0; the caption in row 6 gives the unit as thousands of bytes.
    c.editMinSize = Spin("EditMinSize", 0, 10000000, 10, 0);
    c.editMaxSize = Spin("EditMaxSize", 0, 10000000, 10, 0);

    auto* grid = new QGridLayout;
    grid->addWidget(c.chkSrchDomain, 0, 0);
    grid->addWidget(c.editSrchDomain, 0, 1, 1, 3);
    grid->addWidget(c.chkSrchPath, 1, 0);
    grid->addWidget(c.editSrchPath, 1, 1, 1, 3);
    // The exact-first box spans all four grid columns.
    grid->addWidget(c.chkSrchExactFirst, 2, 0, 1, 4);
    grid->addWidget(c.chkSrchMaxHitsPerMatch, 3, 0);
    grid->addWidget(c.sEditSrchMaxHitsPerMatch, 3, 1);
    grid->addWidget(controls::Caption("&Sort results by", c.comboSrchSort), 4, 0);
    grid->addWidget(c.comboSrchSort, 4, 1, 1, 2);
    grid->addWidget(c.chkSrchSizes, 5, 0);
    grid->addWidget(c.editMinSize, 5, 1);
    grid->addWidget(controls::Caption("and m&aximal", c.editMaxSize), 5, 2);
    grid->addWidget(c.editMaxSize, 5, 3);
    grid->addWidget(controls::Caption("size in thousands of bytes"), 6, 1, 1, 3);
    // Column 3 holds the maximal size and absorbs extra width.
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(controls::Caption("Parameters for Ftpsearch compatible severs:"));
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

// Builds the Schedule tab: the do-not-try time window, the start choice group and the repeat
// panel.
QWidget* SchedulePage(QWidget* dialog, DlgRunPropertiesControls& c) {
    auto* page = Named(new QWidget, "PageSchedule");
    c.chkSchUseNotBetween = Check("ChkSchUseNotBetween", "&Don't try between");
    c.timeNotBetween1 = NewTimePicker("TimeNotBetween1");
    c.timeNotBetween2 = NewTimePicker("TimeNotBetween2");
    auto* notBetween = new QHBoxLayout;
    notBetween->addWidget(c.chkSchUseNotBetween);
    notBetween->addWidget(c.timeNotBetween1);
    notBetween->addWidget(controls::Caption("a&nd", c.timeNotBetween2));
    notBetween->addWidget(c.timeNotBetween2);
    notBetween->addStretch();

    c.radioSchStartNowNew = Radio("RadioSchStartNowNew", "&immediately at program startup");
    c.radioSchStartPlay = Radio("RadioSchStartPlay", "when &Run buton is pushed");
    // Starting when the Run button is pushed is the default start choice.
    c.radioSchStartPlay->setChecked(true);
    // NewMomentFields supplies the third start radio with its date and time editors and a row
    // layout; the parts are copied into the record so other code reaches them by field.
    const MomentFields startAt =
        NewMomentFields("RadioSchStartAt", "DateSchStartDate", "DateSchStartTime");
    c.radioSchStartAt = startAt.radio;
    c.dateSchStartDate = startAt.date;
    c.dateSchStartTime = startAt.time;
    // The group keeps at most one of the three start choices checked.
    Group(dialog, {c.radioSchStartNowNew, c.radioSchStartPlay, c.radioSchStartAt});
    auto* start = new QGroupBox(QStringLiteral("Start"));
    auto* startLayout = new QVBoxLayout(start);
    auto* note =
        controls::Caption("You should also set in main menu: Options - Automatically Run Tasks");
    // Word wrap lets the long note fit the group box width.
    note->setWordWrap(true);
    startLayout->addWidget(note);
    startLayout->addWidget(c.radioSchStartNowNew);
    startLayout->addWidget(c.radioSchStartPlay);
    startLayout->addLayout(startAt.row);

    // The repeat controls are kept in the record but not offered; the panel
    // shows only the search kinds' retry box.
    c.panelRepeatEvery = Named(new QWidget, "PanelRepeatEvery");
    c.chkSchUseRepeatEvery = Check("ChkSchUseRepeatEvery", "Then &repeat every");
    c.spinSchRepeatEvery = Spin("SpinSchRepeatEvery", 1, 400, 1, 14);
    c.comboSchRepeatEveryUnit = Named(new QComboBox, "ComboSchRepeatEveryUnit");
    c.comboSchRepeatEveryUnit->addItems({"hours", "days", "weeks"});
    c.timeSchRepeatEveryAt = NewTimePicker("TimeSchRepeatEveryAt");
    QLabel* repeatAt = controls::Caption("a&t", c.timeSchRepeatEveryAt);
    c.chkSrchRetry = Check("ChkSrchRetry", "R&epeat only when nothing found");
    auto* repeat = new QGridLayout(c.panelRepeatEvery);
    repeat->setContentsMargins(0, 0, 0, 0);
    repeat->addWidget(c.chkSchUseRepeatEvery, 0, 0);
    repeat->addWidget(c.spinSchRepeatEvery, 0, 1);
    repeat->addWidget(c.comboSchRepeatEveryUnit, 0, 2);
    repeat->addWidget(repeatAt, 0, 3);
    repeat->addWidget(c.timeSchRepeatEveryAt, 0, 4);
    repeat->addWidget(c.chkSrchRetry, 1, 0, 1, 5);
    // Hiding each repeat control leaves the retry box as the only visible child of the panel.
    for (QWidget* w : std::initializer_list<QWidget*>{c.chkSchUseRepeatEvery, c.spinSchRepeatEvery,
                                                      c.comboSchRepeatEveryUnit, repeatAt,
                                                      c.timeSchRepeatEveryAt})
        w->hide();
    // The whole panel also starts hidden.
    c.panelRepeatEvery->hide();

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(notBetween);
    layout->addWidget(start);
    layout->addWidget(c.panelRepeatEvery);
    layout->addStretch();
    return page;
}

// Builds a tab holding only the e-mail box; BuildRunPropertiesPages hides it.
QWidget* HiddenPage(DlgRunPropertiesControls& c) {
    auto* page = Named(new QWidget, "TabSheet1");
    c.chkUseEmail = Check("ChkUseEmail", "Download to my e-mail account");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(c.chkUseEmail);
    return page;
}

} // namespace

// Creates the page control as a child of dialog and fills every page field of c. The tabs are
// added as Standard, Connections, Search, Schedule and TabSheet1, taking positions 0 to 4.
void BuildRunPropertiesPages(QWidget* dialog, DlgRunPropertiesControls& c) {
    c.pages = Named(new TPageControl(dialog), "PageControl1");
    c.pageStandard = StandardPage(dialog, c);
    c.pageConnections = ConnectionsPage(dialog, c);
    c.pageSearch = SearchPage(c);
    c.pageSchedule = SchedulePage(dialog, c);
    c.pageHidden = HiddenPage(c);
    c.pages->addTab(c.pageStandard, QStringLiteral("Standard"));
    c.pages->addTab(c.pageConnections, QStringLiteral("Connections"));
    c.pages->addTab(c.pageSearch, QStringLiteral("Search"));
    c.pages->addTab(c.pageSchedule, QStringLiteral("Schedule"));
    c.pages->addTab(c.pageHidden, QStringLiteral("TabSheet1"));
    // Search and TabSheet1 stay in the control with all their widgets built, but their tabs are
    // hidden; indexOf finds each position from the page widget rather than from a fixed number.
    c.pages->setTabVisible(c.pages->indexOf(c.pageSearch), false);
    c.pages->setTabVisible(c.pages->indexOf(c.pageHidden), false);
}

} // namespace karvelo
