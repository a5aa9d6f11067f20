/*
 * Builds the pages of the options dialog, one Build method per page. Each method adds a page with
 * AddPage and tags it with a help context. It makes named controls through the maker helpers,
 * keeps pointers to them in the control record c_, and connects signals so that editing a value
 * keeps its related check box in step. Most of these couplings do nothing while loading_ is set,
 * so values filled in by code do not tick boxes. Server lists, pattern lists and proxy groups come
 * from the New… factories, which pass their requests on to dialog methods. The colour buttons keep
 * their colour in a "tcolor" property, which RefreshColourPreview reads to paint the preview.
 */
#include "dialogs/ControlMakers.h"
#include "dialogs/DateTimeFields.h"
#include "dialogs/DlgOptionsParts.h"
#include "dialogs/HelpContexts.h"
#include "dialogs/StoredColours.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace karvelo {

using namespace controls;

namespace {

// Stores the help context as the dynamic property "helpContext" on the page and returns a vertical
// layout installed on that page, so the layout is owned by the page.
QVBoxLayout* PageLayout(QWidget* page, int helpContext) {
    page->setProperty("helpContext", helpContext);
    return new QVBoxLayout(page);
}

// Installs a vertical layout on the group box; the box owns it.
QVBoxLayout* GroupLayout(QGroupBox* group) {
    return new QVBoxLayout(group);
}

// Hides the widget and returns it, so it can be passed straight to addWidget; the widget still
// sits in the layout and its value can still be loaded and stored.
QWidget* Hidden(QWidget* widget) {
    widget->hide();
    return widget;
}

// The colours offered by the colour buttons, four rows of five.
constexpr QRgb kPalette[20] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
                               0x808080, 0xc0c0c0, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff,
                               0x00ffff, 0xffffff, 0xff8000, 0x0080ff, 0x80ff80, 0xff80c0};

} // namespace

// Paints the progress preview chunk with a left-to-right gradient from colorFrom to colorTo, then
// fills each button with its own colour. Both colours are read from the buttons' "tcolor" int
// property through ColorOf, so this must run after either property changes, as the swatch and
// Other handlers do.
void RefreshColourPreview(const DlgOptionsControls& c) {
    // Converts a button's stored colour to the name form that the style sheets below expect.
    const auto name = [](QPushButton* b) { return ColorOf(b->property("tcolor").toInt()).name(); };
    c.progressPreview->setStyleSheet(
        QStringLiteral("QProgressBar::chunk { background: qlineargradient(x1:0, "
                       "y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2); }")
            .arg(name(c.colorFrom), name(c.colorTo)));
    // The colour buttons are created with empty text, so the min-width keeps them wide enough to
    // show their colour.
    for (QPushButton* b : {c.colorFrom, c.colorTo})
        b->setStyleSheet(QStringLiteral("background: %1; min-width: 40px;").arg(name(b)));
}

// Makes a 16×16 information icon whose tooltip says the option applies only to new tasks. Each
// marker is also appended to markers_, so the dialog keeps every marker it has made.
QLabel* TDlgOptions::NewTasksMarker() {
    auto* marker = new QLabel;
    marker->setObjectName("NewTasksMarker");
    marker->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    marker->setToolTip(QStringLiteral(
        "This option refers only to NEW tasks.\r\nCurrent tasks will not be modified."));
    // Recorded before returning, so every marker placed on any page ends up in markers_.
    markers_.push_back(marker);
    return marker;
}

// Creates a pattern list widget and routes its requests to the dialog: AddRequested carries a
// replace flag to PatternAdd, and DeleteRequested goes to PatternDelete. Because the dialog is the
// connection context, these lambdas are dropped when the dialog is destroyed.
OptionsPatternList* TDlgOptions::NewPatternList(const char* list, const char* edit,
                                                const char* buttons) {
    auto* patterns = new OptionsPatternList(list, edit, buttons);
    connect(patterns, &OptionsPatternList::AddRequested, this,
            [this, patterns](bool replace) { PatternAdd(*patterns, replace); });
    connect(patterns, &OptionsPatternList::DeleteRequested, this,
            [this, patterns] { PatternDelete(*patterns); });
    return patterns;
}

// Pairs the list widget with a ServerList part that binds its tree, its "use" check box, the given
// search collection copy and the standard and user names. The dialog owns the part through
// serverLists_.
OptionsServerList* TDlgOptions::NewServerList(const char* list, const char* use,
                                              const QString& useCaption, const char* buttons,
                                              const char* standard, const char* user,
                                              TSearchCollection& copy) {
    auto* box = new OptionsServerList(list, use, useCaption, buttons);
    auto part = std::make_unique<ServerList>(box->List(), box->Use(), &copy, standard, user);
    // The raw pointer is taken before the move. It stays valid for the lambdas because the part
    // lives on the heap and the unique_ptr keeps it at the same address even when the vector
    // reallocates.
    ServerList* raw = part.get();
    connect(box, &OptionsServerList::AddRequested, this, [this, raw] { ServerAdd(*raw); });
    connect(box, &OptionsServerList::EditRequested, this, [this, raw] { ServerEdit(*raw); });
    connect(box, &OptionsServerList::DeleteRequested, this, [this, raw] { ServerDelete(*raw); });
    // Edits to a row (for example its check state) go to ServerRowChanged along with the part they
    // belong to.
    connect(raw->list, &QTreeWidget::itemChanged, this,
            [this, raw](QTreeWidgetItem* row) { ServerRowChanged(*raw, row); });
    connect(raw->use, &QCheckBox::clicked, this,
            [this, raw](bool checked) { UseBoxClicked(*raw, checked); });
    // The dialog's eventFilter sees this tree's events as well.
    raw->list->installEventFilter(this);
    serverLists_.push_back(std::move(part));
    return box;
}

// Creates a proxy group and forwards each FieldChanged, with its field index and the byUser flag,
// to ProxyEdited.
OptionsProxyGroup* TDlgOptions::NewProxyGroup(const char* group, const QString& caption,
                                              const char* prefix, const char* useName) {
    auto* proxy = new OptionsProxyGroup(group, caption, prefix, useName);
    connect(proxy, &OptionsProxyGroup::FieldChanged, this,
            [this, proxy](int field, bool byUser) { ProxyEdited(*proxy, field, byUser); });
    return proxy;
}

namespace {

// The row of a protocol's most connections with one server.
QHBoxLayout* MaxConnectionsRow(QSpinBox* maxConn) {
    // The caption is the spin box's buddy, so its mnemonic focuses the spin box.
    return Row({Caption(QStringLiteral("&Maximal number of simultaneous connection with a server"),
                        maxConn),
                maxConn});
}

} // namespace

// General page: the working directory row, plus a separate PanelGeneralRest holding disk space,
// recycle bin and advertisement options.
void TDlgOptions::BuildGeneral() {
    QWidget* page = c_.tabGeneral = AddPage("TabGeneral", QStringLiteral("General"));
    QVBoxLayout* layout = PageLayout(page, help::kOptionsGeneral);
    QLineEdit* workDir = c_.editWorkDir = Edit("EditWorkDir");
    // Read-only, so the directory can only be changed through the browse dialog below.
    workDir->setReadOnly(true);
    QPushButton* browse = Button("BtnWorkDir", QStringLiteral("..."));
    // Opens a folder chooser that starts at the current text. Only the first chosen entry is used;
    // a cancelled dialog (no result) or an empty file list leaves the text unchanged.
    connect(browse, &QPushButton::clicked, this, [this, workDir] {
        FileDialogRequest request;
        request.kind = FileDialogKind::Folder;
        request.initialDir = S(workDir->text());
        if (const auto chosen = prompter_.ChooseFile(request); chosen && !chosen->files.empty())
            workDir->setText(Q(chosen->files.front()));
    });
    // The working directory row is wrapped in its own named widget without margins, so it lines up
    // with the rest of the page.
    auto* workRow = new QWidget;
    workRow->setObjectName("PanelWorkDir");
    auto* workLayout = new QVBoxLayout(workRow);
    workLayout->setContentsMargins(0, 0, 0, 0);
    workLayout->addWidget(Caption(QStringLiteral("&Working directory"), workDir));
    workLayout->addLayout(Row({workDir, browse}, false));
    layout->addWidget(workRow);
    auto* rest = new QWidget;
    rest->setObjectName("PanelGeneralRest");
    // The rest of the page gets its own panel, stored in c_, so it can be reached apart from the
    // working directory row.
    c_.panelGeneralRest = rest;
    auto* restLayout = new QVBoxLayout(rest);
    restLayout->setContentsMargins(0, 0, 0, 0);
    QSpinBox* disk = c_.spinMinDiskSpace = Spin("SpinMinDiskSpace", 1, 100000, 10, 20);
    restLayout->addLayout(Row({Caption(QStringLiteral("&Minimal allowed disk space"), disk), disk,
                               new QLabel(QStringLiteral("MB"))}));
    restLayout->addWidget(c_.chkRecycledDel =
                              Check("ChkRecycledDel", QStringLiteral("Delete to &Recycle bin")));
    restLayout->addWidget(c_.chkShowAds =
                              Check("ChkShowAds", QStringLiteral("&Show advertisements")));
    layout->addWidget(rest);
    layout->addStretch(1);
}

// Downloads page: roll-back on resume, clipboard and browser monitoring with its pattern list, and
// the options for searching a missing start address.
void TDlgOptions::BuildDownloads() {
    QWidget* page = c_.tabDownloads = AddPage("TabDownloads", QStringLiteral("Downloads"));
    QVBoxLayout* layout = PageLayout(page, help::kOptionsDownloads);
    QCheckBox* rollBack = c_.chkRollBack =
        Check("ChkRollBack", QStringLiteral("&When resuming broken connection roll back"));
    QSpinBox* rollSpin = c_.spinRollBack = Spin("SpinRollBack", 0, 5000, 100, 200);
    auto* rollBytes = new QLabel(QStringLiteral("by&tes"));
    rollBytes->setObjectName("LabelRollBack");
    rollBytes->setBuddy(rollSpin);
    auto* rollRow = new QWidget;
    rollRow->setObjectName("PanelRollBack");
    c_.panelRollBack = rollRow;
    // The row widget is stored as c_.panelRollBack, so the check box, spin box and unit label can
    // be handled as one unit.
    rollRow->setLayout(Row({rollBack, rollSpin, rollBytes}));
    rollRow->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rollRow);
    // Any non-zero roll-back ticks the box and zero unticks it; for example, setting 200 ticks it
    // and setting 0 clears it. The handler is skipped while loading_, so loaded values do not
    // override the loaded check state.
    connect(rollSpin, &QSpinBox::valueChanged, this, [this](int value) {
        if (!loading_)
            c_.chkRollBack->setChecked(value != 0);
    });

    QGroupBox* monitoring = c_.groupMonitoring =
        Group("GroupMonitoring", QStringLiteral("Monitoring"));
    QVBoxLayout* mon = GroupLayout(monitoring);
    QCheckBox* clipboard = c_.chkMonitorClipboard =
        Check("ChkMonitorClipboard", QStringLiteral("Monitor &clipboard"));
    QCheckBox* clicks = c_.chkMonitorClicks = Check(
        "ChkMonitorClicks", QStringLiteral("Monitor clicks in &browser (Alt-Click to disable)"));
    QCheckBox* msie = c_.chkMSIE =
        Check("ChkMSIE", QStringLiteral("&Chromium 88 or Firefox 109 or later"));
    QCheckBox* referer = c_.chkUseReferer =
        Check("ChkUseReferer", QStringLiteral("Get HTTP Referer &URL from browser"));
    mon->addWidget(clipboard);
    mon->addWidget(clicks);
    // Indents the two browser options by 20 pixels under the click monitoring option.
    auto* browsers = new QHBoxLayout;
    browsers->addSpacing(20);
    browsers->addWidget(msie);
    browsers->addWidget(referer);
    browsers->addStretch(1);
    mon->addLayout(browsers);
    // The inner tree is also stored as c_.listMonitor, and the caption is the buddy of the pattern
    // edit field.
    OptionsPatternList* monitored = c_.monitorPatterns =
        NewPatternList("ListMonitor", "EditMonitor", "BtnMonitor");
    c_.listMonitor = monitored->List();
    mon->addWidget(
        Caption(QStringLiteral("Automatically start &downloading files:"), monitored->Edit()));
    mon->addWidget(monitored);
    layout->addWidget(monitoring);
    // clicked fires only for user clicks, not for setChecked, so loading these boxes does not run
    // MonitoringClicked.
    connect(clipboard, &QCheckBox::clicked, this,
            [this, clipboard] { MonitoringClicked(clipboard); });
    connect(clicks, &QCheckBox::clicked, this, [this, clicks] { MonitoringClicked(clicks); });
    connect(msie, &QCheckBox::clicked, this, [this, msie] { BrowserBoxClicked(msie); });

    // The group is created with an empty title.
    QGroupBox* downlSrch = c_.groupDownlSrch = Group("GroupDownlSrch", QString());
    QVBoxLayout* ds = GroupLayout(downlSrch);
    QCheckBox* unknown = c_.chkSearchUnknown = Check(
        "ChkSearchUnknown",
        QStringLiteral("W&hen the starting adress doesn't exist, try to search for it and ask, "
                       "which file to download"));
    QCheckBox* existing = c_.chkExisting =
        Check("ChkExisting", QStringLiteral("Check if these files &exist"));
    QCheckBox* remove = c_.chkRemoveNonExisting =
        Check("ChkRemoveNonExisting", QStringLiteral("&Remove nonexisting"));
    ds->addWidget(unknown);
    ds->addLayout(Row({existing, remove}));
    layout->addWidget(downlSrch);
    // Ticking this when no search engine is set up shows an error and clears the box again.
    // SearchUnknownCouplings runs in every case, so it sees the cleared state. While loading_, the
    // search engine check is skipped.
    connect(unknown, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked && !loading_ && !AnySearchEngine()) {
            Error("Please specify at least one search engine on Searching or MP3 page!",
                  "Missing search engines");
            c_.chkSearchUnknown->setChecked(false);
        }
        SearchUnknownCouplings();
    });
    connect(existing, &QCheckBox::clicked, this, [this] { SearchUnknownCouplings(); });
    layout->addStretch(1);
}

// Searching page: the result count, the FTP server list, a hidden HTTP server list, FTP search
// parameters, and the mirror and country filters.
void TDlgOptions::BuildSearching() {
    QWidget* page = c_.tabSearching = AddPage("TabSearching", QStringLiteral("Searching"));
    QVBoxLayout* layout = PageLayout(page, help::kOptionsSearching);
    QSpinBox* maxHits = c_.sEditSrchMaxHits = Spin("SEditSrchMaxHits", 1, 1000, 10, 50);
    auto* maxHitsRow = new QWidget;
    maxHitsRow->setObjectName("PanelSrchMaxHits");
    c_.panelSrchMaxHits = maxHitsRow;
    // The new-tasks marker in this row says that the result count applies only to new tasks.
    maxHitsRow->setLayout(
        Row({Caption(QStringLiteral("&Minimal number of search results"), maxHits), maxHits,
             NewTasksMarker()}));
    maxHitsRow->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(maxHitsRow);
    // Starts hidden; it is stored in c_ so other code can show it. The \r\n pairs split it over
    // three lines.
    auto* onlyNotFound = new QLabel(
        QStringLiteral("<-\r\n   Only for searching files not found on starting location\r\n<-"));
    onlyNotFound->setObjectName("LabelOnlyNotFound");
    c_.labelOnlyNotFound = onlyNotFound;
    onlyNotFound->hide();
    layout->addWidget(onlyNotFound);
    OptionsServerList* ftp = c_.ftpSearchServers =
        NewServerList("ListFTPSearchServers", "ChkFTPSearch",
                      QStringLiteral("Use &FTP search servers (in this order):"), "BtnFTPSearch",
                      "StdFtp.se", "UsrFtp.se", ftpSearchCopy_);
    c_.listFTPSearchServers = ftp->List();
    c_.chkFTPSearch = ftp->Use();
    // The FTP list gets stretch factor 1, so it takes the spare height of the page.
    layout->addWidget(ftp, 1);
    OptionsServerList* http = c_.httpSearchServers =
        NewServerList("ListHTTPSearchServers", "ChkSrchHTTP",
                      QStringLiteral("Search on &HTTP servers using (in order):"), "BtnHTTPSearch",
                      "StdHttp.se", "UsrHttp.se", httpSearchCopy_);
    c_.listHTTPSearchServers = http->List();
    c_.chkSrchHTTP = http->Use();
    // The HTTP server list is fully built and wired like the FTP one, but it is hidden.
    layout->addWidget(Hidden(http));

    QGroupBox* params = c_.groupSrchParams =
        Group("GroupSrchParams", QStringLiteral("Parameters for Ftpsearch compatible severs"));
    // Grid rows: 0 domain, 1 path, 2 exact hits across both columns, 3 sort order, 4 hits per
    // match.
    auto* grid = new QGridLayout(params);
    QCheckBox* domain = c_.chkSrchDomain =
        Check("ChkSrchDomain", QStringLiteral("Search in &domain"));
    QLineEdit* domainEdit = c_.editSrchDomain = Edit("EditSrchDomain");
    QCheckBox* path = c_.chkSrchPath = Check("ChkSrchPath", QStringLiteral("Search on &path"));
    QLineEdit* pathEdit = c_.editSrchPath = Edit("EditSrchPath");
    grid->addWidget(domain, 0, 0);
    grid->addWidget(domainEdit, 0, 1);
    grid->addWidget(path, 1, 0);
    grid->addWidget(pathEdit, 1, 1);
    grid->addWidget(c_.chkSrchExactFirst =
                        Check("ChkSrchExactFirst", QStringLiteral("Try &exact hits first")),
                    2, 0, 1, 2);
    QComboBox* sort = c_.comboSrchSort = Combo(
        "ComboSrchSort", {QStringLiteral("Nothing (unsorted)"), QStringLiteral("Host and path"),
                          QStringLiteral("Date, host and path"), QStringLiteral("Size, date")});
    grid->addWidget(Caption(QStringLiteral("&Sort results by"), sort), 3, 0);
    grid->addWidget(sort, 3, 1);
    QCheckBox* perMatch = c_.chkSrchMaxHitsPerMatch =
        Check("ChkSrchMaxHitsPerMatch", QStringLiteral("Use ma&ximal hits per match"));
    QSpinBox* perMatchSpin = c_.sEditSrchMaxHitsPerMatch =
        Spin("SEditSrchMaxHitsPerMatch", 1, 1000, 1, 5);
    grid->addWidget(perMatch, 4, 0);
    grid->addWidget(perMatchSpin, 4, 1);
    layout->addWidget(params);
    // Gives domain and path the same coupling; only the domain is lowercased. Typing ticks the box
    // when the text is non-empty and clears it when the text is empty. When editing finishes, the
    // text is trimmed and written back, so " Example.COM " becomes "example.com", and an empty
    // result clears the box. setText does not emit textEdited, so writing the text back does not
    // loop.
    for (auto [box, edit, lower] :
         {std::tuple{domain, domainEdit, true}, {path, pathEdit, false}}) {
        connect(edit, &QLineEdit::textEdited, this,
                [box, edit] { box->setChecked(!edit->text().isEmpty()); });
        connect(edit, &QLineEdit::editingFinished, this, [box, edit, lower] {
            const QString text = lower ? edit->text().trimmed().toLower() : edit->text().trimmed();
            edit->setText(text);
            if (text.isEmpty())
                box->setChecked(false);
        });
    }
    // Any change to the per-match spin box ticks its check box, unless values are being loaded.
    connect(perMatchSpin, &QSpinBox::valueChanged, this, [this] {
        if (!loading_)
            c_.chkSrchMaxHitsPerMatch->setChecked(true);
    });

    QCheckBox* mirrors = c_.chkUseMirrors =
        Check("ChkUseMirrors", QStringLiteral("Use mirror list"));
    QPushButton* editMirrors = Button("BtnEditMirrors", QStringLiteral("Edit..."));
    layout->addLayout(Row({mirrors, editMirrors}));
    QCheckBox* countries = c_.chkuseCountries =
        Check("ChkuseCountries", QStringLiteral("Get URLs only from countries:"));
    QLineEdit* countriesEdit = c_.editCountries = Edit("EditCountries");
    countriesEdit->setToolTip(QStringLiteral("Separate country codes with spaces"));
    auto* countryRow = new QWidget;
    countryRow->setObjectName("PanelCountries");
    c_.panelCountries = countryRow;
    countryRow->setLayout(Row({countries, countriesEdit}, false));
    // The 20-pixel left margin indents the country filter under the mirror list row.
    countryRow->layout()->setContentsMargins(20, 0, 0, 0);
    layout->addWidget(countryRow);
    connect(editMirrors, &QPushButton::clicked, this, &TDlgOptions::MirrorsEdit);
    // toggled also fires for setChecked, so MirrorCouplings runs when the value is loaded as well
    // as on clicks.
    connect(mirrors, &QCheckBox::toggled, this, &TDlgOptions::MirrorCouplings);
    // Typing non-empty text ticks the country box; clearing the text unticks it only when editing
    // finishes.
    connect(countriesEdit, &QLineEdit::textEdited, this, [countries, countriesEdit] {
        if (!countriesEdit->text().isEmpty())
            countries->setChecked(true);
    });
    // Trims the country list; the box stays ticked only if something is left.
    connect(countriesEdit, &QLineEdit::editingFinished, this, [countries, countriesEdit] {
        countriesEdit->setText(countriesEdit->text().trimmed());
        countries->setChecked(!countriesEdit->text().isEmpty());
    });
}

// MP3 page: the MP3 search server list and the audio file patterns. Each is added with stretch
// factor 1, so they share the extra height.
void TDlgOptions::BuildMp3() {
    QWidget* page = c_.tabMP3 = AddPage("TabMP3", QStringLiteral("MP3"));
    QVBoxLayout* layout = PageLayout(page, help::kOptionsMp3);
    OptionsServerList* mp3 = c_.mp3SearchServers =
        NewServerList("ListMp3SearchServers", "ChkSrchMp3",
                      QStringLiteral("Use &MP3 search servers (in this order):"), "BtnMp3Search",
                      "StdMp3.se", "UsrMp3.se", mp3SearchCopy_);
    c_.listMp3SearchServers = mp3->List();
    c_.chkSrchMp3 = mp3->Use();
    layout->addWidget(mp3, 1);
    OptionsPatternList* files = c_.mp3Patterns =
        NewPatternList("ListMp3Files", "EditMp3Files", "BtnMp3Files");
    c_.listMp3Files = files->List();
    auto* box = new QWidget;
    box->setObjectName("PanelMp3Files");
    // The caption and the pattern list sit in their own panel, and both the panel and the caption
    // are stored in c_.
    c_.panelMp3Files = box;
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    QLabel* caption = Caption(QStringLiteral("Treat as a&udio files in searches:"), files->Edit());
    caption->setObjectName("LabelMp3Files");
    c_.labelMp3Files = caption;
    boxLayout->addWidget(caption);
    boxLayout->addWidget(files);
    layout->addWidget(box, 1);
}

// Schedule page: work time limits, actions on finish, start-up behaviour of tasks, and autostart
// with a delay.
void TDlgOptions::BuildSchedule() {
    QWidget* page = c_.tabSchedule = AddPage("TabSchedule", QStringLiteral("Schedule"));
    QVBoxLayout* layout = PageLayout(page, help::kOptionsSchedule);
    QCheckBox* maxWork = c_.chkSchUseMaxWorkTime =
        Check("ChkSchUseMaxWorkTime", QStringLiteral("&WHOLE work no longer than"));
    QTimeEdit* maxTime = c_.timeSchMaxTime = NewTimePicker("TimeSchMaxTime");
    // The default times are set before the timeChanged handlers are connected further down, so
    // these defaults do not tick any box.
    maxTime->setTime(QTime(2, 0));
    layout->addLayout(Row({maxWork, maxTime}));
    QCheckBox* notBetween = c_.chkSchUseNotBetween =
        Check("ChkSchUseNotBetween", QStringLiteral("Don't &try ANY task between"));
    QTimeEdit* t1 = c_.timeNotBetween1 = NewTimePicker("TimeNotBetween1");
    QTimeEdit* t2 = c_.timeNotBetween2 = NewTimePicker("TimeNotBetween2");
    layout->addLayout(Row({notBetween, t1, new QLabel(QStringLiteral("and")), t2}));

    QGroupBox* finish = Group("GroupOnFinish", QStringLiteral("On finish"));
    QVBoxLayout* fin = GroupLayout(finish);
    QCheckBox* close = c_.chkSchCloseConnection =
        Check("ChkSchCloseConnection", QStringLiteral("&close internet connection (modem only)"));
    QCheckBox* ask = c_.chkSchAskClosing =
        Check("ChkSchAskClosing", QStringLiteral("ask &before closing connecion"));
    QCheckBox* exitProgram = c_.chkSchExit = Check("ChkSchExit", QStringLiteral("e&xit program"));
    QCheckBox* turnOff = c_.chkSchTurnOffPC =
        Check("ChkSchTurnOffPC",
              QStringLiteral("turn &off computer (warning will be shown one minute before)"));
    fin->addWidget(close);
    // Indents "ask before closing" by 20 pixels under the close connection option.
    auto* askRow = Row({ask});
    askRow->insertSpacing(0, 20);
    fin->addLayout(askRow);
    fin->addWidget(exitProgram);
    fin->addWidget(turnOff);
    layout->addWidget(finish);

    QGroupBox* start = Group("GroupStartTasks", QStringLiteral("Start tasks"));
    auto* grid = new QGridLayout(start);
    grid->addWidget(c_.chkSchStartNowNew =
                        Check("ChkSchStartNowNew", QStringLiteral("immediately &new tasks")),
                    0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("At program startup:")), 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("start automatic tasks:")), 2, 0);
    // Each start option set gets its own button group, so the two sets of radios are exclusive
    // only within themselves. Only the first set gets a default choice.
    auto* startGroup = new QButtonGroup(start);
    QRadioButton* nowAll = c_.radioSchStartNowAll =
        Radio("RadioSchStartNowAll", QStringLiteral("&immediately"));
    QRadioButton* play = c_.radioSchStartPlay =
        Radio("RadioSchStartPlay", QStringLiteral("later - when &Run buton is pushed"));
    startGroup->addButton(nowAll);
    startGroup->addButton(play);
    nowAll->setChecked(true);
    grid->addWidget(nowAll, 2, 1);
    grid->addWidget(play, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("tasks scheduled but not run or not finished:")), 4,
                    0, 1, 2);
    auto* prevGroup = new QButtonGroup(start);
    // The three "previous tasks" radios go into rows 5 to 7 of column 1.
    int row = 5;
    c_.chkAutoPrevious = Radio("ChkAutoPrevious", QStringLiteral("run them &automatically"));
    c_.chkAskPrevious = Radio("ChkAskPrevious", QStringLiteral("as&k if to run them"));
    c_.chkDontRunPrevious =
        Radio("ChkDontRunPrevious", QStringLiteral("&later - when Run buton is pushed"));
    for (QRadioButton* radio : {c_.chkAutoPrevious, c_.chkAskPrevious, c_.chkDontRunPrevious}) {
        prevGroup->addButton(radio);
        grid->addWidget(radio, row++, 1);
    }
    layout->addWidget(start);
    layout->addWidget(c_.chkAutostart = Check("ChkAutostart",
                                              QStringLiteral("Start Karvelo when system &starts")));
    QCheckBox* delay = c_.chkAutostartDelay =
        Check("ChkAutostartDelay",
              QStringLiteral("At program startup &delay start of automatic downloads"));
    QTimeEdit* delayTime = c_.timeSchAutostartDelay = NewTimePicker("TimeSchAutostartDelay");
    delayTime->setTime(QTime(0, 1));
    layout->addLayout(Row({delay, delayTime}));
    layout->addStretch(1);

    // A non-zero maximum work time ticks its box. Zero leaves the box as it is.
    connect(maxTime, &QTimeEdit::timeChanged, this, [this](const QTime& time) {
        if (!loading_ && time != QTime(0, 0))
            c_.chkSchUseMaxWorkTime->setChecked(true);
    });
    connect(maxTime, &QTimeEdit::editingFinished, this,
            [this, maxTime] { LeaveTimeField(maxTime); });
    // Changing either bound of the "not between" range ticks that option unless values are being
    // loaded. Leaving either field runs LeaveTimeField on it.
    for (QTimeEdit* t : {t1, t2}) {
        connect(t, &QTimeEdit::timeChanged, this, [this] {
            if (!loading_)
                c_.chkSchUseNotBetween->setChecked(true);
        });
        connect(t, &QTimeEdit::editingFinished, this, [this, t] { LeaveTimeField(t); });
    }
    // A non-zero autostart delay ticks the delay box, as with the maximum work time.
    connect(delayTime, &QTimeEdit::timeChanged, this, [this](const QTime& time) {
        if (!loading_ && time != QTime(0, 0))
            c_.chkAutostartDelay->setChecked(true);
    });
    connect(delayTime, &QTimeEdit::editingFinished, this,
            [this, delayTime] { LeaveTimeField(delayTime); });
    // Ticking "turn off" forces "close connection" on and disables "ask". Unticking it re-enables
    // "ask". The setChecked on close also fires toggled below, which works out ask's state again.
    connect(turnOff, &QCheckBox::clicked, this, [ask, close](bool checked) {
        ask->setEnabled(!checked);
        if (checked)
            close->setChecked(true);
    });
    // "ask before closing" stays disabled while the computer is turned off.
    connect(close, &QCheckBox::toggled, this,
            [ask, turnOff](bool checked) { ask->setEnabled(checked && !turnOff->isChecked()); });
    // A user clearing "close connection" also clears "turn off", because turning off was what
    // forced close on.
    connect(close, &QCheckBox::clicked, this, [turnOff](bool checked) {
        if (!checked)
            turnOff->setChecked(false);
    });
    // Ticking "ask before closing" clears "turn off", so the two options are not on together.
    connect(ask, &QCheckBox::clicked, this, [turnOff](bool checked) {
        if (checked)
            turnOff->setChecked(false);
    });
}

// Internet page: connection speed, the dial-up networking list and its controls, a hint label, and
// a hidden user and password panel.
void TDlgOptions::BuildInternet() {
    QWidget* page = c_.tabInternet = AddPage("TabInternet", QStringLiteral("Internet"));
    QVBoxLayout* layout = PageLayout(page, help::kOptionsInternet);
    QComboBox* speed = c_.comboSpeed =
        Combo("ComboSpeed", {QStringLiteral("Small - old modems (14.4 kbps)"),
                             QStringLiteral("Medium - most new modems (56 kbps)"),
                             QStringLiteral("Fast - ISDN, T1 etc. (128 and more kbps)")});
    layout->addLayout(
        Row({Caption(QStringLiteral("Sp&eed of internet connection"), speed), speed}));

    QGroupBox* dial = c_.groupDialUp = Group("GroupDialUp", QStringLiteral("Dial-Up Networking"));
    auto* grid = new QGridLayout(dial);
    QCheckBox* use = c_.chkUseConnection =
        Check("ChkUseConnection", QStringLiteral("Dial with &modem to (in this order):"));
    // Ordered list of dial-up connections; the entries combo below offers the names it can take.
    auto* list = new TOrderedList;
    list->setObjectName("ListConnections");
    c_.listConnections = list;
    list->setHeaderHidden(true);
    QComboBox* entries = c_.comboConnection = Combo("ComboConnection", {});
    // The combo holds every known dial-up entry, and none is selected at first (index -1).
    for (const std::string& entry : dialUpEntries_)
        entries->addItem(Q(entry));
    entries->setCurrentIndex(-1);
    entries->setMinimumWidth(220);
    QPushButton* edit = Button("BtnEditConnection", QStringLiteral("&Edit..."));
    QPushButton* add = Button("BtnConnectionAdd", QStringLiteral("Add"));
    QPushButton* set = Button("BtnConnectionSet", QStringLiteral("Set"));
    QPushButton* del = Button("BtnConnectionDelete", QStringLiteral("Delete"));
    grid->addWidget(use, 0, 0, 1, 2);
    grid->addWidget(list, 1, 0);
    grid->addWidget(MoveButtons(list, "BtnConnection"), 1, 1);
    grid->addLayout(Row({entries, edit}), 2, 0, 1, 2);
    grid->addLayout(Row({add, set, del}), 3, 0, 1, 2);
    QSpinBox* repeat = c_.sEditRepeatDialing = Spin("SEditRepeatDialing", 1, 100, 1, 1);
    grid->addLayout(Row({Caption(QStringLiteral("&Repeat this list up to"), repeat), repeat,
                         new QLabel(QStringLiteral("times"))}),
                    4, 0, 1, 2);
    grid->addWidget(c_.chkPulse = Check("ChkPulse", QStringLiteral("&Pulse dialing")), 5, 0, 1, 2);
    layout->addWidget(dial);
    auto* hint =
        new QLabel(QStringLiteral("Hint: to enable automatic dialing you should set some "
                                  "\r\nDial-Up Networking properties. Press Help for details."));
    hint->setObjectName("LabelDialHint");
    layout->addWidget(hint);

    auto* users = new TOrderedList;
    users->setObjectName("ListUserPass");
    c_.listUserPass = users;
    // Third column is hidden.
    users->setHeaderLabels({QStringLiteral("User"), QStringLiteral("Password"), QString()});
    users->setColumnHidden(2, true);
    QWidget* identification = new QWidget;
    identification->setObjectName("PanelUserPass");
    auto* idLayout = new QVBoxLayout(identification);
    idLayout->addWidget(users);
    // Only the password edit is stored in c_; the user edit is not kept anywhere here.
    idLayout->addLayout(Row({Edit("EditUser"), c_.editPassword = Edit("EditPassword"),
                             MoveButtons(users, "BtnUserPass")}));
    // The whole identification panel is added but hidden.
    layout->addWidget(Hidden(identification));
    layout->addStretch(1);

    // Add and Set both go to ConnectionAdd; the flag is true only for Set.
    connect(add, &QPushButton::clicked, this, [this] { ConnectionAdd(false); });
    connect(set, &QPushButton::clicked, this, [this] { ConnectionAdd(true); });
    connect(del, &QPushButton::clicked, this, &TDlgOptions::ConnectionDelete);
    // Editing needs a selected entry; without one an error is shown. The edit service is called
    // only when services_.editDialUpEntry is set.
    connect(edit, &QPushButton::clicked, this, [this, entries] {
        if (entries->currentIndex() < 0) {
            Error("Please select a connection!", "Error");
            return;
        }
        if (services_.editDialUpEntry)
            services_.editDialUpEntry(S(entries->currentText()));
    });
    connect(list, &QTreeWidget::itemChanged, this, &TDlgOptions::ConnectionRowChanged);
    // Selecting a row selects the combo entry with the same name. If no entry matches, the row is
    // unchecked. The handler skips a null current row and does nothing while loading_.
    connect(list, &QTreeWidget::currentItemChanged, this, [this, entries](QTreeWidgetItem* row) {
        if (!row || loading_)
            return;
        const int index = entries->findText(row->text(0));
        if (index >= 0)
            entries->setCurrentIndex(index);
        else
            row->setCheckState(0, Qt::Unchecked);
    });
    // The repeat count is enabled only while dialing is on. This follows toggled only, so it does
    // not set the first state.
    connect(use, &QCheckBox::toggled, repeat, &QWidget::setEnabled);
    // Both the connection list and the use box send their events through the dialog's eventFilter.
    list->installEventFilter(this);
    use->installEventFilter(this);
}

// Connections page: the overall connection limit, pinging, connect timeouts and retries, and
// transfer error timeouts and retries.
void TDlgOptions::BuildConnections() {
    QWidget* page = c_.tabConnections = AddPage("TabConnections", QStringLiteral("Connections"));
    QVBoxLayout* layout = PageLayout(page, help::kOptionsConnections);
    QSpinBox* maxConn = c_.spinConnMaxConn = Spin("SpinConnMaxConn", 1, 200, 5, 10);
    auto* maxRow = new QWidget;
    maxRow->setObjectName("PanelConnMaxConn");
    c_.panelConnMaxConn = maxRow;
    maxRow->setLayout(
        Row({Caption(QStringLiteral("&Maximal number of simultaneous connections"), maxConn),
             maxConn}));
    maxRow->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(maxRow);
    layout->addLayout(Row(
        {c_.chkConnPing = Check("ChkConnPing", QStringLiteral("&Ping connections when necessary")),
         NewTasksMarker()}));
    QGroupBox* connecting = Group("GroupConnecting", QStringLiteral("Connecting to a server"));
    // Two-column grid: captions in column 0, value rows in column 1.
    auto* c = new QGridLayout(connecting);
    QSpinBox* timeoutConn = c_.spinConnTimeoutConn = Spin("SpinConnTimeoutConn", 10, 600, 10, 60);
    QSpinBox* retryConn = c_.spinConnRetryConn = Spin("SpinConnRetryConn", 1, 100000, 1, 10);
    QSpinBox* delayConn = c_.spinConnDelayConn = Spin("SpinConnDelayConn", 1, 3600, 10, 10);
    c->addWidget(Caption(QStringLiteral("Timeout - &connecting to a server"), timeoutConn), 0, 0);
    c->addLayout(Row({timeoutConn, new QLabel(QStringLiteral("seconds"))}), 0, 1);
    c->addWidget(Caption(QStringLiteral("R&etry to connect up to"), retryConn), 1, 0);
    // The "times, after delaying" caption is the buddy of the delay spin box, so one row holds
    // both the retry count and the delay.
    c->addLayout(Row({retryConn, Caption(QStringLiteral("times, after &delaying"), delayConn),
                      delayConn, new QLabel(QStringLiteral("seconds"))}),
                 1, 1);
    layout->addWidget(connecting);
    QGroupBox* errors = Group("GroupTransferErrors", QStringLiteral("Transfer errors"));
    auto* e = new QGridLayout(errors);
    QSpinBox* timeoutResume = c_.spinConnTimeoutResume =
        Spin("SpinConnTimeoutResume", 10, 1200, 10, 120);
    QSpinBox* timeoutNoResume = c_.spinConnTimeoutNoResume =
        Spin("SpinConnTimeoutNoResume", 10, 3600, 10, 300);
    QSpinBox* retryDownl = c_.spinConnRetryDownl = Spin("SpinConnRetryDownl", 1, 100000, 1, 10);
    QSpinBox* delayDownl = c_.spinConnDelayDownl = Spin("SpinConnDelayDownl", 1, 3600, 10, 10);
    e->addWidget(Caption(QStringLiteral("Timeout - no data transmitted on &resuming servers"),
                         timeoutResume),
                 0, 0);
    e->addLayout(Row({timeoutResume, new QLabel(QStringLiteral("seconds"))}), 0, 1);
    e->addWidget(
        Caption(QStringLiteral("on servers without resuming &broken connections"), timeoutNoResume),
        1, 0);
    e->addLayout(Row({timeoutNoResume, new QLabel(QStringLiteral("seconds"))}), 1, 1);
    e->addWidget(Caption(QStringLiteral("Re&try up to"), retryDownl), 2, 0);
    e->addLayout(Row({retryDownl, Caption(QStringLiteral("times, after de&laying"), delayDownl),
                      delayDownl, new QLabel(QStringLiteral("seconds"))}),
                 2, 1);
    layout->addWidget(errors);
    layout->addStretch(1);
}

// HTTP page: the per-server connection limit, the editable "identify as" list, the proxy group and
// a hidden port edit.
void TDlgOptions::BuildHttp() {
    QWidget* page = c_.tabHTTP = AddPage("TabHTTP", QStringLiteral("HTTP"));
    QVBoxLayout* layout = PageLayout(page, help::kOptionsHttp);
    layout->addLayout(
        MaxConnectionsRow(c_.spinHTTPMaxConnections = Spin("SpinHTTPMaxConnections", 1, 50, 1, 2)));
    QComboBox* identify = c_.comboHttpIdentify = Combo("ComboHttpIdentify", {});
    // Editable combo; on Enter, typed text is inserted in alphabetical order. Its events also pass
    // through the dialog's eventFilter, and IdentifyExit runs when editing finishes.
    identify->setEditable(true);
    identify->setInsertPolicy(QComboBox::InsertAlphabetically);
    identify->setMinimumWidth(260);
    QPushButton* del = Button("BtnIdentifyDelete", QStringLiteral("&Delete"));
    layout->addLayout(Row({Caption(QStringLiteral("&Identify as"), identify), identify, del}));
    identify->installEventFilter(this);
    connect(del, &QPushButton::clicked, this, &TDlgOptions::IdentifyDelete);
    connect(identify->lineEdit(), &QLineEdit::editingFinished, this, &TDlgOptions::IdentifyExit);
    OptionsProxyGroup* proxy = c_.httpProxy = NewProxyGroup(
        "GroupHttpProxy", QStringLiteral("Proxy server"), "EditHttpProxy", "CheckUseHttpProxy");
    c_.checkUseHttpProxy = proxy->Use();
    // The proxy group's four field edits are exposed through c_, so other code can reach them
    // directly.
    c_.editHttpProxy = proxy->FieldEdit(OptionsProxyGroup::Server);
    c_.editHttpProxyPort = proxy->FieldEdit(OptionsProxyGroup::Port);
    c_.editHttpProxyUser = proxy->FieldEdit(OptionsProxyGroup::User);
    c_.editHttpProxyPassword = proxy->FieldEdit(OptionsProxyGroup::Password);
    layout->addWidget(proxy);
    // The HTTP port edit is kept in c_ but hidden.
    layout->addWidget(Hidden(c_.editHttpPort = PortEdit("EditHttpPort")));
    layout->addStretch(1);
}

// FTP page: the per-server connection limit, passive mode, a firewall/proxy group extended with
// the HTTP-proxy option and type radios, the text file patterns and a hidden port edit.
void TDlgOptions::BuildFtp() {
    QWidget* page = c_.tabFTP = AddPage("TabFTP", QStringLiteral("FTP"));
    QVBoxLayout* layout = PageLayout(page, help::kOptionsFtp);
    layout->addLayout(
        MaxConnectionsRow(c_.spinFTPMaxConnections = Spin("SpinFTPMaxConnections", 1, 50, 1, 1)));
    layout->addWidget(c_.chkFTPPassive = Check("ChkFTPPassive", QStringLiteral("Passi&ve mode")));
    OptionsProxyGroup* group = c_.ftpProxy =
        NewProxyGroup("GroupFtpProxy", QStringLiteral("Firewall / proxy server"), "EditFTPProxy",
                      "CheckUseFtpProxy");
    c_.checkUseFtpProxy = group->Use();
    c_.editFTPProxy = group->FieldEdit(OptionsProxyGroup::Server);
    c_.editFTPProxyPort = group->FieldEdit(OptionsProxyGroup::Port);
    c_.editFTPProxyUser = group->FieldEdit(OptionsProxyGroup::User);
    c_.editFTPProxyPassword = group->FieldEdit(OptionsProxyGroup::Password);
    // The group's own grid is extended with rows 3 and 4, each spanning four columns.
    QGridLayout* grid = group->Grid();
    QCheckBox* httpProxies = c_.chkFTPHTTPProxies =
        Check("ChkFTPHTTPProxies", QStringLiteral("Use &HTTP proxy"));
    grid->addWidget(httpProxies, 3, 0, 1, 4);
    // The button group is parented to the proxy group and makes the four type radios exclusive. No
    // type is checked here.
    auto* types = new QButtonGroup(group);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("Type")));
    c_.radioProxy = Radio("RadioProxy", QStringLiteral("proxy"));
    c_.radioSocks4 = Radio("RadioSocks4", QStringLiteral("socks 4"));
    c_.radioSocks4A = Radio("RadioSocks4A", QStringLiteral("socks 4A"));
    c_.radioSocks5 = Radio("RadioSocks5", QStringLiteral("socks 5"));
    for (QRadioButton* radio : {c_.radioProxy, c_.radioSocks4, c_.radioSocks4A, c_.radioSocks5}) {
        types->addButton(radio);
        typeRow->addWidget(radio);
    }
    typeRow->addStretch(1);
    grid->addLayout(typeRow, 4, 0, 1, 4);
    layout->addWidget(group);
    // Ticking "use HTTP proxy" copies each field index from 0 to 3 from the HTTP proxy. Unticking
    // leaves the FTP fields as they are.
    connect(httpProxies, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked)
            for (int field = 0; field < 4; ++field)
                CopyHttpProxyToFtp(field);
    });
    OptionsPatternList* text = c_.ftpTextPatterns =
        NewPatternList("ListFTPTextFiles", "EditFTPTextFiles", "BtnFTPTextFiles");
    c_.listFTPTextFiles = text->List();
    auto* box = new QWidget;
    box->setObjectName("PanelFTPTextFiles");
    c_.panelFTPTextFiles = box;
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(
        Caption(QStringLiteral("Treat as &text files during transfer:"), text->Edit()));
    boxLayout->addWidget(text);
    layout->addWidget(box, 1);
    layout->addWidget(Hidden(c_.editFtpPort = PortEdit("EditFtpPort")));
}

// Interface page: passwords, pattern warnings, the list font with a preview, grid lines, the
// progress colours with a preview, and the sound settings.
void TDlgOptions::BuildInterface() {
    QWidget* page = c_.tabInterface = AddPage("TabInterface", QStringLiteral("Interface"));
    QVBoxLayout* layout = PageLayout(page, help::kOptionsInterface);
    QCheckBox* showPasswords = c_.chkShowPasswords =
        Check("ChkShowPasswords", QStringLiteral("Show pass&words"));
    layout->addWidget(showPasswords);
    connect(showPasswords, &QCheckBox::clicked, this, &TDlgOptions::ShowPasswordsClicked);
    layout->addWidget(
        c_.chkWarnRegEx = Check(
            "ChkWarnRegEx",
            QStringLiteral("Show wa&rnings when a file pattern contains a special characters")));
    auto* font = new QFontComboBox;
    font->setObjectName("FontComboBox1");
    c_.fontComboBox1 = font;
    // Both scalable and non-scalable fonts are offered.
    font->setFontFilters(QFontComboBox::ScalableFonts | QFontComboBox::NonScalableFonts);
    QSpinBox* size = c_.sEditFontSize = Spin("SEditFontSize", 5, 50, 1, 8);
    auto* preview = new QPlainTextEdit(QStringLiteral("A a B b C c"));
    preview->setObjectName("MemoPreview");
    preview->setReadOnly(true);
    preview->setMaximumHeight(48);
    layout->addLayout(Row({Caption(QStringLiteral("Fo&nt"), font), font,
                           Caption(QStringLiteral("&size"), size), size}));
    layout->addLayout(Row({new QLabel(QStringLiteral("Preview: ")), preview}, false));
    // Builds the preview font from the chosen face and the spin box size. It runs only when either
    // control changes, not at build time.
    const auto updateFont = [font, size, preview] {
        QFont f = font->currentFont();
        f.setPointSize(size->value());
        preview->setFont(f);
    };
    connect(font, &QFontComboBox::currentFontChanged, this, updateFont);
    connect(size, &QSpinBox::valueChanged, this, updateFont);
    layout->addWidget(c_.chkGrid =
                          Check("ChkGrid", QStringLiteral("Show grid &lines on the lists")));

    auto* bar = new QProgressBar;
    bar->setObjectName("ProgressPreview");
    c_.progressPreview = bar;
    bar->setValue(100);
    bar->setTextVisible(true);
    // Colour buttons have no text; the colour is kept as an int in the "tcolor" property through
    // TColorOf and ColorOf.
    QPushButton* from = c_.colorFrom = Button("ColorFrom", QString());
    QPushButton* to = c_.colorTo = Button("ColorTo", QString());
    const auto updateBar = [this] { RefreshColourPreview(c_); };
    // Each colour button gets a popup menu with one QWidgetAction that holds a grid of 20 swatches
    // and an "Other" button.
    for (QPushButton* button : {from, to}) {
        auto* menu = new QMenu(button);
        auto* grid = new QWidget;
        auto* gridLayout = new QGridLayout(grid);
        for (int i = 0; i < 20; ++i) {
            auto* swatch = new QPushButton;
            const QColor color(kPalette[i]);
            swatch->setFixedSize(20, 20);
            swatch->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
            // Five swatches per row: i = 7 goes to row 1, column 2. The 20 swatches fill rows 0 to
            // 3, which leaves row 4 for "Other".
            gridLayout->addWidget(swatch, i / 5, i % 5);
            // Stores the swatch colour on the owning button, updates the preview and closes the
            // menu.
            connect(swatch, &QPushButton::clicked, this, [button, menu, color, updateBar] {
                button->setProperty("tcolor", TColorOf(color));
                updateBar();
                menu->close();
            });
        }
        auto* other = new QPushButton(QStringLiteral("&Other"));
        gridLayout->addWidget(other, 4, 0, 1, 5);
        // Closes the menu first, then opens a colour dialog seeded with the current colour.
        // Cancelling returns an invalid colour and changes nothing.
        connect(other, &QPushButton::clicked, this, [this, button, menu, updateBar] {
            menu->close();
            const QColor chosen =
                QColorDialog::getColor(ColorOf(button->property("tcolor").toInt()), this);
            if (chosen.isValid()) {
                button->setProperty("tcolor", TColorOf(chosen));
                updateBar();
            }
        });
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(grid);
        menu->addAction(action);
        button->setMenu(menu);
        // Starts from 0, so the first preview below has a defined value to read.
        button->setProperty("tcolor", 0);
    }
    layout->addLayout(Row({Caption(QStringLiteral("&Progress color from"), from), from,
                           Caption(QStringLiteral("&to"), to), to}));
    layout->addLayout(Row({new QLabel(QStringLiteral("Preview:")), bar}, false));
    // Paints the preview once at build time, because no swatch has been clicked yet.
    updateBar();

    QGroupBox* sounds = Group("GroupSounds", QStringLiteral("Play sounds"));
    auto* grid = new QGridLayout(sounds);
    // Parallel arrays indexed by row. Each name builds the object names, so "Finish" gives
    // ChkSndFinish, EditSndFinish, BtnSndFinishBrowse and BtnSndFinishClear.
    const char* names[4] = {"Finish", "Error", "CloseConn", "TurnOffPC"};
    const char* captions[4] = {"on &finish", "on &error", "before &closing modem conection",
                               "before turning &off computer"};
    using C = DlgOptionsControls;
    // Pointers to members, so each row's new box and edit are stored in the matching c_ fields.
    const std::pair<QCheckBox * C::*, QLineEdit * C::*> kept[4] = {
        {&C::chkSndFinish, &C::editSndFinish},
        {&C::chkSndError, &C::editSndError},
        {&C::chkSndCloseConn, &C::editSndCloseConn},
        {&C::chkSndTurnOffPC, &C::editSndTurnOffPC}};
    for (int i = 0; i < 4; ++i) {
        const std::string n(names[i]);
        QCheckBox* box = c_.*kept[i].first =
                             Check(("ChkSnd" + n).c_str(), QString::fromLatin1(captions[i]));
        QLineEdit* file = c_.*kept[i].second = Edit(("EditSnd" + n).c_str());
        QPushButton* browse = Button(("BtnSnd" + n + "Browse").c_str(), QStringLiteral("..."));
        QPushButton* clear = Button(("BtnSnd" + n + "Clear").c_str(), QStringLiteral("Clear"));
        grid->addWidget(box, i, 0);
        grid->addWidget(file, i, 1);
        grid->addWidget(browse, i, 2);
        grid->addWidget(clear, i, 3);
        // The row index tells SoundBrowse and SoundBoxClicked which sound is meant. Clear just
        // empties the file edit.
        connect(browse, &QPushButton::clicked, this, [this, i] { SoundBrowse(i); });
        connect(clear, &QPushButton::clicked, file, &QLineEdit::clear);
        connect(box, &QCheckBox::clicked, this,
                [this, i](bool checked) { SoundBoxClicked(i, checked); });
    }
    layout->addWidget(sounds);
    layout->addStretch(1);
}

void TDlgOptions::BuildHidden() {
    // Controls that are never shown; their values are loaded and stored so
    // that the record keeps them.
    QWidget* page = c_.tabHidden = AddPage("TabHidden", QStringLiteral("Other"));
    // The page just added is marked as not shown in tabShown_.
    tabShown_.back() = false;
    // The Ignored size policy keeps this page's many controls from affecting the dialog's size.
    page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    QVBoxLayout* layout = PageLayout(page, help::kOptions);
    layout->addWidget(c_.comboCountry = Combo("ComboCountry", {}));
    layout->addWidget(c_.editDomain = Edit("EditDomain"));
    layout->addWidget(
        c_.chkNewVersion =
            Check("ChkNewVersion", QStringLiteral("Inform about &new versions of Karvelo")));
    layout->addWidget(c_.chkSetDate =
                          Check("ChkSetDate", QStringLiteral("Set original file &date and time")));
    layout->addWidget(c_.chkSaveLog = Check("ChkSaveLog", QStringLiteral("Save &logs on disk")));
    layout->addWidget(c_.chkSplit = Check(
                          "ChkSplit", QStringLiteral("&Split bigger files on parts during download "
                                                     "(requires searching or alternate URLs)")));
    layout->addWidget(c_.chkShowTips =
                          Check("ChkShowTips", QStringLiteral("Show &tips at startup")));
    layout->addWidget(c_.chkNetscape = Check("ChkNetscape", QStringLiteral("&Netscape 4.xx")));
    layout->addWidget(c_.editIdentifyVer = Edit("EditIdentifyVer"));
    layout->addWidget(c_.chkUseEMail = Check("ChkUseEMail", QStringLiteral("FTP Mail")));
    auto* emails = new QTreeWidget;
    emails->setObjectName("ListEMails");
    c_.listEMails = emails;
    emails->setColumnCount(2);
    layout->addWidget(emails);
    auto* mail = new TOrderedList;
    mail->setObjectName("ListFTPMailServers");
    c_.listFTPMailServers = mail;
    layout->addLayout(Row({mail, MoveButtons(mail, "BtnFTPMail")}));
    layout->addWidget(c_.chkRenameExtensions = Check("ChkRenameExtensions",
                                                     QStringLiteral("Rename files' extensions:")));
    auto* extensions = new QTreeWidget;
    extensions->setObjectName("ListExtensions");
    c_.listExtensions = extensions;
    extensions->setColumnCount(2);
    layout->addWidget(extensions);
    layout->addWidget(c_.chkSnglFindNonExisting =
                          Check("ChkSnglFindNonExisting",
                                QStringLiteral("find on server closest directory/web page or newer "
                                               "version of file")));
    // Both failure-action combos share this list of choices.
    const QStringList onFail = {QStringLiteral("stop and resume"), QStringLiteral("reconnect")};
    layout->addLayout(Row({c_.chkUseOnFail1 = Check(
                               "ChkUseOnFail1", QStringLiteral("On transfer failure first try to")),
                           c_.comboOnFail1 = Combo("ComboOnFail1", onFail)}));
    layout->addLayout(Row({c_.chkUseOnFail2 = Check("ChkUseOnFail2", QStringLiteral("second")),
                           c_.comboOnFail2 = Combo("ComboOnFail2", onFail)}));
    layout->addWidget(c_.chkNoRobots = Check("ChkNoRobots", QStringLiteral("Robot exclusion")));
    layout->addWidget(
        c_.chkFtpAIProxy =
            Check("ChkFtpAIProxy", QStringLiteral("Don't use proxies, when they slow download")));
    layout->addWidget(
        c_.chkHttpAIProxy = Check(
            "ChkHttpAIProxy", QStringLiteral("Don't use proxies, when they slow down connection")));
    layout->addLayout(
        Row({c_.chkGlobalRetry =
                 Check("ChkGlobalRetry", QStringLiteral("When it all fails, retry every")),
             c_.spinGlobalRetryDelay = Spin("SpinGlobalRetryDelay", 1, 400, 1, 1),
             c_.comboGlobalRetryUnit =
                 Combo("ComboGlobalRetryUnit",
                       {QStringLiteral("minute"), QStringLiteral("hour"), QStringLiteral("day"),
                        QStringLiteral("week"), QStringLiteral("month")})}));
    // Units for the "find each" retry; index 0 is "hour".
    QComboBox* repeatUnit = c_.comboRepeatEveryUnit =
        Combo("ComboRepeatEveryUnit",
              {QStringLiteral("hour"), QStringLiteral("day"), QStringLiteral("week")});
    QTimeEdit* repeatAt = c_.timeRepeatEveryAt = NewTimePicker("TimeRepeatEveryAt");
    layout->addLayout(
        Row({c_.chkRetryNotFoundSearch = Check("ChkRetryNotFoundSearch",
                                               QStringLiteral("when not found, try to find each")),
             c_.spinRepeatEvery = Spin("SpinRepeatEvery", 1, 300, 1, 1), repeatUnit, repeatAt}));
    // The time-of-day picker is enabled only for day or week (index 1 gives enabled; hour disables
    // it). This follows index changes only.
    connect(repeatUnit, &QComboBox::currentIndexChanged, repeatAt,
            [repeatAt](int index) { repeatAt->setEnabled(index != 0); });
}

} // namespace karvelo
