#pragma once

#include <QWidget>

class QLineEdit;
class QTreeWidget;

namespace karvelo {

// A checked list of file patterns with its edit and its "&Add" / "&Set" /
// "&Delete" buttons. Choosing a row puts its pattern into the edit; the
// buttons ask the dialog, which owns the rules of a pattern.
class OptionsPatternList : public QWidget {
    Q_OBJECT
public:
    // The list, the edit and the buttons' prefix of objectNames.
    OptionsPatternList(const char* listName, const char* editName, const char* buttonPrefix,
                       QWidget* parent = nullptr);

    QTreeWidget* List() const { return list_; }
    QLineEdit* Edit() const { return edit_; }

signals:
    // "&Add" (replace false) or "&Set" (replace true).
    void AddRequested(bool replace);
    void DeleteRequested();

private:
    QTreeWidget* list_;
    QLineEdit* edit_;
};

} // namespace karvelo
