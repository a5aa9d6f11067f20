#include "dialogs/WidgetPrompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

// A warning with a count-down shows the seconds left under its text and
// answers by itself when the time is up.
TEST(WidgetPrompter, ACountDownShowsTheSecondsLeftAndAnswersWhenTheTimeIsUp) {
    WidgetPrompter prompter(nullptr);
    QString shown;
    QTimer::singleShot(200, [&shown] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                shown = box->text();
    });
    QElapsedTimer clock;
    clock.start();
    const MsgButton answer =
        prompter.Message({"Going soon.", "Warning", MsgButton::Ok | MsgButton::Cancel,
                          MsgButton::Cancel, MsgIcon::Warning, 2, MsgButton::Ok});
    EXPECT_EQ(answer, MsgButton::Ok);
    EXPECT_GE(clock.elapsed(), 1500);
    EXPECT_EQ(shown, "Going soon.\n\nSeconds left: 2");
}

// File dialog filters name their patterns once, also when the caption
// names them already.
TEST(WidgetPrompter, FilterCaptionsNameTheirPatternsOnce) {
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"Karvelo file (*.kvt)|*.kvt|All Files (*.*)|*.*",
         {"Karvelo file (*.kvt)", "All Files (*.*)"}},
        {"Detailed reports(*.rep)|*.REP", {"Detailed reports (*.REP)"}},
        {"ZIP and SFX files (*.ZIP;*.EXE)|*.ZIP;*.EXE", {"ZIP and SFX files (*.ZIP *.EXE)"}},
        {"Wave files|*.wav", {"Wave files (*.wav)"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameFiltersOf(c.filter), c.expected) << c.filter;
}

} // namespace
} // namespace karvelo
