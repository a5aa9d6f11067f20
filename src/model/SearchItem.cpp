/*
 * Builds the search entry's descriptor table once, on first call, from its property list.
 */
#include "model/SearchItem.h"

namespace karvelo {

std::span<const PropertyDesc> TSearchItem::Properties() {
    using Self = TSearchItem;
    static const PropertyDesc table[] = {KARVELO_SEARCH_ITEM_PROPERTIES(KARVELO_PROPERTY_DESC)};
    return table;
}

} // namespace karvelo
