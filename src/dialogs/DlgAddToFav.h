#pragma once

#include "dialogs/HelpContexts.h"
#include "dialogs/OKBottomDlg.h"

#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace karvelo {

class Prompter;

// Chooses the favourites group that tasks are added to; "&New..." adds a
// group to the list (the caller creates the groups added so).
class TDlgAddToFav : public TOKBottomDlg {
    Q_OBJECT
public:
    static constexpr int kHelpContext = help::kAddToFavourites;

    TDlgAddToFav(const std::vector<std::string>& groups, Prompter& prompter,
                 QWidget* parent = nullptr);

    // The row chosen, read after OK: an index into Groups().
    int Chosen() const;
    // The groups in the list's order: the given ones, then those added.
    std::vector<std::string> Groups() const;
    // The groups added with "&New...", in the order they were added.
    const std::vector<std::string>& AddedGroups() const { return added_; }

    // "&New...": asks for a name in "New favorites group" and selects the
    // group of that name, appending it when the list has none.
    void NewGroup();

protected:
    bool CloseQuery(int result) override;

private:
    QTreeWidgetItem* AddGroup(const std::string& name);

    Prompter& prompter_;
    QTreeWidget* listGroups_;
    std::vector<std::string> added_;
};

} // namespace karvelo
