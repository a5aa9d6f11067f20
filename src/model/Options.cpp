#include "model/Options.h"

#include "model/ComponentStream.h"
#include "model/Text.h"
#include "model/Url.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace karvelo {

TaskId TOptions::NextId() {
    static std::atomic<TaskId> next{1};
    return next++;
}

std::span<const PropertyDesc> TOptions::Properties() {
    using Self = TOptions;
    static const PropertyDesc table[] = {KARVELO_OPTIONS_PROPERTIES(KARVELO_PROPERTY_DESC)};
    return table;
}

void TOptions::SetWebAddress(const std::string& v) {
    const UrlParts parts = ParseUrl(v);
    // Without a scheme an "@" names no login: it is part of the name, as in
    // the searched file "icon@2x.png", which is kept as written.
    if (parts.scheme.empty() && (!parts.user.empty() || !parts.password.empty())) {
        m_WebAddress = v;
        m_FtpPort = m_HttpPort = -1;
        m_TCPUser.clear();
        m_TCPPassword.clear();
        return;
    }
    if (!(parts.host + parts.path).empty())
        m_WebAddress = KeptAddress(v, ParseUrl);
    m_FtpPort = m_HttpPort = PortNumber(parts.port);
    m_TCPUser = parts.user;
    m_TCPPassword = parts.password;
}

Int64 TOptions::Size() const {
    if (m_TaskType != TTaskType::tskUpload)
        return m_Size;
    std::error_code ec;
    const std::filesystem::path file = SaveToFile();
    if (!std::filesystem::is_regular_file(file, ec))
        return -1;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? -1 : static_cast<Int64>(size);
}

void TOptions::CopyFrom(const TOptions* source) {
    if (!source || source == this)
        return;
    std::string bytes;
    WriteRecord(bytes, *source);
    StreamReader reader(bytes);
    ReadRecord(reader, *this);
    // Midnight is 0.0, which the stream leaves out: copy the quiet window
    // directly.
    if (m_Not1Between != source->m_Not1Between)
        m_Not1Between = source->m_Not1Between;
    if (m_NotBetween2 != source->m_NotBetween2)
        m_NotBetween2 = source->m_NotBetween2;
}

std::string TOptions::TaskUrl() const {
    const UrlParts parts = ParseUrl(m_WebAddress);
    const std::string scheme = UrlScheme(m_WebAddress);
    // FTP addresses take the FTP port, HTTP and HTTPS the HTTP port, as the
    // task dialog writes them and the worker reads them.
    const int port = LowerCase(scheme) == "ftp" ? m_FtpPort : m_HttpPort;
    return BuildUrl(scheme, m_TCPUser, m_TCPPassword, parts.host,
                    port == -1 ? std::string() : std::to_string(port), parts.path);
}

std::string TOptions::Mp3Query() const {
    std::string query;
    if (!m_Author.empty())
        query = m_Author;
    if (!m_Song.empty())
        query += "+" + m_Song;
    if (!m_Album.empty())
        query += "+" + m_Album;
    std::replace(query.begin(), query.end(), ' ', '+');
    return query;
}

int TOptions::EnabledAltCount() const {
    int count = 0;
    for (int i = 0; i < m_AltAdresses.Count(); ++i)
        count += m_AltAdresses.Items(i).Enabled() ? 1 : 0;
    return count;
}

TDateTime TOptions::EarliestSearch(const TSearchCollection& engines) const {
    const bool ftpSearchOnly =
        m_TaskType == TTaskType::tskSearch && m_SearchType != TSearchType::ExactSearch;
    TDateTime earliest = 0;
    for (int i = 0; i < engines.Count(); ++i) {
        const TSearchItem& engine = engines.Items(i);
        if (!engine.Enabled())
            continue;
        if (ftpSearchOnly && engine.ServerType() != TServerType::seFtpSearch)
            continue;
        if (earliest == 0 || engine.LastSearch() < earliest)
            earliest = engine.LastSearch();
    }
    return earliest;
}

TDateTime TOptions::LastSearchTime() const {
    TDateTime v = 0;
    if (m_UseFtpSearch && EarliestSearch(m_FtpSearchServers) > 0)
        v = EarliestSearch(m_FtpSearchServers);
    // An engine list that is not in use, or whose engines were never
    // asked, leaves the value to the others.
    auto takeEarlier = [&v](TDateTime e) {
        if (e > 0 && (v == 0 || e < v))
            v = e;
    };
    if (m_UseHttpSearch)
        takeEarlier(EarliestSearch(m_HTTPSearchServers));
    if (m_UseMp3Search)
        takeEarlier(EarliestSearch(m_MP3SearchServers));
    return v;
}

} // namespace karvelo
