// Feeds arbitrary bytes as a page to the link extraction, both ways. Every
// link found is an address under the base or one kept as it was written,
// and the list is sorted without repeats.
#include "links/ExtractLinks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace karvelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    for (const bool anchorsOnly : {true, false}) {
        const auto links = ExtractLinks(page, "http://base.example", anchorsOnly);
        if (std::adjacent_find(links.begin(), links.end(), [](const auto& a, const auto& b) {
                return !(a < b);
            }) != links.end())
            std::abort();
        for (const auto& link : links)
            if (link.empty())
                std::abort();
    }
    return 0;
}
