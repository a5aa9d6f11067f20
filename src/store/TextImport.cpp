/*
 * Sorts the lines of an imported text into kinds and builds new tasks from them.
 * ClassifyImportText splits the text at LF, skips blank lines and repeats that differ only in
 * case, and hands each remaining line to Classify. Classify tests, in order, for a local path, a
 * line containing a space and an address, and takes anything else as a search term. ImportedTask
 * copies the settings into a fresh task and fills in the fields that the row's kind needs.
 */
#include "store/TextImport.h"

#include "engine/FileHelpers.h"
#include "engine/UrlHelpers.h"
#include "model/Text.h"
#include "model/Url.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

namespace karvelo {
namespace {

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ImportRow Classify(std::string line) {
    // Backslashes become slashes only for a line that is neither an existing file nor under a
    // valid folder and has no space, so a backslashed path gets a second chance at the local test
    // below.
    if (!IsRegularFile(line) && !IsValidLocalPath(FolderOf(line)) &&
        line.find(' ') == std::string::npos)
        std::replace(line.begin(), line.end(), '\\', '/');
    if (IsValidLocalPath(FolderOf(line))) {
        // A valid folder with a file name is an upload, whose last field records whether the file
        // exists; a path ending in a slash names only a folder and is unknown.
        if (!NameOf(line).empty())
            return {ImportKind::Upload, line, 0, IsRegularFile(line)};
        return {ImportKind::Unknown, line, 2, true};
    }
    // This is tested before the address test, so any line with a space becomes an MP3 search, even
    // one that begins with a scheme.
    if (line.find(' ') != std::string::npos)
        return {ImportKind::Mp3Search, line, 4, true};
    // The plain split: a line without a scheme is no address. HTTPS
    // addresses are tested and taken as HTTP ones.
    const UrlParts parts = ParseUrl(line);
    const std::string raw = LowerCase(parts.scheme);
    const std::string scheme = raw == "https" ? "http" : raw;
    if (LooksLikeUrl(scheme + "://" + parts.host)) {
        if (scheme != "http" && scheme != "ftp")
            return {ImportKind::InvalidProtocol, line, 3, false};
        // A recognised address needs a file name, or for HTTP and HTTPS a query, to be a download;
        // a bare host or a folder is unknown.
        if (!UrlFileName(line).empty() || (scheme == "http" && IsHttpQuery(line)))
            return {ImportKind::Download, line, 1, true};
        return {ImportKind::Unknown, line, 2, true};
    }
    return {ImportKind::Search, line, 3, true};
}

// The local name of an imported download, in the download folder.
std::string DownloadName(const std::string& address, const std::string& folder,
                         bool serverPathNames, const RandomBelow& random) {
    std::string name;
    if (serverPathNames) {
        name = address;
        std::replace(name.begin(), name.end(), '/', '-');
    } else {
        name = UrlFileName(address);
        if (LowerCase(UrlScheme(address)) == "http" && IsHttpQuery(address))
            name = std::to_string(random(100000)) + " " + name;
    }
    name = SafeFileName(UrlDecode(name));
    // Each clash with an existing file adds another random prefix below 10000, so a name can grow
    // by several prefixes; only files already on disk are checked.
    while (Exists(folder + name))
        name = std::to_string(random(10000)) + " " + name;
    return folder + name;
}

} // namespace

const char* ImportKindText(ImportKind kind) {
    switch (kind) {
    case ImportKind::Upload:
        return "upload";
    case ImportKind::Download:
        return "download";
    case ImportKind::Unknown:
        return "???";
    case ImportKind::InvalidProtocol:
        return "invalid protocol";
    case ImportKind::Search:
        return "search";
    case ImportKind::Mp3Search:
        return "MP3 search";
    }
    return "";
}

std::vector<ImportRow> ClassifyImportText(const std::string& text) {
    std::vector<ImportRow> rows;
    std::unordered_set<std::string> seen;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        // Repeats are found on the lower-cased trimmed line, so the first spelling is kept and
        // later lines that differ only in case are dropped.
        if (line.empty() || !seen.insert(LowerCase(line)).second)
            continue;
        rows.push_back(Classify(line));
    }
    return rows;
}

std::unique_ptr<TOptions> ImportedTask(const ImportRow& row, const TOptions& settings,
                                       bool serverPathNames, const RandomBelow& random) {
    auto task = std::make_unique<TOptions>();
    task->CopyFrom(&settings);
    // A new task has never run, whatever the settings' own record says.
    task->SetFirstStart(0);
    task->SetLastStart(0);
    task->SetLastFinish(0);
    task->SetEnabled(true);
    switch (row.kind) {
    case ImportKind::Download: {
        task->SetTaskType(TTaskType::tskDownload);
        std::string address = row.line;
        // FTP addresses are decoded before they are stored, so both the address and the file name
        // hold plain characters; HTTP addresses keep their escapes.
        if (LowerCase(UrlScheme(address)) == "ftp")
            address = UrlDecode(address);
        task->SetWebAddress(address);
        const std::string name = UrlFileName(address);
        if (!UpperCase(name).ends_with(".MP3"))
            task->SetUseMp3Search(false);
        std::string folder = settings.WorkDir();
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        task->SetSaveToFile(DownloadName(address, folder, serverPathNames, random));
        break;
    }
    case ImportKind::Upload:
        task->SetTaskType(TTaskType::tskUpload);
        task->SetWebAddress("");
        task->SetSaveToFile(row.line);
        break;
    case ImportKind::Search:
        task->SetTaskType(TTaskType::tskSearch);
        task->SetWebAddress(row.line);
        task->SetSearchType(TSearchType::ExactSearch);
        break;
    case ImportKind::Mp3Search:
        task->SetTaskType(TTaskType::tskMP3Search);
        task->SetWebAddress("");
        task->SetUseFtpSearch(false);
        task->SetUseHttpSearch(false);
        task->SetSong(row.line);
        break;
    default:
        // Unknown and invalid-protocol rows make no task and return null, so callers must check
        // for it.
        return nullptr;
    }
    return task;
}

} // namespace karvelo
