// Feeds arbitrary bytes to the search engine catalogue reader. Whatever it
// reads must write to a catalogue that reads back to the same bytes.
#include "model/ComponentStream.h"
#include "store/SearchCatalogue.h"

#include <cstdint>
#include <cstdlib>

using namespace karvelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TSearchCollection engines;
    try {
        ReadSearchCatalogue(std::string_view(reinterpret_cast<const char*>(data), size), engines);
    } catch (const StreamError&) {
    }
    const std::string once = WriteSearchCatalogue(engines);
    TSearchCollection again;
    try {
        ReadSearchCatalogue(once, again);
    } catch (const StreamError&) {
        std::abort(); // the writer produced a catalogue its own reader refuses
    }
    if (WriteSearchCatalogue(again) != once)
        std::abort();
    return 0;
}
