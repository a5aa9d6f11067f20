#pragma once

#include "dialogs/OKBottomDlg.h"

#include <functional>
#include <string>
#include <vector>

class QComboBox;

namespace karvelo {

class Prompter;

// Chooses the dial-up connection to dial; "&Properties..." opens the
// system's editor for the chosen one.
class TDlgDial : public TOKBottomDlg {
    Q_OBJECT
public:
    using EntryEditor = std::function<void(const std::string& entry)>;

    // entries: the system's dial-up connections; the first one is chosen.
    TDlgDial(const std::vector<std::string>& entries, EntryEditor editEntry, Prompter& prompter,
             QWidget* parent = nullptr);

    // The chosen connection without the spaces around it, read after OK.
    std::string Entry() const;

protected:
    bool CloseQuery(int result) override;

private:
    // Whether a connection is chosen; says so when none is.
    bool EntryChosen();
    void EditEntry();

    EntryEditor editEntry_;
    Prompter& prompter_;
    QComboBox* comboEntry_;
};

} // namespace karvelo
