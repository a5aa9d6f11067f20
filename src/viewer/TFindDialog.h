#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace karvelo {

// The find dialog: the phrase, match case and whole word; searching goes
// downwards only. It stays open beside the window.
class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent = nullptr);

    QString FindText() const;
    void SetFindText(const QString& text);
    bool MatchCase() const;
    bool WholeWord() const;
    // The binary view searches without case and word options.
    void SetCaseAndWordEnabled(bool enabled);

signals:
    void findNext();

private:
    QLineEdit* text_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWord_;
};

} // namespace karvelo
