#pragma once

#include "model/Options.h"

#include <QTreeWidget>
#include <QWidget>
#include <string>
#include <vector>

class QLineEdit;
class QToolBar;

namespace karvelo {

// The list of a task's alternate addresses: a check box per row (the
// entry's Enabled), the columns "Name", "Size" and "Ping", an image for a
// server that resumes or does not, sorted by a header click. Ctrl+A selects
// every row, or none when every row is selected.
class AlternateListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit AlternateListView(const QString& objectName, QWidget* parent = nullptr);

    // The sort state: the column in the low bits, 0x400 for ascending.
    static constexpr int kAscending = 0x400;
    int SortTag() const { return sortTag_; }
    void SortBy(int column, bool ascending);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void HeaderClicked(int column);
    int sortTag_ = kAscending;
};

// The second page of an information panel: its toolbar, the edit box of an
// address and the list of the task's alternates. Selecting a row copies its
// address into the edit box; ticking a row's box reports the new state.
class AlternatePage : public QWidget {
    Q_OBJECT
public:
    // prefix names the controls: "Run", "Finished" or "Favourites".
    explicit AlternatePage(const QString& prefix, QWidget* parent = nullptr);

    QToolBar& Toolbar() const { return *toolbar_; }
    QLineEdit& Edit() const { return *edit_; }
    AlternateListView& List() const { return *list_; }

    // Rebuilds the rows from the task's entries (none for no task), sorted,
    // and selects the rows of select, else the first row. The edit box is
    // left as it is.
    void ShowEntries(const TOptions* task, const std::vector<std::string>& select);
    int RowCount() const;
    // Rows in list order, and the full address a row shows.
    std::vector<int> SelectedRows() const;
    std::vector<std::string> SelectedAddresses() const;
    std::string AddressAt(int row) const;
    // The row of the address (scheme, host and path in lower case); -1.
    int RowOf(const std::string& address) const;
    bool CheckedAt(int row) const;
    // Selects the row (the edit box takes its address).
    void SelectRow(int row);
    // The edit box takes the selected row's address, or empties.
    void CopySelectionToEdit();
    // Ticks or clears the box of the address's row, reporting nothing.
    void SetChecked(const std::string& address, bool checked);
    // Whether the rows show the entries' passwords (else hidden); the next
    // ShowEntries follows it.
    void SetPasswordsShown(bool shown) { passwordsShown_ = shown; }

signals:
    // The user ticked or cleared a row's box.
    void entryChecked(const std::string& address, bool checked);

private:
    QToolBar* toolbar_;
    QLineEdit* edit_;
    AlternateListView* list_;
    bool filling_ = false;
    bool passwordsShown_ = false;
};

} // namespace karvelo
