#pragma once

#include "dialogs/HelpContexts.h"
#include "dialogs/MomentFields.h"
#include "dialogs/OKBottomDlg.h"
#include "model/DateTime.h"
#include "model/Types.h"

#include <functional>

class QRadioButton;

namespace karvelo {

class Prompter;

// Sets when the selected running tasks start: at program start-up, when Run
// is pushed, or on a date at a time that must lie in the future.
class TDlgScheduleAll : public TOKBottomDlg {
    Q_OBJECT
public:
    using Clock = std::function<TDateTime()>;
    static constexpr int kHelpContext = help::kScheduleAll;

    explicit TDlgScheduleAll(Prompter& prompter, Clock clock = Now, QWidget* parent = nullptr);

    // Shows startTime when it lies in the future, else now; "&on " is
    // checked when start is startAt.
    void Preset(TStart start, TDateTime startTime);
    // The choice, read after OK; the time has no seconds.
    TStart Start() const;
    TDateTime StartTime() const;

protected:
    bool CloseQuery(int result) override;

private:
    Prompter& prompter_;
    Clock clock_;
    QRadioButton* radioNowNew_;
    QRadioButton* radioPlay_;
    MomentFields at_;
};

} // namespace karvelo
