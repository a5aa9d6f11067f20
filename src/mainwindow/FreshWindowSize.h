#pragma once

#include <QRect>
#include <QSize>

namespace karvelo {

// The size of a window that has no stored placement: wide enough for the
// shown columns of its list and for its toolbar, tall enough for a useful
// list, and never larger than the free area of its screen.
QSize FreshWindowSize(int columnsWidth, int toolbarWidth, const QRect& freeArea);

} // namespace karvelo
