#pragma once

#include <QDialog>

namespace karvelo {

// The window "Coming soon": what the next versions of the program will
// bring, and an "OK" button.
class TDlgComingSoon : public QDialog {
    Q_OBJECT
public:
    explicit TDlgComingSoon(QWidget* parent = nullptr);

    static const char* const kPlans;
};

} // namespace karvelo
