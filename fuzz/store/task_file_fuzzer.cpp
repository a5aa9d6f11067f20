// Feeds arbitrary bytes to the task file reader. What it accepts must
// export again (task file, report, short list), and the exported task file
// must read back to the same records; the first task alone must be the
// first of the list.
#include "FuzzFolder.h"
#include "model/ComponentStream.h"
#include "store/TaskListExport.h"
#include "store/TaskStore.h"

#include <cstdint>
#include <cstdlib>

using namespace karvelo;

namespace {

std::string Bytes(const TOptions& task) {
    std::string bytes;
    WriteRecord(bytes, task);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& folder = fuzz::FreshFolder();
    const auto file = folder / "in.kvt";
    fuzz::WriteBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
    TaskList tasks;
    try {
        tasks = ReadTaskFile(file.string());
    } catch (const StreamError&) {
        return 0;
    }
    std::unique_ptr<TOptions> first;
    try {
        first = ReadFirstTask(file.string());
    } catch (const StreamError&) {
        std::abort(); // a list that reads has a first task that reads
    }
    if (tasks.empty() != !first || (first && Bytes(*first) != Bytes(*tasks.front())))
        std::abort();

    std::vector<TOptions*> rows;
    for (const auto& task : tasks)
        rows.push_back(task.get());
    TaskReport(rows);
    TaskShortList(rows);
    const auto out = folder / "out.kvt";
    if (!ExportTasks(out.string(), ExportFormat::TaskFile, rows))
        std::abort();
    TaskList back;
    try {
        back = ReadTaskFile(out.string());
    } catch (const StreamError&) {
        std::abort(); // the writer produced a file its own reader refuses
    }
    if (back.size() != tasks.size())
        std::abort();
    for (size_t i = 0; i < tasks.size(); ++i) {
        TOptions ready = *tasks[i];
        ready.SetState(back[i]->State()); // running tasks are exported as ready
        if (Bytes(*back[i]) != Bytes(ready))
            std::abort();
    }
    return 0;
}
