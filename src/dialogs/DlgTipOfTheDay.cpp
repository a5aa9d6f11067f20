/*
 * Reads a tips file into a list of lines and shows them one at a time in a dialog with an
 * information icon, a heading, a "Show tips at startup" box and Next/Close buttons. The
 * constructor builds the layout and then shows the tip at `first`. Next Tip asks ShowTip for the
 * tip after shown_, and ShowTip wraps any index into range, so the first tip follows the last.
 * Shown() and ShowAtStartup() report the current index and the box's state.
 */
#include "dialogs/DlgTipOfTheDay.h"

#include "dialogs/ControlMakers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <fstream>

namespace karvelo {

// When the file cannot be opened, the first getline fails and the result is empty.
std::vector<std::string> ReadTips(const std::string& path) {
    std::vector<std::string> tips;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // Drops the carriage return that a file with CRLF line ends leaves on each line, so such a
        // line is still found empty and no tip ends in '\r'.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() != '#')
            tips.push_back(line);
    }
    return tips;
}

TDlgTipOfTheDay::TDlgTipOfTheDay(std::vector<std::string> tips, int first, bool showAtStartup,
                                 QWidget* parent)
    : QDialog(parent), tips_(std::move(tips)) {
    setObjectName("DlgTipOfTheDay");
    setWindowTitle(QStringLiteral("Tip of the Day"));
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    auto* heading = new QLabel(QStringLiteral("<b>Did you know...</b>"));
    tip_ = new QLabel;
    tip_->setObjectName("LabelTip");
    // Plain text, so a tip that holds markup is shown as typed.
    tip_->setTextFormat(Qt::PlainText);
    tip_->setWordWrap(true);
    tip_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    tip_->setMinimumSize(360, 90);
    auto* text = new QVBoxLayout;
    text->addWidget(heading);
    text->addWidget(tip_, 1);
    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(panel);
    row->addWidget(icon);
    row->addLayout(text, 1);

    showAtStartup_ = controls::Check("ChkShowTips", QStringLiteral("Show tips at &startup"));
    showAtStartup_->setChecked(showAtStartup);
    auto* buttons = new QDialogButtonBox;
    QPushButton* next =
        buttons->addButton(QStringLiteral("&Next Tip"), QDialogButtonBox::ActionRole);
    next->setObjectName("BtnNextTip");
    QPushButton* close = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    close->setObjectName("BtnClose");
    // Close is the default button, so Return closes the dialog rather than moving to the next tip.
    close->setDefault(true);
    connect(next, &QPushButton::clicked, this, &TDlgTipOfTheDay::NextTip);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(showAtStartup_);
    bottom->addWidget(buttons, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(bottom);
    // Called last, because ShowTip writes into tip_, which must exist by then.
    ShowTip(first);
}

void TDlgTipOfTheDay::NextTip() {
    ShowTip(shown_ + 1);
}

bool TDlgTipOfTheDay::ShowAtStartup() const {
    return showAtStartup_->isChecked();
}

void TDlgTipOfTheDay::ShowTip(int index) {
    const int count = static_cast<int>(tips_.size());
    // Wraps any index, negative ones too: with 5 tips, index 7 gives 2 and index -1 gives (-1 + 5)
    // % 5 = 4. With no tips, shown_ stays 0 and the label is left empty instead of indexing an
    // empty vector.
    shown_ = count > 0 ? ((index % count) + count) % count : 0;
    tip_->setText(count > 0 ? QString::fromStdString(tips_[shown_]) : QString());
}

} // namespace karvelo
