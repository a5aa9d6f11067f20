#include "dialogs/HelpTopic.h"

#include "platform/ProgramFolder.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <string>
#include <system_error>

namespace karvelo {

void ShowHelpTopic(int context) {
    const std::filesystem::path page =
        ShippedDataFile(std::filesystem::path("help") / (std::to_string(context) + ".html"));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(page, ec))
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
}

} // namespace karvelo
