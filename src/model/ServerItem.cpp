/*
 * Splits and rebuilds the address of an alternates entry, keeping user, port and password in their
 * own fields, and copies groups of properties between entries.
 */
#include "model/ServerItem.h"

#include "model/Url.h"

namespace karvelo {

void TServerItem::SetServer(const std::string& v) {
    const UrlParts parts = SplitUrl(v);
    m_Server = KeptAddress(v, SplitUrl);
    m_Port = PortNumber(parts.port);
    m_User = parts.user;
    // The password goes through SetPassword, so the field holds it scrambled.
    SetPassword(parts.password);
}

std::string TServerItem::ServerUrl() const {
    const UrlParts parts = SplitUrl(m_Server);
    // A port of -1 leaves the port text empty.
    return BuildUrl(parts.scheme, m_User, Password(), parts.host,
                    m_Port == -1 ? std::string() : std::to_string(m_Port), parts.path);
}

void TServerItem::CopyListingFrom(const TServerItem& other) {
    SetEnabled(other.Enabled());
    // Going through ServerUrl and SetServer carries user, password and port along with the
    // address.
    SetServer(other.ServerUrl());
    SetSearchEngine(other.SearchEngine());
    SetSENo(other.SENo());
}

void TServerItem::CopyFindingsFrom(const TServerItem& other) {
    SetSize(other.Size());
    SetSENo(other.SENo());
    SetResuming(other.Resuming());
    SetPingTime(other.PingTime());
    SetLastCheck(other.LastCheck());
}

void TServerItem::CopyEntryFrom(const TServerItem& other) {
    // SENo is set by both copies, each time from other.
    CopyListingFrom(other);
    SetServerType(other.ServerType());
    CopyFindingsFrom(other);
}

std::string ServerUrlOf(const TServerItem* item) {
    return item ? item->ServerUrl() : std::string();
}

std::span<const PropertyDesc> TServerItem::Properties() {
    using Self = TServerItem;
    static const PropertyDesc table[] = {KARVELO_SERVER_ITEM_PROPERTIES(KARVELO_PROPERTY_DESC)};
    return table;
}

} // namespace karvelo
