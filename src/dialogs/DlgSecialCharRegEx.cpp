/*
 * Shows a file pattern, says it holds one of [ ] ! ^, and asks whether to continue. The caller
 * sets the pattern with SetPattern before showing the dialog, then reads the OK or cancel result
 * and DontShowAgain.
 */
#include "dialogs/DlgSecialCharRegEx.h"

#include "dialogs/HelpContexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace karvelo {

TDlgSecialCharRegEx::TDlgSecialCharRegEx(QWidget* parent)
    : TOKBottomDlg(help::kPatternCheck, parent) {
    setObjectName("DlgSecialCharRegEx");
    setWindowTitle(QStringLiteral("Special text pattern"));
    pattern_ = new QLabel;
    pattern_->setObjectName("LabelPattern");
    // As plain text, the pattern's characters are shown as typed and never read as markup.
    pattern_->setTextFormat(Qt::PlainText);
    chkDontShow_ = new QCheckBox(QStringLiteral("Dont &show this message again"));
    chkDontShow_->setObjectName("ChkDontShow");
    QVBoxLayout* layout = Body();
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Expression")));
    line->addWidget(pattern_, 1);
    layout->addLayout(line);
    layout->addWidget(new QLabel(QStringLiteral("contains special characters - one of [ ] ! ^")));
    layout->addWidget(new QLabel(QStringLiteral("Do You wish to continue ?")));
    layout->addWidget(chkDontShow_);
    // The checkbox takes the first focus rather than the buttons.
    chkDontShow_->setFocus();
}

void TDlgSecialCharRegEx::SetPattern(const QString& pattern) {
    pattern_->setText(pattern);
}

bool TDlgSecialCharRegEx::DontShowAgain() const {
    return chkDontShow_->isChecked();
}

} // namespace karvelo
