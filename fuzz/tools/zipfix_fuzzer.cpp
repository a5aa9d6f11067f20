// Feeds arbitrary bytes to the ZIP repair as the damaged archive, rebuilding
// into memory; checks that the signature searches agree with a plain search
// and that the rebuilt archive is laid out as its end record says.
#include "tools/ZipFix.h"
#include "tools/ZipSignatureSearch.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

namespace {

using namespace karvelo;

// Keeps what the repair writes (reading every byte it is given).
class MemorySink : public ZipSink {
public:
    void Write(std::span<const uint8_t> bytes) override { out.append(bytes.begin(), bytes.end()); }
    uint64_t Position() const override { return out.size(); }
    std::string out;
};

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// The first signature starting at or after last - 3, if it has the room.
uint64_t PlainFind(std::span<const uint8_t> file, const char* signature, uint64_t room,
                   uint64_t last) {
    for (uint64_t start = last - 3; start + 4 <= file.size(); ++start)
        if (std::memcmp(file.data() + start, signature, 4) == 0)
            return start + room < file.size() ? start : TSignatureSearch::kNotFound;
    return TSignatureSearch::kNotFound;
}

void CheckSearches(std::span<const uint8_t> file) {
    for (uint64_t last : {uint64_t(3), file.size() / 2 + 3}) {
        Require(kLocalHeaderSearch.Find(file, last) == PlainFind(file, "PK\3\4", 30, last));
        Require(kDataDescriptorSearch.Find(file, last) == PlainFind(file, "PK\7\x08", 16, last));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    CheckSearches(file);

    size_t accepted = 0;
    TZipFix fixer;
    fixer.OnFileFound = [&accepted](TZipFix&, const std::string& name, bool ok) {
        Require(name.size() <= 80);
        accepted += ok;
    };
    MemorySink sink;
    fixer.Repair(file, sink);
    if (accepted == 0) {
        Require(sink.out.empty());
        return 0;
    }
    Require(sink.out.size() >= kEndRecordSize);
    const auto* end =
        reinterpret_cast<const uint8_t*>(sink.out.data()) + sink.out.size() - kEndRecordSize;
    Require(ReadLe32(end) == kEndRecordSignature);
    Require(ReadLe16(end + 10) == uint16_t(accepted));
    Require(uint64_t(ReadLe32(end + 16)) + ReadLe32(end + 12) + kEndRecordSize == sink.out.size());
    return 0;
}
