#pragma once

#include "core/FinishSequence.h"
#include "core/SoundQueue.h"
#include "mainwindow/ServiceFrame.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;

namespace karvelo {

class DialUp;
class PowerOff;
class SoundPlayer;

// The finish actions: the toggles "Shu&tdown Computer...", "Close &Modem
// Connection on Finish" and "E&xit Program on Finish" with their status-bar
// indicators, the daily turn-off alarm, the one-minute count-down, the
// sequence run once all work has ended by itself, and the program's sounds.
// The order of the sequence is decided by RunFinishSequence.
class FinishActions : public QObject {
    Q_OBJECT
public:
    // The toggles join menu, the indicators the status bar; endProgram ends
    // the program without its close questions.
    FinishActions(ServiceFrame frame, std::function<void()> endProgram, QMenu& menu,
                  QStatusBar& statusBar, QObject* parent);

    // The machine's facilities the actions use; the sound queue starts anew.
    void Use(PowerOff& powerOff, DialUp& dialUp, SoundPlayer& soundPlayer);

    const FinishFlags& Flags() const { return flags_; }
    // The flags to and from the settings' "On finish" boxes.
    void ToSettings(TOptions& settings) const;
    void FromSettings(const TOptions& settings);

    void DownloadTurnOffPCExecute();
    void CloseConnection1Click();
    void exitprogram1Click();
    // The daily alarm of the turn-off moment.
    void RxClockAlarm();
    // The one-minute count-down; true when the computer is being turned off.
    bool BeginShutdown();
    // What happens once all work has ended by itself.
    void OnFinishExecute();
    void PlaySound(const std::string& file);
    // Closing: the alarm and the animation stop.
    void Stop();

private:
    // The menu ticks and indicators follow the flags.
    void ShowFlags();
    void SetTurnOffAnimation(bool running);

    ServiceFrame frame_;
    std::function<void()> endProgram_;
    PowerOff* powerOff_ = nullptr;
    DialUp* dialUp_ = nullptr;
    std::unique_ptr<SoundQueue> sounds_;
    FinishFlags flags_;
    TDateTime shutdownTime_ = 0;
    QTimer* clockAlarm_ = nullptr;
    QTimer* turnOffAnimation_ = nullptr;
    QAction* turnOffPC_ = nullptr;
    QAction* closeConnection_ = nullptr;
    QAction* exitProgram_ = nullptr;
    QLabel* animTurnOffPC_ = nullptr;
    QLabel* imageDisconnect_ = nullptr;
    QLabel* imageExit_ = nullptr;
};

} // namespace karvelo
