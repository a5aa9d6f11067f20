#pragma once

#include "model/Options.h"

#include <string>

namespace karvelo {

// "never" for a time that is not set, else the short date and the time.
std::string InfoDateText(TDateTime when);
// "h:mm:ss".
std::string ElapsedText(long long seconds);

// What the information panel shows for a task, line by line.
struct TaskInfoLines {
    std::string state;
    std::string firstStart;
    std::string lastStart;
    std::string lastFinish;
    std::string nextStart; // Running page only
    bool scheduledIcon = false;
    bool disabledIcon = false;
    bool nextRunNote = false;
    // Transfers: size and whether the server resumes (empty for searches).
    std::string size;
    std::string resuming;
    bool resumes = false;
    // Searches: the number of results wanted (empty for transfers).
    std::string requiredResults;
};

// The lines for the task of a row showing stateImage; autoRun tells whether
// tasks run automatically at program start.
TaskInfoLines TaskInfoOf(const TOptions& task, int stateImage, bool running, bool autoRun,
                         TDateTime now);

// The progress part of the Running panel.
struct ProgressLines {
    std::string speed;
    std::string timeLeft;
    int percent = 0; // for the progress bar, at most 100
};

// percent -1: computed from the task. A download whose local file has gone
// counts from 0, as its row does.
ProgressLines ProgressOf(const TOptions& task, int stateImage, int percent, TDateTime now);

} // namespace karvelo
