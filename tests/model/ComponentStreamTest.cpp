#include "model/ComponentStream.h"

#include "model/Options.h"

#include <gtest/gtest.h>
#include <limits>

namespace karvelo {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

std::string Name(const std::string& text) {
    return std::string(1, char(text.size())) + text;
}

std::string Streamed(const TOptions& record) {
    std::string out;
    WriteRecord(out, record);
    return out;
}

std::string ReadError(const std::string& bytes, TOptions& into) {
    StreamReader reader(bytes);
    try {
        ReadRecord(reader, into);
    } catch (const StreamError& e) {
        return e.what();
    }
    return "";
}

TEST(ComponentStream, FreshSettingsRecordBeginsAsStored) {
    TOptions settings;
    const std::string expected = "TPF0" + Name("TOptions") + Bytes({0}) + Name("Size") +
                                 Bytes({2, 0xFF}) + Name("Resuming") + Bytes({8}) +
                                 Name("CurrentSize") + Bytes({2, 0}) + Name("Pieces") +
                                 Bytes({2, 0}) + Name("AltAdresses") + Bytes({0x0E, 0});
    const std::string bytes = Streamed(settings);
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    EXPECT_EQ(bytes.find(Name("Speed")), std::string::npos);
    EXPECT_EQ(bytes.find(Name("Password")), std::string::npos);
    EXPECT_NE(bytes.find(Name("Bmps") + Bytes({0x0E, 0})), std::string::npos);
    EXPECT_NE(bytes.find(Name("MinDiskSpace")), std::string::npos);
    EXPECT_EQ(bytes.find("ShowPasswords"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), Bytes({0, 0}));
}

TEST(ComponentStream, TaskRecordLeavesOutSettingsOnlyProperties) {
    TOptions task;
    task.SetTaskType(TTaskType::tskDownload);
    task.SetShowPasswords(true);
    const std::string bytes = Streamed(task);
    for (const char* name : {"Bmps", "MinDiskSpace", "ShowPasswords", "NewestVersion"})
        EXPECT_EQ(bytes.find(Name(name)), std::string::npos) << name;
    EXPECT_NE(bytes.find(Name("TaskType") + Bytes({7}) + Name("tskDownload")), std::string::npos);

    TOptions settings;
    settings.SetShowPasswords(true);
    EXPECT_NE(Streamed(settings).find(Name("ShowPasswords") + Bytes({9})), std::string::npos);
}

TEST(ComponentStream, StringLengthsChooseShortOrLongTag) {
    TOptions task;
    task.SetComment(std::string(255, 'c'));
    EXPECT_NE(Streamed(task).find(Name("Comment") + Bytes({6, 255}) + std::string(255, 'c')),
              std::string::npos);
    task.SetComment(std::string(256, 'c'));
    EXPECT_NE(
        Streamed(task).find(Name("Comment") + Bytes({12, 0, 1, 0, 0}) + std::string(256, 'c')),
        std::string::npos);
}

TEST(ComponentStream, IntegersUseTheSmallestTag) {
    const struct {
        int64_t value;
        std::string bytes;
    } cases[] = {
        {127, Bytes({2, 0x7F})},
        {128, Bytes({3, 0x80, 0})},
        {-129, Bytes({3, 0x7F, 0xFF})},
        {40000, Bytes({4, 0x40, 0x9C, 0, 0})},
        {-1, Bytes({2, 0xFF})},
        {65535, Bytes({4, 0xFF, 0xFF, 0, 0})},
        {5000000000, Bytes({19, 0x00, 0xF2, 0x05, 0x2A, 0x01, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        std::string out;
        WriteIntegerValue(out, c.value);
        EXPECT_EQ(out, c.bytes) << c.value;
        StreamReader reader(out);
        EXPECT_EQ(ReadIntegerValue(reader), c.value);
    }
}

TEST(ComponentStream, ItemValuesAsStored) {
    TOptions task;
    task.SetTaskType(TTaskType::tskDownload);
    TServerItem& alt = task.AltAdresses().Add();
    alt.SetServer("ftp://joe:secret@mirror.example/pub/a.zip");
    const std::string bytes = Streamed(task);
    EXPECT_NE(bytes.find(Name("PingTime") + Bytes({4, 0xFF, 0xFF, 0, 0})), std::string::npos);
    EXPECT_NE(bytes.find(Name("Password") + Bytes({6, 6}) + "secret"), std::string::npos);
    EXPECT_NE(bytes.find(Name("Port") + Bytes({2, 0xFF})), std::string::npos);
}

TEST(ComponentStream, SizesBeyond32BitsUseTheWideTagAndReadBack) {
    TOptions task;
    task.SetTaskType(TTaskType::tskDownload);
    task.SetSize(6'000'000'000);
    task.SetCurrentSize(2'500'000'000);
    TOptions back;
    const std::string bytes = Streamed(task);
    StreamReader reader(bytes);
    ReadRecord(reader, back);
    EXPECT_EQ(back.Size(), 6'000'000'000);
    EXPECT_EQ(back.CurrentSize(), 2'500'000'000);
}

TEST(ComponentStream, CardinalAbove31BitsStreamsAsNegativePattern) {
    TOptions settings;
    settings.Bmps().Add().SetSplCRC(4294967295u);
    const std::string bytes = Streamed(settings);
    EXPECT_NE(bytes.find(Name("SplCRC") + Bytes({2, 0xFF})), std::string::npos);
    TOptions back;
    StreamReader reader(bytes);
    ReadRecord(reader, back);
    EXPECT_EQ(back.Bmps().Items(0).SplCRC(), 4294967295u);
}

TEST(ComponentStream, DefaultsAbsentFromStreamKeepTheTargetsValues) {
    TOptions source;
    source.SetTaskType(TTaskType::tskDownload);
    TOptions target;
    target.SetNot1Between(0.25);
    target.TextFiles() = {"Ytxt"};
    target.AltAdresses().Add().SetServer("http://keep.example/a");
    const std::string bytes = Streamed(source);
    StreamReader reader(bytes);
    ReadRecord(reader, target);
    EXPECT_EQ(target.Not1Between(), 0.25);
    EXPECT_EQ(target.TextFiles(), TStringList{"Ytxt"});
    EXPECT_EQ(target.AltAdresses().Count(), 1);
}

// Dates that are no dates would reach timers and time conversions: they
// are read as not set, while every real date reads back as written.
TEST(ComponentStream, DatesThatAreNoDatesAreReadAsNotSet) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double written, read;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {inf, 0},
        {-inf, 0},
        {1e300, 0},
        {2958466.0, 0}, // the first moment after 9999-12-31
        {-693594.0, 0}, // a day before 0001-01-01
        {2958465.5, 2958465.5},
        {-693593.0, -693593.0},
        {45000.75, 45000.75},
        {-12.5, -12.5}, // before 1899-12-30 is a date too
    };
    for (const auto& c : cases) {
        TOptions source;
        source.SetStartTime(c.written);
        source.SetAutostartDelay(c.written);
        source.AltAdresses().Add().SetLastCheck(c.written);
        const std::string bytes = Streamed(source);
        StreamReader reader(bytes);
        TOptions back;
        ReadRecord(reader, back);
        EXPECT_EQ(back.StartTime(), c.read) << c.written;
        EXPECT_EQ(back.AutostartDelay(), c.read) << c.written;
        ASSERT_EQ(back.AltAdresses().Count(), 1);
        EXPECT_EQ(back.AltAdresses().Items(0).LastCheck(), c.read) << c.written;
    }
}

TEST(ComponentStream, TwoRecordsFollowEachOther) {
    TOptions a, b;
    a.SetComment("first");
    b.SetComment("second");
    std::string bytes = Streamed(a);
    const size_t firstEnd = bytes.size();
    bytes += Streamed(b);
    StreamReader reader(bytes);
    TOptions ra, rb;
    ReadRecord(reader, ra);
    EXPECT_EQ(reader.Position(), firstEnd);
    ReadRecord(reader, rb);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(ra.Comment(), "first");
    EXPECT_EQ(rb.Comment(), "second");
}

TEST(ComponentStream, FailuresNameTheProperty) {
    const std::string head =
        "TPF0" + Name("TOptions") + Bytes({0}) + Name("Comment") + Bytes({6, 2}) + "ok";
    const std::string tail = Bytes({0, 0});
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {head + Name("Bogus") + Bytes({2, 1}) + tail,
         "Error reading TOptions.Bogus: Property does not exist"},
        {head + Name("Comment") + Bytes({2, 1}) + tail,
         "Error reading TOptions.Comment: Invalid property value"},
        {head + Name("TaskType") + Bytes({7}) + Name("tskBogus") + tail,
         "Error reading TOptions.TaskType: Invalid property value"},
        {head + Name("Comment.Strings") + Bytes({1, 0}) + tail,
         "Error reading TOptions.Comment.Strings: Invalid property path"},
        {head + Name("TextFiles.Lines") + Bytes({1, 0}) + tail,
         "Error reading TOptions.TextFiles.Lines: Property does not exist"},
        {"TPF1" + Name("TOptions") + Bytes({0}) + tail, "Invalid stream format"},
        {head, "Stream read error"},
        {head + Name("Comment") + Bytes({12, 0xFF, 0xFF, 0xFF, 0x7F}) + "x", "Stream read error"},
    };
    for (const auto& c : cases) {
        TOptions record;
        EXPECT_EQ(ReadError(c.bytes, record), c.message);
        if (c.bytes.starts_with(head)) {
            EXPECT_EQ(record.Comment(), "ok") << "read before the failure";
        }
    }
}

TEST(ComponentStream, StandAloneValues) {
    std::string out;
    WriteBooleanValue(out, true);
    WriteStringValue(out, "group");
    WriteDateValue(out, 45000.5);
    WriteShortString(out, "name");
    WriteIntegerValue(out, 44000); // a date given as an integer
    StreamReader in(out);
    EXPECT_TRUE(ReadBooleanValue(in));
    EXPECT_EQ(ReadStringValue(in), "group");
    EXPECT_EQ(ReadDateValue(in), 45000.5);
    EXPECT_EQ(ReadShortString(in), "name");
    EXPECT_EQ(ReadDateValue(in), 44000.0);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(out.substr(8, 9), Bytes({17, 0, 0, 0, 0, 0x10, 0xF9, 0xE5, 0x40}));
}

} // namespace
} // namespace karvelo
