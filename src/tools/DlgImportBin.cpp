/*
 * Builds the task-file import dialog on an ImportList: each record the caller passes to AddTask
 * becomes a row showing file, comment, web location and disk location, with a pointer to the
 * record and its duplicate state stored on the row. Duplicate rows start unticked with a state
 * icon. When the user ticks one, RowTicked unticks it silently and reports an error. Chosen reads
 * back the records of the ticked rows that are not duplicates, in list order; the pointers are the
 * caller's records, not copies.
 */
#include "tools/DlgImportBin.h"

#include "icons/IconSet.h"
#include "model/Options.h"
#include "platform/Prompter.h"
#include "tools/DlgImportList.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace karvelo {
namespace {

// Both values sit on column 0, so they move with the row when the list is sorted.
constexpr int kTaskRole = Qt::UserRole;
constexpr int kStateRole = Qt::UserRole + 1;

// Everything after the last '/' or '\\', or the whole path when it has neither: "C:\\dl\\a.zip"
// gives "a.zip", and a trailing separator gives "".
std::string AfterLastSeparator(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The "File" column of a task.
std::string FileColumn(const TOptions& task) {
    // Downloads show the remote file's name, uploads the local file's name and searches the whole
    // address; MP3 searches join author, song and album with '/'. Any other type shows nothing.
    switch (task.TaskType()) {
    case TTaskType::tskDownload:
        return AfterLastSeparator(task.WebAddress());
    case TTaskType::tskSearch:
        return task.WebAddress();
    case TTaskType::tskUpload:
        return AfterLastSeparator(task.SaveToFile());
    case TTaskType::tskMP3Search:
        return task.Author() + "/" + task.Song() + "/" + task.Album();
    default:
        return {};
    }
}

// Row image index per task type; downloads and any other type fall to 0.
int RowImage(TTaskType type) {
    switch (type) {
    case TTaskType::tskUpload:
        return 2;
    case TTaskType::tskSearch:
        return 10;
    case TTaskType::tskMP3Search:
        return 14;
    default:
        return 0;
    }
}

// A comment on one line: carriage returns become blanks, line feeds go.
std::string OneLine(std::string comment) {
    // "a\r\nb" gives "a b".
    std::string line;
    for (char c : comment)
        if (c != '\n')
            line += c == '\r' ? ' ' : c;
    return line;
}

} // namespace

TDlgImportBin::TDlgImportBin(Prompter& prompter, QWidget* parent)
    : TOKBottomDlg(kHelpContext, parent), prompter_(prompter) {
    setObjectName("DlgImportBin");
    setWindowTitle(QStringLiteral("Import tasks"));
    // "File" also holds the check box and the task's image.
    listImport_ = new ImportList({QStringLiteral("File"), QStringLiteral("Comment"),
                                  QStringLiteral("Web location"),
                                  QStringLiteral("Location on disk"), QStringLiteral("State")},
                                 {150, 100, 250, 100, 0});
    // Only one row can be selected at a time; the fifth column is hidden at 138 and reserved for
    // state.
    listImport_->setSelectionMode(QAbstractItemView::SingleSelection);
    listImport_->header()->setSectionHidden(4, true);
    // Ticks made through SetTicked are silent, so RowTicked hears only the user's.
    connect(listImport_, &ImportList::rowTicked, this, &TDlgImportBin::RowTicked);
    auto* label = new QLabel(QStringLiteral("Please select which &task to import:"));
    label->setBuddy(listImport_);
    Body()->addWidget(label);
    Body()->addWidget(listImport_, 1);
    resize(600, 360);
}

// The row is still unticked while its text and data are set, so the itemChanged signals these
// raise reach RowTicked as unticks and are ignored. The tick is set last and silently, so a
// duplicate never triggers the error dialog.
void TDlgImportBin::AddTask(TOptions& task, bool duplicate) {
    QTreeWidgetItem* item = listImport_->AddRow();
    FillImportRow(item, task);
    item->setData(0, kTaskRole, QVariant::fromValue(static_cast<void*>(&task)));
    // -1 marks a row that is not a duplicate; IsDuplicateRow matches only kDuplicateImage.
    item->setData(0, kStateRole, duplicate ? kDuplicateImage : -1);
    if (duplicate)
        item->setIcon(0, icons::StateImage(kDuplicateImage));
    listImport_->SetTicked(item, !duplicate);
}

void TDlgImportBin::FillImportRow(QTreeWidgetItem* item, const TOptions& task) {
    item->setText(0, QString::fromStdString(FileColumn(task)));
    item->setIcon(0, icons::RowImage(RowImage(task.TaskType())));
    item->setText(1, QString::fromStdString(OneLine(task.Comment())));
    // A search's address already fills the "File" column, so "Web location" stays empty for
    // searches.
    item->setText(2, task.TaskType() == TTaskType::tskSearch
                         ? QString()
                         : QString::fromStdString(task.WebAddress()));
    item->setText(3, QString::fromStdString(task.SaveToFile()));
    item->setText(4, QString());
}

std::vector<TOptions*> TDlgImportBin::Chosen() const {
    std::vector<TOptions*> tasks;
    for (int row = 0; row < listImport_->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = listImport_->topLevelItem(row);
        // Duplicate rows are skipped even if ticked, as a second guard beside RowTicked.
        if (ImportList::Ticked(item) && !IsDuplicateRow(item))
            tasks.push_back(static_cast<TOptions*>(item->data(0, kTaskRole).value<void*>()));
    }
    return tasks;
}

bool TDlgImportBin::IsDuplicateRow(const QTreeWidgetItem* item) {
    return item->data(0, kStateRole).toInt() == kDuplicateImage;
}

void TDlgImportBin::RowTicked(QTreeWidgetItem* item, bool ticked) {
    if (!ticked || !IsDuplicateRow(item))
        return;
    // The silent untick does not re-enter RowTicked, so the error is shown once.
    listImport_->SetTicked(item, false);
    prompter_.Error("This task is already present on the running list!\r\nIt cannot be "
                    "imported.",
                    "Duplicate task");
}

} // namespace karvelo
