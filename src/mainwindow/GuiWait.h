#pragma once

#include <functional>

namespace karvelo {

// Waits on the GUI thread until done() holds, processing pending events and
// sleeping 1 ms per round, so that workers' Synchronize calls keep flowing.
void WaitProcessingEvents(const std::function<bool()>& done);

} // namespace karvelo
