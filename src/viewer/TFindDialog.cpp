/*
 * Builds the find dialog's widgets and exposes the phrase and the two options to the caller, which
 * reacts to the findNext signal. The Find Next button forwards its click as findNext instead of
 * accepting, so the dialog stays open between searches; Cancel rejects and hides it.
 */
#include "viewer/TFindDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace karvelo {

TFindDialog::TFindDialog(QWidget* parent)
    : QDialog(parent), text_(new QLineEdit), matchCase_(new QCheckBox(tr("Match &case"))),
      wholeWord_(new QCheckBox(tr("Match &whole word only"))) {
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(tr("Find"));
    text_->setObjectName(QStringLiteral("FindText"));
    auto* label = new QLabel(tr("Fi&nd what:"));
    label->setBuddy(text_);

    // The direction box is built with Down checked and then disabled, so it only shows that
    // searches run downwards.
    auto* direction = new QGroupBox(tr("Direction"));
    auto* up = new QRadioButton(tr("&Up"));
    auto* down = new QRadioButton(tr("&Down"));
    down->setChecked(true);
    auto* directionLayout = new QVBoxLayout(direction);
    directionLayout->addWidget(up);
    directionLayout->addWidget(down);
    direction->setEnabled(false);

    auto* buttons = new QDialogButtonBox;
    QPushButton* next = buttons->addButton(tr("&Find Next"), QDialogButtonBox::AcceptRole);
    next->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(next, &QPushButton::clicked, this, &TFindDialog::findNext);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(text_, 0, 1);
    layout->addWidget(matchCase_, 1, 0, 1, 2);
    layout->addWidget(wholeWord_, 2, 0, 1, 2);
    layout->addWidget(direction, 3, 0, 1, 2);
    // The buttons take the third column across all four rows, aligned to the top.
    layout->addWidget(buttons, 0, 2, 4, 1, Qt::AlignTop);
}

QString TFindDialog::FindText() const {
    return text_->text();
}

void TFindDialog::SetFindText(const QString& text) {
    text_->setText(text);
}

bool TFindDialog::MatchCase() const {
    // A disabled box reads as unchecked, so the binary view's search gets neither option even if
    // the box is still ticked.
    return matchCase_->isEnabled() && matchCase_->isChecked();
}

bool TFindDialog::WholeWord() const {
    return wholeWord_->isEnabled() && wholeWord_->isChecked();
}

void TFindDialog::SetCaseAndWordEnabled(bool enabled) {
    matchCase_->setEnabled(enabled);
    wholeWord_->setEnabled(enabled);
}

} // namespace karvelo
