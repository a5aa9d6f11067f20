#pragma once

#include "dialogs/OKBottomDlg.h"

class QLabel;

namespace karvelo {

// Tells that a file pattern is malformed; the pattern is never taken.
class TDlgInvalidRegEx : public TOKBottomDlg {
    Q_OBJECT
public:
    explicit TDlgInvalidRegEx(QWidget* parent = nullptr);

    void SetPattern(const QString& pattern);

private:
    QLabel* pattern_;
};

} // namespace karvelo
