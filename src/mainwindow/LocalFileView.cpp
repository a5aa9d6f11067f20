/*
 * Builds a file browser from two file-system models: one of folders only behind the hidden tree,
 * and one of all entries behind the list. A path box keeps up to 20 recent folders, and the find
 * box turns into name filters on the list model. ShowFolder is the one path that moves the list,
 * the path box and the tree together; it sets moving_ so the signals it raises in the path box and
 * the tree are not taken for new choices. Refresh swaps in a newly built list model and selects
 * the same names again. Resize events of the list refit the name column.
 */
#include "mainwindow/LocalFileView.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace karvelo {
namespace {

constexpr int kMinimumNameWidth = 100;
constexpr int kNameMargin = 10;
// The path box keeps at most this many folders; ShowFolder drops the oldest ones from the end.
constexpr int kHistoryLength = 20;
// Size, type and date columns of the view.
constexpr int kOtherColumnWidths[] = {90, 130, 170};

// Flat tool buttons share this setup; the layout they are added to takes them as children.
QToolButton* Button(const char* name, const QIcon& icon, const QString& tip) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(icon);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Any entry allows delete, properties and copy; only a file allows adding to Running and viewing.
// Fields fill in declaration order, so Folder gives {true, true, true, false, false}.
LocalCommandState LocalCommandsFor(LocalSelection selection) {
    const bool entry = selection != LocalSelection::None;
    const bool file = selection == LocalSelection::File;
    return {entry, entry, entry, file, file};
}

// Example: a 600-pixel view with 390 pixels of other columns and a 16-pixel scroll bar gives
// 600-390-16-10 = 184; a 450-pixel view would give 34, which is raised to 100.
int NameColumnWidth(int viewWidth, int otherColumns, int scrollBarWidth) {
    return std::max(kMinimumNameWidth, viewWidth - otherColumns - scrollBarWidth - kNameMargin);
}

LocalFileView::LocalFileView(QWidget* parent) : QWidget(parent) {
    setObjectName("LocalPage");
    combo_ = new QComboBox;
    combo_->setObjectName("ComboLocal");
    combo_->setEditable(true);
    // Typed text never enters the list by itself; ShowFolder keeps the history, so only folders
    // that exist are stored.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    treeButton_ = Button("RxSpeedButton6", style()->standardIcon(QStyle::SP_DirOpenIcon),
                         tr("Show or hide the folder tree"));
    treeButton_->setCheckable(true);
    openFolder_ = Button("BtnOpenFolder", style()->standardIcon(QStyle::SP_DirLinkIcon),
                         tr("Open the folder in the file manager"));
    find_ = new QLineEdit;
    find_->setObjectName("EditLocalFind");
    find_->setPlaceholderText(tr("Find by name (* and ? match any text)"));
    find_->setClearButtonEnabled(true);
    find_->hide();
    auto* top = new QHBoxLayout;
    top->setContentsMargins(2, 2, 2, 2);
    top->addWidget(combo_, 3);
    top->addWidget(treeButton_);
    top->addWidget(openFolder_);
    top->addWidget(find_, 1);

    treeModel_ = new QFileSystemModel(this);
    // Folders only, rooted at "/", so the tree can reach any folder that the list shows.
    treeModel_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    treeModel_->setRootPath(QStringLiteral("/"));
    tree_ = new QTreeView;
    tree_->setObjectName("DriveView1");
    tree_->setModel(treeModel_);
    // Only the name column stays visible in the tree.
    for (int column = 1; column < treeModel_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->setHeaderHidden(true);
    tree_->hide();

    listModel_ = new QFileSystemModel(this);
    listModel_->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Names that fail the find filter are hidden, not greyed out.
    listModel_->setNameFilterDisables(false);
    listModel_->setReadOnly(false); // F2 renames in place
    list_ = new QTreeView;
    list_->setObjectName("ListLocal");
    list_->setModel(listModel_);
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setExpandsOnDoubleClick(false);
    list_->setUniformRowHeights(true);
    list_->setSortingEnabled(true);
    list_->sortByColumn(0, Qt::AscendingOrder);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only the edit key starts renaming; clicks never do, and RenameSelected calls edit()
    // directly.
    list_->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // No column stretches, so FitNameColumn alone decides how the width is shared.
    list_->header()->setStretchLastSection(false);
    // Columns 1 to 3 take the size, type and date widths; column 0 is sized again on each resize.
    for (int column = 1; column <= 3; ++column)
        list_->setColumnWidth(column, kOtherColumnWidths[column - 1]);
    // The filter sees the list's resize events for FitNameColumn.
    list_->installEventFilter(this);

    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName("SplitLocal");
    split->setChildrenCollapsible(false);
    split->addWidget(tree_);
    split->addWidget(list_);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 600});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(split, 1);

    // Enter in the edit line and a choice from the drop-down both end in ComboLocalEntered.
    connect(combo_->lineEdit(), &QLineEdit::returnPressed, this, &LocalFileView::ComboLocalEntered);
    connect(combo_, &QComboBox::textActivated, this, &LocalFileView::ComboLocalEntered);
    connect(treeButton_, &QToolButton::clicked, this, &LocalFileView::RxSpeedButton6Click);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &LocalFileView::TreeFolderChosen);
    // The selection signal is forwarded as this widget's own; Refresh must connect it again for
    // each new selection model.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LocalFileView::selectionChanged);
    connect(list_, &QTreeView::activated, this, &LocalFileView::ListActivated);
    connect(find_, &QLineEdit::textChanged, this, &LocalFileView::ApplyFind);
    // Escape in the find box is caught by eventFilter.
    find_->installEventFilter(this);
}

QString LocalFileView::Folder() const {
    return listModel_->rootPath();
}

bool LocalFileView::ShowFolder(const QString& folder, const QString& selectName) {
    // cleanPath removes trailing separators and "." parts, so one folder meets the history in a
    // single spelling.
    const QString path = QDir::cleanPath(folder);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    // Stays set across the path box and tree changes below, whose signals would otherwise call
    // ShowFolder again.
    moving_ = true;
    list_->selectionModel()->clear();
    listModel_->setRootPath(path);
    list_->setRootIndex(listModel_->index(path));
    // Found at index 0: left in place; found lower: moved to the top; not found (-1): inserted at
    // the top. History [a, b, c] with path c becomes [c, a, b].
    const int known = combo_->findText(path);
    if (known > 0)
        combo_->removeItem(known);
    if (known != 0)
        combo_->insertItem(0, path);
    while (combo_->count() > kHistoryLength)
        combo_->removeItem(combo_->count() - 1);
    combo_->setCurrentIndex(0);
    combo_->setEditText(path);
    const QModelIndex inTree = treeModel_->index(path);
    tree_->setCurrentIndex(inTree);
    tree_->scrollTo(inTree);
    moving_ = false;
    if (!selectName.isEmpty())
        SelectEntry(selectName);
    // Both signals fire even when no name is selected, because the old selection was cleared
    // above.
    emit folderChanged();
    emit selectionChanged();
    return true;
}

void LocalFileView::SelectEntry(const QString& name) {
    const QString folder = Folder();
    // Only the root folder ends in '/', so it gets no second separator.
    const QModelIndex index =
        listModel_->index(folder.endsWith('/') ? folder + name : folder + '/' + name);
    // A missing name, or one that leads outside the shown folder, selects nothing.
    if (!index.isValid() || index.parent() != list_->rootIndex())
        return;
    list_->setCurrentIndex(index);
    list_->scrollTo(index);
}

std::vector<std::string> LocalFileView::SelectedPaths() const {
    QModelIndexList rows = list_->selectionModel()->selectedRows(0);
    // selectedRows follows the order of selection; sorting by each row's on-screen top gives the
    // order the user sees under the current sort.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex& a, const QModelIndex& b) {
        return list_->visualRect(a).top() < list_->visualRect(b).top();
    });
    std::vector<std::string> paths;
    for (const QModelIndex& row : rows)
        paths.push_back(listModel_->filePath(row).toStdString());
    return paths;
}

LocalSelection LocalFileView::Selection() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return LocalSelection::None;
    // The current row decides when it is selected, else the first selected row, so a mixed
    // selection counts as that one entry's kind.
    const QModelIndex current = list_->currentIndex().siblingAtColumn(0);
    const QModelIndex entry = rows.contains(current) ? current : rows.front();
    return listModel_->isDir(entry) ? LocalSelection::Folder : LocalSelection::File;
}

void LocalFileView::SelectAllOrNone() {
    const int rows = listModel_->rowCount(list_->rootIndex());
    // With 5 rows and all 5 selected, the selection clears; an empty folder falls through to
    // selectAll, which selects nothing.
    if (rows > 0 && list_->selectionModel()->selectedRows(0).size() == rows)
        list_->clearSelection();
    else
        list_->selectAll();
}

void LocalFileView::RenameSelected() {
    if (list_->selectionModel()->selectedRows(0).isEmpty())
        return;
    // The current row's name cell is edited, even when several rows are selected.
    list_->edit(list_->currentIndex().siblingAtColumn(0));
}

// A model of its own reads the folder afresh; the selected names stay
// selected.
void LocalFileView::Refresh() {
    // Names are collected before the old model is gone, because the paths are read from it.
    QStringList names;
    for (const std::string& path : SelectedPaths())
        names << QFileInfo(QString::fromStdString(path)).fileName();
    const QString folder = Folder();
    auto* fresh = new QFileSystemModel(this);
    // The filter and the name filters are copied, so the kinds of entries and the find box's
    // effect carry over.
    fresh->setFilter(listModel_->filter());
    fresh->setNameFilterDisables(false);
    fresh->setNameFilters(listModel_->nameFilters());
    fresh->setReadOnly(false);
    fresh->setRootPath(folder);
    // The view does not delete a replaced selection model, so the old one is deleted here, and the
    // old list model after the view has let it go.
    QItemSelectionModel* oldSelection = list_->selectionModel();
    list_->setModel(fresh);
    delete oldSelection;
    delete listModel_;
    listModel_ = fresh;
    list_->setRootIndex(listModel_->index(folder));
    // The new selection model needs the forwarding connection again.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LocalFileView::selectionChanged);
    for (const QString& name : names) {
        const QModelIndex index = listModel_->index(folder + '/' + name);
        // Names no longer on the disk give invalid indexes and are skipped.
        if (index.isValid())
            list_->selectionModel()->select(index, QItemSelectionModel::Select |
                                                       QItemSelectionModel::Rows);
    }
    emit selectionChanged();
}

void LocalFileView::ShowFind() {
    find_->show();
    find_->setFocus();
    find_->selectAll();
}

void LocalFileView::RxSpeedButton6Click() {
    // The tree's hidden state decides, and the button's check follows it, so the two stay in step.
    const bool show = tree_->isHidden();
    tree_->setVisible(show);
    treeButton_->setChecked(show);
    if (show) {
        tree_->scrollTo(tree_->currentIndex());
        tree_->setFocus();
    } else {
        list_->setFocus();
    }
}

bool LocalFileView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::Resize) {
        // The resize is not consumed; the list still handles it itself.
        FitNameColumn();
    } else if (watched == find_ && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape ends the search: every entry shows again.
        find_->clear();
        find_->hide();
        list_->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LocalFileView::FitNameColumn() {
    int others = 0;
    // Every column from 1 up counts, however many the model has.
    for (int column = 1; column < listModel_->columnCount(); ++column)
        others += list_->columnWidth(column);
    list_->setColumnWidth(0, NameColumnWidth(list_->width(), others,
                                             style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
}

// A folder typed or chosen in the path box; anything else puts the shown
// folder back.
void LocalFileView::ComboLocalEntered() {
    // Ignores the path box's signals while ShowFolder is updating it.
    if (moving_)
        return;
    const QString typed = combo_->currentText().trimmed();
    // Text that is not an existing folder leaves the view where it was and puts its path back in
    // the edit line.
    if (!ShowFolder(typed))
        combo_->setEditText(Folder());
    list_->setFocus();
}

void LocalFileView::TreeFolderChosen(const QModelIndex& index) {
    // ShowFolder sets the tree's current index itself; moving_ keeps that from coming back here.
    if (moving_ || !index.isValid())
        return;
    ShowFolder(treeModel_->filePath(index));
}

void LocalFileView::ListActivated(const QModelIndex& index) {
    const QString path = listModel_->filePath(index);
    // Folders open in place; every other entry goes out through fileActivated.
    if (listModel_->isDir(index))
        ShowFolder(path);
    else
        emit fileActivated(path);
}

// A text without wildcards finds the names that hold it.
void LocalFileView::ApplyFind(const QString& text) {
    // Example: "log" becomes "*log*", "a?.txt" is used as typed, and an empty box clears the
    // filters so every entry shows again.
    const QString pattern = text.trimmed();
    if (pattern.isEmpty())
        listModel_->setNameFilters({});
    else if (pattern.contains('*') || pattern.contains('?') || pattern.contains('['))
        listModel_->setNameFilters({pattern});
    else
        listModel_->setNameFilters({'*' + pattern + '*'});
}

} // namespace karvelo
