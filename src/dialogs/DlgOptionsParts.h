#pragma once

// The pieces of the options dialog shared by its source files.

#include "dialogs/DlgOptions.h"
#include "dialogs/OptionsPatternList.h"
#include "dialogs/OptionsProxyGroup.h"
#include "dialogs/OptionsServerList.h"
#include "dialogs/OrderedList.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace karvelo {

// A list of search servers with its "Use" box, pointing into one of the
// dialog's private collections, and the catalogues its "Add..." offers.
struct TDlgOptions::ServerList {
    TOrderedList* list;
    QCheckBox* use;
    TSearchCollection* copy;
    std::string standard;
    std::string user;
};

// Paints the colour buttons and the progress preview from their colours.
void RefreshColourPreview(const DlgOptionsControls& c);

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
