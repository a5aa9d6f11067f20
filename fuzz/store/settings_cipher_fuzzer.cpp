// Feeds arbitrary bytes to the settings cipher and to the settings file
// reader. Deciphering and enciphering again gives the same bytes, for every
// length; what the reader accepts writes back to a file it reads again.
#include "FuzzFolder.h"
#include "model/ComponentStream.h"
#include "store/SettingsCipher.h"
#include "store/TaskStore.h"

#include <cstdint>
#include <cstdlib>

using namespace karvelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string cipher(reinterpret_cast<const char*>(data), size);
    const std::string phrase = "fuzzing phrase";
    const std::string plain = DecipherSettings(cipher, phrase);
    if (plain.size() != cipher.size() || EncipherSettings(plain, phrase) != cipher)
        std::abort();

    // The same bytes as a file written with this phrase: the enciphered form.
    const auto& folder = fuzz::FreshFolder();
    const auto file = folder / "karvelo.ini";
    fuzz::WriteBytes(file, EncipherSettings(cipher, phrase));
    ::setenv("KARVELO_SETTINGS_KEY", phrase.c_str(), 1);
    TOptions settings;
    SettingsHeader header;
    bool read = false;
    try {
        read = ReadSettingsFile(file.string(), settings, header);
    } catch (const StreamError&) {
        return 0;
    }
    if (!read)
        return 0;
    class Quiet : public Prompter {
        MsgButton Message(const MessageRequest&) override { return MsgButton::Ok; }
        std::optional<FileDialogResult> ChooseFile(const FileDialogRequest&) override {
            return std::nullopt;
        }
    } prompter;
    TaskStore store(folder.string(), prompter);
    if (!store.SaveSettings(settings, header))
        std::abort();
    TOptions back;
    SettingsHeader backHeader;
    if (!ReadSettingsFile(file.string(), back, backHeader))
        std::abort();
    return 0;
}
