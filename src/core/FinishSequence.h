#pragma once

#include "core/SoundQueue.h"
#include "model/Options.h"
#include "platform/DialUp.h"
#include "platform/Prompter.h"

#include <functional>

namespace karvelo {

// What the user chose to happen once all work has ended by itself.
struct FinishFlags {
    bool turnOffPC = false;
    bool closeConnection = false;
    bool exitProgram = false;
};

// The window's part of the finish sequence.
struct FinishSteps {
    // The one-minute count-down; true when the computer is being turned off.
    std::function<bool()> beginShutdown;
    // Ends the program at once, without its close questions.
    std::function<void()> exitProgram;
};

// The finish actions in their order: turn the computer off (a cancelled
// count-down ends the sequence), close the dial-up connections (after the
// question when AskClosing is set; Cancel ends the sequence), exit.
void RunFinishSequence(const FinishFlags& flags, const TOptions& settings, DialUp& dialUp,
                       Prompter& prompter, SoundQueue& sounds, const FinishSteps& steps);

// Hangs up the connection this program dialled, then every other active
// dial-up connection.
void HangUpAll(DialUp& dialUp);

// The turn-off alarm fires every day at its time; it acts only on the day
// of the chosen moment.
bool ShutdownDayReached(TDateTime shutdownTime, TDateTime now);

} // namespace karvelo
