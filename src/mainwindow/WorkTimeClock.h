#pragma once

#include "mainwindow/ServiceFrame.h"

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QLabel;
class QStatusBar;
class QTimer;

namespace karvelo {

class TaskDispatcher;

// The work-time clock: the status-bar label "worked / maximum", counted on
// every 30 s while tasks run, and the maximum work time, which stops every
// task when it is reached.
class WorkTimeClock : public QObject {
    Q_OBJECT
public:
    // The label joins statusBar; dispatcher gives the dispatcher (made at
    // start-up), whose tasks the clock watches and stops.
    WorkTimeClock(ServiceFrame frame, std::function<TaskDispatcher&()> dispatcher,
                  QStatusBar& statusBar, QObject* parent);

    // Before any work: the maximum beside an empty counter, and the timer
    // set to it.
    void ShowMaxWorkTime();
    // Work begins: the counter starts from 0 unless it runs already.
    void WorkBegins();
    // However work ended, the tick and the maximum work time stop with it.
    void WorkEnds();
    void Timer30sTimer();
    void WorkTimeTimerTimer();
    // After the options dialog: the label and the timer follow the new
    // maximum work time.
    void SettingsChanged();
    QString Text() const;

private:
    void StartWorkTime();
    std::string MaxWorkTimePart() const;

    ServiceFrame frame_;
    std::function<TaskDispatcher&()> dispatcher_;
    QTimer* timer30s_ = nullptr;
    QTimer* workTimeTimer_ = nullptr;
    QLabel* label_ = nullptr;
    TDateTime workTime_ = 0;
};

} // namespace karvelo
