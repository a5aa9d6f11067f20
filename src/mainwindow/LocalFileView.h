#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QModelIndex;
class QToolButton;
class QTreeView;

namespace karvelo {

// What is selected in the Local page's view.
enum class LocalSelection { None, Folder, File };

// The commands that the Local page's selection allows.
struct LocalCommandState {
    bool deleteEntries = false;
    bool properties = false;
    bool copy = false;
    bool addToRunning = false;
    bool view = false;
};
LocalCommandState LocalCommandsFor(LocalSelection selection);

// The width of the name column: what the other columns leave of the view,
// less a scroll bar and 10 pixels, and never less than 100 pixels.
int NameColumnWidth(int viewWidth, int otherColumns, int scrollBarWidth);

// The widgets of the Local page (objectName "LocalPage"): a file manager of
// the download folders. The path box `ComboLocal` and the folder tree `DriveView1` (shown on
// demand) follow the folder of the view `ListLocal`; the find box filters the view by name.
class LocalFileView : public QWidget {
    Q_OBJECT
public:
    explicit LocalFileView(QWidget* parent = nullptr);

    // The folder shown, without a trailing '/' (but "/" itself).
    QString Folder() const;
    // Moves the view, the path box and the tree to the folder and selects
    // the entry of that name in it, when given. False (nothing moves) when
    // the folder does not exist.
    bool ShowFolder(const QString& folder, const QString& selectName = {});
    // Selects the entry of that name in the folder shown.
    void SelectEntry(const QString& name);
    bool AtRoot() const { return Folder() == QLatin1String("/"); }
    // The full paths of the selected entries, in the view's order.
    std::vector<std::string> SelectedPaths() const;
    LocalSelection Selection() const;
    // Ctrl+A: every entry, or none when every entry is selected already.
    void SelectAllOrNone();
    // Starts renaming the selected entry in place.
    void RenameSelected();
    // The folder read again from the disk.
    void Refresh();
    // Shows the find box and gives it the focus.
    void ShowFind();
    // The button beside the path box: shows or hides the folder tree and
    // gives it the focus.
    void RxSpeedButton6Click();

    QTreeView& ListLocal() const { return *list_; }
    QTreeView& DriveView1() const { return *tree_; }
    QComboBox& ComboLocal() const { return *combo_; }
    QLineEdit& FindBox() const { return *find_; }
    QToolButton& OpenFolderButton() const { return *openFolder_; }

signals:
    // The view moved to another folder.
    void folderChanged();
    void selectionChanged();
    // A double click (or Enter) on an entry that is not a folder.
    void fileActivated(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitNameColumn();
    void ComboLocalEntered();
    void TreeFolderChosen(const QModelIndex& index);
    void ListActivated(const QModelIndex& index);
    void ApplyFind(const QString& text);

    QComboBox* combo_;
    QToolButton* treeButton_;
    QToolButton* openFolder_;
    QLineEdit* find_;
    QTreeView* tree_;
    QTreeView* list_;
    QFileSystemModel* treeModel_;
    QFileSystemModel* listModel_;
    // Set while the program itself moves the view: the path box and the
    // tree then follow it without being taken for the user's choice.
    bool moving_ = false;
};

} // namespace karvelo
