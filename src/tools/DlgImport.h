#pragma once

#include "dialogs/HelpContexts.h"
#include "dialogs/OKBottomDlg.h"
#include "store/TextImport.h"

#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLineEdit;
class QTreeWidgetItem;

namespace karvelo {

class ImportList;
class Prompter;

// "Import tasks" for a text list: one row per candidate line with its kind;
// the user ticks, unticks, deletes and corrects rows before OK. The caller
// fills the rows and reads them, with the local-name box, after OK.
class TDlgImport : public TOKBottomDlg {
    Q_OBJECT
public:
    static constexpr int kHelpContext = help::kImportText;

    explicit TDlgImport(Prompter& prompter, QWidget* parent = nullptr);
    ~TDlgImport() override;

    void AddRow(const ImportRow& row);
    // The rows in list order, as the user left them.
    std::vector<ImportRow> Rows() const;
    // "For downloads set local file&name to:  Server-Path-File" is ticked.
    bool ServerPathNames() const;
    ImportList& ListImport() const { return *listImport_; }

    // The selected row's text goes to the edit box and its kind to the radios.
    void ListImportSelectItem();
    // "&Set": the edit box's text and the checked kind go to the selected
    // row, when they pass the kind's checks.
    void BtnSetClick();
    // "De&lete": removes the selected rows.
    void ImportDeleteExecute();

private:
    // The row the edit box and the radios make; nothing after a failed
    // check, which has been reported.
    std::optional<ImportRow> CheckedRow(const std::string& text);
    std::optional<ImportRow> CheckedUpload(std::string text);
    std::optional<ImportRow> CheckedDownload(std::string text);
    void ShowRow(QTreeWidgetItem* item, const ImportRow& row);
    void RowTicked(QTreeWidgetItem* item, bool ticked);
    void Error(const std::string& text, const char* title);

    Prompter& prompter_;
    QLineEdit* editImport_;
    ImportList* listImport_;
    QCheckBox* chkRename_;
    QAction* importDelete_;
};

} // namespace karvelo
