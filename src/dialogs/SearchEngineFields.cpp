/*
 * Creates and drives the widgets of one search engine's settings, each parented to the given
 * widget, and keeps the engine type beside them. Fill loads an engine into the widgets. The
 * Normalise and Check methods tidy and validate the text before saving, and WriteTo copies the
 * widgets back into an engine. The type decides whether the queries box can be edited and what it
 * shows, and SetType keeps the check box, the exact-only note and that state in step.
 */
#include "dialogs/SearchEngineFields.h"

#include "dialogs/SearchEngineRules.h"
#include "model/Text.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextBlock>

namespace karvelo {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

void ShowRefusal(Prompter& prompter, const Refusal& refusal) {
    prompter.Error(refusal.text, refusal.title);
}

} // namespace

SearchEngineFields::SearchEngineFields(QWidget* parent, const QString& serverCaption,
                                       const QString& resultsCaption) {
    server = new QLineEdit(parent);
    server->setObjectName("EditServer");
    server->setProperty("caption", serverCaption);
    compatible = new QCheckBox(QStringLiteral("&Compatible with FtpSearch"), parent);
    compatible->setObjectName("ChkFTPSrchComp");
    openInBrowser = new QCheckBox(QStringLiteral("&Open in a browser window"), parent);
    openInBrowser->setObjectName("ChkOpenInBrowser");
    resultsPerPage = new QSpinBox(parent);
    resultsPerPage->setObjectName("SpinResultsPerPage");
    resultsPerPage->setRange(1, 1000);
    resultsPerPage->setSingleStep(10);
    resultsPerPage->setValue(10);
    resultsPerPage->setProperty("caption", resultsCaption);
    exactNote = new QLabel(
        QStringLiteral("This search engine can be used only for\r\nsearching exact file names or "
                       "MP3 files"),
        parent);
    exactNote->setObjectName("LabelExactOnly");
    queries = new QPlainTextEdit(parent);
    queries->setObjectName("EditQueries");
    queries->setLineWrapMode(QPlainTextEdit::NoWrap);
    comments = new QLineEdit(parent);
    comments->setObjectName("EditComments");
    // Both lambdas use this, so the fields object must live as long as its widgets. A click
    // switches between the FtpSearch and user types. Turning the box on shows the FtpSearch query
    // for page 0; turning it off leaves the queries empty.
    QObject::connect(compatible, &QCheckBox::clicked, compatible, [this](bool on) {
        SetType(on ? TServerType::seFtpSearch : TServerType::seUser);
        queries->setPlainText(on ? Q(FtpSearchQuery(0)) : QString());
    });
    QObject::connect(server, &QLineEdit::editingFinished, server, [this] { NormaliseServer(); });
    // Starts as a user engine: box unchecked, note shown, queries editable.
    SetType(TServerType::seUser);
}

void SearchEngineFields::AddTo(QFormLayout* form) {
    form->addRow(server->property("caption").toString(), server);
    form->addRow(compatible);
    form->addRow(openInBrowser);
    form->addRow(resultsPerPage->property("caption").toString(), resultsPerPage);
    form->addRow(exactNote);
    auto* queriesCaption = new QLabel(QStringLiteral(
        "Search &queries in order (one line - one query). Put * in place of searched phrase."));
    queriesCaption->setBuddy(queries);
    form->addRow(queriesCaption);
    form->addRow(queries);
    form->addRow(QStringLiteral("Co&mments:"), comments);
    // addRow made these labels from caption strings. Making each label the buddy of its field lets
    // the label's mnemonic move focus to that field.
    for (QWidget* field : {static_cast<QWidget*>(server), static_cast<QWidget*>(resultsPerPage),
                           static_cast<QWidget*>(comments)})
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(field)))
            label->setBuddy(field);
}

void SearchEngineFields::SetType(TServerType type) {
    type_ = type;
    compatible->setChecked(type == TServerType::seFtpSearch);
    // The note shows only while the FtpSearch choice is offered but not taken. After
    // HideFtpSearchChoice it stays hidden for every type.
    exactNote->setVisible(ftpSearchChoice_ && type != TServerType::seFtpSearch);
    // Only user engines have editable queries; the other types show generated text.
    queries->setReadOnly(type != TServerType::seUser);
}

void SearchEngineFields::HideFtpSearchChoice() {
    ftpSearchChoice_ = false;
    compatible->hide();
    exactNote->hide();
}

void SearchEngineFields::Fill(const TSearchItem& engine) {
    server->setText(Q(engine.Server()));
    SetType(engine.ServerType());
    resultsPerPage->setValue(engine.ResultsPerPage());
    queries->setPlainText(Q(ShownQueries(engine)));
    comments->setText(Q(engine.Comments()));
    openInBrowser->setChecked(engine.OpenInBrowser());
}

void SearchEngineFields::NormaliseServer() {
    if (!server->text().trimmed().isEmpty())
        server->setText(Q(NormalisedServer(Server())));
}

void SearchEngineFields::NormaliseQueries() {
    // Other types show generated queries, which are never rewritten.
    if (type_ == TServerType::seUser)
        queries->setPlainText(Q(NormalisedQueries(Queries())));
}

bool SearchEngineFields::CheckServer(Prompter& prompter) {
    if (const auto refusal = karvelo::CheckServer(Server())) {
        ShowRefusal(prompter, *refusal);
        server->setFocus();
        return false;
    }
    return true;
}

bool SearchEngineFields::CheckQueries(Prompter& prompter) {
    if (type_ != TServerType::seUser)
        return true;
    const QueryCheck check = karvelo::CheckQueries(Queries());
    // The tidied lines are written back even when a line is refused, but blank input is left as it
    // is.
    if (!Trimmed(Queries()).empty())
        queries->setPlainText(Q(check.rewritten));
    if (!check.refusal)
        return true;
    ShowRefusal(prompter, *check.refusal);
    queries->setFocus();
    // line is -1 when the refusal concerns the whole text (no query at all), so the cursor moves
    // only to a refused row.
    if (check.line >= 0) {
        QTextCursor cursor(queries->document()->findBlockByNumber(check.line));
        queries->setTextCursor(cursor);
    }
    return false;
}

std::string SearchEngineFields::Server() const {
    return server->text().toStdString();
}

std::string SearchEngineFields::Queries() const {
    return queries->toPlainText().toStdString();
}

std::string SearchEngineFields::Comments() const {
    return comments->text().toStdString();
}

bool SearchEngineFields::OpenInBrowser() const {
    return openInBrowser->isChecked();
}

int SearchEngineFields::ResultsPerPage() const {
    return resultsPerPage->value();
}

void SearchEngineFields::WriteTo(TSearchItem& engine) const {
    // The server is stored only trimmed and lower-cased; NormalisedServer is not applied here.
    engine.SetServer(LowerCase(Trimmed(Server())));
    engine.SetComments(Trimmed(Comments()));
    engine.SetOpenInBrowser(OpenInBrowser());
    engine.SetResultsPerPage(ResultsPerPage());
    engine.SetServerType(type_);
    // Engines of any type other than user store no query lines.
    engine.Queries() =
        type_ == TServerType::seUser ? QueryLines(NormalisedQueries(Queries())) : TStringList{};
}

} // namespace karvelo
