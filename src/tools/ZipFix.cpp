#include "tools/ZipFix.h"

#include "platform/MappedFile.h"
#include "tools/ZipScan.h"

#include <filesystem>

namespace karvelo {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

void AppendCentralHeader(std::string& out, const TFileInfo& entry) {
    uint8_t signature[4];
    WriteLe32(signature, kCentralHeaderSignature);
    out.append(reinterpret_cast<const char*>(signature), 4);
    out.append(reinterpret_cast<const char*>(entry.header.data()), entry.header.size());
    out += entry.FileName;
}

std::string EndRecord(size_t entries, uint64_t directorySize, uint64_t directoryOffset) {
    std::string record(kEndRecordSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(record.data());
    WriteLe32(p, kEndRecordSignature);
    // Disk numbers (p + 4, p + 6) and the comment length (p + 20) stay 0.
    WriteLe16(p + 8, uint16_t(entries));
    WriteLe16(p + 10, uint16_t(entries));
    WriteLe32(p + 12, uint32_t(directorySize));
    WriteLe32(p + 16, uint32_t(directoryOffset));
    return record;
}

std::span<const uint8_t> BytesOf(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Members that lie one after the other in the damaged file are copied as one
// run: a few long copies cost far less than thousands of short ones. A run
// ends once it reaches 64 MiB, so that an abort is still noticed soon.
class CopyRun {
public:
    CopyRun(std::span<const uint8_t> source, ZipSink& destination)
        : source_(source), destination_(destination) {}

    // Where bytes added now land in the new file.
    uint64_t Position() const { return destination_.Position() + length_; }

    void Add(uint64_t offset, uint64_t length) {
        if (length_ > 0 && (offset != start_ + length_ || length_ >= kMaxRun))
            Flush();
        if (length_ == 0)
            start_ = offset;
        length_ += length;
    }

    void Flush() {
        if (length_ > 0)
            destination_.WriteFromSource(source_, start_, length_);
        length_ = 0;
    }

private:
    static constexpr uint64_t kMaxRun = 64u << 20;

    std::span<const uint8_t> source_;
    ZipSink& destination_;
    uint64_t start_ = 0;
    uint64_t length_ = 0;
};

} // namespace

void TZipFix::RepairArchive(const std::string& source, const std::string& destination) {
    // The source is mapped first, so that a missing one leaves no empty
    // destination behind, and a destination naming the source itself is
    // refused before truncating it would destroy the very file to repair.
    MappedFile input;
    FileZipSink output;
    if (!input.Open(source))
        throw ZipFixError(kNoStreams, input.Error());
    if (SameFile(source, destination))
        throw ZipFixError(kNoStreams, "\"" + destination + "\" is the damaged file itself");
    if (!output.Create(destination, input.Descriptor()))
        throw ZipFixError(kNoStreams, output.Error());
    try {
        Repair(input.Bytes(), output);
    } catch (const ZipSourceEnded&) {
        throw ZipReadError(source);
    }
    // A file that shrank under the scan read as zeros from there on: what
    // was found and written cannot be trusted to be all there is.
    if (input.ReadFailed())
        throw ZipReadError(source);
}

void TZipFix::Repair(std::span<const uint8_t> source, ZipSink& destination) {
    abort_ = false;
    std::vector<TFileInfo> entries = ScanArchive(source, [this](const std::string& name, bool ok) {
        if (OnFileFound)
            OnFileFound(*this, name, ok);
    });
    if (!entries.empty())
        WriteArchive(source, entries, destination);
}

void TZipFix::WriteArchive(std::span<const uint8_t> source, std::vector<TFileInfo>& entries,
                           ZipSink& destination) const {
    CopyRun run(source, destination);
    for (TFileInfo& entry : entries) {
        // An abort drops the run not yet written: the file keeps the
        // members copied so far.
        if (abort_)
            return;
        // The scan accepted only members whose offsets fit 32 bits.
        entry.SetLocalHeaderOffset(uint32_t(run.Position()));
        run.Add(entry.sourceOffset, entry.CopyLength());
        entry.ClearExtraLength();
    }
    if (abort_)
        return;
    run.Flush();
    const uint64_t directoryOffset = destination.Position();
    // The directory is built in memory and written in one piece: an abort
    // while building it leaves no partial directory in the file.
    std::string directory;
    for (const TFileInfo& entry : entries) {
        if (abort_)
            return;
        AppendCentralHeader(directory, entry);
    }
    directory += EndRecord(entries.size(), directory.size(), directoryOffset);
    destination.Write(BytesOf(directory));
}

} // namespace karvelo
