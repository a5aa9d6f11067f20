#include "tools/ZipScan.h"

#include "platform/MappedFile.h"
#include "support/TempDir.h"
#include "tools/ZipArchives.h"
#include "tools/ZipSignatureSearch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace karvelo::test {
namespace {

std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

const std::string kLocal("PK\3\4", 4);
const std::string kDescriptor("PK\7\x08", 4);

TEST(SignatureSearch, FindsTheFirstSignatureWithRoomAfterIt) {
    const std::string room30(30, 'x');
    struct Case {
        const char* what;
        const TSignatureSearch& search;
        std::string file;
        uint64_t last;
        uint64_t found;
    };
    constexpr uint64_t kNone = TSignatureSearch::kNotFound;
    const Case cases[] = {
        {"at the start", kLocalHeaderSearch, kLocal + room30, 3, 0},
        {"after a partial match", kLocalHeaderSearch, "PK\3PPK" + kLocal + room30, 3, 6},
        {"in skipped bytes", kLocalHeaderSearch, "abcdefgKPK" + kLocal + room30, 3, 10},
        {"window ends before the last byte", kLocalHeaderSearch, "xx" + kLocal + room30, 6, kNone},
        {"only 30 bytes after it", kLocalHeaderSearch, "a" + kLocal + room30.substr(4), 3, kNone},
        {"31 bytes after it", kLocalHeaderSearch, "a" + kLocal + room30.substr(3), 3, 1},
        {"the other signature", kLocalHeaderSearch, kDescriptor + room30, 3, kNone},
        {"descriptor with 16 bytes", kDataDescriptorSearch,
         "ab" + kDescriptor + std::string(12, 'y'), 3, kNone},
        {"descriptor with 17 bytes", kDataDescriptorSearch,
         "ab" + kDescriptor + std::string(13, 'y'), 3, 2},
        {"empty file", kLocalHeaderSearch, "", 3, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.search.Find(Bytes(c.file), c.last), c.found);
    }
}

// A member's local header (the data follows elsewhere).
std::string LocalHeader(const std::string& name, uint32_t size, uint32_t originalSize,
                        uint16_t method = TFileInfo::kMethodStored, uint16_t flags = 0) {
    std::string header(30, '\0');
    auto* p = reinterpret_cast<uint8_t*>(header.data());
    WriteLe32(p, kLocalHeaderSignature);
    WriteLe16(p + 4, 10);
    WriteLe16(p + 6, flags);
    WriteLe16(p + 8, method);
    WriteLe32(p + 18, size);
    WriteLe32(p + 22, originalSize);
    WriteLe16(p + 26, uint16_t(name.size()));
    return header + name;
}

Reports Scan(const std::string& file) {
    Reports reports;
    ScanArchive(Bytes(file),
                [&reports](const std::string& name, bool ok) { reports.emplace_back(name, ok); });
    return reports;
}

TEST(ZipScan, SizesAreComparedAsSignedNumbers) {
    const std::string data = "12345";
    EXPECT_EQ(Scan(LocalHeader("a", 5, 4) + data + LocalHeader("b", 5, 0x80000000u) + data +
                   LocalHeader("c", 5, 5) + data + LocalHeader("d", 5, 0xFFFFFFFFu) + data +
                   std::string(30, '\0')),
              (Reports{{"a", false}, {"b", false}, {"c", true}, {"d", false}}));
}

// Stored data is exactly as long as the original; deflated data may grow up
// to deflate's worst case (n + n/4096 + n/16384 + n/2^25 + 13, and 8 bytes
// of slack); other methods may not grow; encryption adds 12 bytes.
TEST(ZipScan, CompressedSizeMayGrowOnlyAsFarAsTheMethodAllows) {
    constexpr uint16_t kStored = TFileInfo::kMethodStored;
    constexpr uint16_t kDeflated = TFileInfo::kMethodDeflated;
    constexpr uint16_t kBzip2 = 12;
    constexpr uint16_t kEncrypted = TFileInfo::kFlagEncrypted;
    const uint32_t n = 90758;
    const uint32_t bound = n + n / 4096 + n / 16384 + 13 + 8;
    struct Case {
        const char* what;
        uint16_t method;
        uint16_t flags;
        uint32_t size;
        uint32_t original;
        bool accepted;
    };
    const Case cases[] = {
        {"stored, equal", kStored, 0, 100, 100, true},
        {"stored, shorter", kStored, 0, 99, 100, false},
        {"stored, longer", kStored, 0, 101, 100, false},
        {"stored, encrypted", kStored, kEncrypted, 112, 100, true},
        {"stored, encrypted without its header", kStored, kEncrypted, 100, 100, false},
        {"deflated, one byte grown to three", kDeflated, 0, 3, 1, true},
        {"deflated, zip's growth of random bytes", kDeflated, 0, 90773, n, true},
        {"deflated, at the bound", kDeflated, 0, bound, n, true},
        {"deflated, past the bound", kDeflated, 0, bound + 1, n, false},
        {"deflated, encrypted at the bound", kDeflated, kEncrypted, bound + 12, n, true},
        {"deflated, negative original", kDeflated, 0, 5, 0xFFFFFFFFu, false},
        {"deflated, negative size", kDeflated, 0, 0x80000000u, 0x7FFFFFFFu, false},
        {"bzip2, shrunk", kBzip2, 0, 50, 100, true},
        {"bzip2, grown", kBzip2, 0, 101, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The data is padded to the claimed size so that only the sizes
        // decide; a negative size runs past the end of the file anyway.
        const uint32_t data = c.size < 0x80000000u ? c.size : 0;
        const std::string file = LocalHeader("m", c.size, c.original, c.method, c.flags) +
                                 std::string(data, 'd') + std::string(30, '\0');
        EXPECT_EQ(Scan(file), (Reports{{"m", c.accepted}}));
    }
}

// A sparse file of more than 4 GiB: members sized so that the rebuilt
// archive would need offsets past 4 GiB, and one member that lies beyond
// 4 GiB in the damaged file but still fits the rebuilt one.
TEST(ZipScan, OffsetsAreSixtyFourBitAndTheRebuiltArchiveStaysWithin4GiB) {
    TempDir dir;
    const auto path = dir / "huge.zip";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    struct Placed {
        std::string name;
        uint32_t size;
        uint64_t at = 0;
    };
    std::vector<Placed> members = {
        {"big1", 0xFFFFFF00u}, // ends at 0xFFFFFF22 in both files
        {"big2", 0x100},       // would end past 4 GiB: refused
        {"tiny", 5},           // beyond 4 GiB here, right after big1 when rebuilt
        {"over", 0x100},       // would end past 4 GiB: refused
    };
    uint64_t at = 0;
    for (Placed& m : members) {
        m.at = at;
        const std::string header = LocalHeader(m.name, m.size, m.size);
        ASSERT_EQ(::pwrite(fd, header.data(), header.size(), off_t(at)), ssize_t(header.size()));
        at += header.size() + m.size;
    }
    ASSERT_EQ(::ftruncate(fd, off_t(at + 100)), 0);
    ::close(fd);

    MappedFile file;
    ASSERT_TRUE(file.Open(path));
    Reports reports;
    const auto accepted = ScanArchive(file.Bytes(), [&reports](const std::string& name, bool ok) {
        reports.emplace_back(name, ok);
    });
    EXPECT_EQ(reports, (Reports{{"big1", true}, {"big2", false}, {"tiny", true}, {"over", false}}));
    ASSERT_EQ(accepted.size(), 2u);
    EXPECT_GT(members[2].at, 0x100000000u);
    EXPECT_EQ(accepted[1].sourceOffset, members[2].at);
}

} // namespace
} // namespace karvelo::test
