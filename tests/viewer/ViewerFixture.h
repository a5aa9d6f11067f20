#pragma once

#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "viewer/TViewer.h"
#include "viewer/ViewerSettings.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace karvelo::test {

// Runs the event loop until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A viewer with scripted message boxes and a folder for the files it shows.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(ViewerSettingsPath()); // every test starts from the defaults
        viewer = std::make_unique<TViewer>(prompter, nullptr, Parameters());
    }

    virtual std::vector<std::string> Parameters() { return {}; }

    QAction* Action(const char* name) const {
        auto* action = viewer->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    bool MenuEnabled(const char* name) const {
        auto* menu = viewer->findChild<QMenu*>(QLatin1String(name));
        EXPECT_NE(menu, nullptr) << name;
        return menu && menu->isEnabled();
    }
    template <typename T> T* Child(const char* name) const {
        auto* child = viewer->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    std::string Caption() const { return viewer->windowTitle().toStdString(); }

    TempDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<TViewer> viewer;
};

} // namespace karvelo::test
