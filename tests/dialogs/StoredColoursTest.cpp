#include "dialogs/StoredColours.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

// A palette whose roles all differ, so that each system colour shows
// which role it took.
class StoredColoursTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = QApplication::palette();
        QPalette palette;
        int shade = 10;
        for (QPalette::ColorRole role :
             {QPalette::Button, QPalette::Window, QPalette::Base, QPalette::WindowText,
              QPalette::Text, QPalette::Highlight, QPalette::HighlightedText, QPalette::Dark,
              QPalette::ButtonText, QPalette::Light, QPalette::Shadow, QPalette::Midlight,
              QPalette::ToolTipText, QPalette::ToolTipBase, QPalette::Link}) {
            palette.setColor(QPalette::All, role, QColor(shade, 255 - shade, shade / 2));
            shade += 12;
        }
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(1, 2, 3));
        QApplication::setPalette(palette);
    }
    void TearDown() override { QApplication::setPalette(saved_); }

    static QColor Role(QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
        return QApplication::palette().color(group, role);
    }

private:
    QPalette saved_;
};

TEST_F(StoredColoursTest, PlainColoursKeepRedInTheLowByte) {
    const struct {
        TColor stored;
        QColor shown;
    } cases[] = {
        {0x000000, QColor(0, 0, 0)},          {0x0000FF, QColor(255, 0, 0)},
        {0x00FF00, QColor(0, 255, 0)},        {0xFF0000, QColor(0, 0, 255)},
        {0xB76F2F, QColor(0x2F, 0x6F, 0xB7)}, {0xFFFFFF, QColor(255, 255, 255)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorOf(c.stored), c.shown) << std::hex << c.stored;
        EXPECT_EQ(TColorOf(c.shown), c.stored) << std::hex << c.stored;
    }
}

// A system colour is no red of its index: it is the palette's colour of the
// same part, with either form of the system bit.
TEST_F(StoredColoursTest, SystemColoursTakeThePalettesColourOfTheirRole) {
    const auto system = [](uint32_t bits) { return static_cast<TColor>(bits); };
    const struct {
        TColor stored;
        QColor shown;
    } cases[] = {
        {system(0x8000000D), Role(QPalette::Highlight)},
        {system(0xFF00000D), Role(QPalette::Highlight)},
        {system(0x8000000E), Role(QPalette::HighlightedText)},
        {system(0x8000000F), Role(QPalette::Button)},
        {system(0x80000012), Role(QPalette::ButtonText)},
        {system(0x80000005), Role(QPalette::Base)},
        {system(0x80000008), Role(QPalette::Text)},
        {system(0x80000004), Role(QPalette::Window)},
        {system(0x80000010), Role(QPalette::Dark)},
        {system(0x80000011), Role(QPalette::Text, QPalette::Disabled)},
        {system(0x80000018), Role(QPalette::ToolTipBase)},
        {system(0x80000017), Role(QPalette::ToolTipText)},
        // A role the palette has no counterpart for (the desktop).
        {system(0x80000001), Role(QPalette::Highlight)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorOf(c.stored), c.shown) << std::hex << c.stored;
        EXPECT_NE(ColorOf(c.stored), QColor(c.stored & 0xFF, 0, 0)) << std::hex << c.stored;
    }
}

} // namespace
} // namespace karvelo
