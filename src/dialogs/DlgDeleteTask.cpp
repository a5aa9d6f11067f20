/*
 * Lays out the delete question on TOKBottomDlg's body as a label and two boxes, and lets the
 * caller reuse one dialog by resetting the text and the downloaded-files box before each showing.
 */
#include "dialogs/DlgDeleteTask.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvelo {

TDlgDeleteTask::TDlgDeleteTask(QWidget* parent) : TOKBottomDlg(kHelpContext, parent) {
    setObjectName("DlgDeleteTask");
    setWindowTitle(QStringLiteral("Warning"));
    question_ = new QLabel(QString::fromLatin1(kDeleteTasks));
    question_->setObjectName("LabelQuestion");
    chkSEFiles_ = new QCheckBox(QStringLiteral("&delete files from search engines"));
    chkSEFiles_->setObjectName("ChkSEFiles");
    chkSEFiles_->setChecked(true);
    chkDownlFiles_ = new QCheckBox(QStringLiteral("delete downloades &files (for downloads)"));
    chkDownlFiles_->setObjectName("ChkDownlFiles");
    Body()->addWidget(question_);
    Body()->addWidget(chkSEFiles_);
    Body()->addWidget(chkDownlFiles_);
    OKButton()->setFocus();
}

void TDlgDeleteTask::StartQuestion(const QString& text) {
    question_->setText(text);
    // Only this box is reset; the search-files box keeps the user's last choice from one question
    // to the next.
    chkDownlFiles_->setChecked(false);
}

} // namespace karvelo
