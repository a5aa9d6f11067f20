// Feeds arbitrary bytes to the record stream reader. Whatever it accepts
// must write back to a stream that the reader accepts again.
#include "model/ComponentStream.h"
#include "model/Options.h"

#include <cstdint>
#include <cstdlib>

using namespace karvelo;

namespace {

std::string Rewritten(StreamReader& reader) {
    TOptions record;
    ReadRecord(reader, record);
    std::string out;
    WriteRecord(out, record);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StreamReader reader(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string once;
    try {
        while (!reader.AtEnd())
            once += Rewritten(reader);
    } catch (const StreamError&) {
    }
    StreamReader again(once);
    try {
        while (!again.AtEnd())
            Rewritten(again);
    } catch (const StreamError&) {
        std::abort(); // the writer produced a stream its own reader refuses
    }
    return 0;
}
