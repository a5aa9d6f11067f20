#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace karvelo {

// Record signatures of a ZIP archive, as little-endian 32-bit numbers.
inline constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
inline constexpr uint32_t kDataDescriptorSignature = 0x08074B50;
inline constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
inline constexpr uint32_t kEndRecordSignature = 0x06054B50;

inline constexpr size_t kLocalHeaderSize = 30;    // up to the file name
inline constexpr size_t kDataDescriptorSize = 16; // with its signature
inline constexpr size_t kEndRecordSize = 22;      // without a comment

// The archive's 32-bit offset fields cannot point past this.
inline constexpr uint64_t kMaxZipOffset = 0xFFFFFFFFu;

inline uint16_t ReadLe16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
inline uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void WriteLe16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void WriteLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// One member accepted for the rebuilt archive: its central directory header
// without the signature, and its name. The bytes from "version needed" to
// "extra field length" are those of the local header; "version made by",
// the comment length, disk number and both attribute fields stay zero.
struct TFileInfo {
    static constexpr size_t kHeaderSize = 42;
    // Where the 26 bytes after a local header's signature go in the header.
    static constexpr size_t kLocalFieldsAt = 2;
    static constexpr size_t kLocalFieldsSize = 26;

    std::array<uint8_t, kHeaderSize> header{};
    std::string FileName;
    // Offset of the local header in the damaged file (64-bit: members may
    // lie beyond 4 GiB there).
    uint64_t sourceOffset = 0;

    static constexpr uint16_t kFlagEncrypted = 1;
    static constexpr uint16_t kFlagDataDescriptor = 8;
    static constexpr uint16_t kMethodStored = 0;
    static constexpr uint16_t kMethodDeflated = 8;

    uint16_t Flags() const { return ReadLe16(&header[4]); }
    bool IsEncrypted() const { return Flags() & kFlagEncrypted; }
    bool HasDataDescriptor() const { return Flags() & kFlagDataDescriptor; }
    uint16_t Method() const { return ReadLe16(&header[6]); }
    uint32_t CompressedSize() const { return ReadLe32(&header[16]); }
    uint32_t UncompressedSize() const { return ReadLe32(&header[20]); }
    uint16_t NameLength() const { return ReadLe16(&header[24]); }
    uint16_t ExtraLength() const { return ReadLe16(&header[26]); }
    // CRC-32, compressed and uncompressed size, in the order of a data descriptor.
    uint8_t* Sums() { return &header[12]; }
    void ClearExtraLength() { WriteLe16(&header[26], 0); }
    void SetLocalHeaderOffset(uint32_t offset) { WriteLe32(&header[38], offset); }

    // Bytes copied into the rebuilt archive: local header, name, extra
    // field, data and, when the flags announce one, the data descriptor
    // (the local header keeps the flags, so its readers expect it there).
    uint64_t CopyLength() const {
        return kLocalHeaderSize + NameLength() + ExtraLength() + uint64_t(CompressedSize()) +
               (HasDataDescriptor() ? kDataDescriptorSize : 0);
    }
};

} // namespace karvelo
