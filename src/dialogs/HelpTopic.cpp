#include "dialogs/HelpTopic.h"

#include "platform/ProgramFolder.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <string>
#include <system_error>

namespace karvelo {
namespace {

void ShowHelpPage(const std::string& name) {
    const std::filesystem::path page = ShippedDataFile(std::filesystem::path("help") / name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(page, ec))
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
}

} // namespace

void ShowHelpTopic(int context) {
    ShowHelpPage(std::to_string(context) + ".html");
}

void ShowHelpIndex() {
    ShowHelpPage("index.html");
}

} // namespace karvelo
