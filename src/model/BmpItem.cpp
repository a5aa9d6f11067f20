/*
 * Builds the descriptor table for TBmpItem and copies the items of one TBmpCollection into
 * another, keeping their order.
 */
#include "model/BmpItem.h"

namespace karvelo {

std::span<const PropertyDesc> TBmpItem::Properties() {
    using Self = TBmpItem;
    // Built once, on the first call, and kept for the program's lifetime, so the returned span
    // never dangles.
    static const PropertyDesc table[] = {KARVELO_BMP_ITEM_PROPERTIES(KARVELO_PROPERTY_DESC)};
    return table;
}

void TBmpCollection::CopyBanners(const TBmpCollection& source, TBmpCollection& target) {
    // Without this guard, clearing target would also empty source before anything was copied.
    if (&source == &target)
        return;
    target.Clear();
    for (int i = 0; i < source.Count(); ++i)
        target.Add() = source.Items(i);
}

} // namespace karvelo
