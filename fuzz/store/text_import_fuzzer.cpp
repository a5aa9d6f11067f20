// Feeds arbitrary text to the import of text lists: every line is
// classified and every row that names a task becomes one. A task's address
// must survive a save and load, and setting it again must change nothing.
#include "FuzzFolder.h"
#include "model/ComponentStream.h"
#include "store/TextImport.h"

#include <cstdint>
#include <cstdlib>

using namespace karvelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TOptions settings = [] {
        TOptions s;
        s.SetWorkDir((fuzz::FreshFolder() / "downloads").string());
        return s;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    int next = 0;
    const RandomBelow counting = [&](int n) { return n > 0 ? next++ % n : 0; };
    for (const ImportRow& row : ClassifyImportText(text)) {
        if (row.line.empty() || row.line.find('\n') != std::string::npos)
            std::abort(); // rows are trimmed, non-empty lines
        for (const bool serverPathNames : {false, true}) {
            const auto task = ImportedTask(row, settings, serverPathNames, counting);
            if (!task)
                continue;
            std::string bytes;
            WriteRecord(bytes, *task);
            StreamReader in(bytes);
            TOptions loaded;
            ReadRecord(in, loaded);
            TOptions again;
            again.SetWebAddress(task->WebAddress());
            if (loaded.WebAddress() != task->WebAddress() || loaded.TaskUrl() != task->TaskUrl() ||
                again.WebAddress() != task->WebAddress())
                std::abort();
        }
    }
    return 0;
}
