#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace karvelo {

// Keeps one first instance of a program per user. The first start listens
// on a local socket named after the user and the program; a later start
// sends it a text message and gets a short reply. A later start that keeps
// running joins the first one, so that both know another instance runs, and
// takes over listening when the first instance ends.
//
// The first instance answers in its event loop; sending and joining work
// before the event loop runs.
class SingleInstance {
public:
    // Turns a message into the reply sent back to the newcomer.
    using Handler = std::function<std::string(const std::string& message)>;

    // program: the program's name, part of the socket's name. The socket
    // lives in the user's private runtime folder (UserRuntimeFolder) and
    // carries the user id in its name.
    explicit SingleInstance(const std::string& program);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Becomes the first instance when no other instance answers; true then.
    bool Start();
    bool IsFirst() const;

    // How the first instance answers messages; without a handler it answers
    // with an empty reply.
    void SetHandler(Handler handler);

    // Sends a message to the first instance and waits for its reply; empty
    // when no first instance answered within the time.
    std::optional<std::string> Send(const std::string& message, int timeoutMs = 5000) const;

    // Stays joined to the first instance while this one runs.
    void Join();

    // True while another instance of the program runs (joined to this one or
    // this one joined to it).
    bool OthersRunning() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace karvelo
