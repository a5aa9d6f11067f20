#include "support/TempDir.h"

#include <QApplication>
#include <gtest/gtest.h>

// The viewer tests run offscreen with their own configuration, data and
// runtime folders, so that settings, the desktop entry and the
// single-instance socket stay inside a temporary folder.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    karvelo::test::TempDir home;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const auto folder = home / name;
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        qputenv(name, QByteArray::fromStdString(folder.string()));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
