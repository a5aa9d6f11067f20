/*
 * Builds the options dialog as a stack of pages, with a grid of checkable tool buttons as tabs.
 * The tabs are kept index for index in step with the pages, so hiding a page only re-packs the
 * grid. The Build functions create the pages and fill the controls struct, and only after them are
 * password masking and the General page set. Engine and pattern dialogs run through replaceable
 * callbacks. OK commits pending edits, then checks the working folder and, once per program run, a
 * large connection count.
 */
#include "dialogs/DlgOptions.h"

#include "dialogs/DlgEditSearchEngine.h"
#include "dialogs/DlgInvalidRegEx.h"
#include "dialogs/DlgOptionsParts.h"
#include "dialogs/DlgSearchEngine.h"
#include "dialogs/DlgSecialCharRegEx.h"
#include "dialogs/HelpContexts.h"
#include "dialogs/HelpTopic.h"
#include "dialogs/OptionsRules.h"
#include "model/ProgramPaths.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace karvelo {

namespace {

// The connection-count question is asked once per run of the program.
bool connectionQuestionAsked = false;

// Shown tabs wrap after five per row: seven shown tabs fill row 0 with five and row 1 with two.
constexpr int kTabsPerRow = 5;

} // namespace

void TDlgOptions::ResetConnectionQuestion() {
    connectionQuestionAsked = false;
}

TDlgOptions::TDlgOptions(TOptions& settings, Prompter& prompter, OptionsServices services,
                         QWidget* parent)
    : TOKBottomDlg(help::kOptions, parent), settings_(settings), prompter_(prompter),
      services_(std::move(services)) {
    setObjectName("DlgOptions");
    setWindowTitle(QStringLiteral("Options"));
    if (services_.dialUpEntries)
        dialUpEntries_ = services_.dialUpEntries();

    tabBar_ = new QWidget(this);
    tabBar_->setObjectName("PageControlTabs");
    tabGrid_ = new QGridLayout(tabBar_);
    tabGrid_->setContentsMargins(0, 0, 0, 0);
    tabGrid_->setSpacing(2);
    // A QButtonGroup is exclusive by default, so checking one tab unchecks the rest.
    tabButtons_ = new QButtonGroup(this);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName("PageControl");

    // The build order fixes each page's index in pages_ and the matching index in tabs_ and
    // tabShown_; the controls struct stays empty until these run.
    BuildGeneral();
    BuildDownloads();
    BuildSearching();
    BuildMp3();
    BuildSchedule();
    BuildInternet();
    BuildConnections();
    BuildHttp();
    BuildFtp();
    BuildInterface();
    BuildHidden();
    LayOutTabs();
    // Keeps the checked tab in step when the page changes from code, such as ShowPage or
    // SetPageVisible.
    connect(pages_, &QStackedWidget::currentChanged, this,
            [this](int index) { tabs_[static_cast<size_t>(index)]->setChecked(true); });
    tabs_.front()->setChecked(true);

    Body()->addWidget(tabBar_);
    Body()->addWidget(pages_, 1);
    // Here OK is not the default button.
    OKButton()->setDefault(false);
    OKButton()->setAutoDefault(false);
    // "&Help" opens the help page of the page shown.
    disconnect(Buttons(), &QDialogButtonBox::helpRequested, nullptr, nullptr);
    // The page's "helpContext" property is read at each request; a page without it gives toInt()
    // 0.
    connect(Buttons(), &QDialogButtonBox::helpRequested, this,
            [this] { ShowHelpTopic(pages_->currentWidget()->property("helpContext").toInt()); });

    // into is filled only on OK; Cancel returns false.
    pickEngines_ = [this](const std::string& standard, const std::string& user,
                          TSearchCollection& into) {
        TDlgSearchEngine picker(prompter_, this);
        picker.Open(standard, user);
        if (picker.exec() != QDialog::Accepted)
            return false;
        picker.TakeSelected(into);
        return true;
    };
    // The engine is written back only on OK, so Cancel leaves it untouched.
    editEngine_ = [this](TSearchItem& engine) {
        TDlgEditSearchEngine editor(prompter_, this);
        editor.Fields().Fill(engine);
        if (editor.exec() != QDialog::Accepted)
            return false;
        editor.Fields().WriteTo(engine);
        return true;
    };
    warnSpecial_ = [this](const std::string& pattern, bool& dontShowAgain) {
        TDlgSecialCharRegEx warning(this);
        warning.SetPattern(Q(pattern));
        const bool ok = warning.exec() == QDialog::Accepted;
        // The box is reported whatever the answer, so the user's choice is kept even after Cancel.
        dontShowAgain = warning.DontShowAgain();
        return ok;
    };
    warnMalformed_ = [this](const std::string& pattern) {
        TDlgInvalidRegEx warning(this);
        warning.SetPattern(Q(pattern));
        warning.exec();
    };
    // Runs after the Build calls because it dereferences the password edits and the user list they
    // create.
    SetPasswordChar();
    ShowPage(QStringLiteral("General"));
}

TDlgOptions::~TDlgOptions() = default;

void TDlgOptions::SetEnginePicker(PickEngines pick) {
    pickEngines_ = std::move(pick);
}

void TDlgOptions::SetEngineEditor(EditEngine edit) {
    editEngine_ = std::move(edit);
}

void TDlgOptions::SetPatternWarnings(WarnSpecial special, WarnMalformed malformed) {
    warnSpecial_ = std::move(special);
    warnMalformed_ = std::move(malformed);
}

std::array<std::pair<QCheckBox*, QLineEdit*>, 4> TDlgOptions::Sounds() const {
    return {{{c_.chkSndFinish, c_.editSndFinish},
             {c_.chkSndError, c_.editSndError},
             {c_.chkSndCloseConn, c_.editSndCloseConn},
             {c_.chkSndTurnOffPC, c_.editSndTurnOffPC}}};
}

QWidget* TDlgOptions::AddPage(const char* name, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(name);
    pages_->addWidget(page);
    auto* tab = new QToolButton;
    tab->setObjectName(QString::fromLatin1(name) + "Button");
    tab->setText(caption);
    tab->setCheckable(true);
    tab->setAutoRaise(true);
    tab->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The button id equals the tab's position, which is also the page's index in pages_.
    tabButtons_->addButton(tab, static_cast<int>(tabs_.size()));
    tabs_.push_back(tab);
    tabShown_.push_back(true);
    connect(tab, &QToolButton::clicked, this, [this, page] { pages_->setCurrentWidget(page); });
    return page;
}

void TDlgOptions::LayOutTabs() {
    // Everything is taken out first so the shown tabs can be packed again without gaps.
    for (QAbstractButton* tab : tabs_)
        tabGrid_->removeWidget(tab);
    int shown = 0;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i]->setVisible(tabShown_[i]);
        if (!tabShown_[i])
            continue;
        // shown counts only the tabs placed so far: with tab 1 of tabs 0..6 hidden, tab 2 goes to
        // row 0, column 1.
        tabGrid_->addWidget(tabs_[i], shown / kTabsPerRow, shown % kTabsPerRow);
        ++shown;
    }
}

void TDlgOptions::SetPageVisible(QWidget* page, bool visible) {
    tabShown_[static_cast<size_t>(pages_->indexOf(page))] = visible;
    LayOutTabs();
    // When the current page is hidden, the first still-shown page becomes current; if none is
    // shown, the current page stays.
    if (!visible && pages_->currentWidget() == page) {
        for (size_t i = 0; i < tabs_.size(); ++i)
            if (tabShown_[i]) {
                pages_->setCurrentIndex(static_cast<int>(i));
                break;
            }
    }
}

bool TDlgOptions::PageVisible(QWidget* page) const {
    return tabShown_[static_cast<size_t>(pages_->indexOf(page))];
}

QStringList TDlgOptions::VisiblePages() const {
    QStringList captions;
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabShown_[i])
            captions << tabs_[i]->text();
    return captions;
}

QString TDlgOptions::CurrentPage() const {
    return tabs_[static_cast<size_t>(pages_->currentIndex())]->text();
}

void TDlgOptions::ShowPage(const QString& caption) {
    // Matches the caption exactly and ignores tabShown_, so a hidden page can become current; no
    // match changes nothing, and with several matches the last wins.
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i]->text() == caption)
            pages_->setCurrentIndex(static_cast<int>(i));
}

void TDlgOptions::Error(const std::string& text, const std::string& title) {
    prompter_.Error(text, title);
}

MsgButton TDlgOptions::Ask(const std::string& text, const std::string& title, MsgIcon icon) {
    // Offers Yes, No and Cancel with Cancel as the default; callers here go on only on Yes.
    return prompter_.Message(
        {text, title, MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::Cancel, icon});
}

void TDlgOptions::SetPasswordChar() {
    const QLineEdit::EchoMode mode =
        settings_.ShowPasswords() ? QLineEdit::Normal : QLineEdit::Password;
    for (QLineEdit* edit : {c_.editHttpProxyPassword, c_.editFTPProxyPassword, c_.editPassword}) {
        edit->setEchoMode(mode);
        // Masked passwords show "*" for each character.
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    }
    auto* users = c_.listUserPass;
    for (int i = 0; i < users->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = users->topLevelItem(i);
        // Column 2 holds the real password and column 1 what is shown: "abc" shows as "***" while
        // passwords are masked.
        row->setText(1,
                     settings_.ShowPasswords() ? row->text(2) : QString(row->text(2).size(), '*'));
    }
}

bool TDlgOptions::CloseQuery(int result) {
    if (result != QDialog::Accepted)
        return true;
    // Run first so any field's leave handling is done before the checks below read the controls.
    RunLeaveHandlers();
    auto* workDir = c_.editWorkDir;
    const std::string folder = NormalisedWorkDir(S(workDir->text()), ProgramFolder());
    workDir->setText(Q(folder));
    // Shows General and focuses the folder field before each message, so the user sees the field
    // at fault.
    const auto keepOpenOnGeneral = [&] {
        ShowPage(QStringLiteral("General"));
        workDir->setFocus();
    };
    if (!IsValidLocalPath(folder)) {
        keepOpenOnGeneral();
        const Refusal refusal = InvalidDirectoryRefusal(folder);
        Error(refusal.text, refusal.title);
        return false;
    }
    if (!IsDriveReady(folder)) {
        keepOpenOnGeneral();
        const std::string nearest = NearestExistingFolder(folder);
        // The question names the nearest existing folder, or the folder itself when none is found;
        // anything but Yes keeps the dialog open.
        if (Ask(DriveNotReadyQuestion(nearest.empty() ? folder : nearest), "Drive not ready",
                MsgIcon::Question) != MsgButton::Yes)
            return false;
    }
    // Asked only while the Internet page is shown. The flag is set before asking, so the question
    // comes at most once per run whatever the answer.
    if (PageVisible(c_.tabInternet) && !connectionQuestionAsked) {
        auto* maxConn = c_.spinConnMaxConn;
        if (TooManyConnections(c_.comboSpeed->currentIndex(), maxConn->value())) {
            connectionQuestionAsked = true;
            if (Ask("Such a big number of connections can slow down your work.\r\nDo you wish to "
                    "continue ?",
                    "Dialog Title", MsgIcon::Question) != MsgButton::Yes) {
                // On refusal the Connections page is shown and its spin box focused, so the count
                // can be lowered.
                ShowPage(QStringLiteral("Connections"));
                maxConn->setFocus();
                return false;
            }
        }
    }
    return true;
}

} // namespace karvelo
