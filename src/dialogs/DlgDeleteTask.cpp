#include "dialogs/DlgDeleteTask.h"

#include "dialogs/OkCancelButtons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvelo {

TDlgDeleteTask::TDlgDeleteTask(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgDeleteTask");
    setWindowTitle(QStringLiteral("Warning"));
    question_ = new QLabel(QString::fromLatin1(kDeleteTasks));
    question_->setObjectName("LabelQuestion");
    chkSEFiles_ = new QCheckBox(QStringLiteral("&delete files from search engines"));
    chkSEFiles_->setObjectName("ChkSEFiles");
    chkSEFiles_->setChecked(true);
    chkDownlFiles_ = new QCheckBox(QStringLiteral("delete downloades &files (for downloads)"));
    chkDownlFiles_->setObjectName("ChkDownlFiles");
    QDialogButtonBox* buttons = OkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question_);
    layout->addWidget(chkSEFiles_);
    layout->addWidget(chkDownlFiles_);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

void TDlgDeleteTask::SetQuestion(const QString& text) {
    question_->setText(text);
}

} // namespace karvelo
