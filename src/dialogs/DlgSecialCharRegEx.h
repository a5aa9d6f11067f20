#pragma once

#include "dialogs/OKBottomDlg.h"

class QCheckBox;
class QLabel;

namespace karvelo {

// Warns that a file pattern holds one of the set characters [ ] ! ^ and
// asks whether to take it; its box switches the warning off.
class TDlgSecialCharRegEx : public TOKBottomDlg {
    Q_OBJECT
public:
    explicit TDlgSecialCharRegEx(QWidget* parent = nullptr);

    void SetPattern(const QString& pattern);
    // "Dont &show this message again" ticked.
    bool DontShowAgain() const;

private:
    QLabel* pattern_;
    QCheckBox* chkDontShow_;
};

} // namespace karvelo
