#pragma once

#include "model/SearchItem.h"
#include "platform/Prompter.h"

#include <QString>
#include <string>

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

namespace karvelo {

// The fields of one search engine, shared by the engine picker's user page
// and the engine editor: server, "&Compatible with FtpSearch", "&Open in a
// browser window", results per page, the exact-search note, the queries
// and the comments, with their normalising and checks.
class SearchEngineFields {
public:
    SearchEngineFields(QWidget* parent, const QString& serverCaption,
                       const QString& resultsCaption);

    // Lays the fields out in form, in the order of the windows.
    void AddTo(QFormLayout* form);
    // The type kept for the engine; the box chooses between the first two.
    TServerType Type() const { return type_; }
    void SetType(TServerType type);
    void Fill(const TSearchItem& engine);
    // Hides the box and the note (the MP3 catalogue has no Ftpsearch).
    void HideFtpSearchChoice();

    void NormaliseServer();
    void NormaliseQueries();
    // Each shows the refusal (focus on the field) and answers false.
    bool CheckServer(Prompter& prompter);
    bool CheckQueries(Prompter& prompter);

    std::string Server() const;
    std::string Queries() const;
    std::string Comments() const;
    bool OpenInBrowser() const;
    int ResultsPerPage() const;
    // Writes every field into engine; the server trimmed and lower-cased.
    void WriteTo(TSearchItem& engine) const;

    QLineEdit* server;
    QCheckBox* compatible;
    QCheckBox* openInBrowser;
    QSpinBox* resultsPerPage;
    QLabel* exactNote;
    QPlainTextEdit* queries;
    QLineEdit* comments;

private:
    TServerType type_ = TServerType::seUser;
    bool ftpSearchChoice_ = true;
};

} // namespace karvelo
