#pragma once

#include "model/Collection.h"
#include "model/Types.h"

namespace karvelo {

class TOptions;

// A task waiting for a worker. The record is not owned.
struct TQueueItem {
    TOptions* Opcje = nullptr;
    Integer MinSize = 0;
    Integer MaxSize = 0;
    Boolean Boss = false;

    // Queue entries are never streamed.
    static std::span<const PropertyDesc> Properties() { return {}; }
};

using TQueueCollection = TCollection<TQueueItem>;

} // namespace karvelo
