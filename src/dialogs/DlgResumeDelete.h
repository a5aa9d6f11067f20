#pragma once

#include "dialogs/HelpContexts.h"
#include "dialogs/OKBottomDlg.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace karvelo {

// Asks what to do with a download's local file that is already on the disk:
// choose another destination, resume it, or delete it first.
class TDlgResumeDelete : public TOKBottomDlg {
    Q_OBJECT
public:
    static constexpr int kHelpContext = help::kFileExists;
    enum class Choice { Another, Resume, Delete };

    explicit TDlgResumeDelete(QWidget* parent = nullptr);

    void SetFile(const QString& path, qint64 size);
    // The checked radio, read after OK.
    Choice Chosen() const;

private:
    QLineEdit* editFile_;
    QLabel* lblSize_;
    QRadioButton* radioAnother_;
    QRadioButton* radioResume_;
    QRadioButton* radioDelete_;
};

} // namespace karvelo
