/*
 * Shows the rows read from a text list before they are imported, and lets the user correct them.
 * Each row keeps its kind and image index in item data of column 0, and shows the kind's caption
 * and the line as text. Selecting a row copies its line to the edit box and checks the radio of
 * its kind. Set checks the edited text against the checked kind and rewrites the current row, or
 * unticks it when the check fails. Delete removes every selected row, and Rows reads the list back
 * as ImportRow values, taking each tick from the list.
 */
#include "tools/DlgImport.h"

#include "dialogs/ControlMakers.h"
#include "engine/FileHelpers.h"
#include "engine/UrlHelpers.h"
#include "icons/IconSet.h"
#include "model/Text.h"
#include "platform/Prompter.h"
#include "tools/DlgImportList.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>

namespace karvelo {
namespace {

// Item data roles of column 0, so that Rows can rebuild each ImportRow from the list alone.
constexpr int kKindRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

// The radio buttons in the order of the kinds they stand for.
struct KindRadio {
    const char* name;
    const char* caption;
    ImportKind kind;
};
// Each radio's id in the button group is its kind's value. A kind without a radio,
// InvalidProtocol, is shown through RadioUnknown.
constexpr KindRadio kRadios[] = {
    {"RadioDownload", "&download", ImportKind::Download},
    {"RadioUpload", "&upload", ImportKind::Upload},
    {"RadioSearch", "&file search", ImportKind::Search},
    {"RadioMp3Search", "&MP3 search", ImportKind::Mp3Search},
    {"RadioUnknown", "un&known", ImportKind::Unknown},
};

// The dialog's picture of a kind's image: 0 upload, 1 download, 2 unknown,
// 3 search and invalid protocol, 4 MP3 search.
QIcon KindImage(int image) {
    // Images 0, 1, 3 and 4 take the row image at the same position in this table. Image 2 takes
    // state image 4 instead, so its entry is never read, and any value outside 0 to 4 gets no
    // icon.
    static constexpr int kRowImages[] = {2, 0, -1, 10, 14};
    if (image == 2)
        return icons::StateImage(4);
    return image >= 0 && image < 5 ? icons::RowImage(kRowImages[image]) : QIcon();
}

// A failure such as a missing folder counts as no file instead of throwing, and a folder is never
// a file.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string Replaced(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

} // namespace

TDlgImport::TDlgImport(Prompter& prompter, QWidget* parent)
    : TOKBottomDlg(kHelpContext, parent), prompter_(prompter) {
    setObjectName("DlgImport");
    setWindowTitle(QStringLiteral("Import tasks"));
    editImport_ = new QLineEdit;
    editImport_->setObjectName("EditImport");
    auto* radios = new QButtonGroup(this);
    auto* kinds = new QGridLayout;
    for (const KindRadio& r : kRadios) {
        QRadioButton* radio = controls::Radio(r.name, QString::fromLatin1(r.caption));
        radios->addButton(radio, static_cast<int>(r.kind));
        // The grid's count grows by one with each widget, so the radios fill one row from left to
        // right in the order of kRadios.
        kinds->addWidget(radio, 0, kinds->count());
    }
    // Download stays the checked kind until a row is selected.
    radios->button(static_cast<int>(ImportKind::Download))->setChecked(true);
    auto* set = new QPushButton(QStringLiteral("&Set"));
    set->setObjectName("BtnSet");
    // Neither button is auto-default, so pressing Enter in the edit box does not trigger Set or
    // Delete in place of the dialog's own default button.
    set->setAutoDefault(false);
    connect(set, &QPushButton::clicked, this, &TDlgImport::BtnSetClick);

    importDelete_ = new QAction(QStringLiteral("De&lete"), this);
    importDelete_->setObjectName("ImportDelete");
    importDelete_->setShortcut(QKeySequence(Qt::Key_Delete));
    addAction(importDelete_);
    connect(importDelete_, &QAction::triggered, this, &TDlgImport::ImportDeleteExecute);
    auto* remove = new QPushButton(importDelete_->text());
    remove->setObjectName("BtnDelete");
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, importDelete_, &QAction::trigger);
    // While the edit box has the focus, Del edits its text.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        importDelete_->setShortcut(now == editImport_ ? QKeySequence()
                                                      : QKeySequence(Qt::Key_Delete));
    });

    chkRename_ =
        new QCheckBox(QStringLiteral("For downloads set local file&name to:  Server-Path-File"));
    chkRename_->setObjectName("ChkRename");
    // The first column also holds the check box and the kind's image.
    listImport_ = new ImportList({QStringLiteral("Type"), QStringLiteral("Name")}, {150, 365});
    listImport_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(listImport_, &QTreeWidget::currentItemChanged, this, &TDlgImport::ListImportSelectItem);
    connect(listImport_, &ImportList::rowTicked, this, &TDlgImport::RowTicked);
    auto* label = new QLabel(QStringLiteral("The following &tasks are available:"));
    label->setBuddy(listImport_);

    auto* edit = new QHBoxLayout;
    edit->addWidget(editImport_, 1);
    edit->addWidget(set);
    edit->addWidget(remove);
    Body()->addWidget(label);
    Body()->addLayout(edit);
    Body()->addLayout(kinds);
    Body()->addWidget(listImport_, 1);
    Body()->addWidget(chkRename_);
    resize(520, 420);
}

// ~QWidget moves the focus when the members are gone: the handler of focus
// changes must not see it.
TDlgImport::~TDlgImport() {
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TDlgImport::AddRow(const ImportRow& row) {
    ShowRow(listImport_->AddRow(), row);
}

std::vector<ImportRow> TDlgImport::Rows() const {
    std::vector<ImportRow> rows;
    for (int i = 0; i < listImport_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = listImport_->topLevelItem(i);
        // The line is read back from column 1, so changes made with Set are what Rows returns. The
        // tick is read from the list's check box.
        rows.push_back({static_cast<ImportKind>(item->data(0, kKindRole).toInt()),
                        item->text(1).toStdString(), item->data(0, kImageRole).toInt(),
                        ImportList::Ticked(item)});
    }
    return rows;
}

bool TDlgImport::ServerPathNames() const {
    return chkRename_->isChecked();
}

void TDlgImport::ShowRow(QTreeWidgetItem* item, const ImportRow& row) {
    item->setText(0, QString::fromLatin1(ImportKindText(row.kind)));
    item->setText(1, QString::fromStdString(row.line));
    item->setData(0, kKindRole, static_cast<int>(row.kind));
    item->setData(0, kImageRole, row.image);
    // The icon depends only on the image index; the caption depends only on the kind.
    item->setIcon(0, KindImage(row.image));
    listImport_->SetTicked(item, row.ticked);
}

void TDlgImport::ListImportSelectItem() {
    const QTreeWidgetItem* item = listImport_->currentItem();
    // Nothing happens when the edit box already holds this row's line, so selecting the same text
    // again keeps the radio the user checked.
    if (!item || item->text(1) == editImport_->text())
        return;
    editImport_->setText(item->text(1));
    const auto kind = static_cast<ImportKind>(item->data(0, kKindRole).toInt());
    const auto radio = std::find_if(std::begin(kRadios), std::end(kRadios),
                                    [kind](const KindRadio& r) { return r.kind == kind; });
    // A kind without a radio checks "un&known".
    const char* name = radio != std::end(kRadios) ? radio->name : "RadioUnknown";
    findChild<QRadioButton*>(name)->setChecked(true);
}

void TDlgImport::BtnSetClick() {
    QTreeWidgetItem* item = listImport_->currentItem();
    // The edit text is trimmed and written back. Without a current row, or with empty text, Set
    // does nothing.
    const std::string text = Trimmed(editImport_->text().toStdString());
    if (!item || text.empty())
        return;
    editImport_->setText(QString::fromStdString(text));
    const std::optional<ImportRow> row = CheckedRow(text);
    // When the check fails, the row keeps its old line and kind but loses its tick.
    if (!row) {
        listImport_->SetTicked(item, false);
        return;
    }
    ShowRow(item, *row);
    listImport_->setCurrentItem(item);
    listImport_->scrollToItem(item);
    listImport_->setFocus();
}

std::optional<ImportRow> TDlgImport::CheckedRow(const std::string& text) {
    QTreeWidgetItem* item = listImport_->currentItem();
    for (const KindRadio& r : kRadios) {
        // The first checked radio decides. In the exclusive group only one can be checked, and
        // with none checked no row results.
        if (!findChild<QRadioButton*>(r.name)->isChecked())
            continue;
        switch (r.kind) {
        case ImportKind::Upload:
            return CheckedUpload(text);
        case ImportKind::Download:
            return CheckedDownload(text);
        case ImportKind::Search:
            // Search lines are taken as they stand, without any check, and start ticked.
            return ImportRow{ImportKind::Search, text, 3, true};
        case ImportKind::Mp3Search:
            return ImportRow{ImportKind::Mp3Search, text, 4, true};
        default:
            // An unknown entry keeps its text and cannot be imported.
            return ImportRow{ImportKind::Unknown, item->text(1).toStdString(), 2, false};
        }
    }
    return std::nullopt;
}

// Backslashes become slashes first, so "C:\dir\a.zip" is checked and shown as "C:/dir/a.zip". A
// path must contain a slash and pass IsValidLocalPath. One that ends in a slash names no file and
// becomes an unknown row without a tick. A file that does not exist is ticked only when the user
// answers Yes; No and Cancel leave it unticked.
std::optional<ImportRow> TDlgImport::CheckedUpload(std::string text) {
    text = Replaced(text, '\\', '/');
    editImport_->setText(QString::fromStdString(text));
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos) {
        Error("Please specify filename!", "Missing filename");
        return std::nullopt;
    }
    if (!IsValidLocalPath(text)) {
        Error("Filename " + text + " is not valid!", "Invalid filename");
        return std::nullopt;
    }
    if (slash + 1 == text.size())
        return ImportRow{ImportKind::Unknown, text, 2, false};
    bool ticked = FileExists(text);
    if (!ticked)
        ticked =
            prompter_.Message({"File " + text + " doesn't exists. Do you wish to continue?",
                               "File not found", MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                               MsgButton::Cancel, MsgIcon::Question}) == MsgButton::Yes;
    return ImportRow{ImportKind::Upload, text, 0, ticked};
}

std::optional<ImportRow> TDlgImport::CheckedDownload(std::string text) {
    text = Replaced(text, '\\', '/');
    editImport_->setText(QString::fromStdString(text));
    // HTTPS is lowered to HTTP for all three checks below, so it is accepted wherever HTTP is. A
    // URL without a file name still passes for HTTP when IsHttpQuery holds for it.
    const UrlParts parts = ParseUrl(text);
    // HTTPS addresses are tested and taken as HTTP ones, as the import does.
    const std::string raw = LowerCase(parts.scheme);
    const std::string scheme = raw == "https" ? "http" : raw;
    if (!LooksLikeUrl(scheme + "://" + parts.host)) {
        Error("Host name " + parts.host + " is not valid!", "Invalid host name");
        return std::nullopt;
    }
    if (UrlFileName(text).empty() && !(scheme == "http" && IsHttpQuery(text))) {
        Error("Please specify filename!", "Missing filename");
        return std::nullopt;
    }
    // The scheme is checked last, so a URL with another scheme and no file name reports the
    // missing file name first.
    if (scheme != "http" && scheme != "ftp") {
        Error("You can only use HTTP and FTP servers!", "Invailid Internet protocol");
        return std::nullopt;
    }
    return ImportRow{ImportKind::Download, text, 1, true};
}

// A tick selects its row; an unknown entry cannot be ticked.
void TDlgImport::RowTicked(QTreeWidgetItem* item, bool ticked) {
    // A tick also makes its row current, which copies the line to the edit box. A tick on an
    // unknown row is removed at once.
    listImport_->setCurrentItem(item);
    if (ticked && static_cast<ImportKind>(item->data(0, kKindRole).toInt()) == ImportKind::Unknown)
        listImport_->SetTicked(item, false);
}

void TDlgImport::ImportDeleteExecute() {
    const QList<QTreeWidgetItem*> selected = listImport_->selectedItems();
    if (selected.isEmpty())
        return;
    // The lowest index among the selected rows is found before anything is deleted. The row that
    // moves into that place then becomes current, or the last row when the deleted rows ended the
    // list. Example: of rows 0 to 4, deleting 3 and 4 leaves 3 rows, and min(3, 2) makes row 2
    // current.
    int first = listImport_->topLevelItemCount();
    for (QTreeWidgetItem* item : selected)
        first = std::min(first, listImport_->indexOfTopLevelItem(item));
    qDeleteAll(selected);
    const int count = listImport_->topLevelItemCount();
    if (count > 0)
        listImport_->setCurrentItem(listImport_->topLevelItem(std::min(first, count - 1)));
}

void TDlgImport::Error(const std::string& text, const char* title) {
    prompter_.Error(text, title);
}

} // namespace karvelo
