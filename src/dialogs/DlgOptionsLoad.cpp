/*
 * Moves option values between a TOptions record and the dialog's controls. Most controls are tied
 * to a record property by name in constant tables, and LoadFields and StoreOptions walk the same
 * tables through the property descriptors. Lists of users, extensions, mails and servers, the
 * proxy type, speed, country and schedule choices are copied by hand in both directions.
 * LoadOptions sets loading_ for its whole run, so the editing handlers stay quiet, and hides
 * whatever the task type does not use. Server rows point into private copies filled here, and
 * StoreOptions copies those engines back.
 */
#include "dialogs/DateTimeFields.h"
#include "dialogs/DlgOptionsParts.h"
#include "model/Text.h"
#include "model/Url.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <cmath>

namespace karvelo {

namespace {

// The member pointer picks the control out of any DlgOptionsControls, so one constant table serves
// every dialog. The name selects the record property that the control edits.
template <class W> struct Binding {
    W* DlgOptionsControls::*control;
    std::string_view property;
};

// Controls that edit one property each, by the property's name.
constexpr Binding<QCheckBox> kChecks[] = {
    {&DlgOptionsControls::chkRecycledDel, "RecycledDel"},
    {&DlgOptionsControls::chkShowAds, "WantAds"},
    {&DlgOptionsControls::chkRollBack, "UseRollBack"},
    {&DlgOptionsControls::chkMonitorClipboard, "MonitorClipboard"},
    {&DlgOptionsControls::chkMonitorClicks, "MonitorClicks"},
    {&DlgOptionsControls::chkMSIE, "MonitorMSIE"},
    {&DlgOptionsControls::chkUseReferer, "UseReferer"},
    {&DlgOptionsControls::chkSearchUnknown, "SearchUnknown"},
    {&DlgOptionsControls::chkExisting, "CheckExisting"},
    {&DlgOptionsControls::chkRemoveNonExisting, "RemoveExisting"},
    {&DlgOptionsControls::chkFTPSearch, "UseFtpSearch"},
    {&DlgOptionsControls::chkSrchHTTP, "UseHttpSearch"},
    {&DlgOptionsControls::chkSrchMp3, "UseMp3Search"},
    {&DlgOptionsControls::chkSrchDomain, "UseSearchInDomain"},
    {&DlgOptionsControls::chkSrchPath, "UseSearchOnPath"},
    {&DlgOptionsControls::chkSrchExactFirst, "ExactHitsFirst"},
    {&DlgOptionsControls::chkSrchMaxHitsPerMatch, "UseMaxHitsPerMatch"},
    {&DlgOptionsControls::chkUseMirrors, "UseMirrors"},
    {&DlgOptionsControls::chkuseCountries, "UseCountries"},
    {&DlgOptionsControls::chkSchUseMaxWorkTime, "UseMaxWorkTime"},
    {&DlgOptionsControls::chkSchUseNotBetween, "UseNotBetween"},
    {&DlgOptionsControls::chkSchCloseConnection, "CloseConnection"},
    {&DlgOptionsControls::chkSchAskClosing, "AskClosing"},
    {&DlgOptionsControls::chkSchExit, "ExitProgram"},
    {&DlgOptionsControls::chkSchTurnOffPC, "TurnOffPC"},
    {&DlgOptionsControls::chkSchStartNowNew, "StartNowNew"},
    {&DlgOptionsControls::chkAutostart, "AutoStart"},
    {&DlgOptionsControls::chkAutostartDelay, "UseAutoStartDelay"},
    {&DlgOptionsControls::chkUseConnection, "UseConnection"},
    {&DlgOptionsControls::chkPulse, "Pulse"},
    {&DlgOptionsControls::chkConnPing, "Ping"},
    {&DlgOptionsControls::checkUseHttpProxy, "UseHTTPProxy"},
    {&DlgOptionsControls::chkFTPPassive, "Passive"},
    {&DlgOptionsControls::checkUseFtpProxy, "UseFTPProxy"},
    {&DlgOptionsControls::chkFTPHTTPProxies, "FtpHttpProxies"},
    {&DlgOptionsControls::chkWarnRegEx, "WarnRegEx"},
    {&DlgOptionsControls::chkGrid, "ShowGrid"},
    {&DlgOptionsControls::chkSndFinish, "UseSndFinish"},
    {&DlgOptionsControls::chkSndError, "UseSndError"},
    {&DlgOptionsControls::chkSndCloseConn, "UseSndCloseConn"},
    {&DlgOptionsControls::chkSndTurnOffPC, "UseSndTurnOffPC"},
    {&DlgOptionsControls::chkNewVersion, "NewVersion"},
    {&DlgOptionsControls::chkSetDate, "SetDate"},
    {&DlgOptionsControls::chkSaveLog, "SaveLog"},
    {&DlgOptionsControls::chkSplit, "Split"},
    {&DlgOptionsControls::chkShowTips, "ShowTipOfTheDay"},
    {&DlgOptionsControls::chkNetscape, "MonitorNetscape"},
    {&DlgOptionsControls::chkUseEMail, "UseEMail"},
    {&DlgOptionsControls::chkRenameExtensions, "RenameExtensions"},
    {&DlgOptionsControls::chkSnglFindNonExisting, "SnglFindNonExisting"},
    {&DlgOptionsControls::chkUseOnFail1, "UseOnFail1"},
    {&DlgOptionsControls::chkUseOnFail2, "UseOnFail2"},
    {&DlgOptionsControls::chkNoRobots, "NoRobots"},
    {&DlgOptionsControls::chkFtpAIProxy, "FtpAIProxy"},
    {&DlgOptionsControls::chkHttpAIProxy, "HttpAIProxy"},
    {&DlgOptionsControls::chkGlobalRetry, "GlobalRetry"},
};

// Loading narrows the property's ordinal to int and passes it to setValue, which clamps it to the
// spin box's range.
constexpr Binding<QSpinBox> kSpins[] = {
    {&DlgOptionsControls::spinMinDiskSpace, "MinDiskSpace"},
    {&DlgOptionsControls::spinRollBack, "RollBack"},
    {&DlgOptionsControls::sEditSrchMaxHits, "MaxHits"},
    {&DlgOptionsControls::sEditSrchMaxHitsPerMatch, "MaxHitsPermatch"},
    {&DlgOptionsControls::sEditRepeatDialing, "RepeatDialing"},
    {&DlgOptionsControls::spinConnMaxConn, "MaxConnections"},
    {&DlgOptionsControls::spinConnTimeoutConn, "TimeoutConnect"},
    {&DlgOptionsControls::spinConnRetryConn, "RetryConnect"},
    {&DlgOptionsControls::spinConnDelayConn, "DelayConnect"},
    {&DlgOptionsControls::spinConnTimeoutResume, "TimeoutResume"},
    {&DlgOptionsControls::spinConnTimeoutNoResume, "TimeoutNoResume"},
    {&DlgOptionsControls::spinConnRetryDownl, "RetryDownl"},
    {&DlgOptionsControls::spinConnDelayDownl, "DelayDownl"},
    {&DlgOptionsControls::spinHTTPMaxConnections, "HttpMaxConnections"},
    {&DlgOptionsControls::spinFTPMaxConnections, "FtpMaxConnections"},
    {&DlgOptionsControls::spinGlobalRetryDelay, "GlobalRetryDelay"},
    {&DlgOptionsControls::spinRepeatEvery, "RepeatEvery"},
};

// Copied as strings in both directions.
constexpr Binding<QLineEdit> kEdits[] = {
    {&DlgOptionsControls::editSrchDomain, "FirstSearchInDomain"},
    {&DlgOptionsControls::editSrchPath, "FirstSearchOnPath"},
    {&DlgOptionsControls::editCountries, "Countries"},
    {&DlgOptionsControls::editHttpProxy, "HTTPProxy"},
    {&DlgOptionsControls::editHttpProxyUser, "HTTPProxyUser"},
    {&DlgOptionsControls::editHttpProxyPassword, "HTTPProxyPassword"},
    {&DlgOptionsControls::editFTPProxy, "FTPProxy"},
    {&DlgOptionsControls::editFTPProxyUser, "FTPProxyUser"},
    {&DlgOptionsControls::editFTPProxyPassword, "FTPProxyPassword"},
    {&DlgOptionsControls::editDomain, "Domain"},
    {&DlgOptionsControls::editIdentifyVer, "IdentifyVer"},
};

// A stored port of 0 or below shows an empty field. An empty, non-numeric, zero or negative entry
// is stored as -1. For example, 8080 shows "8080", and an empty field stores -1.
constexpr Binding<QLineEdit> kPorts[] = {
    {&DlgOptionsControls::editHttpPort, "HttpPort"},
    {&DlgOptionsControls::editFtpPort, "FtpPort"},
    {&DlgOptionsControls::editHttpProxyPort, "HTTPProxyPort"},
    {&DlgOptionsControls::editFTPProxyPort, "FTPProxyPort"},
};

// Lists whose index is the property's ordinal; out of range shows 0.
constexpr Binding<QComboBox> kCombos[] = {
    {&DlgOptionsControls::comboSrchSort, "SortSearchBy"},
    {&DlgOptionsControls::comboOnFail1, "OnFail1"},
    {&DlgOptionsControls::comboOnFail2, "OnFail2"},
    {&DlgOptionsControls::comboGlobalRetryUnit, "GlobalRetryUnit"},
};

// Loaded with TimeOf. Stored through DateTimeOf with one fixed date, so stored values differ only
// in the time of day.
constexpr Binding<QTimeEdit> kTimes[] = {
    {&DlgOptionsControls::timeSchMaxTime, "MaxWorkTime"},
    {&DlgOptionsControls::timeNotBetween1, "Not1Between"},
    {&DlgOptionsControls::timeNotBetween2, "NotBetween2"},
    {&DlgOptionsControls::timeSchAutostartDelay, "AutostartDelay"},
    {&DlgOptionsControls::timeRepeatEveryAt, "RepeatEveryAt"},
};

// The "Y"/"N" lists.
constexpr Binding<QTreeWidget> kCheckedLists[] = {
    {&DlgOptionsControls::listMonitor, "MonitoredFiles"},
    {&DlgOptionsControls::listFTPTextFiles, "TextFiles"},
    {&DlgOptionsControls::listMp3Files, "Mp3Files"},
    {&DlgOptionsControls::listConnections, "Connections"},
};

// Searches all property descriptors by name for each binding on every load and store. A name that
// TOptions::Properties lacks throws std::logic_error, so a wrong table entry fails at the first
// load.
const PropertyDesc& Prop(std::string_view name) {
    for (const PropertyDesc& p : TOptions::Properties())
        if (p.name == name)
            return p;
    throw std::logic_error("no property " + std::string(name));
}

// Gives the property accessors the record as an untyped pointer. This overload is used for reading
// and the next one for writing.
const void* Rec(const TOptions& record) {
    return &record;
}

void* Rec(TOptions& record) {
    return &record;
}

void FillCheckedList(QTreeWidget* list, const TStringList& strings) {
    // All old rows are dropped. The first row becomes current, and an empty list has no current
    // row.
    list->clear();
    for (const CheckedRow& row : DecodeCheckedList(strings)) {
        auto* item = new QTreeWidgetItem({Q(row.text)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
        list->addTopLevelItem(item);
    }
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
}

// Like NewCheckedRow, but with several columns and a given check state.
QTreeWidgetItem* CheckedItem(const QStringList& texts, bool checked) {
    auto* item = new QTreeWidgetItem(texts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

std::vector<CheckedRow> RowsOf(const QTreeWidget* list) {
    // Takes a snapshot of each top-level row in list order: its check state and first-column text.
    // Both the pattern lookup and the storing of the checked lists use it.
    std::vector<CheckedRow> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows.push_back({item->checkState(0) == Qt::Checked, S(item->text(0))});
    }
    return rows;
}

void TDlgOptions::LoadOptions(const TOptions& record) {
    loading_ = true;
    // taskType_ is set first because visibility and the global-only part depend on it. loading_
    // covers every step and is cleared at the end, not restored.
    taskType_ = record.TaskType();
    LoadVisibility(record);
    LoadFields(record);
    if (taskType_ == TTaskType::tskNothing)
        LoadGlobalOnly(record);
    loading_ = false;
}

void TDlgOptions::LoadVisibility(const TOptions& record) {
    // Any task hides the global-only parts. Each task type then hides further pages and fields.
    const bool task = taskType_ != TTaskType::tskNothing;
    for (QWidget* part :
         {c_.panelRollBack, static_cast<QWidget*>(c_.groupMonitoring), c_.panelCountries,
          c_.panelFTPTextFiles, c_.panelConnMaxConn, static_cast<QWidget*>(c_.groupDialUp)})
        part->setVisible(!task);
    c_.comboSpeed->setVisible(!task);
    for (QWidget* page : {c_.tabInterface, c_.tabSchedule, c_.tabInternet})
        SetPageVisible(page, !task);
    for (QLabel* marker : markers_)
        marker->setVisible(!task);
    // The ads box shows only in the global dialog and when the record asks for an ad.
    c_.chkShowAds->setVisible(!task && record.ShouldShowAd());
    // The download-search group shows globally and for uploads.
    c_.groupDownlSrch->setVisible(!task || taskType_ == TTaskType::tskUpload);

    switch (taskType_) {
    case TTaskType::tskUpload: {
        for (QWidget* page : {c_.tabGeneral, c_.tabSearching, c_.tabDownloads, c_.tabMP3})
            SetPageVisible(page, false);
        c_.chkFTPHTTPProxies->hide();
        // The FTP page shows unless the scheme is "http", and the HTTP page unless it is "ftp".
        // Any other scheme, or none, shows both.
        const std::string scheme = UrlScheme(record.WebAddress());
        SetPageVisible(c_.tabFTP, scheme != "http");
        SetPageVisible(c_.tabHTTP, scheme != "ftp");
        break;
    }
    case TTaskType::tskDownload:
        SetPageVisible(c_.tabGeneral, false);
        SetPageVisible(c_.tabDownloads, false);
        c_.chkSplit->setText(QStringLiteral("&Split this file on parts when necessary"));
        c_.panelMp3Files->hide();
        break;
    case TTaskType::tskSearch:
    case TTaskType::tskMP3Search: {
        const bool mp3 = taskType_ == TTaskType::tskMP3Search;
        c_.panelGeneralRest->hide();
        c_.spinConnTimeoutResume->setEnabled(false);
        SetPageVisible(c_.tabDownloads, false);
        SetPageVisible(c_.tabFTP, false);
        if (mp3) {
            SetPageVisible(c_.tabSearching, false);
            c_.labelMp3Files->setText(QStringLiteral("Treat as search res&ults:"));
        } else {
            c_.groupSrchParams->hide();
            c_.panelSrchMaxHits->hide();
            SetPageVisible(c_.tabMP3, false);
        }
        break;
    }
    case TTaskType::tskZip:
        SetPageVisible(c_.tabSchedule, false);
        break;
    case TTaskType::tskNothing:
        break;
    }
    // The note control may be null and shows only for downloads.
    if (auto* note = c_.labelOnlyNotFound)
        note->setVisible(taskType_ == TTaskType::tskDownload);
}

void TDlgOptions::LoadGlobalOnly(const TOptions& record) {
    const QFont fallback = QApplication::font();
    auto* fontBox = c_.fontComboBox1;
    auto* fontSize = c_.sEditFontSize;
    const QString name = Q(record.FontName());
    // The stored font is used only if its size is above 4, its name is set and the font is
    // installed. Otherwise the application font is used, with size 8 when its point size is not
    // positive, as for a pixel-sized font.
    if (record.FontSize() > 4 && !name.isEmpty() && QFontDatabase::families().contains(name)) {
        fontBox->setCurrentFont(QFont(name));
        fontSize->setValue(record.FontSize());
    } else {
        fontBox->setCurrentFont(fallback);
        fontSize->setValue(fallback.pointSize() > 0 ? fallback.pointSize() : 8);
    }
    // The colours live in a "tcolor" property on the two colour controls, and the preview is drawn
    // from them.
    c_.colorFrom->setProperty("tcolor", record.ProgresStartColor());
    c_.colorTo->setProperty("tcolor", record.ProgresEndColor());
    RefreshColourPreview(c_);
}

void TDlgOptions::LoadFields(const TOptions& record) {
    for (const auto& b : kChecks)
        (c_.*b.control)->setChecked(Prop(b.property).getOrdinal(Rec(record)) != 0);
    for (const auto& b : kSpins)
        (c_.*b.control)->setValue(static_cast<int>(Prop(b.property).getOrdinal(Rec(record))));
    for (const auto& b : kEdits)
        (c_.*b.control)->setText(Q(Prop(b.property).getString(Rec(record))));
    for (const auto& b : kPorts) {
        const int64_t port = Prop(b.property).getOrdinal(Rec(record));
        (c_.*b.control)->setText(port > 0 ? QString::number(port) : QString());
    }
    for (const auto& b : kCombos) {
        auto* combo = c_.*b.control;
        const int64_t index = Prop(b.property).getOrdinal(Rec(record));
        // An index outside the list shows the first entry; for example, ordinal 7 in a four-entry
        // list shows entry 0.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? static_cast<int>(index) : 0);
    }
    for (const auto& b : kTimes)
        (c_.*b.control)->setTime(TimeOf(Prop(b.property).getFloat(Rec(record))));
    for (const auto& b : kCheckedLists)
        FillCheckedList(c_.*b.control,
                        *Prop(b.property).stringList(const_cast<TOptions*>(&record)));

    c_.editWorkDir->setText(Q(record.WorkDir()));
    // Sounds() must give at most four pairs, in this order.
    const std::string sounds[4] = {record.SndFinish(), record.SndError(), record.SndCloseConn(),
                                   record.SndTurnOffPC()};
    const auto controls = Sounds();
    for (size_t i = 0; i < controls.size(); ++i)
        controls[i].second->setText(Q(sounds[i]));
    c_.chkShowPasswords->setChecked(settings_.ShowPasswords());
    // Speeds outside 0 to 2 select no entry, and that -1 is stored back by StoreOptions.
    c_.comboSpeed->setCurrentIndex(
        record.InternetSpeed() >= 0 && record.InternetSpeed() < 3 ? record.InternetSpeed() : -1);
    c_.comboCountry->setProperty("country", record.Country());

    auto* users = c_.listUserPass;
    users->clear();
    for (int i = 0; i < record.UserPwdList().Count(); ++i) {
        const TServerItem& item = record.UserPwdList().Items(i);
        // Column 1 stays empty and column 2 holds the password; SetPasswordChar then sets how it
        // shows.
        users->addTopLevelItem(
            CheckedItem({Q(item.User()), QString(), Q(item.Password())}, item.Enabled()));
    }
    SetPasswordChar();

    auto* extensions = c_.listExtensions;
    extensions->clear();
    const TStringList& ext = record.ExtensionList();
    // The list holds pairs. The first string is a "Y" or "N" flag followed by the extension, and
    // the second is the other column. For example, {"Ytxt", "x"} gives a checked row "txt" | "x".
    // A trailing odd string is skipped.
    for (size_t i = 0; i + 1 < ext.size(); i += 2)
        extensions->addTopLevelItem(
            CheckedItem({Q(ext[i].empty() ? std::string() : ext[i].substr(1)), Q(ext[i + 1])},
                        ext[i].starts_with('Y')));

    auto* emails = c_.listEMails;
    emails->clear();
    for (int i = 0; i < record.EMails().Count(); ++i) {
        const TServerItem& item = record.EMails().Items(i);
        // Sizes are stored in tenths, so 25 shows as "2.5".
        emails->addTopLevelItem(CheckedItem(
            {Q(item.Server()), QString::number(static_cast<double>(item.Size()) / 10.0)},
            item.Enabled()));
    }
    // Each mail row points into ftpMailCopy_, so StoreOptions can copy the whole item back rather
    // than only the shown server.
    ftpMailCopy_ = record.FtpMailServers();
    auto* mail = c_.listFTPMailServers;
    mail->clear();
    for (int i = 0; i < ftpMailCopy_.Count(); ++i) {
        TServerItem& item = ftpMailCopy_.Items(i);
        QTreeWidgetItem* row = CheckedItem({Q(item.Server())}, item.Enabled());
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&item)));
        mail->addTopLevelItem(row);
    }

    QRadioButton* radio = c_.radioProxy;
    // Any other type, plain proxy included, checks radioProxy.
    switch (record.FTPProxyType()) {
    case TFtpConnectionType::ftpSocks4:
        radio = c_.radioSocks4;
        break;
    case TFtpConnectionType::ftpSocks4A:
        radio = c_.radioSocks4A;
        break;
    case TFtpConnectionType::ftpSocks5:
        radio = c_.radioSocks5;
        break;
    default:
        break;
    }
    radio->setChecked(true);

    auto* identify = c_.comboHttpIdentify;
    identify->clear();
    for (const std::string& item : record.IdentifyList())
        identify->addItem(Q(item));
    // The edit text is set after sorting, since sorting may change it.
    identify->model()->sort(0);
    identify->setEditText(Q(record.Identify()));

    // These copies back the server rows through the addresses set in FillServerList.
    ftpSearchCopy_ = record.FtpSearchServers();
    httpSearchCopy_ = record.HTTPSearchServers();
    mp3SearchCopy_ = record.MP3SearchServers();
    for (auto& list : serverLists_)
        FillServerList(*list);

    // Use stays on only if the record asks for it and some checked row names an existing
    // connection.
    c_.chkUseConnection->setChecked(record.UseConnection() && ValidConnectionChecked());
    c_.sEditRepeatDialing->setEnabled(c_.chkUseConnection->isChecked());

    // The unit is stored 1-based: a stored 1 shows entry 0, and values outside 1 to 3 also show
    // entry 0. The time-at field is usable only for entries other than 0.
    const int unit = static_cast<int>(record.RepeatEveryUnit()) - 1;
    c_.comboRepeatEveryUnit->setCurrentIndex(unit >= 0 && unit < 3 ? unit : 0);
    c_.timeRepeatEveryAt->setEnabled(c_.comboRepeatEveryUnit->currentIndex() != 0);
    c_.chkRetryNotFoundSearch->setChecked(record.RetryNotFoundSearch());

    // Other start values leave the radios as they are.
    if (record.Start() == TStart::startPlay)
        c_.radioSchStartPlay->setChecked(true);
    else if (record.Start() == TStart::startNowAll)
        c_.radioSchStartNowAll->setChecked(true);
    QRadioButton* previous[] = {c_.chkAutoPrevious, c_.chkAskPrevious, c_.chkDontRunPrevious};
    const int prev = static_cast<int>(record.StartPrevious());
    // Values outside 0 to 2 select the first radio.
    previous[prev >= 0 && prev < 3 ? prev : 0]->setChecked(true);
    c_.chkSchAskClosing->setEnabled(!record.TurnOffPC());

    // The couplings run after all values are set, so enabled states match the loaded boxes.
    // Because loading_ is still set, BrowserCouplings does not force the browsers on.
    SearchUnknownCouplings();
    BrowserCouplings();
    MirrorCouplings();
}

void TDlgOptions::StoreOptions(TOptions& record) {
    // The tables go first, so the trims below work on the values just stored.
    for (const auto& b : kChecks)
        Prop(b.property).setOrdinal(Rec(record), (c_.*b.control)->isChecked());
    // The autostart service is called only from the global dialog, with the value just taken from
    // its box.
    if (services_.setAutostart && taskType_ == TTaskType::tskNothing)
        services_.setAutostart(record.AutoStart());
    for (const auto& b : kSpins)
        Prop(b.property).setOrdinal(Rec(record), (c_.*b.control)->value());
    for (const auto& b : kEdits)
        Prop(b.property).setString(Rec(record), S((c_.*b.control)->text()));
    for (const auto& b : kPorts) {
        const int port = (c_.*b.control)->text().toInt();
        Prop(b.property).setOrdinal(Rec(record), port > 0 ? port : -1);
    }
    for (const auto& b : kCombos)
        Prop(b.property).setOrdinal(Rec(record), std::max(0, (c_.*b.control)->currentIndex()));
    for (const auto& b : kTimes) {
        const QTime t = (c_.*b.control)->time();
        Prop(b.property).setFloat(Rec(record), DateTimeOf(QDate(1899, 12, 30), t));
    }
    for (const auto& b : kCheckedLists)
        *Prop(b.property).stringList(Rec(record)) = EncodeCheckedList(RowsOf(c_.*b.control));

    // Trimming applies to the domain, work folder, both proxies, the first search domain and the
    // countries. An empty country list turns country use off.
    record.SetDomain(Trimmed(record.Domain()));
    record.SetWorkDir(Trimmed(S(c_.editWorkDir->text())));
    record.SetFTPProxy(Trimmed(record.FTPProxy()));
    record.SetHTTPProxy(Trimmed(record.HTTPProxy()));
    record.SetFirstSearchInDomain(Trimmed(record.FirstSearchInDomain()));
    record.SetCountries(Trimmed(record.Countries()));
    if (record.Countries().empty())
        record.SetUseCountries(false);
    record.SetSndFinish(S(c_.editSndFinish->text()));
    record.SetSndError(S(c_.editSndError->text()));
    record.SetSndCloseConn(S(c_.editSndCloseConn->text()));
    record.SetSndTurnOffPC(S(c_.editSndTurnOffPC->text()));
    record.SetInternetSpeed(c_.comboSpeed->currentIndex());
    record.SetCountry(c_.comboCountry->property("country").toInt());

    auto* users = c_.listUserPass;
    record.UserPwdList().Clear();
    for (int i = 0; i < users->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = users->topLevelItem(i);
        TServerItem& item = record.UserPwdList().Add();
        item.SetUser(S(row->text(0)));
        item.SetPassword(S(row->text(2)));
        item.SetEnabled(row->checkState(0) == Qt::Checked);
    }
    auto* extensions = c_.listExtensions;
    record.ExtensionList().clear();
    for (int i = 0; i < extensions->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = extensions->topLevelItem(i);
        // The "Y"/"N" flag goes before the extension, the reverse of loading.
        record.ExtensionList().push_back((row->checkState(0) == Qt::Checked ? "Y" : "N") +
                                         S(row->text(0)));
        record.ExtensionList().push_back(S(row->text(1)));
    }
    auto* emails = c_.listEMails;
    record.EMails().Clear();
    for (int i = 0; i < emails->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = emails->topLevelItem(i);
        TServerItem& item = record.EMails().Add();
        item.SetEnabled(row->checkState(0) == Qt::Checked);
        item.SetServer(S(row->text(0)));
        bool number = false;
        const double size = row->text(1).toDouble(&number);
        // The text is multiplied by 10 and truncated, so "2.55" stores 25. Non-numeric text stores
        // 3, which shows as "0.3".
        item.SetSize(number ? static_cast<int64_t>(std::trunc(size * 10)) : 3);
    }
    auto* mail = c_.listFTPMailServers;
    record.FtpMailServers().Clear();
    for (int i = 0; i < mail->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = mail->topLevelItem(i);
        TServerItem& item = record.FtpMailServers().Add();
        // The full item comes from ftpMailCopy_ through the row's address; only the check state is
        // taken from the row.
        item = *ItemOfRow<TServerItem>(row);
        item.SetEnabled(row->checkState(0) == Qt::Checked);
    }

    // With no SOCKS radio checked, the type is plain proxy.
    TFtpConnectionType type = TFtpConnectionType::ftpProxy;
    if (c_.radioSocks4->isChecked())
        type = TFtpConnectionType::ftpSocks4;
    else if (c_.radioSocks4A->isChecked())
        type = TFtpConnectionType::ftpSocks4A;
    else if (c_.radioSocks5->isChecked())
        type = TFtpConnectionType::ftpSocks5;
    record.SetFTPProxyType(type);

    auto* identify = c_.comboHttpIdentify;
    record.IdentifyList().clear();
    for (int i = 0; i < identify->count(); ++i)
        record.IdentifyList().push_back(S(identify->itemText(i)));
    record.SetIdentify(S(identify->currentText()));

    record.SetRetryNotFoundSearch(c_.chkRetryNotFoundSearch->isChecked());
    // Retrying unfound searches forces repeat-every on.
    if (record.RetryNotFoundSearch())
        record.SetUseRepeatEvery(true);
    // Turns the entry index back into the 1-based unit.
    record.SetRepeatEveryUnit(static_cast<TTimeUnit>(c_.comboRepeatEveryUnit->currentIndex() + 1));
    // The start choices are stored only while the schedule page is visible, so a task that hides
    // the page keeps its record values.
    if (PageVisible(c_.tabSchedule)) {
        record.SetStart(c_.radioSchStartPlay->isChecked() ? TStart::startPlay
                                                          : TStart::startNowAll);
        record.SetStartPrevious(c_.chkAskPrevious->isChecked()       ? TStartPrevious::spAsk
                                : c_.chkDontRunPrevious->isChecked() ? TStartPrevious::spDontRun
                                                                     : TStartPrevious::spAuto);
    }

    const std::pair<QTreeWidget*, TSearchCollection*> lists[] = {
        {c_.listFTPSearchServers, &record.FtpSearchServers()},
        {c_.listHTTPSearchServers, &record.HTTPSearchServers()},
        {c_.listMp3SearchServers, &record.MP3SearchServers()}};
    for (auto [list, target] : lists) {
        target->Clear();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            TSearchItem& item = target->Add();
            item = *ItemOfRow<TSearchItem>(row);
            // Queries are kept only for user-type engines.
            if (item.ServerType() != TServerType::seUser)
                item.Queries().clear();
            item.SetEnabled(row->checkState(0) == Qt::Checked);
        }
    }

    // Font and colours are edited only in the global dialog.
    if (taskType_ == TTaskType::tskNothing) {
        record.SetFontName(S(c_.fontComboBox1->currentFont().family()));
        record.SetFontSize(c_.sEditFontSize->value());
        record.SetProgresStartColor(c_.colorFrom->property("tcolor").toInt());
        record.SetProgresEndColor(c_.colorTo->property("tcolor").toInt());
    }
}

} // namespace karvelo
