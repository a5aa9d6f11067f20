#pragma once

#include <string>

namespace karvelo {

enum class Protocol { Http, Ftp };

// What stood in the way of a failed request, as a user acts on it.
enum class Trouble {
    None,
    Answer,      // the server answered with an error
    Login,       // the server refused the login
    ProxyLogin,  // the proxy or SOCKS server refused the login
    Certificate, // the HTTPS server's certificate was not accepted
    Connection,  // no connection, or it broke, or no answer came
};

// How a check or a transfer ended, as the client reported it to the engine.
struct Outcome {
    enum class Kind {
        Done,      // the check succeeded, or the transfer reached its goal
        Retry,     // failed in a way that a later try may not
        Permanent, // refused with a code that no retry changes
        Stopped,   // the worker was told to stop first
    };
    Kind kind = Kind::Retry;
    Protocol protocol = Protocol::Http;
    int status = -1;   // HTTP status or FTP reply code; -1 when none came
    std::string error; // the client's own words about a failure
    Trouble trouble = Trouble::None;

    bool Permanent() const { return kind == Kind::Permanent; }
};

// Whether the code rules out a retry. HTTP: 301, 303, 305, 400 to 407, 410,
// 411, 413 to 415, 501, 502 and 505 (an aborted request reads 404). FTP:
// 202, 221, 332, 421, 425, 426, 452, 500 to 504, 530, 532, 550, 552 and 553.
bool IsPermanentStatus(Protocol protocol, int status);

// The outcome of a request that ended with the code: done when ok, else
// permanent by the code, stopped when the worker was told to stop, retry
// otherwise.
Outcome OutcomeOf(Protocol protocol, int status, bool ok, bool stopped, std::string error = {});

} // namespace karvelo
