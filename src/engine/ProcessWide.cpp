#include "engine/ProcessWide.h"

namespace karvelo {

ProcessWide& Globals() {
    static ProcessWide values;
    return values;
}

} // namespace karvelo
