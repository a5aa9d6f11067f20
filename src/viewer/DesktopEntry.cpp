/*
 * Writes the viewer's desktop entry once and escapes the program path for its Exec key.
 */
#include "viewer/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace karvelo {

namespace {

// Quotes a program path for the Exec key of a desktop entry; a '%' would
// start a field code there.
QString QuotedForExec(QString path) {
    // A literal percent sign must be doubled, or the launcher would read it as a field code.
    path.replace(QLatin1Char('%'), QLatin1String("%%"));
    // Each backslash becomes four. The desktop file's string unescaping halves them to two, and
    // Exec's quoting rules halve them again to one.
    path.replace(QLatin1Char('\\'), QLatin1String("\\\\\\\\"));
    for (const char c : {'"', '`', '$'})
        path.replace(QLatin1Char(c), QLatin1String("\\\\") + QLatin1Char(c));
    return QLatin1Char('"') + path + QLatin1Char('"');
}

} // namespace

QString DesktopEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) +
           QStringLiteral("/lumetrix.desktop");
}

bool InstallDesktopEntry(const QString& programPath) {
    const QString path = DesktopEntryPath();
    // An existing entry is kept as it is and counts as success, whatever program path it names.
    if (QFileInfo::exists(path))
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    // NewOnly makes the open fail if the file appeared after the existence check, so an entry
    // written meanwhile is not overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Lumetrix\n"
                                         "GenericName=File viewer\n"
                                         "Comment=Open with Lumetrix\n"
                                         "Exec=%1 %f\n"
                                         "Terminal=false\n"
                                         "NoDisplay=true\n"
                                         "MimeType=all/all;all/allfiles;\n")
                              .arg(QuotedForExec(programPath));
    return file.write(entry.toUtf8()) > 0;
}

} // namespace karvelo
