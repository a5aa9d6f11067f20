#include "dialogs/DlgOptionsEditor.h"

#include <QCheckBox>
#include <QTreeWidget>

namespace karvelo {

TDlgRunProperties::OptionsEditor TaskOptionsEditor(TOptions& settings, Prompter& prompter,
                                                   OptionsServices services, QWidget* parent) {
    return [&settings, &prompter, services = std::move(services),
            parent](TOptions& record, const TDlgRunProperties::OptionsRequest& request) {
        using Request = TDlgRunProperties::OptionsRequest;
        TDlgOptions dialog(settings, prompter, services, parent);
        dialog.LoadOptions(record);
        if (request.page == Request::Page::Searching)
            dialog.ShowPage(QStringLiteral("Searching"));
        else if (request.page == Request::Page::Mp3)
            dialog.ShowPage(QStringLiteral("MP3"));
        if (request.uncheckFtpSearch)
            dialog.findChild<QCheckBox*>("ChkFTPSearch")->setChecked(false);
        if (request.uncheckHttpSearch)
            dialog.findChild<QCheckBox*>("ChkSrchHTTP")->setChecked(false);
        const char* focus =
            request.focus == Request::Focus::FtpSearchServers   ? "ListFTPSearchServers"
            : request.focus == Request::Focus::Mp3SearchServers ? "ListMp3SearchServers"
            : request.focus == Request::Focus::AudioFileTypes   ? "ListMp3Files"
                                                                : nullptr;
        if (focus)
            dialog.findChild<QWidget*>(focus)->setFocus();
        if (dialog.exec() != QDialog::Accepted)
            return false;
        dialog.StoreOptions(record);
        return true;
    };
}

} // namespace karvelo
