#pragma once

#include "dialogs/HelpContexts.h"
#include "dialogs/OKBottomDlg.h"

class QCheckBox;
class QLabel;

namespace karvelo {

// The question before tasks (or a favourites group) are deleted, with the
// choice to delete their files too. One instance lives for the program's
// run, so its check boxes keep their state from one use to the next.
class TDlgDeleteTask : public TOKBottomDlg {
    Q_OBJECT
public:
    static constexpr int kHelpContext = help::kDeleteTasks;
    static constexpr const char* kDeleteTasks = "Do you wish to delete selected tasks?";
    static constexpr const char* kDeleteGroup = "Do you wish to delete whole GROUP?";

    explicit TDlgDeleteTask(QWidget* parent = nullptr);

    void SetQuestion(const QString& text);
    QCheckBox& ChkSEFiles() const { return *chkSEFiles_; }
    QCheckBox& ChkDownlFiles() const { return *chkDownlFiles_; }

private:
    QLabel* question_;
    QCheckBox* chkSEFiles_;
    QCheckBox* chkDownlFiles_;
};

} // namespace karvelo
