/*
 * Shows the worker's message boxes and file dialogs as modal Qt widgets, translating Prompter
 * requests into Qt calls and Qt answers back into MsgButton values or file lists. One table maps
 * buttons both ways. A message box can count down and close itself with a chosen answer. File
 * filters in "Caption|patterns" form become Qt name filters, whose one-based index is passed in
 * and reported back.
 */
#include "dialogs/WidgetPrompter.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace karvelo {

namespace {

struct ButtonPair {
    MsgButton ours;
    QMessageBox::StandardButton qt;
};

// Read in both directions. Its order is the order in which buttons are added to a box. A button
// missing from it falls back to Cancel.
constexpr ButtonPair kButtons[] = {
    {MsgButton::Ok, QMessageBox::Ok},           {MsgButton::Cancel, QMessageBox::Cancel},
    {MsgButton::Yes, QMessageBox::Yes},         {MsgButton::No, QMessageBox::No},
    {MsgButton::Abort, QMessageBox::Abort},     {MsgButton::Retry, QMessageBox::Retry},
    {MsgButton::Ignore, QMessageBox::Ignore},   {MsgButton::YesToAll, QMessageBox::YesToAll},
    {MsgButton::NoToAll, QMessageBox::NoToAll}, {MsgButton::Help, QMessageBox::Help},
};

// Error shows Qt's Critical icon. None, and any value not listed, gives no icon.
QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton QtButtonOf(MsgButton button) {
    for (const auto& b : kButtons)
        if (b.ours == button)
            return b.qt;
    return QMessageBox::Cancel;
}

} // namespace

QStringList NameFiltersOf(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // A caption that names its patterns already ("Text (*.txt)") gets
        // them once, in the form Qt reads.
        QString caption = parts[i];
        if (caption.endsWith(')') && caption.contains('('))
            caption = caption.left(caption.lastIndexOf('(')).trimmed();
        result << QStringLiteral("%1 (%2)").arg(caption, patterns);
    }
    return result;
}

MsgButton WidgetPrompter::Message(const MessageRequest& request) {
    QMessageBox box(IconOf(request.icon), QString::fromStdString(request.title),
                    QString::fromStdString(request.text), QMessageBox::NoButton, parent_);
    // The buttons field is a bit mask of MsgButton values. The default takes effect only if that
    // button is also in the mask.
    for (const auto& b : kButtons)
        if (request.buttons & static_cast<uint32_t>(b.ours)) {
            box.addButton(b.qt);
            if (b.ours == request.defaultButton)
                box.setDefaultButton(b.qt);
        }
    // The timer and its lambdas refer to the local box and left, which live until exec below
    // returns.
    QTimer countdown;
    int left = request.countdownSeconds;
    if (left > 0) {
        const QString text = QString::fromStdString(request.text);
        const QMessageBox::StandardButton timeUp = QtButtonOf(request.timeUpAnswer);
        const auto show = [&box, text, &left] {
            box.setText(QStringLiteral("%1\n\nSeconds left: %2").arg(text).arg(left));
        };
        show();
        countdown.setInterval(1000);
        // With countdownSeconds 3, the box first shows 3, then 2 and 1 on the next ticks. The
        // third tick reaches 0 and ends exec with the time-up answer.
        QObject::connect(&countdown, &QTimer::timeout, &box, [&box, &left, show, timeUp] {
            if (--left > 0)
                show();
            else
                box.done(timeUp);
        });
        countdown.start();
    }
    // exec yields the clicked standard button. Any value not in the table answers Cancel.
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& b : kButtons)
        if (b.qt == clicked)
            return b.ours;
    return MsgButton::Cancel;
}

std::optional<FileDialogResult> WidgetPrompter::ChooseFile(const FileDialogRequest& request) {
    QFileDialog dialog(parent_, QString::fromStdString(request.title),
                       QString::fromStdString(request.initialDir));
    const QStringList filters = NameFiltersOf(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The index is one-based. Out of range keeps Qt's own choice of filter.
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.filterIndex - 1]);
    }
    if (!request.defaultExt.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
    switch (request.kind) {
    case FileDialogKind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles
                                               : QFileDialog::ExistingFile);
        break;
    case FileDialogKind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The option is the inverse of overwritePrompt.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
        break;
    case FileDialogKind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(request.fileName));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    FileDialogResult result;
    for (const QString& f : dialog.selectedFiles())
        result.files.push_back(f.toStdString());
    // indexOf gives -1 when the chosen filter is not among ours, so the result is 0. Otherwise it
    // is the one-based position.
    result.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return result;
}

} // namespace karvelo
