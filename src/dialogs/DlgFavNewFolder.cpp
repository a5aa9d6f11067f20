#include "dialogs/DlgFavNewFolder.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace karvelo {

TDlgFavNewFolder::TDlgFavNewFolder(QWidget* parent) : TOKBottomDlg(0, parent) {
    setObjectName("DlgFavNewFolder");
    setWindowTitle(QStringLiteral("New favorites group"));
    editName_ = new QLineEdit;
    editName_->setObjectName("EditNewFavFolder");
    auto* label = new QLabel(QStringLiteral("Enter the name for new &group:"));
    label->setBuddy(editName_);
    Body()->addWidget(label);
    Body()->addWidget(editName_);
    editName_->setFocus();
}

std::string TDlgFavNewFolder::Name() const {
    return editName_->text().toStdString();
}

void TDlgFavNewFolder::changeEvent(QEvent* event) {
    TOKBottomDlg::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        editName_->setFocus();
}

} // namespace karvelo
