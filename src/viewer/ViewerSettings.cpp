/*
 * Reads and writes ViewerSettings in an INI file through QSettings. kBoolKeys pairs each key with
 * a pointer to its bool member, so loading and saving walk one table, and a new flag needs only a
 * field and an entry there. The find text sits in the "Viewer" group with the flags, while the
 * placement is stored outside that group.
 */
#include "viewer/ViewerSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace karvelo {

namespace {

struct BoolKey {
    const char* key;
    // A pointer to a member, applied to a settings object with .*.
    bool ViewerSettings::*field;
};

constexpr BoolKey kBoolKeys[] = {
    {"Memo1.WordWrap", &ViewerSettings::memoWordWrap},
    {"Astext1.Checked", &ViewerSettings::asText},
    {"Asbinary1.Checked", &ViewerSettings::asBinary},
    {"Address1.Checked", &ViewerSettings::address},
    {"Hexvalues1.Checked", &ViewerSettings::hexValues},
    {"Wraplines1.Checked", &ViewerSettings::wrapLines},
    {"HexDump1.ShowAddress", &ViewerSettings::hexShowAddress},
    {"HexDump1.ShowCharacters", &ViewerSettings::hexShowCharacters},
    {"HexDump1.ShowHex", &ViewerSettings::hexShowHex},
    {"Aswebpage1.Checked", &ViewerSettings::asWebPage},
    {"Java1.Checked", &ViewerSettings::java},
    {"Javascript1.Checked", &ViewerSettings::javaScript},
    {"FitBigImagestoWindow1.Checked", &ViewerSettings::fitBigImages},
    {"AsImage1.Checked", &ViewerSettings::asImage},
};

constexpr char kFindText[] = "FindDialog1.FindText";
constexpr char kPlacement[] = "Placement/Geometry";

} // namespace

QString ViewerSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/karvelo/Lumetrix.ini");
}

ViewerSettings LoadViewerSettings(const QString& path) {
    ViewerSettings settings;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Viewer"));
    for (const auto& [key, field] : kBoolKeys) {
        const QString value = ini.value(QLatin1String(key)).toString();
        // A missing or empty key keeps the struct's default. "True" in any case, or "1", gives
        // true; anything else, such as "yes", gives false.
        if (!value.isEmpty())
            settings.*field = value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
                              value == QLatin1String("1");
    }
    settings.findText = ini.value(QLatin1String(kFindText)).toString();
    ini.endGroup();
    // The slash in the key makes QSettings store it as Geometry in the Placement group.
    settings.placement = ini.value(QLatin1String(kPlacement)).toByteArray();
    return settings;
}

void SaveViewerSettings(const QString& path, const ViewerSettings& settings) {
    // The folder is made first so that QSettings can create the file in it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Viewer"));
    for (const auto& [key, field] : kBoolKeys)
        ini.setValue(QLatin1String(key),
                     settings.*field ? QStringLiteral("True") : QStringLiteral("False"));
    ini.setValue(QLatin1String(kFindText), settings.findText);
    ini.endGroup();
    ini.setValue(QLatin1String(kPlacement), settings.placement);
}

} // namespace karvelo
