#pragma once

#include "dialogs/OKBottomDlg.h"
#include "dialogs/SearchEngineFields.h"

namespace karvelo {

// "Edit search engine": one engine of a search-server list. The caller
// fills it from the row's engine; OK normalises the fields and keeps the
// dialog open until the server and the queries pass their checks.
class TDlgEditSearchEngine : public TOKBottomDlg {
    Q_OBJECT
public:
    explicit TDlgEditSearchEngine(Prompter& prompter, QWidget* parent = nullptr);

    SearchEngineFields& Fields() { return fields_; }

protected:
    bool CloseQuery(int result) override;

private:
    Prompter& prompter_;
    SearchEngineFields fields_;
};

} // namespace karvelo
