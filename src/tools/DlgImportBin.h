#pragma once

#include "dialogs/HelpContexts.h"
#include "dialogs/OKBottomDlg.h"

#include <vector>

class QTreeWidgetItem;

namespace karvelo {

class ImportList;
class Prompter;
class TOptions;

// "Import tasks" for a task file: one row per task record read from it; the
// user ticks the tasks to add. Rows of tasks already in the Running list
// carry the duplicate mark and cannot be ticked. The records stay the
// caller's.
class TDlgImportBin : public TOKBottomDlg {
    Q_OBJECT
public:
    static constexpr int kHelpContext = help::kImportTasks;
    // The state image of a task already in the Running list.
    static constexpr int kDuplicateImage = 7;

    explicit TDlgImportBin(Prompter& prompter, QWidget* parent = nullptr);

    // A ticked row showing the task; a duplicate's row is marked and
    // unticked instead.
    void AddTask(TOptions& task, bool duplicate);
    // The tasks of the rows ticked and not marked, in list order.
    std::vector<TOptions*> Chosen() const;
    ImportList& ListImport() const { return *listImport_; }
    static bool IsDuplicateRow(const QTreeWidgetItem* item);

private:
    void FillImportRow(QTreeWidgetItem* item, const TOptions& task);
    void RowTicked(QTreeWidgetItem* item, bool ticked);

    Prompter& prompter_;
    ImportList* listImport_;
};

} // namespace karvelo
