#include "mainwindow/FreshWindowSize.h"

#include <algorithm>

namespace karvelo {

QSize FreshWindowSize(int columnsWidth, int toolbarWidth, const QRect& freeArea) {
    // The list's frame, its vertical scroll bar and the page's margins.
    constexpr int kListChrome = 40;
    constexpr int kSmallest = 640, kHeight = 600;
    const int wanted = std::max({columnsWidth + kListChrome, toolbarWidth, kSmallest});
    return {std::min(wanted, freeArea.width()), std::min(kHeight, freeArea.height())};
}

} // namespace karvelo
