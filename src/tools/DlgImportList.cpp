/*
 * A QTreeWidget shared by the import dialogs. Column clicks go through ListImportColumnClick to
 * SortBy, which stores the tag, moves the header arrow and sorts; Row orders items by their text
 * in the sort column. Any change to column 0 while quiet_ is false, text or icon included, emits
 * rowTicked with the current tick, so a receiver can hear of a row whose tick did not change.
 * SetTicked raises quiet_ so program-made ticks stay silent.
 */
#include "tools/DlgImportList.h"

#include "icons/IconSet.h"

#include <QHeaderView>
#include <utility>

namespace karvelo {
namespace {

// Header images of the sort column.
constexpr int kArrowAscending = 15;
constexpr int kArrowDescending = 16;

class Row : public QTreeWidgetItem {
public:
    // Called only while the list sorts, so treeWidget() is the owning list.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget()->sortColumn();
        return QString::localeAwareCompare(text(column), other.text(column)) < 0;
    }
};

} // namespace

ImportList::ImportList(const QStringList& columns, const QList<int>& widths, QWidget* parent)
    : QTreeWidget(parent) {
    setObjectName("ListImport");
    setColumnCount(columns.size());
    setHeaderLabels(columns);
    // Widths may be fewer than columns; the rest keep the default width.
    for (int column = 0; column < widths.size(); ++column)
        header()->resizeSection(column, widths[column]);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &ImportList::ListImportColumnClick);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0 && !quiet_)
            emit rowTicked(item, Ticked(item));
    });
}

QTreeWidgetItem* ImportList::AddRow() {
    auto* item = new Row;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    SetTicked(item, false);
    addTopLevelItem(item);
    return item;
}

// Column 2 ascending gives the tag 2 + 0x400 = 0x402. Every header icon is cleared first so only
// the sort column shows an arrow.
void ImportList::SortBy(int column, bool ascending) {
    sortTag_ = column + (ascending ? kAscending : 0);
    for (int c = 0; c < columnCount(); ++c)
        headerItem()->setIcon(c, QIcon());
    headerItem()->setIcon(column, icons::RowImage(ascending ? kArrowAscending : kArrowDescending));
    sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// With tag 0x402, clicking column 2 sorts it descending (tag 2), a second click ascending again,
// and column 3 sorts ascending. The initial tag is column 0 ascending, so the first click on
// column 0 sorts it descending.
void ImportList::ListImportColumnClick(int column) {
    const bool sameColumn = (sortTag_ & ~kAscending) == column;
    SortBy(column, !sameColumn || (sortTag_ & kAscending) == 0);
}

void ImportList::SetTicked(QTreeWidgetItem* item, bool ticked) {
    // The previous flag is restored rather than cleared, so a SetTicked nested in another quiet
    // stretch keeps it quiet.
    const bool wasQuiet = std::exchange(quiet_, true);
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    quiet_ = wasQuiet;
}

bool ImportList::Ticked(const QTreeWidgetItem* item) {
    return item->checkState(0) == Qt::Checked;
}

} // namespace karvelo
