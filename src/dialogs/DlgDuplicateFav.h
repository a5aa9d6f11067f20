#pragma once

#include "dialogs/OKBottomDlg.h"

class QRadioButton;

namespace karvelo {

// Asks what to do with a new favourite that does the same work as one
// already in its group: add it beside the old one, or replace the old one.
class TDlgDuplicateFav : public TOKBottomDlg {
    Q_OBJECT
public:
    enum class Choice { Add, Replace };
    static constexpr const char* kQuestion =
        "In this favourites group is another task doing\r\nTHE SAME work. Do You wish to:";

    explicit TDlgDuplicateFav(QWidget* parent = nullptr);

    // The checked radio, read after OK.
    Choice Chosen() const;

private:
    QRadioButton* radioReplace_;
};

} // namespace karvelo
