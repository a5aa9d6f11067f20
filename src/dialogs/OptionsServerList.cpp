/*
 * Builds one block of the options dialog: a "Use" check box above a two-column server list, the
 * list's Up and Down buttons beside it, and a row of Add, Edit and Delete buttons below. The three
 * lower buttons only re-emit their clicks as signals, so the owning dialog does the editing
 * through List().
 */
#include "dialogs/OptionsServerList.h"

#include "dialogs/ControlMakers.h"
#include "dialogs/OrderedList.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>

namespace karvelo {

using namespace controls;

OptionsServerList::OptionsServerList(const char* listName, const char* useName,
                                     const QString& useCaption, const char* buttonPrefix,
                                     QWidget* parent)
    : QWidget(parent), list_(new TOrderedList), use_(Check(useName, useCaption)) {
    list_->setObjectName(listName);
    list_->setHeaderLabels({QStringLiteral("Server"), QStringLiteral("Comments")});
    // Only the Server column gets a starting width of 240 pixels.
    list_->header()->resizeSection(0, 240);
    const std::string prefix(buttonPrefix);
    QPushButton* add = Button((prefix + "Add").c_str(), QStringLiteral("Add..."));
    QPushButton* edit = Button((prefix + "Edit").c_str(), QStringLiteral("Edit..."));
    QPushButton* del = Button((prefix + "Delete").c_str(), QStringLiteral("Delete..."));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(use_, 0, 0, 1, 2);
    layout->addWidget(list_, 1, 0);
    // The move buttons take the same prefix, so their objectNames are prefix + "Up" and prefix +
    // "Down".
    layout->addWidget(MoveButtons(list_, buttonPrefix), 1, 1);
    layout->addLayout(Row({add, edit, del}), 2, 0, 1, 2);
    connect(add, &QPushButton::clicked, this, &OptionsServerList::AddRequested);
    connect(edit, &QPushButton::clicked, this, &OptionsServerList::EditRequested);
    connect(del, &QPushButton::clicked, this, &OptionsServerList::DeleteRequested);
}

} // namespace karvelo
