#include "tools/ZipScan.h"

#include "tools/ZipSignatureSearch.h"

#include <algorithm>
#include <cstdint>

namespace karvelo {

namespace {

// Checks the candidate whose local header starts at `h`, filling `info`.
// On acceptance `next` is where the member ends (after its data
// descriptor, if it has one).
bool CheckCandidate(std::span<const uint8_t> file, uint64_t h, TFileInfo& info, uint64_t& next) {
    const uint8_t* bytes = file.data();
    info.sourceOffset = h;
    std::copy_n(bytes + h + 4, TFileInfo::kLocalFieldsSize,
                &info.header[TFileInfo::kLocalFieldsAt]);

    const uint16_t nameLength = info.NameLength();
    if (nameLength == 0 || nameLength > kMaxMemberNameLength)
        return false;
    const uint64_t nameAt = h + kLocalHeaderSize;
    // A name running past the end of the file is as unusable as one with
    // control characters.
    if (nameAt + nameLength > file.size())
        return false;
    const auto* name = bytes + nameAt;
    if (std::any_of(name, name + nameLength, [](uint8_t c) { return c < 0x20; }))
        return false;
    info.FileName.assign(reinterpret_cast<const char*>(name), nameLength);

    const uint64_t data = nameAt + nameLength + info.ExtraLength();
    if (info.HasDataDescriptor()) {
        const uint64_t e = kDataDescriptorSearch.Find(file, data);
        if (e == TSignatureSearch::kNotFound)
            return false;
        std::copy_n(bytes + e + 4, 12, info.Sums());
        next = e + kDataDescriptorSize;
        if (e < data || e - data != info.CompressedSize())
            return false;
    } else {
        next = data + info.CompressedSize();
    }
    if (next > file.size())
        return false;
    return int32_t(info.CompressedSize()) <= int32_t(info.UncompressedSize());
}

} // namespace

std::vector<TFileInfo> ScanArchive(std::span<const uint8_t> file,
                                   const CandidateHandler& onCandidate) {
    std::vector<TFileInfo> accepted;
    uint64_t rebuiltSize = 0; // of the members accepted so far
    uint64_t p = 3;
    for (;;) {
        const uint64_t h = kLocalHeaderSearch.Find(file, p);
        if (h == TSignatureSearch::kNotFound)
            break;
        TFileInfo info;
        uint64_t next = 0;
        // The central directory follows the last member and its offset must
        // fit 32 bits, so every member has to end within that reach.
        const bool ok =
            CheckCandidate(file, h, info, next) && rebuiltSize + info.CopyLength() <= kMaxZipOffset;
        onCandidate(info.FileName, ok);
        if (ok) {
            rebuiltSize += info.CopyLength();
            accepted.push_back(std::move(info));
            p = next;
        } else {
            p = h + 4;
        }
    }
    return accepted;
}

} // namespace karvelo
