/*
 * Shows the duplicate question with two radios, with Add checked at first, and maps the checked
 * one to Choice after OK.
 */
#include "dialogs/DlgDuplicateFav.h"

#include "dialogs/ControlMakers.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace karvelo {

TDlgDuplicateFav::TDlgDuplicateFav(QWidget* parent) : TOKBottomDlg(0, parent) {
    setObjectName("DlgDuplicateFav");
    setWindowTitle(QStringLiteral("Duplicate task"));
    QRadioButton* radioAdd =
        controls::Radio("RadioAdd", QStringLiteral("add new task (duplicate)"));
    radioAdd->setChecked(true);
    radioReplace_ = controls::Radio("RadioReplace", QStringLiteral("replace old task"));
    Body()->addWidget(new QLabel(QString::fromLatin1(kQuestion)));
    Body()->addWidget(radioAdd);
    Body()->addWidget(radioReplace_);
}

TDlgDuplicateFav::Choice TDlgDuplicateFav::Chosen() const {
    // The add radio is not kept, so any state where Replace is unchecked reads as Add.
    return radioReplace_->isChecked() ? Choice::Replace : Choice::Add;
}

} // namespace karvelo
