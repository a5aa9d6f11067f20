/*
 * Opens a help page from the help folder of the shipped data, named after a help context or
 * "index", with the desktop's handler for local files. A missing page is ignored. A page that
 * cannot be opened is reported through the prompter given to SetHelpPrompter, if one has been set.
 */
#include "dialogs/HelpTopic.h"

#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <string>
#include <system_error>

namespace karvelo {
namespace {

Prompter* helpPrompter = nullptr;

void ShowHelpPage(const std::string& name) {
    const std::filesystem::path page = ShippedDataFile(std::filesystem::path("help") / name);
    std::error_code ec;
    // The error_code overload turns a filesystem error into "not a file" instead of throwing.
    if (!std::filesystem::is_regular_file(page, ec))
        return;
    // Returns silently on success, and also when no prompter has been set.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string()))) ||
        !helpPrompter)
        return;
    helpPrompter->Message({"I can't open the help page " + page.string() +
                               "\r\nNo web browser could be started; you can open the page "
                               "in one yourself.",
                           "Help", static_cast<uint32_t>(MsgButton::Ok), MsgButton::None,
                           MsgIcon::Error});
}

} // namespace

void SetHelpPrompter(Prompter* prompter) {
    helpPrompter = prompter;
}

void ShowHelpTopic(int context) {
    // Context 410, for example, opens help/410.html.
    ShowHelpPage(std::to_string(context) + ".html");
}

void ShowHelpIndex() {
    ShowHelpPage("index.html");
}

} // namespace karvelo
