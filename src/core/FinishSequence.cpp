/*
 * Carries out the finish actions once work has ended. The window's shutdown count-down comes
 * first, then the optional hang-up of the dial-up connections after an optional question, then the
 * program's exit. A day check lets the turn-off alarm act only on its chosen day.
 */
#include "core/FinishSequence.h"

#include <cmath>

namespace karvelo {

void HangUpAll(DialUp& dialUp) {
    dialUp.HangUpOwn();
    for (const DialUpConnection& connection : dialUp.ActiveConnections())
        dialUp.HangUp(connection);
}

void RunFinishSequence(const FinishFlags& flags, const TOptions& settings, DialUp& dialUp,
                       Prompter& prompter, SoundQueue& sounds, const FinishSteps& steps) {
    if (flags.turnOffPC && !steps.beginShutdown())
        return;
    // With no active connection there is nothing to close, so neither the sound nor the question
    // comes.
    if (flags.closeConnection && !dialUp.ActiveConnections().empty()) {
        if (settings.UseSndCloseConn())
            sounds.PlaySound(settings.SndCloseConn());
        MsgButton answer = MsgButton::Yes;
        if (settings.AskClosing())
            answer =
                prompter.Message({"Do You wish to close ALL Internet connections?", "Disconnecting",
                                  MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                                  MsgButton::Cancel, MsgIcon::Question});
        // Cancel, or any answer other than Yes or No, ends the sequence before the exit; No skips
        // only the hang-up.
        if (answer != MsgButton::Yes && answer != MsgButton::No)
            return;
        if (answer == MsgButton::Yes)
            HangUpAll(dialUp);
    }
    if (flags.exitProgram)
        steps.exitProgram();
}

bool ShutdownDayReached(TDateTime shutdownTime, TDateTime now) {
    // Only whole days are compared, since the integer part of a TDateTime is its day: 10.75 and
    // 10.2 match, while 11.0 does not.
    return std::floor(shutdownTime) == std::floor(now);
}

} // namespace karvelo
