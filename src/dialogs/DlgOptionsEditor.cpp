/*
 * Turns the options dialog into the options editor of the task properties dialog.
 * TaskOptionsEditor returns a callable that holds the settings and prompter by reference and the
 * services by value. Each call builds a fresh dialog on the task's record, applies the request
 * (page, boxes to uncheck, list to focus) and runs it modally. Only an accepted dialog writes its
 * controls back into the record and returns true.
 */
#include "dialogs/DlgOptionsEditor.h"

#include "dialogs/OrderedList.h"

namespace karvelo {

TDlgRunProperties::OptionsEditor TaskOptionsEditor(TOptions& settings, Prompter& prompter,
                                                   OptionsServices services, QWidget* parent) {
    // The settings and prompter are captured by reference, so they must outlive the returned
    // editor.
    return [&settings, &prompter, services = std::move(services),
            parent](TOptions& record, const TDlgRunProperties::OptionsRequest& request) {
        using Request = TDlgRunProperties::OptionsRequest;
        TDlgOptions dialog(settings, prompter, services, parent);
        dialog.LoadOptions(record);
        if (request.page == Request::Page::Searching)
            dialog.ShowPage(QStringLiteral("Searching"));
        else if (request.page == Request::Page::Mp3)
            dialog.ShowPage(QStringLiteral("MP3"));
        const DlgOptionsControls& c = dialog.Controls();
        if (request.uncheckFtpSearch)
            c.chkFTPSearch->setChecked(false);
        if (request.uncheckHttpSearch)
            c.chkSrchHTTP->setChecked(false);
        // Any other focus value leaves the focus where the dialog put it.
        QWidget* focus = request.focus == Request::Focus::FtpSearchServers
                             ? static_cast<QWidget*>(c.listFTPSearchServers)
                         : request.focus == Request::Focus::Mp3SearchServers
                             ? static_cast<QWidget*>(c.listMp3SearchServers)
                         : request.focus == Request::Focus::AudioFileTypes ? c.listMp3Files
                                                                           : nullptr;
        if (focus)
            focus->setFocus();
        if (dialog.exec() != QDialog::Accepted)
            return false;
        dialog.StoreOptions(record);
        return true;
    };
}

} // namespace karvelo
