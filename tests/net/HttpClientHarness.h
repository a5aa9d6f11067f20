#pragma once

#include "net/HttpClient.h"

#include <string>
#include <vector>

namespace karvelo::test {

// What a client delivered: the body its sink took, its events in order
// ("location URL", "header-end", "data", "done"; a run of "data" is
// recorded once), and how much body had arrived when header-end fired.
struct HttpRecord {
    std::string body;
    std::vector<std::string> events;
    size_t bodyAtHeaderEnd = std::string::npos;
};

// A client whose sink and event handlers fill a record.
struct RecordingClient {
    RecordingClient();

    // Sends a HEAD or GET to url and pumps until the client is idle; false
    // when it is still busy after 20 s.
    bool Head(const std::string& url);
    bool Get(const std::string& url);

    HttpClient client;
    HttpRecord record;
};

// Pumps until the client is idle; false when it is still busy after 20 s.
bool PumpUntilIdle(HttpClient& client);

// length bytes of a fixed pseudo-random sequence.
std::string TestBytes(size_t length);

} // namespace karvelo::test
