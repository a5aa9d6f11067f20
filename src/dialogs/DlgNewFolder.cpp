#include "dialogs/DlgNewFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace karvelo {

TDlgNewFolder::TDlgNewFolder(QWidget* parent) : TOKBottomDlg(0, parent) {
    setObjectName("DlgNewFolder");
    setWindowTitle(QStringLiteral("Create new folder"));
    edit1_ = new QLineEdit;
    edit1_->setObjectName("Edit1");
    auto* label = new QLabel(QStringLiteral("Enter the name for new &folder:"));
    label->setBuddy(edit1_);
    Body()->addWidget(label);
    Body()->addWidget(edit1_);
    edit1_->setFocus();
}

std::string TDlgNewFolder::Name() const {
    return edit1_->text().toStdString();
}

} // namespace karvelo
