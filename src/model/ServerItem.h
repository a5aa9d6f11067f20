#pragma once

#include "model/ProgramPaths.h"
#include "model/Property.h"
#include "model/Scramble.h"

namespace karvelo {

// One alternate URL of a task (also a search hit, or an entry of the
// identification list, which uses only User, Password and Enabled).
#define KARVELO_SERVER_ITEM_PROPERTIES(P)                                                          \
    P(Enabled, Boolean, Yes, Plain)                                                                \
    P(Server, String, Yes, Rule)                                                                   \
    P(Referer, String, Yes, Plain)                                                                 \
    P(SearchEngine, String, Yes, Plain)                                                            \
    P(SENo, Integer, Yes, Plain)                                                                   \
    P(Resuming, Boolean, Yes, Plain)                                                               \
    P(ServerType, TServerType, Yes, Plain)                                                         \
    P(Port, Integer, Yes, Plain)                                                                   \
    P(User, String, Yes, Plain)                                                                    \
    P(Password, String, Yes, Secret)                                                               \
    P(Size, Int64, Yes, Plain)                                                                     \
    P(PingTime, Word, Yes, Plain)                                                                  \
    P(LastCheck, TDateTime, Yes, Plain)

class TServerItem {
public:
    static constexpr Word kNoPing = 65535;

    TServerItem() : m_Size(-1), m_PingTime(kNoPing) {}

    KARVELO_SERVER_ITEM_PROPERTIES(KARVELO_PROPERTY_ACCESSORS)

    // The full URL with user, password and port; two entries denote the
    // same alternate exactly when these texts are equal.
    std::string ServerUrl() const;

    // Copies between entries of alternates lists. The listing: Enabled, the
    // full URL (user, password and port come along), SearchEngine and SENo.
    void CopyListingFrom(const TServerItem& other);
    // What checks and pings learn: Size, SENo, Resuming, PingTime and
    // LastCheck.
    void CopyFindingsFrom(const TServerItem& other);
    // Both, and the ServerType: the entry as the lists show it.
    void CopyEntryFrom(const TServerItem& other);

    static std::span<const PropertyDesc> Properties();

private:
    KARVELO_SERVER_ITEM_PROPERTIES(KARVELO_PROPERTY_FIELD)
};

// ServerUrl of an item that may be absent: empty for none.
std::string ServerUrlOf(const TServerItem* item);

using TServerCollection = TCollection<TServerItem>;

} // namespace karvelo
