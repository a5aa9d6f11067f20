#pragma once

#include "dialogs/OKBottomDlg.h"

class QCheckBox;

namespace karvelo {

// Asks how found files are checked before a search for alternate URLs
// (both boxes) or a check of them ("Check if found files &exist" hidden).
class TDlgChkSrch : public TOKBottomDlg {
    Q_OBJECT
public:
    explicit TDlgChkSrch(QWidget* parent = nullptr);

    QCheckBox& ChkExisting() const { return *chkExisting_; }
    QCheckBox& ChkRemoveNonExisting() const { return *chkRemoveNonExisting_; }

private:
    QCheckBox* chkExisting_;
    QCheckBox* chkRemoveNonExisting_;
};

} // namespace karvelo
