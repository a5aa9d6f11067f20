#include "platform/desktop/Trash.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <filesystem>

namespace karvelo {

bool MoveToTrash(const std::string& path) {
    // Qt writes into the current folder when the data folder is missing.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    std::error_code ec;
    return QFile::moveToTrash(QString::fromStdString(path)) && !std::filesystem::exists(path, ec);
}

} // namespace karvelo
