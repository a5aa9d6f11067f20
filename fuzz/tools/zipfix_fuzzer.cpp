// Feeds arbitrary bytes to the ZIP repair as the damaged archive, rebuilding
// into memory, and checks that the rebuilt archive is laid out as its end
// record says.
#include "tools/ZipFix.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace {

// Keeps what the repair writes (reading every byte it is given).
class MemorySink : public karvelo::ZipSink {
public:
    void Write(std::span<const uint8_t> bytes) override { out.append(bytes.begin(), bytes.end()); }
    uint64_t Position() const override { return out.size(); }
    std::string out;
};

void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace karvelo;
    size_t accepted = 0;
    TZipFix fixer;
    fixer.OnFileFound = [&accepted](TZipFix&, const std::string& name, bool ok) {
        Require(name.size() <= 80);
        accepted += ok;
    };
    MemorySink sink;
    fixer.Repair({data, size}, sink);
    if (accepted == 0) {
        Require(sink.out.empty());
        return 0;
    }
    Require(sink.out.size() >= kEndRecordSize);
    const auto* end = reinterpret_cast<const uint8_t*>(sink.out.data()) + sink.out.size() -
                      kEndRecordSize;
    Require(ReadLe32(end) == kEndRecordSignature);
    Require(ReadLe16(end + 10) == uint16_t(accepted));
    Require(uint64_t(ReadLe32(end + 16)) + ReadLe32(end + 12) + kEndRecordSize ==
            sink.out.size());
    return 0;
}
