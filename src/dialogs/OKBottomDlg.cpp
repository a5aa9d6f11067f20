/*
 * Base dialog that puts a body layout for subclasses above an OK/Cancel box, adds a Help button
 * when the help context is non-zero, and routes every close through CloseQuery, which subclasses
 * override to keep the dialog open.
 */
#include "dialogs/OKBottomDlg.h"

#include "dialogs/HelpTopic.h"
#include "dialogs/OkCancelButtons.h"
#include "platform/Prompter.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace karvelo {

TOKBottomDlg::TOKBottomDlg(int helpContext, QWidget* parent)
    : QDialog(parent), helpContext_(helpContext) {
    auto* layout = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    layout->addLayout(body_);
    // OkCancelButtons connects the box to accept and reject, which both end in done, so both pass
    // through CloseQuery.
    buttons_ = OkCancelButtons(this);
    if (helpContext_ != 0) {
        QPushButton* help = buttons_->addButton(QDialogButtonBox::Help);
        help->setText(QStringLiteral("&Help"));
        help->setObjectName("HelpBtn");
        connect(buttons_, &QDialogButtonBox::helpRequested, this,
                [this] { ShowHelpTopic(helpContext_); });
    }
    layout->addWidget(buttons_);
}

void TOKBottomDlg::done(int result) {
    // When CloseQuery says false, done is not forwarded and the dialog stays open.
    if (CloseQuery(result))
        QDialog::done(result);
}

QPushButton* TOKBottomDlg::OKButton() const {
    return buttons_->button(QDialogButtonBox::Ok);
}

QPushButton* TOKBottomDlg::CancelButton() const {
    return buttons_->button(QDialogButtonBox::Cancel);
}

bool TOKBottomDlg::CloseQuery(int) {
    return true;
}

void TOKBottomDlg::showEvent(QShowEvent* event) {
    constexpr int kTitleBarButtons = 160;
    // A title 200 pixels wide, for example, raises the minimum width to at least 360; a larger
    // existing minimum is kept.
    setMinimumWidth(std::max(minimumWidth(),
                             fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarButtons));
    QDialog::showEvent(event);
}

} // namespace karvelo
