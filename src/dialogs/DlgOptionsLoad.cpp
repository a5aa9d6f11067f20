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

struct Binding {
    const char* control;
    std::string_view property;
};

// Controls that edit one property each, by the property's name.
constexpr Binding kChecks[] = {
    {"ChkRecycledDel", "RecycledDel"},
    {"ChkShowAds", "WantAds"},
    {"ChkRollBack", "UseRollBack"},
    {"ChkMonitorClipboard", "MonitorClipboard"},
    {"ChkMonitorClicks", "MonitorClicks"},
    {"ChkMSIE", "MonitorMSIE"},
    {"ChkUseReferer", "UseReferer"},
    {"ChkSearchUnknown", "SearchUnknown"},
    {"ChkExisting", "CheckExisting"},
    {"ChkRemoveNonExisting", "RemoveExisting"},
    {"ChkFTPSearch", "UseFtpSearch"},
    {"ChkSrchHTTP", "UseHttpSearch"},
    {"ChkSrchMp3", "UseMp3Search"},
    {"ChkSrchDomain", "UseSearchInDomain"},
    {"ChkSrchPath", "UseSearchOnPath"},
    {"ChkSrchExactFirst", "ExactHitsFirst"},
    {"ChkSrchMaxHitsPerMatch", "UseMaxHitsPerMatch"},
    {"ChkUseMirrors", "UseMirrors"},
    {"ChkuseCountries", "UseCountries"},
    {"ChkSchUseMaxWorkTime", "UseMaxWorkTime"},
    {"ChkSchUseNotBetween", "UseNotBetween"},
    {"ChkSchCloseConnection", "CloseConnection"},
    {"ChkSchAskClosing", "AskClosing"},
    {"ChkSchExit", "ExitProgram"},
    {"ChkSchTurnOffPC", "TurnOffPC"},
    {"ChkSchStartNowNew", "StartNowNew"},
    {"ChkAutostart", "AutoStart"},
    {"ChkAutostartDelay", "UseAutoStartDelay"},
    {"ChkUseConnection", "UseConnection"},
    {"ChkPulse", "Pulse"},
    {"ChkConnPing", "Ping"},
    {"CheckUseHttpProxy", "UseHTTPProxy"},
    {"ChkFTPPassive", "Passive"},
    {"CheckUseFtpProxy", "UseFTPProxy"},
    {"ChkFTPHTTPProxies", "FtpHttpProxies"},
    {"ChkWarnRegEx", "WarnRegEx"},
    {"ChkGrid", "ShowGrid"},
    {"ChkSndFinish", "UseSndFinish"},
    {"ChkSndError", "UseSndError"},
    {"ChkSndCloseConn", "UseSndCloseConn"},
    {"ChkSndTurnOffPC", "UseSndTurnOffPC"},
    {"ChkNewVersion", "NewVersion"},
    {"ChkSetDate", "SetDate"},
    {"ChkSaveLog", "SaveLog"},
    {"ChkSplit", "Split"},
    {"ChkShowTips", "ShowTipOfTheDay"},
    {"ChkNetscape", "MonitorNetscape"},
    {"ChkUseEMail", "UseEMail"},
    {"ChkRenameExtensions", "RenameExtensions"},
    {"ChkSnglFindNonExisting", "SnglFindNonExisting"},
    {"ChkUseOnFail1", "UseOnFail1"},
    {"ChkUseOnFail2", "UseOnFail2"},
    {"ChkNoRobots", "NoRobots"},
    {"ChkFtpAIProxy", "FtpAIProxy"},
    {"ChkHttpAIProxy", "HttpAIProxy"},
    {"ChkGlobalRetry", "GlobalRetry"},
};

constexpr Binding kSpins[] = {
    {"SpinMinDiskSpace", "MinDiskSpace"},
    {"SpinRollBack", "RollBack"},
    {"SEditSrchMaxHits", "MaxHits"},
    {"SEditSrchMaxHitsPerMatch", "MaxHitsPermatch"},
    {"SEditRepeatDialing", "RepeatDialing"},
    {"SpinConnMaxConn", "MaxConnections"},
    {"SpinConnTimeoutConn", "TimeoutConnect"},
    {"SpinConnRetryConn", "RetryConnect"},
    {"SpinConnDelayConn", "DelayConnect"},
    {"SpinConnTimeoutResume", "TimeoutResume"},
    {"SpinConnTimeoutNoResume", "TimeoutNoResume"},
    {"SpinConnRetryDownl", "RetryDownl"},
    {"SpinConnDelayDownl", "DelayDownl"},
    {"SpinHTTPMaxConnections", "HttpMaxConnections"},
    {"SpinFTPMaxConnections", "FtpMaxConnections"},
    {"SpinGlobalRetryDelay", "GlobalRetryDelay"},
    {"SpinRepeatEvery", "RepeatEvery"},
};

constexpr Binding kEdits[] = {
    {"EditSrchDomain", "FirstSearchInDomain"},
    {"EditSrchPath", "FirstSearchOnPath"},
    {"EditCountries", "Countries"},
    {"EditHttpProxy", "HTTPProxy"},
    {"EditHttpProxyUser", "HTTPProxyUser"},
    {"EditHttpProxyPassword", "HTTPProxyPassword"},
    {"EditFTPProxy", "FTPProxy"},
    {"EditFTPProxyUser", "FTPProxyUser"},
    {"EditFTPProxyPassword", "FTPProxyPassword"},
    {"EditDomain", "Domain"},
    {"EditIdentifyVer", "IdentifyVer"},
};

constexpr Binding kPorts[] = {
    {"EditHttpPort", "HttpPort"},
    {"EditFtpPort", "FtpPort"},
    {"EditHttpProxyPort", "HTTPProxyPort"},
    {"EditFTPProxyPort", "FTPProxyPort"},
};

// Lists whose index is the property's ordinal; out of range shows 0.
constexpr Binding kCombos[] = {
    {"ComboSrchSort", "SortSearchBy"},
    {"ComboOnFail1", "OnFail1"},
    {"ComboOnFail2", "OnFail2"},
    {"ComboGlobalRetryUnit", "GlobalRetryUnit"},
};

constexpr Binding kTimes[] = {
    {"TimeSchMaxTime", "MaxWorkTime"},      {"TimeNotBetween1", "Not1Between"},
    {"TimeNotBetween2", "NotBetween2"},     {"TimeSchAutostartDelay", "AutostartDelay"},
    {"TimeRepeatEveryAt", "RepeatEveryAt"},
};

// The "Y"/"N" lists.
constexpr Binding kCheckedLists[] = {
    {"ListMonitor", "MonitoredFiles"},
    {"ListFTPTextFiles", "TextFiles"},
    {"ListMp3Files", "Mp3Files"},
    {"ListConnections", "Connections"},
};

const PropertyDesc& Prop(std::string_view name) {
    for (const PropertyDesc& p : TOptions::Properties())
        if (p.name == name)
            return p;
    throw std::logic_error("no property " + std::string(name));
}

const void* Rec(const TOptions& record) {
    return &record;
}

void* Rec(TOptions& record) {
    return &record;
}

void FillCheckedList(QTreeWidget* list, const TStringList& strings) {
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

QTreeWidgetItem* CheckedItem(const QStringList& texts, bool checked) {
    auto* item = new QTreeWidgetItem(texts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

std::vector<CheckedRow> RowsOf(const QTreeWidget* list) {
    std::vector<CheckedRow> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows.push_back({item->checkState(0) == Qt::Checked, S(item->text(0))});
    }
    return rows;
}

void TDlgOptions::LoadOptions(const TOptions& record) {
    loading_ = true;
    taskType_ = record.TaskType();
    LoadVisibility(record);
    LoadFields(record);
    if (taskType_ == TTaskType::tskNothing)
        LoadGlobalOnly(record);
    loading_ = false;
}

void TDlgOptions::LoadVisibility(const TOptions& record) {
    const bool task = taskType_ != TTaskType::tskNothing;
    for (const char* name : {"PanelRollBack", "GroupMonitoring", "PanelCountries",
                             "PanelFTPTextFiles", "PanelConnMaxConn", "GroupDialUp"})
        Find<QWidget>(name)->setVisible(!task);
    Find<QComboBox>("ComboSpeed")->setVisible(!task);
    for (const char* page : {"TabInterface", "TabSchedule", "TabInternet"})
        SetPageVisible(page, !task);
    for (QLabel* marker : markers_)
        marker->setVisible(!task);
    Chk("ChkShowAds")->setVisible(!task && record.ShouldShowAd());
    Find<QWidget>("GroupDownlSrch")->setVisible(!task || taskType_ == TTaskType::tskUpload);

    switch (taskType_) {
    case TTaskType::tskUpload: {
        for (const char* page : {"TabGeneral", "TabSearching", "TabDownloads", "TabMP3"})
            SetPageVisible(page, false);
        Chk("ChkFTPHTTPProxies")->hide();
        const std::string scheme = UrlScheme(record.WebAddress());
        SetPageVisible("TabFTP", scheme != "http");
        SetPageVisible("TabHTTP", scheme != "ftp");
        break;
    }
    case TTaskType::tskDownload:
        SetPageVisible("TabGeneral", false);
        SetPageVisible("TabDownloads", false);
        Chk("ChkSplit")->setText(QStringLiteral("&Split this file on parts when necessary"));
        Find<QWidget>("PanelMp3Files")->hide();
        break;
    case TTaskType::tskSearch:
    case TTaskType::tskMP3Search: {
        const bool mp3 = taskType_ == TTaskType::tskMP3Search;
        Find<QWidget>("PanelGeneralRest")->hide();
        Find<QWidget>("SpinConnTimeoutResume")->setEnabled(false);
        SetPageVisible("TabDownloads", false);
        SetPageVisible("TabFTP", false);
        if (mp3) {
            SetPageVisible("TabSearching", false);
            Find<QLabel>("LabelMp3Files")->setText(QStringLiteral("Treat as search res&ults:"));
        } else {
            Find<QWidget>("GroupSrchParams")->hide();
            Find<QWidget>("PanelSrchMaxHits")->hide();
            SetPageVisible("TabMP3", false);
        }
        break;
    }
    case TTaskType::tskZip:
        SetPageVisible("TabSchedule", false);
        break;
    case TTaskType::tskNothing:
        break;
    }
    if (auto* note = findChild<QLabel*>("LabelOnlyNotFound"))
        note->setVisible(taskType_ == TTaskType::tskDownload);
}

void TDlgOptions::LoadGlobalOnly(const TOptions& record) {
    const QFont fallback = QApplication::font();
    auto* fontBox = Find<QFontComboBox>("FontComboBox1");
    auto* fontSize = Find<QSpinBox>("SEditFontSize");
    const QString name = Q(record.FontName());
    if (record.FontSize() > 4 && !name.isEmpty() && QFontDatabase::families().contains(name)) {
        fontBox->setCurrentFont(QFont(name));
        fontSize->setValue(record.FontSize());
    } else {
        fontBox->setCurrentFont(fallback);
        fontSize->setValue(fallback.pointSize() > 0 ? fallback.pointSize() : 8);
    }
    Find<QPushButton>("ColorFrom")->setProperty("tcolor", record.ProgresStartColor());
    Find<QPushButton>("ColorTo")->setProperty("tcolor", record.ProgresEndColor());
    RefreshColourPreview(this);
}

void TDlgOptions::LoadFields(const TOptions& record) {
    for (const Binding& b : kChecks)
        Chk(b.control)->setChecked(Prop(b.property).getOrdinal(Rec(record)) != 0);
    for (const Binding& b : kSpins)
        Find<QSpinBox>(b.control)->setValue(
            static_cast<int>(Prop(b.property).getOrdinal(Rec(record))));
    for (const Binding& b : kEdits)
        Find<QLineEdit>(b.control)->setText(Q(Prop(b.property).getString(Rec(record))));
    for (const Binding& b : kPorts) {
        const int64_t port = Prop(b.property).getOrdinal(Rec(record));
        Find<QLineEdit>(b.control)->setText(port > 0 ? QString::number(port) : QString());
    }
    for (const Binding& b : kCombos) {
        auto* combo = Find<QComboBox>(b.control);
        const int64_t index = Prop(b.property).getOrdinal(Rec(record));
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? static_cast<int>(index) : 0);
    }
    for (const Binding& b : kTimes)
        Find<QTimeEdit>(b.control)->setTime(TimeOf(Prop(b.property).getFloat(Rec(record))));
    for (const Binding& b : kCheckedLists)
        FillCheckedList(Find<QTreeWidget>(b.control),
                        *Prop(b.property).stringList(const_cast<TOptions*>(&record)));

    Find<QLineEdit>("EditWorkDir")->setText(Q(record.WorkDir()));
    const std::string sounds[4] = {record.SndFinish(), record.SndError(), record.SndCloseConn(),
                                   record.SndTurnOffPC()};
    const char* soundEdits[4] = {"EditSndFinish", "EditSndError", "EditSndCloseConn",
                                 "EditSndTurnOffPC"};
    for (int i = 0; i < 4; ++i)
        Find<QLineEdit>(soundEdits[i])->setText(Q(sounds[i]));
    Chk("ChkShowPasswords")->setChecked(settings_.ShowPasswords());
    Find<QComboBox>("ComboSpeed")
        ->setCurrentIndex(record.InternetSpeed() >= 0 && record.InternetSpeed() < 3
                              ? record.InternetSpeed()
                              : -1);
    Find<QComboBox>("ComboCountry")->setProperty("country", record.Country());

    auto* users = Find<QTreeWidget>("ListUserPass");
    users->clear();
    for (int i = 0; i < record.UserPwdList().Count(); ++i) {
        const TServerItem& item = record.UserPwdList().Items(i);
        users->addTopLevelItem(
            CheckedItem({Q(item.User()), QString(), Q(item.Password())}, item.Enabled()));
    }
    SetPasswordChar();

    auto* extensions = Find<QTreeWidget>("ListExtensions");
    extensions->clear();
    const TStringList& ext = record.ExtensionList();
    for (size_t i = 0; i + 1 < ext.size(); i += 2)
        extensions->addTopLevelItem(
            CheckedItem({Q(ext[i].empty() ? std::string() : ext[i].substr(1)), Q(ext[i + 1])},
                        ext[i].starts_with('Y')));

    auto* emails = Find<QTreeWidget>("ListEMails");
    emails->clear();
    for (int i = 0; i < record.EMails().Count(); ++i) {
        const TServerItem& item = record.EMails().Items(i);
        emails->addTopLevelItem(CheckedItem(
            {Q(item.Server()), QString::number(static_cast<double>(item.Size()) / 10.0)},
            item.Enabled()));
    }
    ftpMailCopy_ = record.FtpMailServers();
    auto* mail = Find<QTreeWidget>("ListFTPMailServers");
    mail->clear();
    for (int i = 0; i < ftpMailCopy_.Count(); ++i) {
        TServerItem& item = ftpMailCopy_.Items(i);
        QTreeWidgetItem* row = CheckedItem({Q(item.Server())}, item.Enabled());
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&item)));
        mail->addTopLevelItem(row);
    }

    const char* radio = "RadioProxy";
    switch (record.FTPProxyType()) {
    case TFtpConnectionType::ftpSocks4:
        radio = "RadioSocks4";
        break;
    case TFtpConnectionType::ftpSocks4A:
        radio = "RadioSocks4A";
        break;
    case TFtpConnectionType::ftpSocks5:
        radio = "RadioSocks5";
        break;
    default:
        break;
    }
    Find<QRadioButton>(radio)->setChecked(true);

    auto* identify = Find<QComboBox>("ComboHttpIdentify");
    identify->clear();
    for (const std::string& item : record.IdentifyList())
        identify->addItem(Q(item));
    identify->model()->sort(0);
    identify->setEditText(Q(record.Identify()));

    ftpSearchCopy_ = record.FtpSearchServers();
    httpSearchCopy_ = record.HTTPSearchServers();
    mp3SearchCopy_ = record.MP3SearchServers();
    for (auto& list : serverLists_)
        FillServerList(*list);

    Chk("ChkUseConnection")->setChecked(record.UseConnection() && ValidConnectionChecked());
    Find<QSpinBox>("SEditRepeatDialing")->setEnabled(Chk("ChkUseConnection")->isChecked());

    const int unit = static_cast<int>(record.RepeatEveryUnit()) - 1;
    Find<QComboBox>("ComboRepeatEveryUnit")->setCurrentIndex(unit >= 0 && unit < 3 ? unit : 0);
    Find<QTimeEdit>("TimeRepeatEveryAt")
        ->setEnabled(Find<QComboBox>("ComboRepeatEveryUnit")->currentIndex() != 0);
    Chk("ChkRetryNotFoundSearch")->setChecked(record.RetryNotFoundSearch());

    if (record.Start() == TStart::startPlay)
        Find<QRadioButton>("RadioSchStartPlay")->setChecked(true);
    else if (record.Start() == TStart::startNowAll)
        Find<QRadioButton>("RadioSchStartNowAll")->setChecked(true);
    const char* previous[] = {"ChkAutoPrevious", "ChkAskPrevious", "ChkDontRunPrevious"};
    const int prev = static_cast<int>(record.StartPrevious());
    Find<QRadioButton>(previous[prev >= 0 && prev < 3 ? prev : 0])->setChecked(true);
    Chk("ChkSchAskClosing")->setEnabled(!record.TurnOffPC());

    SearchUnknownCouplings();
    BrowserCouplings();
    MirrorCouplings();
}

void TDlgOptions::StoreOptions(TOptions& record) {
    for (const Binding& b : kChecks)
        Prop(b.property).setOrdinal(Rec(record), Chk(b.control)->isChecked());
    if (services_.setAutostart && taskType_ == TTaskType::tskNothing)
        services_.setAutostart(record.AutoStart());
    for (const Binding& b : kSpins)
        Prop(b.property).setOrdinal(Rec(record), Find<QSpinBox>(b.control)->value());
    for (const Binding& b : kEdits)
        Prop(b.property).setString(Rec(record), S(Find<QLineEdit>(b.control)->text()));
    for (const Binding& b : kPorts) {
        const int port = Find<QLineEdit>(b.control)->text().toInt();
        Prop(b.property).setOrdinal(Rec(record), port > 0 ? port : -1);
    }
    for (const Binding& b : kCombos)
        Prop(b.property)
            .setOrdinal(Rec(record), std::max(0, Find<QComboBox>(b.control)->currentIndex()));
    for (const Binding& b : kTimes) {
        const QTime t = Find<QTimeEdit>(b.control)->time();
        Prop(b.property).setFloat(Rec(record), DateTimeOf(QDate(1899, 12, 30), t));
    }
    for (const Binding& b : kCheckedLists)
        *Prop(b.property).stringList(Rec(record)) =
            EncodeCheckedList(RowsOf(Find<QTreeWidget>(b.control)));

    record.SetDomain(Trimmed(record.Domain()));
    record.SetWorkDir(Trimmed(S(Find<QLineEdit>("EditWorkDir")->text())));
    record.SetFTPProxy(Trimmed(record.FTPProxy()));
    record.SetHTTPProxy(Trimmed(record.HTTPProxy()));
    record.SetFirstSearchInDomain(Trimmed(record.FirstSearchInDomain()));
    record.SetCountries(Trimmed(record.Countries()));
    if (record.Countries().empty())
        record.SetUseCountries(false);
    record.SetSndFinish(S(Find<QLineEdit>("EditSndFinish")->text()));
    record.SetSndError(S(Find<QLineEdit>("EditSndError")->text()));
    record.SetSndCloseConn(S(Find<QLineEdit>("EditSndCloseConn")->text()));
    record.SetSndTurnOffPC(S(Find<QLineEdit>("EditSndTurnOffPC")->text()));
    record.SetInternetSpeed(Find<QComboBox>("ComboSpeed")->currentIndex());
    record.SetCountry(Find<QComboBox>("ComboCountry")->property("country").toInt());

    auto* users = Find<QTreeWidget>("ListUserPass");
    record.UserPwdList().Clear();
    for (int i = 0; i < users->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = users->topLevelItem(i);
        TServerItem& item = record.UserPwdList().Add();
        item.SetUser(S(row->text(0)));
        item.SetPassword(S(row->text(2)));
        item.SetEnabled(row->checkState(0) == Qt::Checked);
    }
    auto* extensions = Find<QTreeWidget>("ListExtensions");
    record.ExtensionList().clear();
    for (int i = 0; i < extensions->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = extensions->topLevelItem(i);
        record.ExtensionList().push_back((row->checkState(0) == Qt::Checked ? "Y" : "N") +
                                         S(row->text(0)));
        record.ExtensionList().push_back(S(row->text(1)));
    }
    auto* emails = Find<QTreeWidget>("ListEMails");
    record.EMails().Clear();
    for (int i = 0; i < emails->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = emails->topLevelItem(i);
        TServerItem& item = record.EMails().Add();
        item.SetEnabled(row->checkState(0) == Qt::Checked);
        item.SetServer(S(row->text(0)));
        bool number = false;
        const double size = row->text(1).toDouble(&number);
        item.SetSize(number ? static_cast<int64_t>(std::trunc(size * 10)) : 3);
    }
    auto* mail = Find<QTreeWidget>("ListFTPMailServers");
    record.FtpMailServers().Clear();
    for (int i = 0; i < mail->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = mail->topLevelItem(i);
        TServerItem& item = record.FtpMailServers().Add();
        item = *ItemOfRow<TServerItem>(row);
        item.SetEnabled(row->checkState(0) == Qt::Checked);
    }

    TFtpConnectionType type = TFtpConnectionType::ftpProxy;
    if (Find<QRadioButton>("RadioSocks4")->isChecked())
        type = TFtpConnectionType::ftpSocks4;
    else if (Find<QRadioButton>("RadioSocks4A")->isChecked())
        type = TFtpConnectionType::ftpSocks4A;
    else if (Find<QRadioButton>("RadioSocks5")->isChecked())
        type = TFtpConnectionType::ftpSocks5;
    record.SetFTPProxyType(type);

    auto* identify = Find<QComboBox>("ComboHttpIdentify");
    record.IdentifyList().clear();
    for (int i = 0; i < identify->count(); ++i)
        record.IdentifyList().push_back(S(identify->itemText(i)));
    record.SetIdentify(S(identify->currentText()));

    record.SetRetryNotFoundSearch(Chk("ChkRetryNotFoundSearch")->isChecked());
    if (record.RetryNotFoundSearch())
        record.SetUseRepeatEvery(true);
    record.SetRepeatEveryUnit(
        static_cast<TTimeUnit>(Find<QComboBox>("ComboRepeatEveryUnit")->currentIndex() + 1));
    if (PageVisible("TabSchedule")) {
        record.SetStart(Find<QRadioButton>("RadioSchStartPlay")->isChecked() ? TStart::startPlay
                                                                             : TStart::startNowAll);
        record.SetStartPrevious(
            Find<QRadioButton>("ChkAskPrevious")->isChecked()       ? TStartPrevious::spAsk
            : Find<QRadioButton>("ChkDontRunPrevious")->isChecked() ? TStartPrevious::spDontRun
                                                                    : TStartPrevious::spAuto);
    }

    const std::pair<const char*, TSearchCollection*> lists[] = {
        {"ListFTPSearchServers", &record.FtpSearchServers()},
        {"ListHTTPSearchServers", &record.HTTPSearchServers()},
        {"ListMp3SearchServers", &record.MP3SearchServers()}};
    for (auto [name, target] : lists) {
        auto* list = Find<QTreeWidget>(name);
        target->Clear();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            TSearchItem& item = target->Add();
            item = *ItemOfRow<TSearchItem>(row);
            if (item.ServerType() != TServerType::seUser)
                item.Queries().clear();
            item.SetEnabled(row->checkState(0) == Qt::Checked);
        }
    }

    if (taskType_ == TTaskType::tskNothing) {
        record.SetFontName(S(Find<QFontComboBox>("FontComboBox1")->currentFont().family()));
        record.SetFontSize(Find<QSpinBox>("SEditFontSize")->value());
        record.SetProgresStartColor(Find<QPushButton>("ColorFrom")->property("tcolor").toInt());
        record.SetProgresEndColor(Find<QPushButton>("ColorTo")->property("tcolor").toInt());
    }
}

} // namespace karvelo
