/*
 * Builds a dialog with a line edit, another button and the box from OkCancelButtons. Focus passes
 * through the other button and back to the edit, and pressing Return in the edit must still accept
 * the dialog.
 */
#include "dialogs/OkCancelButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

// Return presses OK also after the focus has been on another button.
TEST(OkCancelButtons, ReturnPressesOkWhereverTheFocusHasBeen) {
    QDialog dialog;
    auto* edit = new QLineEdit;
    auto* other = new QPushButton("Other");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(other);
    layout->addWidget(OkCancelButtons(&dialog));
    dialog.show();
    // The wait for the window lets focus and key events reach the widgets.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    other->setFocus();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace karvelo
