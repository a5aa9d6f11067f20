/*
 * Dialog for choosing a favourites group. The list is filled from the given names, and row order
 * matches Groups(), so Chosen() indexes into it. "&New..." asks for a name through
 * TDlgFavNewFolder, trims it, and then selects either an existing group with that exact name or a
 * newly appended one that is also recorded in added_. CloseQuery checks only OK, and requires at
 * least one group and a selection.
 */
#include "dialogs/DlgAddToFav.h"

#include "dialogs/DlgFavNewFolder.h"
#include "model/Text.h"
#include "platform/Prompter.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace karvelo {

TDlgAddToFav::TDlgAddToFav(const std::vector<std::string>& groups, Prompter& prompter,
                           QWidget* parent)
    : TOKBottomDlg(kHelpContext, parent), prompter_(prompter) {
    setObjectName("DlgAddToFav");
    setWindowTitle(QStringLiteral("Add to favorites"));
    listGroups_ = new QTreeWidget;
    listGroups_->setObjectName("ListGroups");
    listGroups_->setHeaderLabels({QStringLiteral("Group")});
    listGroups_->setRootIsDecorated(false);
    listGroups_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const std::string& group : groups)
        AddGroup(group);
    // A double-click goes through OK's own click path instead of closing the dialog directly.
    connect(listGroups_, &QTreeWidget::itemDoubleClicked, OKButton(), &QPushButton::click);
    auto* label = new QLabel(QStringLiteral("Please &select a group:"));
    label->setBuddy(listGroups_);

    // ActionRole places the button in the button box without making it accept or reject the
    // dialog.
    QPushButton* newGroup =
        Buttons()->addButton(QStringLiteral("&New..."), QDialogButtonBox::ActionRole);
    newGroup->setObjectName("BtnNew");
    newGroup->setAutoDefault(false);
    connect(newGroup, &QPushButton::clicked, this, &TDlgAddToFav::NewGroup);
    Body()->addWidget(label);
    Body()->addWidget(listGroups_);
}

int TDlgAddToFav::Chosen() const {
    const QList<QTreeWidgetItem*> selected = listGroups_->selectedItems();
    // The result is -1 when nothing is selected. Single selection means that at most one item can
    // be selected.
    return selected.isEmpty() ? -1 : listGroups_->indexOfTopLevelItem(selected.front());
}

std::vector<std::string> TDlgAddToFav::Groups() const {
    std::vector<std::string> groups;
    for (int row = 0; row < listGroups_->topLevelItemCount(); ++row)
        groups.push_back(listGroups_->topLevelItem(row)->text(0).toStdString());
    return groups;
}

void TDlgAddToFav::NewGroup() {
    TDlgFavNewFolder dialog(this);
    if (dialog.exec() != Accepted)
        return;
    // A name of spaces only becomes empty after trimming and is rejected.
    const std::string name = Trimmed(dialog.Name());
    if (name.empty()) {
        prompter_.Error("You should enter category name!", "Empty category name");
        return;
    }
    const QList<QTreeWidgetItem*> found =
        listGroups_->findItems(QString::fromStdString(name), Qt::MatchExactly);
    QTreeWidgetItem* item = found.isEmpty() ? AddGroup(name) : found.front();
    if (found.isEmpty())
        added_.push_back(name);
    listGroups_->setCurrentItem(item);
    listGroups_->scrollToItem(item);
}

bool TDlgAddToFav::CloseQuery(int result) {
    // Any result other than OK, such as Cancel, closes the dialog without checks.
    if (result != Accepted)
        return true;
    // The empty list is tested first, so the user is told to create a group rather than to select
    // one.
    if (listGroups_->topLevelItemCount() == 0) {
        prompter_.Error("Please create a new favorite group!", "Missing group");
        return false;
    }
    if (Chosen() < 0) {
        prompter_.Error("Please select a group!", "Missing group");
        return false;
    }
    return true;
}

QTreeWidgetItem* TDlgAddToFav::AddGroup(const std::string& name) {
    auto* item = new QTreeWidgetItem({QString::fromStdString(name)});
    listGroups_->addTopLevelItem(item);
    return item;
}

} // namespace karvelo
