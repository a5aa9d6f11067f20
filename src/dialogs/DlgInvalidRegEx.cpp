/*
 * Shows a bad pattern in a label between fixed texts; the caller sets it with SetPattern before
 * exec, and the base gets help::kPatternCheck as its help context.
 */
#include "dialogs/DlgInvalidRegEx.h"

#include "dialogs/HelpContexts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace karvelo {

TDlgInvalidRegEx::TDlgInvalidRegEx(QWidget* parent) : TOKBottomDlg(help::kPatternCheck, parent) {
    setObjectName("DlgInvalidRegEx");
    setWindowTitle(QStringLiteral("Invalid match pattern"));
    pattern_ = new QLabel;
    pattern_->setObjectName("LabelPattern");
    // Plain text, so characters such as < in the pattern are not read as markup.
    pattern_->setTextFormat(Qt::PlainText);
    QVBoxLayout* layout = Body();
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Expression:")));
    line->addWidget(pattern_, 1);
    layout->addLayout(line);
    layout->addWidget(new QLabel(
        QStringLiteral("is not valid. If you want to learn pattern syntax press Help.")));
}

void TDlgInvalidRegEx::SetPattern(const QString& pattern) {
    pattern_->setText(pattern);
}

} // namespace karvelo
