#pragma once

#include <QWidget>

class QCheckBox;

namespace karvelo {

class TOrderedList;

// A reorderable list of search servers (server and comments) with its
// "Use" box, its Up and Down buttons and its "Add..." / "Edit..." /
// "Delete..." buttons, which ask the dialog.
class OptionsServerList : public QWidget {
    Q_OBJECT
public:
    // The list, the "Use" box with its caption, and the buttons' prefix of
    // objectNames.
    OptionsServerList(const char* listName, const char* useName, const QString& useCaption,
                      const char* buttonPrefix, QWidget* parent = nullptr);

    TOrderedList* List() const { return list_; }
    QCheckBox* Use() const { return use_; }

signals:
    void AddRequested();
    void EditRequested();
    void DeleteRequested();

private:
    TOrderedList* list_;
    QCheckBox* use_;
};

} // namespace karvelo
