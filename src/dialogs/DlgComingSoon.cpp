/*
 * Shows a fixed, word-wrapped list of planned features with a single OK button that accepts the
 * dialog. The text is kept in the class constant kPlans.
 */
#include "dialogs/DlgComingSoon.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvelo {

const char* const TDlgComingSoon::kPlans =
    "These are on their way to the next versions of Karvelo:\n\n"
    "- the link extractor: pick the links of a saved web page and download them;\n"
    "- the connection optimizer, which tunes the network settings for faster "
    "downloads, with its MTU finder;\n"
    "- the browser filter for current Chromium and Firefox, which hands the links "
    "you click to Karvelo;\n"
    "- translations of the program into other languages.";

TDlgComingSoon::TDlgComingSoon(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgComingSoon");
    setWindowTitle(QStringLiteral("Coming soon"));
    auto* text = new QLabel(QString::fromLatin1(kPlans));
    text->setObjectName("LabelPlans");
    // Plain-text format shows the list exactly as written, with no rich-text interpretation of its
    // characters.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    // The minimum width keeps word wrap from squeezing the label into a tall, narrow column.
    text->setMinimumWidth(380);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    // The button gets a fixed caption and the objectName "OKBtn", the same name the About dialog's
    // OK button uses.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
}

} // namespace karvelo
