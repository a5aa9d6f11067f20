/*
 * Declares an item type whose members all come from one property list macro, and an owning,
 * ordered collection of those items. The list is expanded once for accessors, once for private
 * fields and once for the descriptor table, so the three cannot drift apart. The table's order is
 * also the order in which the component stream writes these properties.
 */
#pragma once

#include "model/Property.h"
#include "model/Scramble.h"

namespace karvelo {

// One advertisement pair (splash picture and banner) of the update check.
#define KARVELO_BMP_ITEM_PROPERTIES(P)                                                             \
    P(SplFrom, String, Yes, Plain)                                                                 \
    P(SplCRC, Cardinal, Yes, Plain)                                                                \
    P(SplOK, Boolean, Yes, Plain)                                                                  \
    P(SplTo, String, Yes, Secret)                                                                  \
    P(SplType, TMyFileType, Yes, Plain)                                                            \
    P(SplResize, TResizeType, Yes, Plain)                                                          \
    P(X, Word, Yes, Plain)                                                                         \
    P(Y, Word, Yes, Plain)                                                                         \
    P(BanFrom, String, Yes, Plain)                                                                 \
    P(BanOK, Boolean, Yes, Plain)                                                                  \
    P(BanCRC, Cardinal, Yes, Plain)                                                                \
    P(BanTo, String, Yes, Secret)                                                                  \
    P(BanType, TMyFileType, Yes, Plain)

// Adding, removing or reordering an entry in the list changes the accessors, the fields and the
// streamed layout together.
class TBmpItem {
public:
    KARVELO_BMP_ITEM_PROPERTIES(KARVELO_PROPERTY_ACCESSORS)

    static std::span<const PropertyDesc> Properties();

private:
    KARVELO_BMP_ITEM_PROPERTIES(KARVELO_PROPERTY_FIELD)
};

// CopyBanners clears target, then default-constructs each new item and copy-assigns it from
// source, so the result matches assigning the collection.
class TBmpCollection : public TCollection<TBmpItem> {
public:
    // Clears target, then appends a copy of each item of source in order.
    static void CopyBanners(const TBmpCollection& source, TBmpCollection& target);
};

} // namespace karvelo
