// Feeds arbitrary text to the mirror lists: the first byte says where the
// standard list ends and the user's begins. Every mirror of the merged list
// is then used as a download's address, so that the groups are applied.
#include "FuzzFolder.h"
#include "store/MirrorList.h"

#include <cstdint>
#include <cstdlib>

using namespace karvelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const auto& folder = fuzz::FreshFolder();
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = std::min<size_t>(text.size(), size_t(data[0]) * 4);
    fuzz::WriteBytes(folder / "StdMirr.txt", text.substr(0, split));
    fuzz::WriteBytes(folder / "UsrMirr.txt", text.substr(split));
    MirrorList mirrors(folder.string());
    mirrors.Load();
    const std::vector<std::string> entries = mirrors.Entries();
    for (const std::string& entry : entries) {
        const size_t space = entry.find(' ');
        if (entry.empty() || entry[0] == '.' || space == std::string::npos)
            continue;
        TOptions task;
        task.SetTaskType(TTaskType::tskDownload);
        task.SetUseMirrors(true);
        task.SetUseCountries(data[0] % 2 == 1);
        task.SetCountries(entry.substr(0, space));
        task.SetWebAddress(entry.substr(space + 1) + "/file.zip");
        ApplyMirrors(task, mirrors, 40000);
        for (int i = 0; i < task.AltAdresses().Count(); ++i)
            if (task.AltAdresses().Items(i).Server().empty())
                std::abort();
    }
    return 0;
}
