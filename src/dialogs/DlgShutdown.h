#pragma once

#include "dialogs/MomentFields.h"
#include "dialogs/OKBottomDlg.h"
#include "model/DateTime.h"

#include <functional>

class QRadioButton;

namespace karvelo {

class Prompter;

// When the computer is turned off: when the work is finished, at a moment
// in the future, or never.
class TDlgShutdown : public TOKBottomDlg {
    Q_OBJECT
public:
    using Clock = std::function<TDateTime()>;
    enum class Plan { OnFinish, At, Never };

    explicit TDlgShutdown(Prompter& prompter, Clock clock = Now, QWidget* parent = nullptr);

    // The current plan and its moment; a moment of 0 (none set) shows today
    // at 12:00.
    void Preset(Plan plan, TDateTime moment);
    // The choice and the moment, read after OK.
    Plan Chosen() const;
    TDateTime Moment() const;

protected:
    // With "&on " checked the dialog closes, with any result, only on a
    // moment in the future.
    bool CloseQuery(int result) override;

private:
    Prompter& prompter_;
    Clock clock_;
    QRadioButton* radioOnFinish_;
    QRadioButton* radioNever_;
    MomentFields at_;
};

} // namespace karvelo
