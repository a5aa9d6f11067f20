/*
 * Puts the SearchEngineFields form into the dialog body. On OK it normalises the server and the
 * queries, then validates them through the prompter, and keeps the dialog open when a check fails.
 */
#include "dialogs/DlgEditSearchEngine.h"

#include "dialogs/HelpContexts.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace karvelo {

TDlgEditSearchEngine::TDlgEditSearchEngine(Prompter& prompter, QWidget* parent)
    : TOKBottomDlg(help::kEditSearchEngine, parent), prompter_(prompter),
      fields_(this, QStringLiteral("&Server"), QStringLiteral("Maximum &results per page")) {
    setObjectName("DlgEditSearchEngine");
    setWindowTitle(QStringLiteral("Edit search engine"));
    auto* form = new QFormLayout;
    fields_.AddTo(form);
    Body()->addLayout(form);
    resize(520, 420);
}

bool TDlgEditSearchEngine::CloseQuery(int result) {
    if (result != QDialog::Accepted)
        return true;
    fields_.NormaliseServer();
    fields_.NormaliseQueries();
    // && stops at the first failure, so the queries are checked only once the server passes, and
    // the user sees one error at a time.
    return fields_.CheckServer(prompter_) && fields_.CheckQueries(prompter_);
}

} // namespace karvelo
