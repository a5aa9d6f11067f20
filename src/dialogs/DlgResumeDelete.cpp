/*
 * Builds the dialog that shows a local file already on the disk with its size, and offers three
 * radios for what to do with it. The caller fills it through SetFile, runs it, and after OK reads
 * Chosen, which turns the checked radio into the Choice the caller acts on.
 */
#include "dialogs/DlgResumeDelete.h"

#include "dialogs/ControlMakers.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace karvelo {

TDlgResumeDelete::TDlgResumeDelete(QWidget* parent) : TOKBottomDlg(kHelpContext, parent) {
    setObjectName("DlgResumeDelete");
    setWindowTitle(QStringLiteral("File already exists"));
    editFile_ = new QLineEdit;
    editFile_->setObjectName("EditFile");
    // A read-only edit without a frame shows the path like a label, but a long path can still be
    // scrolled and copied.
    editFile_->setReadOnly(true);
    editFile_->setFrame(false);
    lblSize_ = new QLabel;
    lblSize_->setObjectName("LblSize");
    radioAnother_ = controls::Radio("RadioAnother", QStringLiteral("&choose another destination"));
    // Another destination starts checked, so OK without a change gives Choice::Another and neither
    // resumes nor deletes.
    radioAnother_->setChecked(true);
    radioResume_ =
        controls::Radio("RadioResume", QStringLiteral("&resume this file (download the rest)"));
    radioDelete_ = controls::Radio("RadioDelete", QStringLiteral("&delete existing file"));
    Body()->addWidget(new QLabel(QStringLiteral("File")));
    Body()->addWidget(editFile_);
    Body()->addWidget(lblSize_);
    Body()->addWidget(new QLabel(QStringLiteral("already exists on your disk. What should I do:")));
    Body()->addWidget(radioAnother_);
    Body()->addWidget(radioResume_);
    Body()->addWidget(radioDelete_);
    radioAnother_->setFocus();
}

void TDlgResumeDelete::SetFile(const QString& path, qint64 size) {
    editFile_->setText(path);
    // setText leaves the cursor at the end, so this line is what makes a long path show its start
    // rather than its tail.
    editFile_->setCursorPosition(0);
    lblSize_->setText(QStringLiteral("size: %1 bytes").arg(size));
}

TDlgResumeDelete::Choice TDlgResumeDelete::Chosen() const {
    if (radioResume_->isChecked())
        return Choice::Resume;
    if (radioDelete_->isChecked())
        return Choice::Delete;
    // The fallback covers both the first radio being checked and no radio being checked.
    return Choice::Another;
}

} // namespace karvelo
