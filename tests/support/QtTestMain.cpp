#include <QApplication>
#include <gtest/gtest.h>

// Entry point of the tests that need a Qt application (widgets, pixmaps,
// animations); they run offscreen, also when the test list is read at build
// time.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
