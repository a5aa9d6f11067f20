/*
 * Reads a path once through QFileInfo and shows its facts in a form of selectable plain-text
 * labels, with a single Close button. Helpers turn the permission flags into an rwx string. A
 * file's size becomes readable text, and a folder's size is given instead as a count of its direct
 * entries.
 */
#include "dialogs/DlgFileProperties.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvelo {
namespace {

// "rwxr-x---" of the owner, the group and the others.
QString Rights(QFile::Permissions p) {
    // The array's order fixes each flag's column: ReadOwner, WriteOwner and ReadGroup alone give
    // "rw-r-----".
    const std::pair<QFile::Permission, char> bits[] = {
        {QFile::ReadOwner, 'r'}, {QFile::WriteOwner, 'w'}, {QFile::ExeOwner, 'x'},
        {QFile::ReadGroup, 'r'}, {QFile::WriteGroup, 'w'}, {QFile::ExeGroup, 'x'},
        {QFile::ReadOther, 'r'}, {QFile::WriteOther, 'w'}, {QFile::ExeOther, 'x'}};
    QString text;
    for (const auto& [bit, mark] : bits)
        text += p.testFlag(bit) ? QChar(mark) : QChar('-');
    return text;
}

QString Size(const QFileInfo& info) {
    const QLocale locale;
    if (info.isDir()) {
        const QDir dir(info.filePath());
        // Counts only direct entries, hidden and system ones included; NoDotAndDotDot keeps "."
        // and ".." out of the folder count.
        const auto files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System).size();
        const auto folders = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size();
        return QStringLiteral("%1 files, %2 folders").arg(files).arg(folders);
    }
    // For example, 1536 bytes in an English locale give "1.50 KiB (1,536 bytes)".
    return QStringLiteral("%1 (%2 bytes)")
        .arg(locale.formattedDataSize(info.size()), locale.toString(info.size()));
}

QLabel* Value(const char* name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    // Plain text, so a file name containing markup is shown literally.
    label->setTextFormat(Qt::PlainText);
    // Selectable so the user can copy the value.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TDlgFileProperties::TDlgFileProperties(const std::string& path, QWidget* parent) : QDialog(parent) {
    setObjectName("DlgFileProperties");
    const QFileInfo info(QString::fromStdString(path));
    setWindowTitle(QStringLiteral("Properties of ") + info.fileName());
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), Value("LabelName", info.fileName()));
    form->addRow(QStringLiteral("Folder:"), Value("LabelFolder", info.absolutePath()));
    // A folder is named plainly; a file gets the description of the MIME type QMimeDatabase finds
    // for it.
    form->addRow(QStringLiteral("Kind:"),
                 Value("LabelKind", info.isDir()
                                        ? QStringLiteral("Folder")
                                        : QMimeDatabase().mimeTypeForFile(info).comment()));
    form->addRow(info.isDir() ? QStringLiteral("Holds:") : QStringLiteral("Size:"),
                 Value("LabelSize", Size(info)));
    form->addRow(
        QStringLiteral("Changed:"),
        Value("LabelChanged", QLocale().toString(info.lastModified(), QLocale::LongFormat)));
    form->addRow(QStringLiteral("Owner:"), Value("LabelOwner", info.owner()));
    form->addRow(QStringLiteral("Access:"), Value("LabelAccess", Rights(info.permissions())));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setObjectName("BtnClose");
    // The Close button has the reject role, so it ends the dialog through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

} // namespace karvelo
