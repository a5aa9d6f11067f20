/*
 * Reads and writes the program's store files: the enciphered settings file, the Running and
 * Finished lists, the Favourites groups and standalone task files, all made of component stream
 * records behind a four-byte little-endian count. Every read checks counts against the bytes left
 * and requires the stream to end right after the last record, throwing StreamError otherwise.
 * TaskStore's loads turn that error into a fallback to the ".bak" file through
 * ReadStoreFileOrBackup. Its saves fill a StoreFileWriter and commit it with the ".bak" name,
 * telling the user when the write fails. LoadSettings can set anotherPhrase_, which then blocks
 * every SaveSettings for the rest of the run.
 */
#include "store/TaskStore.h"

#include "model/ComponentStream.h"
#include "platform/MappedFile.h"
#include "platform/StoreFile.h"
#include "platform/StoreFileBackup.h"
#include "store/PassPhrase.h"
#include "store/SettingsCipher.h"

#include <algorithm>
#include <filesystem>

namespace karvelo {

namespace {

constexpr size_t kHeaderBytes = 4;
// The smallest record a stream can hold: signature, empty class and
// component names, and the two end markers.
constexpr size_t kSmallestRecord = 8;

// The count is written lowest byte first, so 258 becomes 02 01 00 00; the cast to unsigned keeps
// the shifts well defined.
void PutCount(std::string& out, int32_t count) {
    const auto bits = static_cast<uint32_t>(count);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(bits >> (8 * i)));
}

int32_t ReadCount(StreamReader& in) {
    const int32_t count = in.ReadLittle<int32_t>();
    if (count < 0)
        throw StreamError("Invalid stream format");
    return count;
}

void ExpectEnd(const StreamReader& in) {
    if (!in.AtEnd())
        throw StreamError("Invalid stream format");
}

// A count of records beyond what the bytes left can hold is no count of
// this file, and is refused before anything is made for it.
void CheckCount(const StreamReader& in, int64_t count) {
    // Example: with 80 bytes left at most 10 records fit, so a count of 11 throws before a single
    // TOptions is allocated, and a damaged count cannot drive huge allocations.
    if (count < 0 || static_cast<uint64_t>(count) > in.Remaining() / kSmallestRecord)
        throw StreamError("Invalid stream format");
}

TaskList ReadTasks(StreamReader& in, int64_t count) {
    CheckCount(in, count);
    TaskList tasks;
    for (int64_t i = 0; i < count; ++i) {
        auto task = std::make_unique<TOptions>();
        ReadRecord(in, *task);
        tasks.push_back(std::move(task));
    }
    return tasks;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// A list: at most `most` of its records are read; the number of those
// left unread goes to skipped. A list read whole ends with its last record.
TaskList DecodeTaskList(std::string_view bytes, int64_t most = INT64_MAX,
                        int64_t* skipped = nullptr) {
    StreamReader in(bytes);
    const int64_t count = ReadCount(in);
    // ReadTasks checks only the possibly smaller number it reads; this check refuses a whole count
    // the bytes cannot hold, even when only one record is wanted.
    CheckCount(in, count);
    TaskList tasks = ReadTasks(in, std::min(count, most));
    if (skipped)
        *skipped = count - static_cast<int64_t>(tasks.size());
    // The end is required only when every record was read. Example: a count of 12000 with most
    // 10000 reads 10000 records, sets skipped to 2000 and leaves the remaining bytes unchecked.
    if (count <= most)
        ExpectEnd(in);
    return tasks;
}

void EncodeTaskList(StoreFileWriter& file, const std::vector<TOptions*>& tasks, bool storeAsReady) {
    PutCount(file.Buffer(), static_cast<int32_t>(tasks.size()));
    for (TOptions* task : tasks) {
        const TStanURL state = task->State();
        const bool busy = state == TStanURL::stRunning || state == TStanURL::stWaiting;
        if (storeAsReady && busy)
            task->SetState(TStanURL::stReady);
        WriteRecord(file.Buffer(), *task);
        // The saved state is put back right after the record is written, so the caller's tasks end
        // as they began although they are passed non-const.
        task->SetState(state);
        file.FlushIfFull();
    }
}

// Whether the file deciphers with the phrase to the start of a settings
// record: its header, then the stream's signature. A damaged file still
// does (damage garbles a block or cuts the end); a file written with
// another phrase does not.
bool OpensWith(const std::string& path, const std::string& phrase) {
    MappedFile file;
    if (!file.Open(path))
        return false;
    // Fewer than eight bytes cannot hold both the header and the signature under any phrase, so
    // such a file counts as damaged rather than foreign.
    if (file.size() < kHeaderBytes + 4)
        return true; // too short for any phrase: damaged, not foreign
    // The first cipher block holds the header and the signature (a file
    // shorter than a block is all tail).
    const std::string start(file.data(), std::min<size_t>(file.size(), 16));
    // Only the first 16 bytes at most are deciphered, and bytes 4 to 7 of the plain text must be
    // "TPF0". A file of 8 to 15 bytes is all tail and is deciphered by XOR alone, which still
    // shows whether the phrase fits.
    return DecipherSettings(start, phrase).compare(kHeaderBytes, 4, "TPF0") == 0;
}

void ParseSettings(std::string_view cipher, TOptions& settings, SettingsHeader& header) {
    const std::string plain = DecipherSettings(std::string(cipher), BuildPassPhrase());
    StreamReader in(plain);
    const std::string_view head = in.ReadBytes(kHeaderBytes);
    // The first byte is taken as the window state as it stands; each of the next three counts as
    // true only when it is exactly 1.
    header = {static_cast<uint8_t>(head[0]), head[1] == 1, head[2] == 1, head[3] == 1};
    ReadRecord(in, settings);
    ExpectEnd(in);
}

} // namespace

TaskList ReadTaskFile(const std::string& path, int64_t* skipped) {
    MappedFile file;
    if (!file.Open(path))
        throw StreamError(file.Error());
    return DecodeTaskList(std::string_view(file.data(), file.size()), kMostFileTasks, skipped);
}

std::unique_ptr<TOptions> ReadFirstTask(const std::string& path) {
    MappedFile file;
    if (!file.Open(path))
        throw StreamError(file.Error());
    // With most set to 1, only the first record is read and the end is not checked, so later
    // records are never parsed; an empty list gives null.
    TaskList tasks = DecodeTaskList(std::string_view(file.data(), file.size()), 1);
    return tasks.empty() ? nullptr : std::move(tasks.front());
}

bool WriteTaskFile(const std::string& path, const std::vector<TOptions*>& tasks) {
    StoreFileWriter file(path);
    EncodeTaskList(file, tasks, true);
    return file.Commit("");
}

bool ReadSettingsFile(const std::string& path, TOptions& settings, SettingsHeader& header) {
    MappedFile file;
    if (!file.Open(path))
        return false;
    // The record is parsed into a copy, so a throw leaves settings untouched; header, however, is
    // filled before the record is read and may already have changed.
    TOptions candidate = settings;
    ParseSettings(std::string_view(file.data(), file.size()), candidate, header);
    settings = std::move(candidate);
    return true;
}

TaskStore::TaskStore(std::string programFolder, Prompter& prompter)
    : folder_(std::move(programFolder)), prompter_(prompter) {
    // The slash is added once so that FileName can join folder and base directly; an empty folder
    // stays empty, and names are then relative.
    if (!folder_.empty() && folder_.back() != '/')
        folder_ += '/';
}

std::string TaskStore::FileName(const std::string& base, const std::string& extension) const {
    return folder_ + base + "." + extension;
}

// Reads X.ini, else X.bak, setting a damaged X.ini aside.
template <class Result, class Parse>
Result TaskStore::LoadWithFallback(const std::string& base, Result empty, Parse parse) {
    std::optional<Result> result;
    ReadStoreFileOrBackup(
        FileName(base, "ini"), FileName(base, "bak"),
        [&](std::string_view bytes, std::string& error) {
            try {
                result = parse(bytes);
                return true;
            } catch (const StreamError& e) {
                error = e.what();
                return false;
            }
        },
        prompter_);
    return result ? std::move(*result) : std::move(empty);
}

bool TaskStore::LoadSettings(TOptions& settings, SettingsHeader& header) {
    struct Loaded {
        TOptions settings;
        SettingsHeader header;
    };
    const std::string phrase = BuildPassPhrase();
    const std::string ini = FileName(kSettings, "ini");
    const std::string bak = FileName(kSettings, "bak");
    // The phrase is tested only when the ini file exists. The file counts as foreign only when the
    // ini fails and the backup is absent or fails too; a backup that opens means the ini is merely
    // damaged, which the normal fallback handles.
    if (Exists(ini) && !OpensWith(ini, phrase) && (!Exists(bak) || !OpensWith(bak, phrase))) {
        // Neither file opens with this phrase: another phrase wrote them.
        // Both stay as they are, and this run writes over neither.
        anotherPhrase_ = true;
        prompter_.Message({"I can't read " + ini +
                               ": the settings file was written with another pass phrase.\r\n"
                               "Set KARVELO_SETTINGS_KEY to the phrase it was written with, or "
                               "remove the file to start anew. Until then the first-run settings "
                               "apply and the file is not saved over.",
                           "Settings not read", static_cast<uint32_t>(MsgButton::Ok), MsgButton::Ok,
                           MsgIcon::Warning});
        return false;
    }
    auto loaded = LoadWithFallback<std::optional<
        Loaded>>(kSettings, std::nullopt, [&](std::string_view cipher) -> std::optional<Loaded> {
        const std::string plain = DecipherSettings(std::string(cipher), phrase);
        StreamReader in(plain);
        // The result starts as a copy of the caller's settings, which are replaced only when the
        // whole file parses.
        Loaded result{settings, {}};
        const std::string_view head = in.ReadBytes(kHeaderBytes);
        result.header = {static_cast<uint8_t>(head[0]), head[1] == 1, head[2] == 1, head[3] == 1};
        ReadRecord(in, result.settings);
        ExpectEnd(in);
        return result;
    });
    if (!loaded)
        return false;
    settings = std::move(loaded->settings);
    header = loaded->header;
    return true;
}

bool TaskStore::SaveSettings(const TOptions& settings, const SettingsHeader& header) {
    // Once another phrase has been found, saving is refused so that the foreign file is not
    // overwritten with this phrase.
    if (anotherPhrase_)
        return false;
    std::string plain;
    plain.push_back(static_cast<char>(header.windowState));
    plain.push_back(header.runningInfo ? 1 : 0);
    plain.push_back(header.finishedInfo ? 1 : 0);
    plain.push_back(header.favouritesInfo ? 1 : 0);
    WriteRecord(plain, settings);
    // The whole plain text is enciphered at once because the cipher chains across all of it, so it
    // cannot be flushed in parts like the list files.
    return Save(kSettings, [&](StoreFileWriter& file) {
        file.Buffer() = EncipherSettings(plain, BuildPassPhrase());
    });
}

TaskList TaskStore::LoadTaskList(const std::string& base) {
    return LoadWithFallback<TaskList>(base, {},
                                      [](std::string_view bytes) { return DecodeTaskList(bytes); });
}

bool TaskStore::SaveTaskList(const std::string& base, const std::vector<TOptions*>& tasks,
                             bool storeAsReady) {
    return Save(base, [&](StoreFileWriter& file) { EncodeTaskList(file, tasks, storeAsReady); });
}

std::vector<FavouriteGroup> TaskStore::LoadFavourites() {
    return LoadWithFallback<std::vector<FavouriteGroup>>(
        kFavourites, {}, [](std::string_view bytes) {
            StreamReader in(bytes);
            std::vector<FavouriteGroup> groups;
            // The group count uses the four-byte form, but each group's task count uses the
            // stream's integer value encoding; ReadTasks then caps it by the bytes left.
            for (int32_t g = ReadCount(in); g > 0; --g) {
                FavouriteGroup group;
                group.name = ReadShortString(in);
                const int64_t count = ReadIntegerValue(in);
                if (count < 0)
                    throw StreamError("Invalid stream format");
                group.tasks = ReadTasks(in, count);
                groups.push_back(std::move(group));
            }
            ExpectEnd(in);
            return groups;
        });
}

bool TaskStore::SaveFavourites(const std::vector<const FavouriteGroup*>& groups) {
    return Save(kFavourites, [&](StoreFileWriter& file) {
        std::string& bytes = file.Buffer();
        PutCount(bytes, static_cast<int32_t>(groups.size()));
        for (const FavouriteGroup* group : groups) {
            WriteShortString(bytes, group->name);
            WriteIntegerValue(bytes, static_cast<int64_t>(group->tasks.size()));
            for (const auto& task : group->tasks) {
                WriteRecord(bytes, *task);
                file.FlushIfFull();
            }
        }
    });
}

bool TaskStore::Save(const std::string& base, const std::function<void(StoreFileWriter&)>& fill) {
    const std::string ini = FileName(base, "ini");
    StoreFileWriter file(ini);
    fill(file);
    // The present file is committed together with its backup name; on failure the user gets a
    // single error message and false is returned.
    if (file.Commit(FileName(base, "bak")))
        return true;
    prompter_.Message({"I can't write to file " + ini, "Error",
                       static_cast<uint32_t>(MsgButton::Ok), MsgButton::Ok, MsgIcon::Error});
    return false;
}

} // namespace karvelo
