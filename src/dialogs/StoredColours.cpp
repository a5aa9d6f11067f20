#include "dialogs/StoredColours.h"

#include <QApplication>
#include <QPalette>

namespace karvelo {

namespace {

struct SystemColour {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The system colours the records use, by their index, and the palette
// colour that plays the same part.
constexpr SystemColour kSystemColours[] = {
    {0, QPalette::Active, QPalette::Button},           // scroll bar
    {4, QPalette::Active, QPalette::Window},           // menu
    {5, QPalette::Active, QPalette::Base},             // window
    {7, QPalette::Active, QPalette::WindowText},       // menu text
    {8, QPalette::Active, QPalette::Text},             // window text
    {13, QPalette::Active, QPalette::Highlight},       // highlight
    {14, QPalette::Active, QPalette::HighlightedText}, // highlighted text
    {15, QPalette::Active, QPalette::Button},          // button face
    {16, QPalette::Active, QPalette::Dark},            // button shadow
    {17, QPalette::Disabled, QPalette::Text},          // grey text
    {18, QPalette::Active, QPalette::ButtonText},      // button text
    {20, QPalette::Active, QPalette::Light},           // button highlight
    {21, QPalette::Active, QPalette::Shadow},          // 3D dark shadow
    {22, QPalette::Active, QPalette::Midlight},        // 3D light
    {23, QPalette::Active, QPalette::ToolTipText},     // info text
    {24, QPalette::Active, QPalette::ToolTipBase},     // info background
    {26, QPalette::Active, QPalette::Link},            // hot light
};

} // namespace

QColor ColorOf(TColor color) {
    if (color < 0) {
        const int index = color & 0xFF;
        const QPalette palette = QApplication::palette();
        for (const SystemColour& system : kSystemColours)
            if (system.index == index)
                return palette.color(system.group, system.role);
        return palette.color(QPalette::Active, QPalette::Highlight);
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor TColorOf(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace karvelo
