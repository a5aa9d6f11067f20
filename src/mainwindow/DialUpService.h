#pragma once

#include "core/DialCycle.h"
#include "mainwindow/ServiceFrame.h"

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QMenu;
class QTimer;

namespace karvelo {

class DialUp;
class TaskDispatcher;
class TaskInfoPanel;

// Dial-up connections: whether the machine is online (the line watch),
// automatic dialing while work waits offline, dialing on request,
// redialing a dropped line, and hanging up. The status text shows on the
// Running page's information panel.
class DialUpService : public QObject {
    Q_OBJECT
public:
    // The commands join menu; dispatcher gives the dispatcher (made at
    // start-up) and dispatchPass runs a dispatch pass of the window.
    DialUpService(ServiceFrame frame, std::function<TaskDispatcher&()> dispatcher,
                  std::function<void()> dispatchPass, QMenu& menu, TaskInfoPanel& statusPanel,
                  QObject* parent);

    // The machine's dial-up connections.
    void Use(DialUp& dialUp);
    // The line watch starts.
    void Start();
    // Closing: every timer stops.
    void Stop();
    // After a dispatch pass: the dial timer runs while dialing is wanted.
    void FollowWork();

    void IntDialExecute();
    void DialEntry(const std::string& name);
    void DialTimerTimer();
    void DialTimer2Timer();
    void Dialto1Click();
    void CloseinternetconnectionNOW1Click();
    void IPWatchStatusChanged(bool online);
    // Asks whether to hang up an open dial-up connection when closing;
    // false when closing is cancelled.
    bool AskCloseDialUp();

    const DialCounters& Counters() const { return counters_; }
    QTimer& DialTimer() const { return *dialTimer_; }
    QString Status() const;

private:
    // The line of the own dial-up connection was checked: a drop redials.
    void WatchOwnLine();
    void ShowStatus(const std::string& text);

    ServiceFrame frame_;
    std::function<TaskDispatcher&()> dispatcher_;
    std::function<void()> dispatchPass_;
    TaskInfoPanel& statusPanel_;
    DialUp* dialUp_ = nullptr;
    DialCounters counters_;
    QTimer* dialTimer_ = nullptr;
    QTimer* dialTimer2_ = nullptr;
    QTimer* ipWatch_ = nullptr;
    std::string dialEntry_;
    std::string requestedEntry_;
    bool dialAborted_ = false;
    bool lineUp_ = false;
};

} // namespace karvelo
