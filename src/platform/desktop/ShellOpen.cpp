/*
 * Starts xdg-open detached on the file or URL and reports whether it started.
 */
#include "platform/desktop/ShellOpen.h"

#include <QProcess>
#include <QString>

namespace karvelo {

bool ShellOpen(const std::string& fileOrUrl) {
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(fileOrUrl)});
}

} // namespace karvelo
