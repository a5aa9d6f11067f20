#include "dialogs/DlgResumeDelete.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

QStringList LabelTexts(const QDialog& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

TEST(DlgResumeDelete, ShowsTheFileAndItsSizeWithAnotherDestinationChosen) {
    TDlgResumeDelete dialog;
    dialog.SetFile("/home/me/Downloads/big.iso", 5000000000);

    EXPECT_EQ(dialog.objectName(), "DlgResumeDelete");
    EXPECT_EQ(dialog.windowTitle(), "File already exists");
    const auto* editFile = dialog.findChild<QLineEdit*>("EditFile");
    ASSERT_NE(editFile, nullptr);
    EXPECT_EQ(editFile->text(), "/home/me/Downloads/big.iso");
    EXPECT_TRUE(editFile->isReadOnly());
    EXPECT_FALSE(editFile->hasFrame());
    EXPECT_EQ(dialog.findChild<QLabel*>("LblSize")->text(), "size: 5000000000 bytes");
    const QStringList labels = LabelTexts(dialog);
    EXPECT_TRUE(labels.contains("File"));
    EXPECT_TRUE(labels.contains("already exists on your disk. What should I do:"));
    EXPECT_EQ(dialog.findChild<QRadioButton*>("RadioAnother")->text(),
              "&choose another destination");
    EXPECT_EQ(dialog.findChild<QRadioButton*>("RadioResume")->text(),
              "&resume this file (download the rest)");
    EXPECT_EQ(dialog.findChild<QRadioButton*>("RadioDelete")->text(), "&delete existing file");

    auto* another = dialog.findChild<QRadioButton*>("RadioAnother");
    EXPECT_TRUE(another->isChecked());
    EXPECT_EQ(dialog.focusWidget(), another);
    EXPECT_EQ(dialog.Chosen(), TDlgResumeDelete::Choice::Another);
}

TEST(DlgResumeDelete, OkGivesTheCheckedRadio) {
    const struct {
        const char* radio;
        TDlgResumeDelete::Choice choice;
    } cases[] = {
        {"RadioAnother", TDlgResumeDelete::Choice::Another},
        {"RadioResume", TDlgResumeDelete::Choice::Resume},
        {"RadioDelete", TDlgResumeDelete::Choice::Delete},
    };
    for (const auto& c : cases) {
        TDlgResumeDelete dialog;
        dialog.show();
        dialog.findChild<QRadioButton*>(c.radio)->click();
        dialog.findChild<QPushButton*>("OKBtn")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.radio;
        EXPECT_EQ(dialog.Chosen(), c.choice) << c.radio;
    }
}

} // namespace
} // namespace karvelo
