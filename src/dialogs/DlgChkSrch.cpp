#include "dialogs/DlgChkSrch.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace karvelo {

TDlgChkSrch::TDlgChkSrch(QWidget* parent) : TOKBottomDlg(710, parent) {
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
