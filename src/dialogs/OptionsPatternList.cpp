/*
 * A composite widget: a flat, header-less tree list across two columns, above a line edit and a
 * row of Add/Set/Delete buttons. The buttons only emit signals; Add and Set share AddRequested
 * with a replace flag, and the owning dialog makes the list changes. Making a row current copies
 * its first column into the edit.
 */
#include "dialogs/OptionsPatternList.h"

#include "dialogs/ControlMakers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace karvelo {

using namespace controls;

OptionsPatternList::OptionsPatternList(const char* listName, const char* editName,
                                       const char* buttonPrefix, QWidget* parent)
    : QWidget(parent), list_(new QTreeWidget), edit_(controls::Edit(editName)) {
    list_->setObjectName(listName);
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    // Button objectNames come from the prefix: prefix "Mask" gives "MaskAdd", "MaskSet" and
    // "MaskDelete".
    const std::string prefix(buttonPrefix);
    QPushButton* add = Button((prefix + "Add").c_str(), QStringLiteral("&Add"));
    QPushButton* set = Button((prefix + "Set").c_str(), QStringLiteral("&Set"));
    QPushButton* del = Button((prefix + "Delete").c_str(), QStringLiteral("&Delete"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_, 0, 0, 1, 2);
    layout->addWidget(edit_, 1, 0);
    layout->addLayout(Row({add, set, del}, false), 1, 1);
    connect(add, &QPushButton::clicked, this, [this] { emit AddRequested(false); });
    connect(set, &QPushButton::clicked, this, [this] { emit AddRequested(true); });
    connect(del, &QPushButton::clicked, this, &OptionsPatternList::DeleteRequested);
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) {
        // The row is null when no item is current any more, for example after the list is cleared;
        // the edit then keeps its text.
        if (row)
            edit_->setText(row->text(0));
    });
}

} // namespace karvelo
