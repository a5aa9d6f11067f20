#pragma once

// The pieces of the options dialog shared by its source files.

#include "dialogs/DlgOptions.h"
#include "dialogs/OrderedList.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace karvelo {

// A list of file patterns with its edit and its "&Add" / "&Set" /
// "&Delete" buttons.
struct TDlgOptions::PatternList {
    QWidget* box;
    QTreeWidget* list;
    QLineEdit* edit;
    bool monitored = false;
};

// A list of search servers with its "Use" box, pointing into one of the
// dialog's private collections, and the catalogues its "Add..." offers.
struct TDlgOptions::ServerList {
    QWidget* box;
    TOrderedList* list;
    QCheckBox* use;
    TSearchCollection* copy;
    std::string standard;
    std::string user;
};

// The four proxy fields of the HTTP or FTP page and its "Use" box.
struct TDlgOptions::ProxyGroup {
    QCheckBox* use;
    std::array<QLineEdit*, 4> fields; // server, port, user, password
};

// Paints the colour buttons and the progress preview from their colours.
void RefreshColourPreview(QObject* dialog);

template <class W> W* TDlgOptions::Find(const char* name) const {
    W* widget = findChild<W*>(QString::fromLatin1(name));
    Q_ASSERT(widget);
    return widget;
}

// The rows of a checked list, in their order.
std::vector<CheckedRow> RowsOf(const QTreeWidget* list);

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

inline std::string S(const QString& text) {
    return text.toStdString();
}

// The item of a private collection a row points to.
template <class Item> Item* ItemOfRow(QTreeWidgetItem* row) {
    return row ? static_cast<Item*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

} // namespace karvelo
