/*
 * Keeps one listening instance per user over a local socket, with each message sent as a frame:
 * Frame builds it and TakeFrame cuts it off a read buffer. Start calls Listen, which takes a lock
 * file, probes the socket and listens only when nobody answers. Accept then answers message frames
 * through the handler and records join frames in members. A later instance uses Send for one
 * request and reply. Join calls Rejoin, which keeps a lasting connection and tries Listen again
 * once it drops, so it takes over. The context object owns the retry timers, so they stop when the
 * instance is destroyed.
 */
#include "platform/desktop/SingleInstance.h"

#include "platform/UserNames.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace karvelo {

namespace {

// Each frame is one kind byte, a 4-byte big-endian length and the text.
constexpr char kMessage = 'M';
constexpr char kJoin = 'J';
constexpr char kReply = 'R';
constexpr int kMaxFrame = 1 << 20;
constexpr int kRejoinDelayMs = 100;

// The length goes out most significant byte first, so kind 'M' with text "hi" gives 'M', 0, 0, 0,
// 2, 'h', 'i'.
QByteArray Frame(char kind, const std::string& text) {
    QByteArray frame;
    frame.append(kind);
    const auto length = uint32_t(text.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.append(char((length >> shift) & 0xFF));
    frame.append(text.data(), qsizetype(text.size()));
    return frame;
}

// Takes one whole frame off the front of the buffer; false while it is
// incomplete. A frame that claims too much marks the buffer bad.
bool TakeFrame(QByteArray& buffer, char& kind, std::string& text, bool& bad) {
    if (buffer.size() < 5)
        return false;
    uint32_t length = 0;
    for (int i = 1; i < 5; ++i)
        length = (length << 8) | uint8_t(buffer[i]);
    // The length is checked before its text arrives, so a claim over 1 MiB ends reading at once
    // instead of buffering toward it.
    if (length > kMaxFrame) {
        bad = true;
        return false;
    }
    if (buffer.size() < 5 + qsizetype(length))
        return false;
    kind = buffer[0];
    text.assign(buffer.constData() + 5, length);
    buffer.remove(0, 5 + qsizetype(length));
    return true;
}

} // namespace

struct SingleInstance::Impl {
    QObject context; // ends pending timers when the instance goes
    QString path;
    bool alone = false; // first, unreachable: no private folder for the socket
    Handler handler;
    std::unique_ptr<QLocalServer> server;
    // QPointer turns null once a socket has deleted itself on disconnect, and OthersRunning prunes
    // such entries.
    std::vector<QPointer<QLocalSocket>> members;
    std::unique_ptr<QLocalSocket> membership;

    bool Listen();
    void Accept();
    void Serve(QLocalSocket* socket);
    void Rejoin();
};

bool SingleInstance::Impl::Listen() {
    // The lock keeps two starts from both deciding to listen.
    QLockFile lock(path + ".lock");
    lock.lock();
    QLocalSocket probe;
    probe.connectToServer(path);
    // An answer within one second means another instance already listens, so this one stays a
    // newcomer.
    if (probe.waitForConnected(1000))
        return false;
    // This is reached only when nobody answered, so a leftover socket file of an ended instance is
    // cleared before listening under the same name.
    QLocalServer::removeServer(path);
    auto listener = std::make_unique<QLocalServer>();
    listener->setSocketOptions(QLocalServer::UserAccessOption);
    if (!listener->listen(path))
        return false;
    QObject::connect(listener.get(), &QLocalServer::newConnection, listener.get(),
                     [this] { Accept(); });
    server = std::move(listener);
    return true;
}

void SingleInstance::Impl::Accept() {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        // Each connection gets its own buffer, shared into the lambda so it lasts as long as that
        // connection's handler.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            char kind = 0;
            std::string text;
            bool bad = false;
            while (TakeFrame(*buffer, kind, text, bad)) {
                if (kind == kJoin) {
                    members.emplace_back(socket);
                } else if (kind == kMessage) {
                    // Without a handler the reply is empty. The connection then closes, and the
                    // return leaves any later frames unread; frames of other kinds are skipped.
                    const std::string reply = handler ? handler(text) : std::string();
                    socket->write(Frame(kReply, reply));
                    socket->disconnectFromServer();
                    return;
                }
            }
            if (bad)
                socket->abort();
        });
    }
}

void SingleInstance::Impl::Rejoin() {
    // Listen succeeding here means the first instance has gone, and this one takes its place.
    membership.reset();
    if (Listen())
        return;
    membership = std::make_unique<QLocalSocket>();
    membership->connectToServer(path);
    // With no answer within a second, another try follows 100 ms later, and this repeats until the
    // instance either listens or joins.
    if (!membership->waitForConnected(1000)) {
        QTimer::singleShot(kRejoinDelayMs, &context, [this] { Rejoin(); });
        return;
    }
    membership->write(Frame(kJoin, {}));
    membership->waitForBytesWritten(1000);
    // The rejoin is deferred to the event loop because Rejoin destroys the very socket whose
    // signal is running.
    QObject::connect(membership.get(), &QLocalSocket::disconnected, membership.get(),
                     [this] { QTimer::singleShot(0, &context, [this] { Rejoin(); }); });
}

SingleInstance::SingleInstance(const std::string& program) : impl_(std::make_unique<Impl>()) {
    impl_->path = QString::fromStdString(InstanceSocketPath(program));
}

SingleInstance::~SingleInstance() = default;

// Without a folder of the user's own there is no safe place for the
// socket: the program runs as a first instance that nobody can reach.
bool SingleInstance::Start() {
    if (impl_->path.isEmpty())
        impl_->alone = true;
    return IsFirst() || impl_->Listen();
}

bool SingleInstance::IsFirst() const {
    return impl_->server != nullptr || impl_->alone;
}

void SingleInstance::SetHandler(Handler handler) {
    impl_->handler = std::move(handler);
}

std::optional<std::string> SingleInstance::Send(const std::string& message, int timeoutMs) const {
    // One clock covers both connecting and reading, so the whole call stays near timeoutMs: if
    // connecting takes 1200 of 5000 ms, reading waits at most 3800.
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    socket.connectToServer(impl_->path);
    if (!socket.waitForConnected(timeoutMs))
        return std::nullopt;
    socket.write(Frame(kMessage, message));
    QByteArray buffer;
    char kind = 0;
    std::string reply;
    bool bad = false;
    while (!TakeFrame(buffer, kind, reply, bad)) {
        const int left = timeoutMs - int(clock.elapsed());
        if (bad || left <= 0 || !socket.waitForReadyRead(left))
            return std::nullopt;
        buffer.append(socket.readAll());
    }
    return kind == kReply ? std::optional<std::string>(reply) : std::nullopt;
}

void SingleInstance::Join() {
    if (!IsFirst() && !impl_->membership)
        impl_->Rejoin();
}

bool SingleInstance::OthersRunning() const {
    if (IsFirst()) {
        std::erase_if(impl_->members, [](const QPointer<QLocalSocket>& member) {
            return member.isNull() || member->state() != QLocalSocket::ConnectedState;
        });
        return !impl_->members.empty();
    }
    return impl_->membership && impl_->membership->state() == QLocalSocket::ConnectedState;
}

} // namespace karvelo
