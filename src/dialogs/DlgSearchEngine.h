#pragma once

#include "dialogs/OKBottomDlg.h"
#include "dialogs/SearchEngineFields.h"

class QListWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace karvelo {

// "Add search engines": picks engines from the standard catalogue shipped
// with the program, or from the user's own catalogue, which the user edits
// here and which is written back (with a backup) on every OK.
class TDlgSearchEngine : public TOKBottomDlg {
    Q_OBJECT
public:
    explicit TDlgSearchEngine(Prompter& prompter, QWidget* parent = nullptr);

    // Reads both catalogues and fills the two lists.
    void Open(const std::string& standardPath, const std::string& userPath);
    // Takes the rows selected on the active page into target: an engine
    // already there is updated and enabled, another one appended enabled.
    void TakeSelected(TSearchCollection& target) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    // OK writes the user catalogue back (a failure is reported, the picker
    // closes all the same).
    bool CloseQuery(int result) override;

private:
    void ReadCatalogue(const std::string& path, TSearchCollection& into);
    void FillStandardList();
    void FillUserList(const TSearchItem* select);
    void SortUserList();
    TSearchItem* EngineOf(QTreeWidgetItem* row) const;
    TSearchItem* MatchingUserEngine() const;
    void UserRowSelected();
    void AddClicked();
    void SetClicked();
    void DeleteClicked();
    void LoadClicked();
    void SaveClicked();
    void UpdateEngine(TSearchItem& engine, bool withServer) const;

    Prompter& prompter_;
    TSearchCollection standard_;
    TSearchCollection user_;
    std::string userPath_;
    QTabWidget* pages_;
    QListWidget* listStandard_;
    QTreeWidget* listUserDef_;
    SearchEngineFields fields_;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace karvelo
