/*
 * Lets the user pick search engines from two catalogues shown on two tabs: a standard list that is
 * only picked from, and a user list edited through fields_ and the buttons. Each row stores the
 * address of its TSearchItem, and every edit of user_ ends with FillUserList, which rebuilds the
 * rows from the collection. Open must run first: it keeps the user path and reads both catalogues.
 * TakeSelected copies the picked engines into a caller's collection. On OK, CloseQuery writes the
 * user catalogue back to the path given to Open.
 */
#include "dialogs/DlgSearchEngine.h"

#include "dialogs/HelpContexts.h"
#include "dialogs/SearchEngineRules.h"
#include "model/Text.h"
#include "store/SearchCatalogue.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>

namespace karvelo {

namespace {

// The role under which every row keeps a void pointer to its engine in standard_ or user_.
constexpr int kEngineRole = Qt::UserRole;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QPushButton* Button(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    // Without auto-default, a button does not become the default when it takes focus, so Enter
    // keeps its usual dialog meaning.
    button->setAutoDefault(false);
    return button;
}

// Toggles the selection: when every row is selected it clears them, else it selects all. An empty
// list has 0 of 0 rows selected, so it only clears.
void ToggleSelectAll(QAbstractItemView* list) {
    const int rows = list->model()->rowCount();
    if (list->selectionModel()->selectedRows().size() == rows)
        list->clearSelection();
    else
        list->selectAll();
}

} // namespace

TDlgSearchEngine::TDlgSearchEngine(Prompter& prompter, QWidget* parent)
    : TOKBottomDlg(help::kSearchEngine, parent), prompter_(prompter),
      fields_(this, QStringLiteral("Se&rver"), QStringLiteral("Ma&ximal results per page")) {
    setObjectName("DlgSearchEngine");
    setWindowTitle(QStringLiteral("Add search engines"));
    pages_ = new QTabWidget;
    pages_->setObjectName("PageControl");

    auto* standardPage = new QWidget;
    standardPage->setObjectName("TabStandard");
    listStandard_ = new QListWidget;
    listStandard_->setObjectName("ListStandard");
    listStandard_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* standardLabel = new QLabel(QStringLiteral("Please select search &engines:"));
    standardLabel->setBuddy(listStandard_);
    auto* standardLayout = new QVBoxLayout(standardPage);
    standardLayout->addWidget(standardLabel);
    standardLayout->addWidget(listStandard_);
    pages_->addTab(standardPage, QStringLiteral("S&tandard"));

    auto* userPage = new QWidget;
    userPage->setObjectName("TabUserDefined");
    listUserDef_ = new QTreeWidget;
    listUserDef_->setObjectName("ListUserDef");
    listUserDef_->setRootIsDecorated(false);
    listUserDef_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listUserDef_->setHeaderLabels({QStringLiteral("Server"), QStringLiteral("Comments")});
    // The header is clickable, but the tree's own sorting is never turned on; the sectionClicked
    // handler sorts through SortUserList.
    listUserDef_->header()->setSectionsClickable(true);
    listUserDef_->header()->setSortIndicatorShown(true);
    auto* form = new QFormLayout;
    fields_.AddTo(form);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = Button("BtnAdd", QStringLiteral("&Add"));
    QPushButton* set = Button("BtnSet", QStringLiteral("&Set"));
    QPushButton* del = Button("BtnDelete", QStringLiteral("&Delete..."));
    QPushButton* load = Button("BtnLoad", QStringLiteral("&Load..."));
    QPushButton* save = Button("BtnSave", QStringLiteral("Sa&ve..."));
    for (QPushButton* b : {add, set, del, load, save})
        buttons->addWidget(b);
    auto* userLayout = new QVBoxLayout(userPage);
    userLayout->addWidget(listUserDef_, 1);
    userLayout->addLayout(form);
    userLayout->addLayout(buttons);
    pages_->addTab(userPage, QStringLiteral("&User defined"));

    Body()->addWidget(pages_);
    resize(560, 620);

    connect(add, &QPushButton::clicked, this, &TDlgSearchEngine::AddClicked);
    connect(set, &QPushButton::clicked, this, &TDlgSearchEngine::SetClicked);
    connect(del, &QPushButton::clicked, this, &TDlgSearchEngine::DeleteClicked);
    connect(load, &QPushButton::clicked, this, &TDlgSearchEngine::LoadClicked);
    connect(save, &QPushButton::clicked, this, &TDlgSearchEngine::SaveClicked);
    connect(listUserDef_, &QTreeWidget::itemSelectionChanged, this,
            &TDlgSearchEngine::UserRowSelected);
    connect(listUserDef_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Clicking the sorted column while it is ascending makes it descending. Any other click
        // sorts ascending, so a third click on the same column sorts ascending again.
        sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                               : Qt::AscendingOrder;
        sortColumn_ = column;
        SortUserList();
    });
    connect(listStandard_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(listUserDef_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    // Both lists pass key presses through eventFilter so that Select All toggles.
    listStandard_->installEventFilter(this);
    listUserDef_->installEventFilter(this);
}

bool TDlgSearchEngine::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
        // The cast relies on the filter being installed only on the two lists. Returning true
        // keeps the list's own select-all from running.
        ToggleSelectAll(static_cast<QAbstractItemView*>(watched));
        return true;
    }
    return TOKBottomDlg::eventFilter(watched, event);
}

void TDlgSearchEngine::ReadCatalogue(const std::string& path, TSearchCollection& into) {
    // Only a Failed load is reported; the other results are silent.
    if (LoadSearchCatalogue(path, into) == CatalogueLoad::Failed)
        prompter_.Error("I can't read file " + path, "Error");
}

void TDlgSearchEngine::Open(const std::string& standardPath, const std::string& userPath) {
    // The path is kept before reading, for the Load and Save folders and for the write on OK.
    userPath_ = userPath;
    ReadCatalogue(standardPath, standard_);
    ReadCatalogue(userPath, user_);
    FillStandardList();
    FillUserList(nullptr);
    // The FTP search choice is hidden only when the standard file is named StdMp3.se.
    if (std::filesystem::path(standardPath).filename() == "StdMp3.se")
        fields_.HideFtpSearchChoice();
}

void TDlgSearchEngine::FillStandardList() {
    listStandard_->clear();
    for (int i = 0; i < standard_.Count(); ++i) {
        TSearchItem& engine = standard_.Items(i);
        // Rows read "Comments- Server", and the sort below orders them by this text, so comments
        // come first.
        auto* row = new QListWidgetItem(Q(engine.Comments() + "- " + engine.Server()));
        row->setData(kEngineRole, QVariant::fromValue(static_cast<void*>(&engine)));
        listStandard_->addItem(row);
    }
    // The first row after sorting is preselected, so the standard page has a pick by default.
    listStandard_->sortItems();
    if (listStandard_->count() > 0)
        listStandard_->item(0)->setSelected(true);
}

// A null select makes the first row current. A select that is not found leaves no row current.
void TDlgSearchEngine::FillUserList(const TSearchItem* select) {
    listUserDef_->clear();
    for (int i = 0; i < user_.Count(); ++i) {
        TSearchItem& engine = user_.Items(i);
        auto* row = new QTreeWidgetItem({Q(engine.Server()), Q(engine.Comments())});
        row->setData(0, kEngineRole, QVariant::fromValue(static_cast<void*>(&engine)));
        listUserDef_->addTopLevelItem(row);
    }
    SortUserList();
    for (int i = 0; i < listUserDef_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = listUserDef_->topLevelItem(i);
        if (select ? EngineOf(row) == select : i == 0) {
            listUserDef_->setCurrentItem(row);
            break;
        }
    }
}

void TDlgSearchEngine::SortUserList() {
    // Rows compare by their plain text, case-sensitive.
    QList<QTreeWidgetItem*> rows;
    // Every row is taken out, sorted and put back. The stable sort keeps rows with equal text in
    // collection order.
    while (listUserDef_->topLevelItemCount() > 0)
        rows << listUserDef_->takeTopLevelItem(0);
    std::stable_sort(rows.begin(), rows.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int order = QString::compare(a->text(sortColumn_), b->text(sortColumn_));
        // Descending tests order > 0 rather than swapping the arguments, so equal rows stay stable
        // both ways.
        return sortOrder_ == Qt::AscendingOrder ? order < 0 : order > 0;
    });
    listUserDef_->addTopLevelItems(rows);
    listUserDef_->header()->setSortIndicator(sortColumn_, sortOrder_);
}

TSearchItem* TDlgSearchEngine::EngineOf(QTreeWidgetItem* row) const {
    // A null row, such as no current item, gives a null engine.
    return row ? static_cast<TSearchItem*>(row->data(0, kEngineRole).value<void*>()) : nullptr;
}

void TDlgSearchEngine::UserRowSelected() {
    // Only a current row with an engine refills the fields; with none, the fields keep their text.
    if (TSearchItem* engine = EngineOf(listUserDef_->currentItem()))
        fields_.Fill(*engine);
}

// Servers match when they are equal after trimming and lower-casing, so "Foo " matches "foo". A
// non-seUser engine matches on its server alone; a seUser engine must also have equal normalised
// queries. The first match is returned.
TSearchItem* TDlgSearchEngine::MatchingUserEngine() const {
    const std::string server = Trimmed(fields_.Server());
    for (int i = 0; i < user_.Count(); ++i) {
        // The method is const but returns a writable pointer into user_, hence the cast.
        TSearchItem& engine = const_cast<TSearchItem&>(user_.Items(i));
        if (LowerCase(Trimmed(engine.Server())) != LowerCase(server))
            continue;
        if (engine.ServerType() != TServerType::seUser ||
            NormalisedQueries(QueryText(engine.Queries())) == NormalisedQueries(fields_.Queries()))
            return &engine;
    }
    return nullptr;
}

void TDlgSearchEngine::UpdateEngine(TSearchItem& engine, bool withServer) const {
    // WriteTo overwrites the server, so the old one is saved to put back when withServer is false.
    // A matched engine keeps its own spelling.
    const std::string server = engine.Server();
    fields_.WriteTo(engine);
    if (!withServer)
        engine.SetServer(server);
}

void TDlgSearchEngine::AddClicked() {
    // The fields are normalised before the checks and before matching, so both see the same form.
    fields_.NormaliseServer();
    fields_.NormaliseQueries();
    if (!fields_.CheckServer(prompter_) || !fields_.CheckQueries(prompter_))
        return;
    // A matching engine is updated instead of adding a duplicate; otherwise a new engine is
    // appended and filled.
    TSearchItem* engine = MatchingUserEngine();
    if (engine)
        UpdateEngine(*engine, false);
    else
        fields_.WriteTo(*(engine = &user_.Add()));
    // The list is rebuilt and the edited engine becomes the current row again.
    FillUserList(engine);
}

void TDlgSearchEngine::SetClicked() {
    // Set needs a current row. It checks the queries before the server, the reverse of Add, so
    // when both fail a different message comes first.
    TSearchItem* selected = EngineOf(listUserDef_->currentItem());
    if (!selected)
        return;
    fields_.NormaliseServer();
    fields_.NormaliseQueries();
    if (!fields_.CheckQueries(prompter_) || !fields_.CheckServer(prompter_))
        return;
    // When the fields match an engine, that one is updated, even if it is not the selected row,
    // and it keeps its server. Otherwise the selected engine is overwritten, server included.
    TSearchItem* engine = MatchingUserEngine();
    if (engine)
        UpdateEngine(*engine, false);
    else
        UpdateEngine(*(engine = selected), true);
    FillUserList(engine);
}

void TDlgSearchEngine::DeleteClicked() {
    const QList<QTreeWidgetItem*> rows = listUserDef_->selectedItems();
    if (rows.isEmpty())
        return;
    // Cancel is the default button; only Yes deletes.
    const MsgButton answer = prompter_.Message(
        {"Are you sure to delete selected servers? They would not be available later.", "Warning",
         MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::Cancel, MsgIcon::Warning});
    if (answer != MsgButton::Yes)
        return;
    // Each engine is found by its address and removed by index. The search restarts for every row
    // because each deletion shifts the indexes.
    for (QTreeWidgetItem* row : rows) {
        const TSearchItem* engine = EngineOf(row);
        for (int i = 0; i < user_.Count(); ++i)
            if (&user_.Items(i) == engine) {
                user_.Delete(i);
                break;
            }
    }
    FillUserList(nullptr);
}

void TDlgSearchEngine::LoadClicked() {
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    // The file dialog opens in the folder of the user catalogue.
    request.initialDir = std::filesystem::path(userPath_).parent_path().string();
    request.filter = "search engines (*.se)|*.se";
    const auto chosen = prompter_.ChooseFile(request);
    if (!chosen || chosen->files.empty())
        return;
    // The chosen file is read into user_, the same collection as the user catalogue, and the list
    // is rebuilt.
    ReadCatalogue(chosen->files.front(), user_);
    FillUserList(nullptr);
}

void TDlgSearchEngine::SaveClicked() {
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = "Save all engines";
    request.initialDir = std::filesystem::path(userPath_).parent_path().string();
    request.filter = "search engines (*.se)|*.se";
    request.defaultExt = ".se";
    request.overwritePrompt = true;
    const auto chosen = prompter_.ChooseFile(request);
    if (!chosen || chosen->files.empty())
        return;
    // A failed write is reported with an OK button only, and the dialog stays open.
    if (!SaveSearchCatalogue(chosen->files.front(), user_))
        prompter_.Message({"I can't write to file " + chosen->files.front(), "Error",
                           static_cast<uint32_t>(MsgButton::Ok), MsgButton::None, MsgIcon::Error});
}

bool TDlgSearchEngine::CloseQuery(int result) {
    if (result == QDialog::Accepted) {
        fields_.NormaliseServer();
        fields_.NormaliseQueries();
        // The write happens only when Open was given a user path. A failure is reported, but the
        // dialog still closes.
        if (!userPath_.empty() && !SaveSearchCatalogueWithBackup(userPath_, user_))
            prompter_.Error("I can't write to file " + userPath_, "Error");
    }
    // Every result closes the dialog.
    return true;
}

void TDlgSearchEngine::TakeSelected(TSearchCollection& target) const {
    std::vector<const TSearchItem*> chosen;
    // Index 0 is the standard tab, the first one added.
    if (pages_->currentIndex() == 0) {
        for (int i = 0; i < listStandard_->count(); ++i)
            if (listStandard_->item(i)->isSelected())
                chosen.push_back(static_cast<TSearchItem*>(
                    listStandard_->item(i)->data(kEngineRole).value<void*>()));
    } else {
        for (int i = 0; i < listUserDef_->topLevelItemCount(); ++i)
            if (listUserDef_->topLevelItem(i)->isSelected())
                chosen.push_back(EngineOf(listUserDef_->topLevelItem(i)));
    }
    // Each picked engine is looked up in target by SameEngine on server, type and query text. A
    // match keeps its queries and takes the comments, results per page and open-in-browser
    // setting. Otherwise a copy is appended, and its queries are cleared unless it is seUser.
    // Either way the engine ends up enabled.
    for (const TSearchItem* engine : chosen) {
        TSearchItem* found = nullptr;
        for (int i = 0; i < target.Count() && !found; ++i)
            if (SameEngine(target.Items(i), engine->Server(), engine->ServerType(),
                           QueryText(engine->Queries())))
                found = &target.Items(i);
        if (found) {
            found->SetComments(engine->Comments());
            found->SetResultsPerPage(engine->ResultsPerPage());
            found->SetOpenInBrowser(engine->OpenInBrowser());
        } else {
            found = &target.Add();
            *found = *engine;
            if (engine->ServerType() != TServerType::seUser)
                found->Queries().clear();
        }
        found->SetEnabled(true);
    }
}

} // namespace karvelo
