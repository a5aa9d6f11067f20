// Reads arbitrary bytes as the registry's file and as its system.ini. A
// text either reader takes is written out again, and that text must read
// back to the same keys and give the same text.
#include "platform/RegistryFile.h"
#include "platform/SystemIni.h"

#include <cstdint>
#include <cstdlib>

using namespace karvelo;

namespace {

class SilentPrompter : public Prompter {
public:
    MsgButton Message(const MessageRequest&) override { return MsgButton::Ok; }
    std::optional<FileDialogResult> ChooseFile(const FileDialogRequest&) override {
        return std::nullopt;
    }
};

void CheckRegistry(std::string_view text) {
    RegistryKeys keys;
    std::string error;
    if (!ParseRegistry(text, keys, error)) {
        if (error.empty())
            std::abort();
        return;
    }
    const std::string written = FormatRegistry(keys);
    RegistryKeys again;
    if (!ParseRegistry(written, again, error) || FormatRegistry(again) != written)
        std::abort();
}

void CheckIni(std::string_view text) {
    SilentPrompter prompter;
    SystemIni ini("", prompter);
    std::string error;
    if (!ini.Parse(text, error))
        return;
    const std::string written = ini.Format();
    SystemIni again("", prompter);
    if (!again.Parse(written, error) || again.Format() != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckRegistry(text);
    CheckIni(text);
    return 0;
}
