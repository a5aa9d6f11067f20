#include "dialogs/DlgResumeDelete.h"

#include "dialogs/OkCancelButtons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace karvelo {

namespace {

QRadioButton* Radio(const char* name, const QString& caption) {
    auto* radio = new QRadioButton(caption);
    radio->setObjectName(name);
    return radio;
}

} // namespace

TDlgResumeDelete::TDlgResumeDelete(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgResumeDelete");
    setWindowTitle(QStringLiteral("File already exists"));
    editFile_ = new QLineEdit;
    editFile_->setObjectName("EditFile");
    editFile_->setReadOnly(true);
    editFile_->setFrame(false);
    lblSize_ = new QLabel;
    lblSize_->setObjectName("LblSize");
    radioAnother_ = Radio("RadioAnother", QStringLiteral("&choose another destination"));
    radioAnother_->setChecked(true);
    radioResume_ = Radio("RadioResume", QStringLiteral("&resume this file (download the rest)"));
    radioDelete_ = Radio("RadioDelete", QStringLiteral("&delete existing file"));
    QDialogButtonBox* buttons = OkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("File")));
    layout->addWidget(editFile_);
    layout->addWidget(lblSize_);
    layout->addWidget(new QLabel(QStringLiteral("already exists on your disk. What should I do:")));
    layout->addWidget(radioAnother_);
    layout->addWidget(radioResume_);
    layout->addWidget(radioDelete_);
    layout->addWidget(buttons);
    radioAnother_->setFocus();
}

void TDlgResumeDelete::SetFile(const QString& path, qint64 size) {
    editFile_->setText(path);
    editFile_->setCursorPosition(0);
    lblSize_->setText(QStringLiteral("size: %1 bytes").arg(size));
}

TDlgResumeDelete::Choice TDlgResumeDelete::Chosen() const {
    if (radioResume_->isChecked())
        return Choice::Resume;
    if (radioDelete_->isChecked())
        return Choice::Delete;
    return Choice::Another;
}

} // namespace karvelo
