#pragma once

#include <QTreeWidget>

namespace karvelo {

// The list of an import dialog: a report view with check boxes and whole-row
// selection that sorts by a clicked column. Its tag holds the sort column
// plus 0x400 for ascending; clicking the sort column again flips the order,
// another column sorts ascending, and the sort column's header shows the
// arrow of its order. Rows compare by their column's text in the user's
// locale.
class ImportList : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kAscending = 0x400;

    ImportList(const QStringList& columns, const QList<int>& widths, QWidget* parent = nullptr);

    // A new row at the end, unticked.
    QTreeWidgetItem* AddRow();
    int SortTag() const { return sortTag_; }
    void SortBy(int column, bool ascending);
    void ListImportColumnClick(int column);
    // Ticks or unticks a row without the tick handlers hearing of it.
    void SetTicked(QTreeWidgetItem* item, bool ticked);
    static bool Ticked(const QTreeWidgetItem* item);

signals:
    // The user ticked or unticked a row.
    void rowTicked(QTreeWidgetItem* item, bool ticked);

private:
    int sortTag_ = kAscending;
    bool quiet_ = false;
};

} // namespace karvelo
