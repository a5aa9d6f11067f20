#pragma once

#include "dialogs/HelpContexts.h"
#include "dialogs/OKBottomDlg.h"

class QCheckBox;
class QLabel;

namespace karvelo {

// The question before tasks (or a favourites group) are deleted, with the
// choice to delete their files too. One instance lives for the program's
// run: the search-files box keeps its state from one use to the next, the
// downloaded-files box starts unticked with every question, so files are
// removed only when that is chosen each time.
class TDlgDeleteTask : public TOKBottomDlg {
    Q_OBJECT
public:
    static constexpr int kHelpContext = help::kDeleteTasks;
    static constexpr const char* kDeleteTasks = "Do you wish to delete selected tasks?";
    static constexpr const char* kDeleteGroup = "Do you wish to delete whole GROUP?";

    explicit TDlgDeleteTask(QWidget* parent = nullptr);

    // A new question: its text, and the downloaded-files box unticked.
    void StartQuestion(const QString& text);
    QCheckBox& ChkSEFiles() const { return *chkSEFiles_; }
    QCheckBox& ChkDownlFiles() const { return *chkDownlFiles_; }

private:
    QLabel* question_;
    QCheckBox* chkSEFiles_;
    QCheckBox* chkDownlFiles_;
};

} // namespace karvelo
