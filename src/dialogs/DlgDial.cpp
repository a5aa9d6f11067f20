/*
 * Fills a combo box with the given connection names and puts a Properties button beside it. OK and
 * Properties both need a chosen entry, and Properties hands the combo text to the caller's editor
 * callback.
 */
#include "dialogs/DlgDial.h"

#include "model/Text.h"
#include "platform/Prompter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvelo {

TDlgDial::TDlgDial(const std::vector<std::string>& entries, EntryEditor editEntry,
                   Prompter& prompter, QWidget* parent)
    : TOKBottomDlg(0, parent), editEntry_(std::move(editEntry)), prompter_(prompter) {
    setObjectName("DlgDial");
    setWindowTitle(QStringLiteral("Dial-Up connection"));
    comboEntry_ = new QComboBox;
    comboEntry_->setObjectName("ComboEntry");
    comboEntry_->setMinimumContentsLength(24);
    for (const std::string& entry : entries)
        comboEntry_->addItem(QString::fromStdString(entry));
    auto* label = new QLabel(QStringLiteral("&Connect to:"));
    label->setBuddy(comboEntry_);
    auto* properties = new QPushButton(QStringLiteral("&Properties..."));
    properties->setObjectName("BtnProperties");
    // Not an auto-default button, so Enter in the dialog does not open the editor.
    properties->setAutoDefault(false);
    connect(properties, &QPushButton::clicked, this, &TDlgDial::EditEntry);

    auto* row = new QHBoxLayout;
    row->addWidget(comboEntry_, 1);
    row->addWidget(properties);
    Body()->addWidget(label);
    Body()->addLayout(row);
}

std::string TDlgDial::Entry() const {
    return Trimmed(comboEntry_->currentText().toStdString());
}

bool TDlgDial::CloseQuery(int result) {
    // Cancel or close always goes through; OK closes only when EntryChosen passes.
    return result != Accepted || EntryChosen();
}

bool TDlgDial::EntryChosen() {
    // The index is -1 only when the combo is empty, that is when entries was empty.
    if (comboEntry_->currentIndex() >= 0)
        return true;
    prompter_.Error("Please select a connection!", "Error");
    return false;
}

void TDlgDial::EditEntry() {
    // The editor gets the text untrimmed, unlike Entry.
    if (EntryChosen())
        editEntry_(comboEntry_->currentText().toStdString());
}

} // namespace karvelo
