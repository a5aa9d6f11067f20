/*
 * Builds the two checkboxes of the found-files options dialog and puts them in the body of the
 * OK-bottom dialog. The caller reads and sets them through ChkExisting and ChkRemoveNonExisting.
 */
#include "dialogs/DlgChkSrch.h"

#include "dialogs/HelpContexts.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace karvelo {

TDlgChkSrch::TDlgChkSrch(QWidget* parent) : TOKBottomDlg(help::kTaskStandard, parent) {
    setObjectName("DlgChkSrch");
    setWindowTitle(QStringLiteral("Options"));
    chkExisting_ = new QCheckBox(QStringLiteral("Check if found files &exist"));
    chkExisting_->setObjectName("ChkExisting");
    chkRemoveNonExisting_ = new QCheckBox(QStringLiteral("&Remove nonexisting files"));
    chkRemoveNonExisting_->setObjectName("ChkRemoveNonExisting");
    QVBoxLayout* layout = Body();
    layout->addWidget(chkExisting_);
    layout->addWidget(chkRemoveNonExisting_);
}

} // namespace karvelo
