/*
 * Shows a task's alternate addresses as a toolbar, an edit box and a three-column sortable list
 * with a tick box per row. ShowEntries rebuilds the rows from the task, sorts them with the stored
 * sort tag and selects the rows asked for. Selecting a row copies its address into the edit box,
 * and ticking a row emits entryChecked with its address. The filling_ flag suppresses both of
 * these while the page changes rows itself. Rows are found by address through AltMatchKey.
 */
#include "mainwindow/AlternatePage.h"

#include "core/AlternateEntries.h"
#include "core/AlternateRules.h"
#include "icons/IconSet.h"
#include "mainwindow/RowList.h"
#include "model/Text.h"

#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace karvelo {
namespace {

// Name, Size and Ping; SortBy rejects any stored column outside 0..2.
constexpr int kColumns = 3;
// Header images of the sort column, as in the task lists.
constexpr int kArrowAscending = 15;
constexpr int kArrowDescending = 16;

// A row compares by the list's sort column: the addresses in the user's
// locale, the sizes and ping times as numbers ("?" and "N/A" last).
class AltItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem& other) const override {
        // An item outside a tree compares by its first column.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 0) {
            // The collator is built once with the default locale and reused for every comparison.
            static const QCollator collator;
            return collator.compare(text(0), other.text(0)) < 0;
        }
        return AltSortNumber(text(column).toStdString()) <
               AltSortNumber(other.text(column).toStdString());
    }
};

// The image of an entry: none while its size is unknown, else whether the
// server resumes.
QIcon ResumeImage(const TServerItem& entry) {
    if (entry.Size() < 0)
        return {};
    return icons::Named(entry.Resuming() ? "resume-yes" : "resume-no");
}

} // namespace

AlternateListView::AlternateListView(const QString& objectName, QWidget* parent)
    : QTreeWidget(parent) {
    setObjectName(objectName);
    SetUpRowList(*this, {tr("Name"), tr("Size"), tr("Ping")});
    // The address takes the room the numbers leave.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The Size and Ping columns keep fixed widths of 90 and 50 pixels.
    header()->resizeSection(1, 90);
    header()->resizeSection(2, 50);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, &AlternateListView::HeaderClicked);
}

void AlternateListView::SortBy(int column, bool ascending) {
    // A stored column the list does not have falls back to the first.
    if (column < 0 || column >= kColumns) {
        column = 0;
        ascending = true;
    }
    // The column and the direction share one number, so kAscending must not overlap the column
    // values 0..2. For example, column 2 descending is stored as just 2.
    sortTag_ = column | (ascending ? kAscending : 0);
    for (int c = 0; c < kColumns; ++c)
        headerItem()->setIcon(c, QIcon());
    // Only the sort column's header shows an arrow.
    headerItem()->setIcon(column, icons::RowImage(ascending ? kArrowAscending : kArrowDescending));
    sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void AlternateListView::HeaderClicked(int column) {
    // A click on the sorted column reverses the order; a click on another column sorts ascending.
    // For example, column 1 ascending clicked gives descending, clicking it again gives ascending,
    // and clicking column 2 gives column 2 ascending.
    const bool same = (sortTag_ & ~kAscending) == column;
    SortBy(column, !(same && (sortTag_ & kAscending)));
}

void AlternateListView::keyPressEvent(QKeyEvent* event) {
    // Ctrl+A without Shift or Alt toggles the selection. With 3 rows all selected it clears them;
    // with 2 of 3 selected it selects all 3.
    if (event->key() == Qt::Key_A &&
        (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
            Qt::ControlModifier) {
        if (selectedItems().size() == topLevelItemCount())
            clearSelection();
        else
            selectAll();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

AlternatePage::AlternatePage(const QString& prefix, QWidget* parent) : QWidget(parent) {
    setObjectName(prefix + "AlternatePage");
    toolbar_ = new QToolBar;
    toolbar_->setObjectName(prefix + "TBarAlternate");
    toolbar_->setIconSize(QSize(20, 20));
    edit_ = new QLineEdit;
    edit_->setObjectName(prefix + "EditAlternate");
    list_ = new AlternateListView(prefix + "ListAlternate");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar_);
    layout->addWidget(edit_);
    layout->addWidget(list_, 1);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
        // An empty selection leaves the edit text as it was.
        const auto rows = SelectedRows();
        if (!filling_ && !rows.empty())
            edit_->setText(QString::fromStdString(AddressAt(rows.front())));
    });
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // setText and setIcon also emit itemChanged, so only column-0 changes made outside a fill
        // report a tick.
        if (!filling_ && column == 0)
            emit entryChecked(item->text(0).toStdString(), item->checkState(0) == Qt::Checked);
    });
}

void AlternatePage::ShowEntries(const TOptions* task, const std::vector<std::string>& select) {
    filling_ = true;
    {
        // Signals are blocked only while rows are rebuilt. The selection below emits
        // itemSelectionChanged again, and filling_ keeps the edit box out of it.
        const QSignalBlocker quiet(list_);
        list_->clear();
        if (task) {
            for (int index : ShownAltEntries(*task)) {
                const TServerItem& entry = task->AltAdresses().Items(index);
                auto* item = new AltItem;
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setText(0, QString::fromStdString(ShownAltAddress(entry, passwordsShown_)));
                item->setText(1, QString::fromStdString(AltSizeText(entry.Size())));
                item->setText(2, QString::fromStdString(AltPingText(entry.PingTime())));
                item->setCheckState(0, entry.Enabled() ? Qt::Checked : Qt::Unchecked);
                item->setIcon(0, ResumeImage(entry));
                list_->addTopLevelItem(item);
            }
        }
        const int tag = list_->SortTag();
        // The rows are re-sorted by the stored tag after they are all added.
        list_->SortBy(tag & ~AlternateListView::kAscending, tag & AlternateListView::kAscending);
    }
    // The rows of the addresses asked for (the first one current), else
    // the first row.
    std::vector<int> rows;
    for (const std::string& address : select)
        if (const int row = RowOf(address); row >= 0)
            rows.push_back(row);
    // When no asked-for address is shown, the first row is selected; an empty list selects
    // nothing.
    if (rows.empty() && RowCount() > 0)
        rows.push_back(0);
    for (int row : rows) {
        // Select adds each row to the selection without clearing the earlier ones, so every found
        // row ends up selected.
        list_->setCurrentItem(list_->topLevelItem(row), 0,
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (row == rows.front())
            list_->scrollToItem(list_->topLevelItem(row));
    }
    filling_ = false;
}

void AlternatePage::CopySelectionToEdit() {
    const auto rows = SelectedRows();
    // Unlike the selection handler, an empty selection here empties the edit box.
    edit_->setText(rows.empty() ? QString() : QString::fromStdString(AddressAt(rows.front())));
}

std::vector<std::string> AlternatePage::SelectedAddresses() const {
    std::vector<std::string> addresses;
    for (int row : SelectedRows())
        addresses.push_back(AddressAt(row));
    return addresses;
}

int AlternatePage::RowCount() const {
    return list_->topLevelItemCount();
}

std::vector<int> AlternatePage::SelectedRows() const {
    std::vector<int> rows;
    for (QTreeWidgetItem* item : list_->selectedItems())
        rows.push_back(list_->indexOfTopLevelItem(item));
    // selectedItems does not return rows in list order; after sorting, front() is the topmost
    // selected row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string AlternatePage::AddressAt(int row) const {
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    // A row out of range gives an empty string.
    return item ? item->text(0).toStdString() : std::string();
}

bool AlternatePage::CheckedAt(int row) const {
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    return item && item->checkState(0) == Qt::Checked;
}

int AlternatePage::RowOf(const std::string& address) const {
    if (address.empty())
        return -1;
    // Both sides are compared through AltMatchKey, and the first matching row wins.
    const std::string key = AltMatchKey(address);
    for (int row = 0; row < RowCount(); ++row)
        if (AltMatchKey(AddressAt(row)) == key)
            return row;
    return -1;
}

void AlternatePage::SetChecked(const std::string& address, bool checked) {
    // An unknown address gives row -1 and no item. filling_ stops the tick from being reported
    // back through entryChecked.
    if (QTreeWidgetItem* item = list_->topLevelItem(RowOf(address))) {
        filling_ = true;
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        filling_ = false;
    }
}

void AlternatePage::SelectRow(int row) {
    if (QTreeWidgetItem* item = list_->topLevelItem(row)) {
        // A row out of range leaves the selection as it was.
        list_->clearSelection();
        list_->setCurrentItem(item);
        list_->scrollToItem(item);
    }
}

} // namespace karvelo
