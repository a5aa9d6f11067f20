#include "mainwindow/FreshWindowSize.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

// A window without a stored placement shows every column of its list and
// its whole toolbar where the screen has room, and fits the screen where
// it has not.
TEST(FreshWindowSize, FitsTheColumnsAndTheToolbarWithinTheScreen) {
    struct Case {
        int columns, toolbar;
        QRect free;
        QSize size;
    } const cases[] = {
        {990, 860, {0, 0, 1280, 900}, {1030, 600}}, // the columns decide
        {600, 860, {0, 0, 1280, 900}, {860, 600}},  // the toolbar decides
        {100, 200, {0, 0, 1280, 900}, {640, 600}},  // never a tiny window
        {990, 860, {0, 24, 800, 576}, {800, 576}},  // a small screen's free area
        {1500, 860, {0, 0, 1920, 1080}, {1540, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreshWindowSize(c.columns, c.toolbar, c.free), c.size)
            << c.columns << " " << c.toolbar;
}

} // namespace
} // namespace karvelo
