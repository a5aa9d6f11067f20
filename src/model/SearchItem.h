/*
 * Declares a search engine entry from one property list, expanded into its fields and accessors
 * here and into its descriptor table in SearchItem.cpp.
 */
#pragma once

#include "model/Property.h"

#include <climits>

namespace karvelo {

// One search engine definition.
#define KARVELO_SEARCH_ITEM_PROPERTIES(P)                                                          \
    P(Enabled, Boolean, Yes, Plain)                                                                \
    P(Server, String, Yes, Plain)                                                                  \
    P(Queries, TStringList, Yes, Object)                                                           \
    P(ResultsPerPage, Integer, Yes, Plain)                                                         \
    P(ServerType, TServerType, Yes, Plain)                                                         \
    P(Comments, String, Yes, Plain)                                                                \
    P(LastSearch, TDateTime, Yes, Plain)                                                           \
    P(NoResultsLevel, Integer, Yes, Plain)                                                         \
    P(OpenInBrowser, Boolean, Yes, Plain)

class TSearchItem {
public:
    // NoResultsLevel starts at INT32_MAX; every other field is value-initialized to false, zero,
    // empty or seUser.
    TSearchItem() : m_NoResultsLevel(INT32_MAX) {}

    // Every property gets Plain accessors except Queries, an owned list changed in place.
    KARVELO_SEARCH_ITEM_PROPERTIES(KARVELO_PROPERTY_ACCESSORS)

    static std::span<const PropertyDesc> Properties();

private:
    // The fields come out as m_Enabled, m_Server and so on, in list order.
    KARVELO_SEARCH_ITEM_PROPERTIES(KARVELO_PROPERTY_FIELD)
};

using TSearchCollection = TCollection<TSearchItem>;

} // namespace karvelo
