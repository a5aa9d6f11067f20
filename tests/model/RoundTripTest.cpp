#include "model/ComponentStream.h"
#include "model/Options.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

// Gives every property of an object a value other than its default,
// through the same table the stream uses.
void FillAll(void* owner, std::span<const PropertyDesc> props) {
    int n = 0;
    for (const PropertyDesc& p : props) {
        ++n;
        switch (p.kind) {
        case PropKind::String:
            p.setString(owner, p.name == "WebAddress" || p.name == "Server"
                                   ? "http://host" + std::to_string(n) + ".example/f.zip"
                                   : "/value/" + std::string(p.name) + std::to_string(n));
            break;
        case PropKind::Integer:
            p.setOrdinal(owner, 1000 + n);
            break;
        case PropKind::Int64:
            p.setOrdinal(owner, 5'000'000'000 + n);
            break;
        case PropKind::Word:
            p.setOrdinal(owner, 60000);
            break;
        case PropKind::Cardinal:
            p.setOrdinal(owner, 4'000'000'000u);
            break;
        case PropKind::Boolean:
            p.setOrdinal(owner, 1);
            break;
        case PropKind::Enum:
            p.setOrdinal(owner, static_cast<int64_t>(p.enumNames.size() - 1));
            break;
        case PropKind::DateTime:
            p.setFloat(owner, 45000.25 + n / 86400.0);
            break;
        case PropKind::StringList:
            *p.stringList(owner) = {"Y*.txt", "Nline " + std::to_string(n)};
            break;
        case PropKind::Collection: {
            TCollectionBase& c = *p.collection(owner);
            FillAll(c.AddItem(), c.ItemProperties());
            FillAll(c.AddItem(), c.ItemProperties());
            break;
        }
        }
    }
}

bool IsItemPropertyName(std::string_view name) {
    for (auto table :
         {TServerItem::Properties(), TSearchItem::Properties(), TBmpItem::Properties()})
        for (const PropertyDesc& p : table)
            if (p.name == name)
                return true;
    return false;
}

void ExpectEveryStoredPropertyWritten(const std::string& bytes, bool settingsRecord) {
    for (const PropertyDesc& p : TOptions::Properties()) {
        const bool stored =
            p.stored == Stored::Yes || (p.stored == Stored::Settings && settingsRecord);
        if (!stored && IsItemPropertyName(p.name))
            continue; // an item of a collection carries a property of that name
        const std::string name =
            std::string(p.name) + (p.kind == PropKind::StringList ? ".Strings" : "");
        const std::string named = std::string(1, char(name.size())) + name;
        EXPECT_EQ(bytes.find(named) != std::string::npos, stored) << p.name;
    }
}

void ExpectRoundTrip(TTaskType type) {
    TOptions original;
    FillAll(&original, TOptions::Properties());
    original.SetTaskType(type);
    std::string bytes;
    WriteRecord(bytes, original);
    ExpectEveryStoredPropertyWritten(bytes, type == TTaskType::tskNothing);

    TOptions back;
    StreamReader reader(bytes);
    ReadRecord(reader, back);
    EXPECT_TRUE(reader.AtEnd());
    std::string again;
    WriteRecord(again, back);
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(back.HTTPProxyPassword(), original.HTTPProxyPassword());
    EXPECT_EQ(back.AltAdresses().Items(1).Password(), original.AltAdresses().Items(1).Password());
    EXPECT_EQ(back.Bmps().Count(), type == TTaskType::tskNothing ? 2 : 0);
}

TEST(RoundTrip, TaskRecordSurvivesWriteAndRead) {
    ExpectRoundTrip(TTaskType::tskDownload);
}

TEST(RoundTrip, SettingsRecordSurvivesWriteAndRead) {
    ExpectRoundTrip(TTaskType::tskNothing);
}

TEST(RoundTrip, CopyFromGivesAnEqualRecord) {
    TOptions original;
    FillAll(&original, TOptions::Properties());
    original.SetTaskType(TTaskType::tskDownload);
    TOptions copy;
    copy.CopyFrom(&original);
    std::string a, b;
    WriteRecord(a, original);
    WriteRecord(b, copy);
    EXPECT_EQ(a, b);
}

} // namespace
} // namespace karvelo
