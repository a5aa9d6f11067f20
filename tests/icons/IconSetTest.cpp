/*
 * Tests the icon lookups RowImage, StateImage, Named and Names against fixed tables of indexes and
 * names. EveryEntry turns the three tables into one parameter list, and each entry must load a
 * non-null icon. Each one is drawn at 16 pixels with ratio 1 and 2 and at 32 pixels, and every
 * drawing must have visible pixels and raise no Qt log message. Further tests check several
 * things: error variants differ from their base only in the lower right quarter, the name list
 * matches exactly, the pictures within a list are distinct, unknown lookups are null, disabled
 * drawing is half-alpha grey, and repeated lookups share one icon.
 */
#include "icons/IconSet.h"

#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace karvelo::icons {
namespace {

// Only these indexes are valid; the gaps between them, such as 4, 11 and 17, are expected to give
// null icons further down.
const std::vector<int> kRowIndexes = {0, 1, 2, 3, 10, 14, 15, 16, 19, 20};
// Indexes 0 through 7 are valid, while -1 and 8 must give null icons.
const std::vector<int> kStateIndexes = {0, 1, 2, 3, 4, 5, 6, 7};
// After sorting, this must equal Names() exactly, and each name also gets its own drawing test.
const QStringList kNames = {"app",
                            "new",
                            "run",
                            "stop",
                            "disable",
                            "delete",
                            "properties",
                            "info",
                            "add-to-running",
                            "cut",
                            "copy",
                            "paste",
                            "sort-finish-time",
                            "open-folder",
                            "save-tasks",
                            "load-tasks",
                            "schedule",
                            "exit",
                            "repair-zip",
                            "view",
                            "favourites",
                            "auto-run",
                            "start-with-system",
                            "turn-off",
                            "exit-program",
                            "close-connection",
                            "online",
                            "offline",
                            "resume-yes",
                            "resume-no",
                            "scheduled",
                            "next-run",
                            "ping",
                            "check"};

// One entry of the three lists, looked up the way the program does.
struct Entry {
    // The index is read only for Row and State, and the name only for Name.
    enum List { Row, State, Name } list;
    int index = 0;
    QString name;
};

QIcon Load(const Entry& entry) {
    switch (entry.list) {
    case Entry::Row:
        return RowImage(entry.index);
    case Entry::State:
        return StateImage(entry.index);
    case Entry::Name:
        return Named(entry.name);
    }
    // Reached only if the list holds a value outside the three enumerators; the null icon then
    // fails the isNull check.
    return {};
}

// There are 10 row entries, then 8 state entries, then 34 names, which makes 52 parameterized
// runs.
std::vector<Entry> EveryEntry() {
    std::vector<Entry> entries;
    for (int index : kRowIndexes)
        entries.push_back({Entry::Row, index, {}});
    for (int index : kStateIndexes)
        entries.push_back({Entry::State, index, {}});
    for (const QString& name : kNames)
        entries.push_back({Entry::Name, 0, name});
    return entries;
}

// Gtest parameter names allow only letters, digits and underscores, so "sort-finish-time" becomes
// "sort_finish_time" and row index 14 becomes "Row14".
std::string Label(const Entry& entry) {
    if (entry.list == Entry::Name)
        return QString(entry.name).replace(u'-', u'_').toStdString();
    return (entry.list == Entry::Row ? "Row" : "State") + std::to_string(entry.index);
}

// Gtest finds this by argument-dependent lookup, so failure messages show the label instead of the
// struct's raw bytes.
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << Label(entry);
}

// Converting to ARGB32 lets pixel comparisons and qAlpha read one known format; with ratio 2, a 16
// pixel request yields a 32 by 32 image.
QImage Render(const QIcon& icon, int size, qreal ratio = 1.0, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(size, size), ratio, mode)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// Stops at the first pixel whose alpha is not zero; an empty or fully transparent image gives
// false.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

// Collects what Qt reports while a picture is parsed and drawn: a broken or
// missing SVG file shows up here even when another layer still draws.
class QtMessages {
public:
    // The handler is a plain function pointer with no object, so messages go to the static list;
    // the previous handler is restored on destruction.
    QtMessages() { previous_ = qInstallMessageHandler(&Collect); }
    ~QtMessages() { qInstallMessageHandler(previous_); }
    // Returns everything gathered so far and empties the list.
    static QStringList Take() { return std::exchange(collected_, {}); }

private:
    static void Collect(QtMsgType, const QMessageLogContext&, const QString& text) {
        collected_ << text;
    }
    static inline QStringList collected_;
    QtMessageHandler previous_;
};

class EveryIcon : public testing::TestWithParam<Entry> {};

TEST_P(EveryIcon, DrawsAtSingleAndDoubleScaleWithoutComplaints) {
    QtMessages messages;
    const QIcon icon = Load(GetParam());
    ASSERT_FALSE(icon.isNull());
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage image = Render(icon, 16, ratio);
        EXPECT_EQ(image.size(), QSize(16, 16) * ratio);
        EXPECT_TRUE(HasInk(image)) << "at ratio " << ratio;
    }
    const QImage large = Render(icon, 32);
    EXPECT_EQ(large.size(), QSize(32, 32));
    EXPECT_TRUE(HasInk(large));
    // Comparing the joined text with an empty string makes a failure print every collected
    // message.
    EXPECT_EQ(QtMessages::Take().join('\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(icons, EveryIcon, testing::ValuesIn(EveryEntry()),
                         [](const auto& info) { return Label(info.param); });

// An error variant is its base picture with a badge in the lower right
// quarter; the rest of the picture is untouched.
class ErrorVariant : public testing::TestWithParam<std::pair<int, int>> {};

// In a 16 by 16 image, x < 8 or y < 8 covers everything outside the lower right 8 by 8 quarter;
// those pixels must match exactly, and EXPECT_NE ensures the badge changed something.
TEST_P(ErrorVariant, IsTheBasePictureWithABadge) {
    const QImage base = Render(RowImage(GetParam().first), 16);
    const QImage error = Render(RowImage(GetParam().second), 16);
    ASSERT_EQ(base.size(), error.size());
    EXPECT_NE(base, error);
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x)
            if (x < 8 || y < 8) {
                ASSERT_EQ(base.pixel(x, y), error.pixel(x, y)) << x << "," << y;
            }
}

INSTANTIATE_TEST_SUITE_P(icons, ErrorVariant,
                         testing::Values(std::pair(0, 1), std::pair(2, 3), std::pair(10, 19),
                                         std::pair(14, 20)),
                         [](const auto& info) {
                             // The test is named after the base index, for example
                             // "Row10WithError".
                             return "Row" + std::to_string(info.param.first) + "WithError";
                         });

// Both lists are sorted so order does not matter, and joining with spaces gives a readable
// difference on failure.
TEST(icons, NamesAreExactlyTheProgramsCommandsAndIndicators) {
    QStringList names = Names();
    QStringList expected = kNames;
    names.sort();
    expected.sort();
    EXPECT_EQ(names.join(' ').toStdString(), expected.join(' ').toStdString());
}

// Row and state lists are checked separately, so a row picture may equal a state picture.
TEST(icons, RowAndStateImagesShowDistinctPictures) {
    for (const auto& [lookup, indexes] :
         {std::pair(&RowImage, kRowIndexes), std::pair(&StateImage, kStateIndexes)}) {
        std::vector<QImage> images;
        for (int index : indexes) {
            const QImage image = Render(lookup(index), 16);
            // Each image is compared with every earlier one in the same list.
            EXPECT_EQ(std::count(images.begin(), images.end(), image), 0) << "index " << index;
            images.push_back(image);
        }
    }
}

TEST(icons, UnknownIndexesAndNamesGiveNullIcons) {
    for (int index : {-1, 4, 11, 17, 21, 1000})
        EXPECT_TRUE(RowImage(index).isNull()) << index;
    for (int index : {-1, 8})
        EXPECT_TRUE(StateImage(index).isNull()) << index;
    // Picture files and badges are no names, and names are case-sensitive.
    for (const char* name : {"", "App", "badge-error", "play", "svg/app.svg"})
        EXPECT_TRUE(Named(name).isNull()) << name;
}

// The disabled alpha must be exactly half the normal one under integer division, so 255 becomes
// 127; every visible disabled pixel must have equal red, green and blue.
TEST(icons, DisabledModeDrawsTheSameShapeInFaintGrey) {
    const QIcon run = Named("run");
    const QImage normal = Render(run, 16);
    const QImage disabled = Render(run, 16, 1.0, QIcon::Disabled);
    ASSERT_TRUE(HasInk(disabled));
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x) {
            const QRgb pixel = disabled.pixel(x, y);
            ASSERT_EQ(qAlpha(pixel), qAlpha(normal.pixel(x, y)) / 2) << x << "," << y;
            if (qAlpha(pixel) != 0) {
                ASSERT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
            }
        }
}

TEST(icons, LookupsHandOutTheSameIcon) {
    // An equal cacheKey shows that two lookups hand out the same shared icon data rather than a
    // new icon each time.
    EXPECT_EQ(Named("app").cacheKey(), Named("app").cacheKey());
    EXPECT_EQ(RowImage(1).cacheKey(), RowImage(1).cacheKey());
    EXPECT_EQ(StateImage(3).cacheKey(), StateImage(3).cacheKey());
}

} // namespace
} // namespace karvelo::icons
