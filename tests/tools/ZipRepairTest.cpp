// Repairs of archives made by the zip tool and by Python's zipfile, each
// with one kind of damage.
#include "support/TempDir.h"
#include "tools/ZipArchives.h"
#include "tools/ZipFix.h"
#include "tools/ZipFixThread.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace karvelo::test {
namespace {
namespace fs = std::filesystem;

// Repeating lines that deflate to far less than their size.
std::string Text(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "line " + std::to_string(i) + " of a text that deflates well\n";
    return text;
}

// Bytes that do not compress (zip stores them).
std::string Noise(size_t size, unsigned seed) {
    // A fixed seed gives the same bytes on every run, so archive layouts stay the same.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

// Collects the repair's reports in the order OnFileFound gives them; errors thrown by
// RepairArchive reach the test.
Reports Repair(const fs::path& damaged, const fs::path& repaired) {
    Reports reports;
    TZipFix fixer;
    fixer.OnFileFound = [&reports](TZipFix&, const std::string& name, bool ok) {
        reports.emplace_back(name, ok);
    };
    // The repaired archive is written to the second path.
    fixer.RepairArchive(damaged, repaired);
    return reports;
}

// Replaces the first occurrence of `what` in the file.
void Patch(const fs::path& file, const std::string& what, const std::string& with) {
    // An ASSERT failure here returns only from Patch; the calling test goes on.
    std::string bytes = ReadFileBytes(file);
    const size_t at = bytes.find(what);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, what.size(), with);
    std::ofstream(file, std::ios::binary) << bytes;
}

// Byte strings of the local header, data descriptor and central header signatures; the explicit
// length keeps all four bytes.
const std::string kLocalSignature("PK\3\4", 4);
const std::string kDescriptorSignature("PK\7\x08", 4);
const std::string kCentralSignature("PK\1\2", 4);

// One damaged archive: make builds it in the test folder, reports are the expected callbacks in
// order, and an empty kept means the output must be an empty file.
struct DamageCase {
    const char* name;
    std::function<fs::path(const TempDir&)> make;
    Reports reports;
    std::vector<std::string> kept; // the repaired archive's members
};

// Lets gtest show a case by its name instead of its bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class ZipRepairDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(ZipRepairDamage, KeepsTheSoundMembersOnly) {
    const DamageCase& c = GetParam();
    TempDir dir;
    const fs::path damaged = c.make(dir);
    const std::string before = ReadFileBytes(damaged);
    const fs::path repaired = dir / "repaired.zip";

    EXPECT_EQ(Repair(damaged, repaired), c.reports);
    // The repair only reads the source, whatever it finds.
    EXPECT_EQ(ReadFileBytes(damaged), before) << "the damaged file must never change";
    // With nothing kept, the output file still exists but has zero bytes.
    if (c.kept.empty()) {
        EXPECT_EQ(fs::file_size(repaired), 0u);
    } else {
        EXPECT_EQ(UnzipNames(repaired), c.kept);
        EXPECT_TRUE(UnzipTestPasses(repaired));
    }
}

// Names of 80 and 81 bytes: the case below expects the longer one refused, reported with an empty
// name.
const std::string kName80(80, 'n');
const std::string kName81(81, 'l');

// Each instance is named after its case's name.
INSTANTIATE_TEST_SUITE_P(
    Archives, ZipRepairDamage,
    testing::Values(
        DamageCase{"Sound",
                   [](const TempDir& d) {
                       // A sound archive with a folder member, stored noise, a one-byte member and
                       // an empty member; every one must be kept.
                       return ZipWithTool(d, "sound.zip",
                                          {{"a.txt", Text(40)},
                                           {"dir/b.bin", Noise(5000, 1)},
                                           {"c.txt", "c"},
                                           {"empty.txt", ""}});
                   },
                   {{"a.txt", true}, {"dir/b.bin", true}, {"c.txt", true}, {"empty.txt", true}},
                   {"a.txt", "dir/b.bin", "c.txt", "empty.txt"}},
        DamageCase{"Streamed",
                   [](const TempDir& d) {
                       // Streamed, so both members end with data descriptors.
                       return ZipWithTool(d, "streamed.zip",
                                          {{"a.txt", Text(40)}, {"b.txt", Text(60)}}, true);
                   },
                   {{"a.txt", true}, {"b.txt", true}},
                   {"a.txt", "b.txt"}},
        DamageCase{"NameOf81Bytes",
                   [](const TempDir& d) {
                       // The member with the 81-byte name is refused, and the members around it
                       // are kept.
                       return ZipWithTool(
                           d, "names.zip",
                           {{kName80, Text(3)}, {kName81, Text(4)}, {"last.txt", Text(5)}});
                   },
                   {{kName80, true}, {"", false}, {"last.txt", true}},
                   {kName80, "last.txt"}},
        DamageCase{"ControlByteInName",
                   [](const TempDir& d) {
                       // The escape puts a control byte in the first name; that member is refused
                       // and reported without a name.
                       return ZipWithPython(d, "control.zip",
                                            {{"a\\x01b.txt", "hello"}, {"good.txt", "fine"}});
                   },
                   {{"", false}, {"good.txt", true}},
                   {"good.txt"}},
        DamageCase{"DescriptorWithoutSignature",
                   [](const TempDir& d) {
                       // Zeroing the first descriptor signature leaves a.txt with no end that the
                       // repair can find, while b.txt's own header still lets it be found.
                       fs::path zip = ZipWithTool(d, "descriptor.zip",
                                                  {{"a.txt", Text(40)}, {"b.txt", Text(60)}}, true);
                       // Patch changes only the first match, which belongs to a.txt.
                       Patch(zip, kDescriptorSignature, std::string(4, '\0'));
                       return zip;
                   },
                   {{"a.txt", false}, {"b.txt", true}},
                   {"b.txt"}},
        DamageCase{
            "DeflatedLargerThanOriginal",
            [](const TempDir& d) {
                // Deflating one byte gives three: the data is intact.
                return ZipWithPython(d, "grown.zip", {{"x.txt", "x"}, {"y.txt", Text(9)}}, true);
            },
            {{"x.txt", true}, {"y.txt", true}},
            {"x.txt", "y.txt"}},
        DamageCase{"IncompressibleMembersOfZip",
                   [](const TempDir& d) {
                       // zip keeps these deflated although they grow a little.
                       return ZipWithTool(d, "noise.zip",
                                          {{"a.bin", Noise(90758, 4)},
                                           {"b.txt", Text(30)},
                                           {"c.bin", Noise(1000, 5)},
                                           {"d.bin", Noise(300000, 6)}},
                                          false, "-Z deflate");
                   },
                   {{"a.bin", true}, {"b.txt", true}, {"c.bin", true}, {"d.bin", true}},
                   {"a.bin", "b.txt", "c.bin", "d.bin"}},
        DamageCase{"StoredSizesThatDisagree",
                   [](const TempDir& d) {
                       // -0 stores the members, so their stored and original sizes must be equal.
                       fs::path zip = ZipWithTool(
                           d, "stored.zip", {{"a.txt", Text(10)}, {"b.txt", Text(3)}}, false, "-0");
                       // a.txt's original size, one less than its stored size.
                       const std::string a = ReadFileBytes(zip).substr(0, 30);
                       std::string smaller = a;
                       // Offset 22 of a local header holds the original size; subtracting 1 makes
                       // it disagree with the stored size at offset 18.
                       WriteLe32(reinterpret_cast<uint8_t*>(smaller.data()) + 22,
                                 ReadLe32(reinterpret_cast<const uint8_t*>(a.data()) + 22) - 1);
                       // The first 30 bytes are a.txt's local header, so only that member is
                       // changed.
                       Patch(zip, a, smaller);
                       return zip;
                   },
                   {{"a.txt", false}, {"b.txt", true}},
                   {"b.txt"}},
        DamageCase{"TruncatedLastMember",
                   [](const TempDir& d) {
                       // c.bin is stored noise of 5000 bytes and sits right before the central
                       // directory.
                       fs::path zip = ZipWithTool(
                           d, "cut.zip",
                           {{"a.txt", Text(10)}, {"b.txt", Text(20)}, {"c.bin", Noise(5000, 2)}});
                       // Finds the first central header, which follows c.bin's data.
                       const size_t directory = ReadFileBytes(zip).find(kCentralSignature);
                       // Cutting 1000 bytes before the directory ends the file inside c.bin's 5000
                       // data bytes, so a.txt and b.txt stay whole.
                       fs::resize_file(zip, directory - 1000);
                       return zip;
                   },
                   {{"a.txt", true}, {"b.txt", true}, {"c.bin", false}},
                   {"a.txt", "b.txt"}},
        DamageCase{
            "BehindAnExecutable",
            [](const TempDir& d) {
                // The inner archive is built on its own and then appended to an executable.
                fs::path zip = ZipWithTool(d, "inner.zip", {{"a.txt", Text(10)}, {"b.txt", "b"}});
                // The members now start after the executable's bytes, so the repair has to find
                // them by their signatures.
                return d.Write("setup.exe", ReadFileBytes("/bin/true") + ReadFileBytes(zip));
            },
            {{"a.txt", true}, {"b.txt", true}},
            {"a.txt", "b.txt"}},
        DamageCase{"NoLocalHeader",
                   [](const TempDir& d) { return d.Write("notes.zip", Text(100)); },
                   {},
                   {}},
        DamageCase{"EmptyFile", [](const TempDir& d) { return d.Write("empty.zip", ""); }, {}, {}}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// Walks the central directory of a rebuilt archive.
struct CentralEntry {
    // Points into the rebuilt archive's bytes; valid only while that string lives.
    const uint8_t* header; // at the signature
    std::string name;
};

// Reads the end record from the last kEndRecordSize bytes, so an archive comment would break it;
// the rebuilt archives have none.
std::vector<CentralEntry> CentralDirectory(const std::string& archive) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(archive.data());
    const uint8_t* end = bytes + archive.size() - kEndRecordSize;
    std::vector<CentralEntry> entries;
    // Offset 16 of the end record is where the directory starts, and offset 10 is its number of
    // entries.
    const uint8_t* p = bytes + ReadLe32(end + 16);
    for (int i = 0; i < ReadLe16(end + 10); ++i) {
        const uint16_t nameLength = ReadLe16(p + 28);
        entries.push_back({p, std::string(reinterpret_cast<const char*>(p + 46), nameLength)});
        // Each entry has 46 fixed bytes, then name, extra field and comment; a.txt with no extras
        // moves p on by 51.
        p += 46 + nameLength + ReadLe16(p + 30) + ReadLe16(p + 32);
    }
    return entries;
}

TEST(ZipRepair, RebuildsTheDirectoryAndCopiesLocalHeadersUnchanged) {
    TempDir dir;
    const fs::path source = ZipWithTool(
        dir, "sound.zip", {{"a.txt", Text(40)}, {"b.bin", Noise(3000, 3)}, {"c.txt", "c"}});
    // A sound archive, so the rebuilt one keeps all three members.
    Repair(source, dir / "out.zip");
    const std::string original = ReadFileBytes(source);
    const std::string rebuilt = ReadFileBytes(dir / "out.zip");

    const auto entries = CentralDirectory(rebuilt);
    ASSERT_EQ(entries.size(), 3u);
    for (const CentralEntry& e : entries) {
        SCOPED_TRACE(e.name);
        // Each entry must start with the central header signature, which also shows the walk
        // stayed in step.
        EXPECT_EQ(ReadLe32(e.header), kCentralHeaderSignature);
        EXPECT_EQ(ReadLe16(e.header + 4), 0) << "version made by";
        EXPECT_EQ(ReadLe16(e.header + 30), 0) << "extra field length";
        EXPECT_EQ(ReadLe16(e.header + 32), 0) << "comment length";
        EXPECT_EQ(ReadLe16(e.header + 34), 0) << "disk number start";
        EXPECT_EQ(ReadLe16(e.header + 36), 0) << "internal attributes";
        EXPECT_EQ(ReadLe32(e.header + 38), 0u) << "external attributes";
        // The local header, name, extra field and data, byte for byte.
        const uint32_t offset = ReadLe32(e.header + 42);
        const auto* local = reinterpret_cast<const uint8_t*>(rebuilt.data()) + offset;
        // 30 header bytes plus name, extra field and compressed size cover the whole member; no
        // member here has a data descriptor.
        const size_t length =
            30 + ReadLe16(local + 26) + ReadLe16(local + 28) + ReadLe32(local + 18);
        const std::string copied = rebuilt.substr(offset, length);
        // The copied member must appear unchanged somewhere in the source.
        EXPECT_NE(original.find(copied), std::string::npos);
        // From "version needed" to the name length, as in the local header.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.header) + 6, 24),
                  copied.substr(4, 24));
    }
}

TEST(ZipRepair, FilesThatCannotBeUsedFailWithoutHarm) {
    TempDir dir;
    const fs::path sound = ZipWithTool(dir, "sound.zip", {{"a.txt", Text(5)}});
    const std::string before = ReadFileBytes(sound);
    struct Case {
        const char* what;
        fs::path source;
        fs::path destination;
    };
    // Each case throws ZipFixError before any repair work, with one fixed message and a non-empty
    // Reason.
    for (const Case& c : {
             Case{"missing source", dir / "missing.zip", dir / "out1.zip"},
             Case{"source is a folder", dir.path(), dir / "out2.zip"},
             Case{"destination folder missing", sound, dir / "no" / "out3.zip"},
             Case{"destination is the source", sound, sound},
         }) {
        SCOPED_TRACE(c.what);
        TZipFix fixer;
        try {
            fixer.RepairArchive(c.source, c.destination);
            ADD_FAILURE() << "repair ran";
        } catch (const ZipFixError& e) {
            EXPECT_STREQ(e.what(), "No input or no output stream has been defined");
            EXPECT_FALSE(e.Reason().empty());
        }
        // When the destination is the source, the file existed beforehand, so checking that it
        // does not exist would not apply.
        if (c.destination != sound) {
            EXPECT_FALSE(fs::exists(c.destination));
        }
    }
    // Even the case that named the sound archive as its destination left it unchanged.
    EXPECT_EQ(ReadFileBytes(sound), before);
}

TEST(ZipRepair, AbortDuringTheScanWritesNothing) {
    TempDir dir;
    const fs::path source = ZipWithTool(dir, "a.zip", {{"a.txt", Text(5)}, {"b.txt", Text(6)}});
    TZipFix fixer;
    // Set before RepairArchive to check that the repair clears it at the start instead of stopping
    // at once.
    fixer.SetAbort(true); // cleared when the repair starts
    int reports = 0;
    fixer.OnFileFound = [&reports](TZipFix& sender, const std::string&, bool) {
        ++reports;
        // Aborting during the scan does not stop the reports; it only stops the writing.
        sender.SetAbort(true);
    };
    fixer.RepairArchive(source, dir / "out.zip");
    EXPECT_EQ(reports, 2) << "the scan still reports every candidate";
    // The output is created but receives no bytes.
    EXPECT_EQ(fs::file_size(dir / "out.zip"), 0u);
}

// Sets the repair's Abort once the first member is written.
class AbortingSink : public ZipSink {
public:
    // Keeps a reference, so the fixer must outlive the sink.
    explicit AbortingSink(TZipFix& fixer) : fixer_(fixer) {}
    // Each write is kept and then asks the repair to stop, so the first write is the only one.
    void Write(std::span<const uint8_t> bytes) override {
        out.append(bytes.begin(), bytes.end());
        fixer_.SetAbort(true);
    }
    // The position is the number of bytes written so far.
    uint64_t Position() const override { return out.size(); }
    std::string out;

private:
    TZipFix& fixer_;
};

TEST(ZipRepair, AbortWhileWritingKeepsTheCopiedMembersWithoutDirectory) {
    TempDir dir;
    // The refused member between them makes the sound ones two copies.
    const fs::path source =
        ZipWithTool(dir, "a.zip", {{"a.txt", Text(5)}, {kName81, Text(3)}, {"b.txt", Text(6)}});
    const std::string bytes = ReadFileBytes(source);
    TZipFix fixer;
    AbortingSink sink(fixer);
    // Repairs from memory into the sink, skipping the file handling of RepairArchive.
    fixer.Repair({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, sink);
    // No local signature after offset 0: only a.txt was copied.
    EXPECT_EQ(sink.out.find(kLocalSignature, 1), std::string::npos) << "one member only";
    // Aborting while writing leaves out the central directory.
    EXPECT_EQ(sink.out.find(kCentralSignature), std::string::npos);
    // The written bytes are the start of the source, a.txt's header and data exactly.
    EXPECT_EQ(bytes.find(sink.out), 0u);
}

// Another program truncates the damaged file while it is being scanned: the
// view's missing pages would stop the program with SIGBUS; the repair reads
// them as zeros and fails with a read error instead.
TEST(ZipRepair, ASourceThatShrinksDuringTheRepairIsAReadError) {
    // Eight stored members of 20000 noise bytes, so the file spans many pages.
    TempDir dir;
    std::vector<Member> members;
    for (int i = 0; i < 8; ++i)
        members.push_back({"m" + std::to_string(i) + ".bin", Noise(20000, unsigned(i))});
    const fs::path source = ZipWithTool(dir, "big.zip", members, false, "-0");
    const uint64_t size = fs::file_size(source);
    // Cuts to no bytes, into the middle, and to 10 bytes short, where the lost bytes share the
    // last page with bytes that remain.
    const std::pair<const char*, uint64_t> cuts[] = {
        {"emptied", 0},
        {"cut in the middle", 70000},
        {"a few bytes less, within the last page", size - 10},
    };
    for (const auto& [what, cut] : cuts) {
        SCOPED_TRACE(what);
        const fs::path copy = dir / "shrinking.zip";
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        TZipFix fixer;
        Reports reports;
        // The cut is made at the first report, once the scan has already read m0.bin; cut is
        // copied by an init capture because the lambda captures a structured binding.
        fixer.OnFileFound = [&, cut = cut](TZipFix&, const std::string& name, bool ok) {
            if (reports.empty())
                fs::resize_file(copy, cut);
            reports.emplace_back(name, ok);
        };
        try {
            fixer.RepairArchive(copy, dir / "out.zip");
            ADD_FAILURE() << "the repair did not notice";
        } catch (const ZipReadError& e) {
            // The message names the file that could no longer be read.
            EXPECT_EQ(e.what(), "I can't read file " + copy.string());
        }
        ASSERT_FALSE(reports.empty());
        // The first report was made before the cut and stays as it was.
        EXPECT_EQ(reports.front(), (std::pair<std::string, bool>("m0.bin", true)));
    }
}

TEST(ZipFixThread, ReadErrorsAreTold) {
    TempDir dir;
    const fs::path source = ZipWithTool(
        dir, "a.zip", {{"a.bin", Noise(30000, 7)}, {"b.bin", Noise(30000, 8)}}, false, "-0");
    int finished = 0;
    std::string error;
    {
        // The finished callback needs the thread object, whose address is known only after
        // construction; self is set before Start.
        TZipFixThread* self = nullptr;
        TZipFixThread thread(
            source, dir / "out.zip",
            [&source](const std::string&, bool) { fs::resize_file(source, 0); },
            [&] {
                ++finished;
                // The read error is fetched inside the finished callback.
                error = self->ReadError();
            });
        self = &thread;
        thread.Start();
    }
    // Leaving the block destroys the thread object; by then the finished callback has run once.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(error, "I can't read file " + source.string());
}

TEST(ZipFixThread, CancelBeforeTheRepairStartsStillStopsIt) {
    TempDir dir;
    const fs::path source = ZipWithTool(dir, "a.zip", {{"a.txt", Text(5)}, {"b.txt", Text(6)}});
    Reports reports;
    int finished = 0;
    {
        TZipFixThread thread(
            source, dir / "out.zip",
            [&reports](const std::string& name, bool ok) { reports.emplace_back(name, ok); },
            [&finished] { ++finished; });
        // Cancel before Start still counts: the scan reports both members but nothing is written.
        thread.Cancel();
        thread.Start();
    }
    EXPECT_EQ(reports, (Reports{{"a.txt", true}, {"b.txt", true}}));
    EXPECT_EQ(finished, 1);
    // As with an abort during the scan, the output exists with zero bytes.
    EXPECT_EQ(fs::file_size(dir / "out.zip"), 0u);
}

TEST(ZipFixThread, AFailedRepairStillTellsItsEnd) {
    TempDir dir;
    int reports = 0;
    int finished = 0;
    {
        TZipFixThread thread(
            dir / "missing.zip", dir / "out.zip",
            [&reports](const std::string&, bool) { ++reports; }, [&finished] { ++finished; });
        thread.Start();
    }
    // A missing source gives no reports, but the finished callback still runs once.
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(finished, 1);
}

} // namespace
} // namespace karvelo::test
