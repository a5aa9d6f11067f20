#pragma once

#include "model/Options.h"

#include <string>

namespace karvelo {

// A typed alternate address checked for a task: the address to keep, or
// the problem to tell (no text means a silent refusal).
struct AltUrlCheck {
    bool accepted = false;
    std::string url;
    std::string errorText;
    std::string errorTitle;
};

// Checks an address typed as an alternate of task and completes it with the
// task's file name where it names another file or a folder (a search that
// is no exact search and an MP3 search need a file name of their own). An
// FTP address comes back percent-decoded.
AltUrlCheck CompleteAltUrl(const std::string& text, const TOptions& task);

// The Size and Ping columns of the alternates list.
std::string AltSizeText(int64_t size);
std::string AltPingText(Word pingTime);
// The number a Size or Ping text sorts by: "?", "N/A" and other texts that
// are no number sort after every number.
long long AltSortNumber(const std::string& text);

} // namespace karvelo
