#include "tools/ZipScan.h"

#include "tools/ZipSignatureSearch.h"

#include <algorithm>
#include <cstdint>

namespace karvelo {

namespace {

// The traditional encryption puts these bytes before a member's data.
constexpr uint32_t kEncryptionHeaderSize = 12;

// The most that deflate can make of `n` bytes: zlib's worst case for data
// that does not compress (stored blocks and their headers), plus a few bytes
// for other encoders, such as Info-ZIP's, that end their streams slightly
// differently.
uint64_t DeflateBound(uint64_t n) {
    constexpr uint64_t kSlack = 8;
    return n + (n >> 12) + (n >> 14) + (n >> 25) + 13 + kSlack;
}

// Whether the sizes can belong to intact data. Stored data is exactly as
// long as the original. Otherwise the data may not be longer than the
// original, compared as signed 32-bit numbers, so that an original size
// with the top bit set (a "negative" one) is never believed beside a
// smaller data size; deflated data of an original below 2 GiB may also grow
// up to deflate's bound (zip keeps members deflated when they grow by a few
// bytes). Encryption puts its header before the data.
bool SizesArePlausible(const TFileInfo& info) {
    const uint32_t overhead = info.IsEncrypted() ? kEncryptionHeaderSize : 0;
    if (info.CompressedSize() < overhead)
        return false;
    const uint32_t data = info.CompressedSize() - overhead;
    const uint32_t original = info.UncompressedSize();
    if (info.Method() == TFileInfo::kMethodStored)
        return data == original;
    if (int32_t(data) <= int32_t(original))
        return true;
    return info.Method() == TFileInfo::kMethodDeflated && int32_t(original) >= 0 &&
           int32_t(data) >= 0 && data <= DeflateBound(original);
}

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
    return SizesArePlausible(info);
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
