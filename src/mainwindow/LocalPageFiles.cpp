/*
 * Builds and reads the file lists that Cut and Copy put on the clipboard, and carries out Paste
 * and Delete on the disk. FileClipboardData writes a selection in three forms at once, and
 * FilesOnClipboard reads it back into the same ClipboardFiles. PasteEntries takes that result with
 * the folder shown and either copies or moves each entry under a free name. DeleteEntry judges
 * success by whether the entry is still there.
 */
#include "mainwindow/LocalPageFiles.h"

#include "platform/desktop/Trash.h"
#include "shared/UniqueFileName.h"

#include <QList>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace karvelo {
namespace fs = std::filesystem;
namespace {

constexpr const char* kGnomeFiles = "x-special/gnome-copied-files";
constexpr const char* kKdeCut = "application/x-kde-cutselection";

bool Exists(const fs::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as present
    // and can be copied, moved or removed itself.
    return fs::exists(fs::symlink_status(path, ec));
}

// True when inner is the folder itself or lies below it.
bool IsWithin(const fs::path& inner, const fs::path& folder) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(inner, ec);
    const fs::path b = fs::weakly_canonical(folder, ec);
    // True when every component of the folder starts the inner path: "/d/a" holds "/d/a/b" but not
    // "/d/ab", since "ab" and "a" differ as whole components.
    auto [end, rest] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}

bool CopyEntry(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // Folders are copied with all they hold; links are copied as links, not as the files they
    // point to.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    return !ec;
}

// A rename, or a copy and a removal across file systems.
bool MoveEntry(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec)
        return true;
    if (!CopyEntry(from, to))
        return false;
    // Reached only after a successful copy; a failure to remove the source still returns false,
    // with the copy left at the destination.
    fs::remove_all(from, ec);
    return !ec;
}

} // namespace

QMimeData* FileClipboardData(const ClipboardFiles& files) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    QByteArray gnome = files.cut ? "cut" : "copy";
    QString text;
    for (const std::string& path : files.paths) {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
        urls << url;
        gnome += '\n' + url.toEncoded();
        text += (text.isEmpty() ? "" : "\n") + QString::fromStdString(path);
    }
    data->setUrls(urls);
    data->setText(text);
    data->setData(kGnomeFiles, gnome);
    if (files.cut)
        data->setData(kKdeCut, "1");
    // A new object; QClipboard::setMimeData takes ownership of it.
    return data;
}

ClipboardFiles FilesOnClipboard(const QMimeData* data) {
    ClipboardFiles files;
    // Null data or data without URLs gives no paths and no cut.
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.paths.push_back(url.toLocalFile().toStdString());
    // Either mark makes it a cut, so a cut from either desktop's file manager is read as a move.
    files.cut = data->data(kGnomeFiles).startsWith("cut\n") || data->data(kKdeCut) == "1";
    return files;
}

PasteResult PasteEntries(const ClipboardFiles& files, const std::string& folder) {
    PasteResult result;
    for (const std::string& source : files.paths) {
        const fs::path from(source);
        const fs::path place = fs::path(folder) / from.filename();
        if (files.cut && from.parent_path() == fs::path(folder))
            continue; // moved onto itself: nothing to do
        std::error_code ec;
        // A missing source stops the work, as does a folder pasted into itself or below itself,
        // e.g. /d/a into /d/a/b.
        if (!Exists(from) || (fs::is_directory(from, ec) && IsWithin(folder, from))) {
            result.failed = source;
            break;
        }
        const fs::path to = UniqueFileName(place.string());
        if (!(files.cut ? MoveEntry(from, to) : CopyEntry(from, to))) {
            result.failed = source;
            break;
        }
        result.placed.push_back(to.string());
    }
    return result;
}

bool DeleteEntry(const std::string& path, bool toTrash) {
    if (toTrash)
        return MoveToTrash(path);
    std::error_code ec;
    fs::remove_all(path, ec);
    // Errors of remove_all are not read; the result is whether anything is left at the path.
    return !Exists(path);
}

} // namespace karvelo
