// Task files and text lists: saving the selected tasks as a task file, a
// report or a short list, and loading tasks into Running from a task file
// or a text list through the import dialogs.
#include "icons/IconSet.h"
#include "mainwindow/FinishedPage.h"
#include "mainwindow/RunningPage.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskListView.h"
#include "model/ComponentStream.h"
#include "model/Text.h"
#include "store/TaskListExport.h"
#include "store/TextImport.h"
#include "tools/DlgImport.h"
#include "tools/DlgImportBin.h"
#include "tools/DlgImportList.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

namespace karvelo {
namespace {

constexpr const char* kExportFilter =
    "Karvelo file (*.kvt)|*.kvt|Detailed reports(*.rep)|*.REP|Short lists(*.lst)|*.LST";
constexpr const char* kImportFilter =
    "Karvelo file (*.kvt)|*.kvt|Text files (*.txt)|*.TXT|All Files (*.*)|*.*";

bool IsTaskFileName(const std::string& name) {
    return LowerCase(name).ends_with(".kvt");
}

// A number below n for the prefixes that keep imported names apart.
int RandomNumberBelow(int n) {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, n - 1)(generator);
}

// The file's bytes; nothing when it cannot be read.
std::optional<std::string> FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

QString FromFileCaption(const QString& caption, const std::string& path) {
    return caption + " from file " + QString::fromStdString(path);
}

} // namespace

// "Sa&ve Tasks..." on the Running and Finished toolbars, "&Load Tasks..."
// on the Running toolbar; both in the File menu.
void TLogoAppForm::BuildTaskFileCommands() {
    auto* save = new QAction(icons::Named("save-tasks"), tr("Sa&ve Tasks..."), this);
    save->setObjectName("DownlSaveList");
    connect(save, &QAction::triggered, this, &TLogoAppForm::DownlSaveListExecute);
    auto* load = new QAction(icons::Named("load-tasks"), tr("&Load Tasks..."), this);
    load->setObjectName("DownlLoadList");
    connect(load, &QAction::triggered, this, &TLogoAppForm::DownlLoadListExecute);
    QMenu* file = menuBar()->findChild<QMenu*>("MenuFile");
    // After New, before the commands on a task's file.
    QAction* before = shared_.viewFile;
    file->insertActions(before, {load, save});
    file->insertSeparator(before);
    running_->Toolbar().addSeparator();
    running_->Toolbar().addActions({load, save});
    finished_->Toolbar().addSeparator();
    finished_->Toolbar().addAction(save);
    // Saving needs selected tasks on the Running or Finished page.
    const auto follow = [this, save] {
        const TaskListView* list = CurrentList();
        save->setEnabled(list && !list->SelectedRows().empty());
    };
    for (TaskListView* list : {&running_->View(), &finished_->View()})
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, follow);
    connect(pageControl_, &QTabWidget::currentChanged, this, follow);
    follow();
}

// Writes the selected tasks of the page in the format of the chosen filter.
void TLogoAppForm::DownlSaveListExecute() {
    TaskListView* list = CurrentList();
    if (!list || list->SelectedRows().empty())
        return;
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = "Export selected tasks as";
    request.initialDir = settings_->WorkDir();
    request.filter = kExportFilter;
    // No default suffix: the dialog would add ".kvt" to a name typed for a
    // report or a short list; the export adds the chosen format's own.
    if (IsTaskFileName(exportFileName_))
        request.fileName = exportFileName_;
    const auto chosen = prompter_.ChooseFile(request);
    if (!chosen || chosen->files.empty())
        return;
    const auto format = static_cast<ExportFormat>(std::clamp(chosen->filterIndex, 1, 3));
    const std::string path = ExportFileName(chosen->files.front(), format);
    exportFileName_ = path;
    std::vector<TOptions*> tasks;
    for (int row : list->SelectedRows())
        tasks.push_back(list->TaskAt(row));
    if (!ExportTasks(path, format, tasks))
        prompter_.Error("I can't write to file " + path, "Error");
}

// Loads the pending task file, else the file the user chooses: a task file
// through its import dialog, any other file as a text list.
void TLogoAppForm::DownlLoadListExecute() {
    std::string path = std::exchange(launch_.pendingTaskFile, {});
    if (path.empty()) {
        FileDialogRequest request;
        request.kind = FileDialogKind::Open;
        request.filter = kImportFilter;
        request.initialDir = settings_->WorkDir();
        request.defaultExt = "lst";
        if (IsTaskFileName(importFileName_))
            request.fileName = importFileName_;
        const auto chosen = prompter_.ChooseFile(request);
        if (!chosen || chosen->files.empty())
            return;
        path = chosen->files.front();
        importFileName_ = path;
    }
    if (LowerCase(std::filesystem::path(path).extension().string()) == ".kvt")
        LoadTaskFile(path);
    else
        ImportTextFile(path);
}

// The tasks of a task file, those already in Running marked; the ticked
// ones join the end of Running. A file that cannot be read adds nothing;
// the tasks beyond a task file's cap are skipped, and the user is told.
void TLogoAppForm::LoadTaskFile(const std::string& path) {
    TaskList tasks;
    int64_t skipped = 0;
    try {
        tasks = ReadTaskFile(path, &skipped);
    } catch (const StreamError&) {
        return;
    }
    if (skipped > 0)
        prompter_.Message({"The file " + path + " holds " +
                               std::to_string(skipped + kMostFileTasks) +
                               " tasks: only the first " + std::to_string(kMostFileTasks) +
                               " can be imported, " + std::to_string(skipped) + " were skipped.",
                           "Import tasks", static_cast<uint32_t>(MsgButton::Ok), MsgButton::Ok,
                           MsgIcon::Information});
    TDlgImportBin dialog(prompter_, this);
    dialog.setWindowTitle(FromFileCaption(dialog.windowTitle(), path));
    for (const auto& task : tasks)
        dialog.AddTask(*task, IsDuplicateTask(*task, running_->View().Tasks(), nullptr, false,
                                              prompter_, context_.askExistingFile));
    dialog.ListImport().SortBy(0, true);
    if (dialog.ListImport().topLevelItemCount() > 0)
        dialog.ListImport().setCurrentItem(dialog.ListImport().topLevelItem(0));
    if (!context_.runDialog(dialog))
        return;
    ShowPage(kRunning);
    // The copies wait with the action, which may run after this returns.
    auto copies = std::make_shared<TaskList>();
    for (const TOptions* task : dialog.Chosen()) {
        copies->push_back(std::make_unique<TOptions>());
        copies->back()->CopyFrom(task);
    }
    lists_.Change([this, copies](TaskLists::Edit& edit) {
        edit.Write(TaskListKind::Running);
        int added = -1;
        for (auto& task : *copies)
            added = edit.Add(TaskListKind::Running, std::move(task));
        if (added >= 0)
            running_->View().SelectRow(added);
    });
}

// One row per line of the text; each ticked row becomes a new Running task
// unless it duplicates one.
void TLogoAppForm::ImportTextFile(const std::string& path) {
    const std::optional<std::string> text = FileText(path);
    const std::vector<ImportRow> rows = text ? ClassifyImportText(*text) : std::vector<ImportRow>{};
    if (rows.empty()) {
        prompter_.Error("File doesn't contain any text!", "Empty file");
        return;
    }
    TDlgImport dialog(prompter_, this);
    dialog.setWindowTitle(FromFileCaption(dialog.windowTitle(), path));
    for (const ImportRow& row : rows)
        dialog.AddRow(row);
    dialog.ListImport().setCurrentItem(dialog.ListImport().topLevelItem(0));
    if (!context_.runDialog(dialog))
        return;
    const std::vector<ImportRow> chosen = dialog.Rows();
    const bool serverPathNames = dialog.ServerPathNames();
    lists_.Change([this, chosen, serverPathNames](TaskLists::Edit& edit) {
        edit.Write(TaskListKind::Running);
        bool duplicates = false;
        int added = -1;
        for (const ImportRow& row : chosen) {
            if (!row.ticked)
                continue;
            // A row of unknown kind names no task to make.
            std::unique_ptr<TOptions> task =
                ImportedTask(row, *settings_, serverPathNames, RandomNumberBelow);
            if (!task)
                continue;
            if (IsDuplicateTask(*task, running_->View().Tasks(), nullptr, true, prompter_,
                                context_.askExistingFile)) {
                duplicates = true;
                continue;
            }
            added = edit.Add(TaskListKind::Running, std::move(task));
        }
        if (duplicates)
            prompter_.Message({"Some imported tasks were already present on the list.\r\nThey "
                               "wer not added.",
                               "Duplicate task", static_cast<uint32_t>(MsgButton::Ok),
                               MsgButton::None, MsgIcon::Information});
        if (added >= 0)
            running_->View().SelectRow(added);
    });
}

} // namespace karvelo
