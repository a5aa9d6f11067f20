/*
 * Runs one FTP request at a time over a non-blocking control connection and, for transfers, a data
 * channel, without threads. A public call such as Connect, Cwd or Retr only starts the request,
 * and the caller then calls Pump until it ends. Pump polls both sockets and feeds control replies
 * through OnReply, which dispatches on stage_ to the login, command, setup and transfer handlers,
 * while data readiness goes to StepData. Each request ends in Finish, which clears request_,
 * counts it in finishedCount_ and reports to onDone_. Connect must succeed before any command or
 * transfer.
 */
#include "net/FtpClient.h"

#include "net/FtpAddresses.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <ostream>
#include <poll.h>
#include <unistd.h>

namespace karvelo {

namespace {

// Large enough that a transfer on loopback runs at memory speed.
constexpr size_t kTransferBufferBytes = 512 * 1024;
// LoginUser leaves this port out of the proxy login name.
constexpr int kStandardFtpPort = 21;

// User text goes into command lines, so a CR or LF in it would end the line early and start
// another command. Connect and the command and transfer starts refuse such text.
bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

bool IsDownload(FtpRequest request) {
    return request == FtpRequest::Retr || request == FtpRequest::RestRetr;
}

// Skips the three-digit code and any spaces, then reads a non-negative number that must end the
// text or be followed by a space or newline: "213 1024" gives 1024, "213 12x" gives nullopt.
std::optional<int64_t> SizeFromReply(const std::string& text) {
    const size_t start = text.find_first_not_of(' ', 3);
    if (start == std::string::npos)
        return std::nullopt;
    int64_t size = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + start, end, size);
    if (error != std::errc() || size < 0 || (stop != end && *stop != ' ' && *stop != '\n'))
        return std::nullopt;
    return size;
}

} // namespace

FtpClient::FtpClient() = default;

// Closing here does not call onDone_ for a request still running.
FtpClient::~FtpClient() {
    CloseConnections();
}

bool FtpClient::Connected() const {
    return control_.IsOpen();
}

// Only the three SOCKS connection types give a route; the version starts as SOCKS5 and is changed
// for 4 and 4A. Any other type gives nullopt, and the connections are then made directly.
std::optional<SocksRoute> FtpClient::Socks() const {
    SocksSettings settings{SocksVersion::Socks5, socksUserCode_, socksPassword_};
    switch (connectionType_) {
    case FtpConnectionType::Socks4:
        settings.version = SocksVersion::Socks4;
        break;
    case FtpConnectionType::Socks4A:
        settings.version = SocksVersion::Socks4A;
        break;
    case FtpConnectionType::Socks5:
        break;
    default:
        return std::nullopt;
    }
    return SocksRoute{settings, socksServer_, socksPort_};
}

std::string FtpClient::LoginUser() const {
    if (connectionType_ != FtpConnectionType::FtpProxy)
        return user_;
    // The proxy learns the server from the user name.
    std::string user = user_ + "@" + host_;
    // User "u", host "h" and port 2121 give "u@h:2121"; port 21 gives "u@h".
    if (port_ != kStandardFtpPort)
        user += ":" + std::to_string(port_);
    return user;
}

std::string FtpClient::DataHost() const {
    // Through SOCKS the server is reached by the name it was given; otherwise
    // at the address the control connection went to (the server or the proxy).
    return Socks() ? host_ : control_.PeerAddress().Host();
}

// ---- Requests

bool FtpClient::Begin(FtpRequest request) {
    // A call made while another request runs returns false and changes nothing. Every other
    // outcome returns true, including a failure found at once, and is reported through onDone_.
    if (request_ != FtpRequest::None)
        return false;
    request_ = request;
    stage_ = Stage::Idle;
    Touch();
    return true;
}

// A failure found while starting a request is not reported from inside that call. Stage Failing
// makes the next Pump call Finish(true). Status code 0 marks a local failure, not a server reply.
void FtpClient::FailNow(const std::string& why) {
    statusCode_ = 0;
    statusText_ = why;
    stage_ = Stage::Failing;
}

bool FtpClient::Connect() {
    if (!Begin(FtpRequest::Connect))
        return false;
    // Any earlier connection is dropped, even when the checks below fail.
    CloseConnections();
    const bool viaProxy = connectionType_ == FtpConnectionType::FtpProxy;
    const std::string& host = viaProxy ? proxyHost_ : host_;
    // Through an FTP proxy both names are needed: the proxy to connect to, and the server, which
    // goes into the login name.
    if (host.empty() || (viaProxy && host_.empty()))
        FailNow("No host name given");
    else if (HasLineBreak(LoginUser()) || HasLineBreak(password_))
        FailNow("The user or the password holds a line break");
    else {
        stage_ = Stage::Opening;
        controlConnector_.Start(host, viaProxy ? proxyPort_ : port_, Socks());
    }
    return true;
}

bool FtpClient::BeginCommand(FtpRequest request, const std::string& command) {
    if (!Begin(request))
        return false;
    if (!Connected())
        FailNow("Not connected");
    else if (HasLineBreak(command))
        FailNow("The command holds a line break: " +
                command.substr(0, command.find_first_of("\r\n")));
    else {
        Send(command);
        stage_ = Stage::Command;
    }
    return true;
}

bool FtpClient::Quit() {
    return BeginCommand(FtpRequest::Quit, "QUIT");
}
bool FtpClient::Cwd(const std::string& folder) {
    return BeginCommand(FtpRequest::Cwd, "CWD " + folder);
}
bool FtpClient::TypeA() {
    return BeginCommand(FtpRequest::TypeA, "TYPE A");
}
bool FtpClient::TypeI() {
    return BeginCommand(FtpRequest::TypeI, "TYPE I");
}
bool FtpClient::Dele(const std::string& file) {
    return BeginCommand(FtpRequest::Dele, "DELE " + file);
}
bool FtpClient::Raw(const std::string& command) {
    return BeginCommand(FtpRequest::Raw, command);
}

bool FtpClient::Size(const std::string& file) {
    if (!BeginCommand(FtpRequest::Size, "SIZE " + file))
        return false;
    // A RestAppe with kResumeAuto takes its restart point from sizeResult_, which this request
    // sets, or leaves at 0 if SIZE fails.
    sizeResult_ = 0;
    return true;
}

bool FtpClient::Retr(const std::string& file, std::ostream& into) {
    return BeginTransfer(FtpRequest::Retr, {.file = file, .localFile = {}, .into = &into});
}
bool FtpClient::RestRetr(const std::string& file, std::ostream& into, int64_t resumeAt,
                         int64_t fileBeginOffset) {
    return BeginTransfer(FtpRequest::RestRetr, {.file = file,
                                                .localFile = {},
                                                .into = &into,
                                                .resumeAt = resumeAt,
                                                .fileBeginOffset = fileBeginOffset});
}
bool FtpClient::Stor(const std::string& localFile, const std::string& file) {
    return BeginTransfer(FtpRequest::Stor, {.file = file, .localFile = localFile});
}
bool FtpClient::RestAppe(const std::string& localFile, const std::string& file, int64_t resumeAt) {
    return BeginTransfer(FtpRequest::RestAppe,
                         {.file = file, .localFile = localFile, .resumeAt = resumeAt});
}

// fromByte is only the local file offset. Appe is not a restart request, so restartAt_ stays 0 and
// no REST is sent.
bool FtpClient::Appe(const std::string& localFile, const std::string& file, int64_t fromByte) {
    return BeginTransfer(FtpRequest::Appe,
                         {.file = file, .localFile = localFile, .resumeAt = fromByte});
}

// Per-transfer state is reset before anything is sent. With a restart point REST goes first, and
// the data connection is set up only after its 350 reply.
bool FtpClient::BeginTransfer(FtpRequest request, TransferSpec spec) {
    if (!Begin(request))
        return false;
    transfer_ = std::move(spec);
    byteCount_ = 0;
    preliminarySeen_ = false;
    finalReply_.reset();
    dataDone_ = false;
    abortedByHandler_ = false;
    bufferStart_ = bufferEnd_ = 0;
    if (const std::string problem = PrepareTransfer(); !problem.empty()) {
        FailNow(problem);
    } else if (restartAt_ > 0) {
        Send("REST " + std::to_string(restartAt_));
        stage_ = Stage::Rest;
    } else {
        StartDataConnection();
    }
    return true;
}

// Returns an error text, or an empty string when the transfer can go ahead. For downloads, byte 0
// of the stream stands for remote offset fileBeginOffset. With offset 1000 and a stream holding
// 500 bytes, automatic resume gives restartAt_ 1500, and writing continues at stream position 500.
std::string FtpClient::PrepareTransfer() {
    if (!Connected())
        return "Not connected";
    if (HasLineBreak(transfer_.file))
        return "The file name holds a line break";
    const bool restart = request_ == FtpRequest::RestRetr || request_ == FtpRequest::RestAppe;
    const bool automatic = restart && transfer_.resumeAt == kResumeAuto;
    restartAt_ = restart ? transfer_.resumeAt : 0;
    if (IsDownload(request_)) {
        std::ostream& into = *transfer_.into;
        const int64_t offset = transfer_.fileBeginOffset;
        // Earlier error flags would make the seeks below fail.
        into.clear();
        if (automatic) {
            into.seekp(0, std::ios::end);
            restartAt_ = static_cast<int64_t>(into.tellp()) + offset;
        }
        // An explicit resume point below the offset would need a negative stream position.
        if (restartAt_ < offset)
            return "The resume position lies before the file-begin offset";
        into.seekp(restartAt_ - offset);
        if (!into)
            return "I can't position the local stream";
    } else {
        if (automatic)
            restartAt_ = sizeResult_;
        uploadFd_ = ::open(transfer_.localFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (uploadFd_ < 0)
            return "I can't open " + transfer_.localFile + ": " + ErrnoText(errno);
        // The local file is read from the offset the server resumes at, except for Appe, where
        // resumeAt alone gives the local start.
        uploadOffset_ = request_ == FtpRequest::Appe ? transfer_.resumeAt : restartAt_;
    }
    // Allocated once and kept for later transfers.
    if (buffer_.empty())
        buffer_.resize(kTransferBufferBytes);
    return {};
}

// Passive mode asks for EPSV, or for PASV once EPSV has been refused on this connection. Active
// mode through SOCKS binds on the SOCKS server and announces the address once it is listening.
// Plain active mode listens at the control connection's local address and announces at once.
void FtpClient::StartDataConnection() {
    if (passive_) {
        Send(epsvRefused_ ? "PASV" : "EPSV");
        stage_ = epsvRefused_ ? Stage::Pasv : Stage::Epsv;
    } else if (const auto socks = Socks()) {
        stage_ = Stage::DataBinding;
        data_.Bind(host_, port_, *socks);
        StepData(Clock::now());
    } else {
        data_.Listen(control_.LocalAddress(), control_.PeerAddress().Host());
        if (data_.GetState() == FtpDataChannel::State::Failed)
            return FailNow(data_.Error());
        AnnounceActive();
    }
}

void FtpClient::OpenPassive(int port) {
    stage_ = Stage::DataOpening;
    data_.Connect(DataHost(), port, Socks());
    StepData(Clock::now());
}

void FtpClient::AnnounceActive() {
    Send(PortCommand(data_.AnnounceAddress()));
    stage_ = Stage::Port;
}

void FtpClient::SendTransferCommand() {
    // RETR serves both downloads, STOR only Stor, and APPE both Appe and RestAppe.
    const char* verb = IsDownload(request_)           ? "RETR "
                       : request_ == FtpRequest::Stor ? "STOR "
                                                      : "APPE ";
    Send(verb + transfer_.file);
    stage_ = Stage::Transfer;
}

// What the socket doesn't take at once stays in controlOut_. Pump asks for POLLOUT while that
// buffer is not empty.
void FtpClient::Send(const std::string& line) {
    controlOut_ += line + "\r\n";
    FlushControl();
}

void FtpClient::FlushControl() {
    // A failed write shows up as an error on the next poll of the connection.
    const IoResult result = control_.Write(controlOut_.data(), controlOut_.size());
    // A partial write removes only the bytes written; on WouldBlock or failure the whole line
    // stays queued.
    if (result.state == IoResult::Done)
        controlOut_.erase(0, result.bytes);
}

// ---- Ending requests

void FtpClient::CloseUpload() {
    if (uploadFd_ >= 0)
        ::close(uploadFd_);
    uploadFd_ = -1;
}

// Also resets epsvRefused_, so the next connection tries EPSV again. It neither ends the request
// nor calls onDone_.
void FtpClient::CloseConnections() {
    controlConnector_.Reset();
    control_.Close();
    replies_.Clear();
    controlOut_.clear();
    epsvRefused_ = false;
    data_.Close();
    CloseUpload();
}

// request_ is cleared before onDone_ runs, so the handler can begin the next request. The control
// connection stays open; only the data side and the upload file are closed.
void FtpClient::Finish(bool error) {
    const FtpRequest done = request_;
    request_ = FtpRequest::None;
    stage_ = Stage::Idle;
    data_.Close();
    CloseUpload();
    finalReply_.reset();
    ++finishedCount_;
    if (onDone_)
        onDone_(done, error);
}

// Unlike FailNow, ends the request at once and drops the control connection as well.
void FtpClient::FailWith(const std::string& why) {
    statusCode_ = 0;
    statusText_ = why;
    CloseConnections();
    Finish(true);
}

// Ends the request without calling onDone_ and without counting it in finishedCount_.
void FtpClient::Abort() {
    CloseConnections();
    request_ = FtpRequest::None;
    stage_ = Stage::Idle;
}

// A request with no activity (Touch) for timeoutSecs_ fails with status 426 and loses its
// connections; without a request nothing times out.
void FtpClient::CheckTimeout() {
    if (request_ == FtpRequest::None ||
        Clock::now() - lastActivity_ < std::chrono::seconds(timeoutSecs_))
        return;
    statusCode_ = 426;
    statusText_ = "426 Timeout";
    CloseConnections();
    Finish(true);
}

// ---- Replies

void FtpClient::OnControlReadable() {
    // Reads until the socket would block; any result other than Done counts as the peer closing.
    // Complete replies are then handled, and those arriving with no request running are dropped.
    char chunk[4096];
    bool closed = false;
    for (;;) {
        const IoResult result = control_.Read(chunk, sizeof chunk);
        if (result.state == IoResult::WouldBlock)
            break;
        if (result.state != IoResult::Done) {
            closed = true;
            break;
        }
        Touch();
        replies_.Append(chunk, result.bytes);
    }
    const int64_t finishedBefore = finishedCount_;
    while (auto reply = replies_.Next()) {
        if (request_ != FtpRequest::None)
            OnReply(*reply);
        // The handler that closed the connection also cleared the reply buffer, so nothing is left
        // to handle.
        if (!control_.IsOpen())
            return;
    }
    // A reply stream that can't be parsed fails the running request, or just drops the connection
    // when idle.
    if (!replies_.Error().empty()) {
        if (request_ != FtpRequest::None)
            return FailWith(replies_.Error());
        return CloseConnections();
    }
    if (!closed)
        return;
    // A server may close instead of answering QUIT. That counts as success unless a reply in this
    // read already finished the request.
    if (request_ == FtpRequest::Quit && finishedCount_ == finishedBefore) {
        CloseConnections();
        return Finish(false);
    }
    if (request_ != FtpRequest::None)
        return FailWith("The server closed the connection");
    CloseConnections();
}

void FtpClient::OnReply(const FtpReply& reply) {
    // Every reply sets the status, so onDone_ sees the reply that ended the request. Replies of
    // the form 1xx are skipped for commands and setup, but noted during a transfer.
    statusCode_ = reply.code;
    statusText_ = reply.text;
    switch (stage_) {
    case Stage::Greeting:
    case Stage::User:
    case Stage::Pass:
        return OnLoginReply(reply);
    case Stage::Command:
        if (reply.IsPreliminary())
            return;
        return OnCommandReply(reply);
    case Stage::Rest:
    case Stage::Epsv:
    case Stage::Pasv:
    case Stage::Port:
        if (reply.IsPreliminary())
            return;
        return OnTransferSetupReply(reply);
    case Stage::Transfer:
        return OnTransferReply(reply);
    default:
        // A reply while the data connection is being made answers nothing we
        // sent: the server speaks up on its own only to give up (421).
        if (!reply.IsPreliminary())
            Finish(true);
    }
}

// A 220 greeting sends USER, and 331 after USER sends PASS. Any 2xx after USER or PASS ends the
// login with success, as when 230 comes without a password. Any other reply, including a greeting
// other than 220, drops the connection and fails.
void FtpClient::OnLoginReply(const FtpReply& reply) {
    if (reply.IsPreliminary())
        return; // 120: ready in a moment
    if (stage_ == Stage::Greeting && reply.code == 220) {
        Send("USER " + LoginUser());
        stage_ = Stage::User;
    } else if (stage_ == Stage::User && reply.code == 331) {
        Send("PASS " + password_);
        stage_ = Stage::Pass;
    } else if (stage_ != Stage::Greeting && reply.code >= 200 && reply.code < 300) {
        Finish(false);
    } else {
        // Refused (530), or an account is wanted (332), which we do not have.
        CloseConnections();
        Finish(true);
    }
}

// QUIT closes the connection whatever the answer and succeeds only on 221. SIZE needs 213 with a
// readable number: "213 1024" sets sizeResult_ to 1024. Raw succeeds on anything below 400, so 3xx
// counts; the other commands need 2xx.
void FtpClient::OnCommandReply(const FtpReply& reply) {
    switch (request_) {
    case FtpRequest::Quit:
        CloseConnections();
        return Finish(reply.code != 221);
    case FtpRequest::Size:
        if (reply.code == 213) {
            const auto size = SizeFromReply(reply.text);
            if (!size) {
                statusCode_ = 0;
                statusText_ = "Malformed size reply: " + reply.text.substr(0, 80);
                return Finish(true);
            }
            sizeResult_ = *size;
        }
        return Finish(reply.code != 213);
    case FtpRequest::Raw:
        return Finish(reply.code >= 400);
    default:
        return Finish(reply.code < 200 || reply.code >= 300);
    }
}

void FtpClient::OnTransferSetupReply(const FtpReply& reply) {
    switch (stage_) {
    case Stage::Rest:
        if (reply.code != 350)
            return Finish(true);
        return StartDataConnection();
    case Stage::Epsv:
        if (reply.code == 229) {
            if (const auto port = PortFromEpsvReply(reply.text))
                return OpenPassive(*port);
            return FailWith("Malformed passive mode reply: " + reply.text.substr(0, 80));
        }
        // A 4xx answer to EPSV fails the request; only a 5xx makes the client fall back to PASV.
        if (reply.code < 500)
            return Finish(true);
        epsvRefused_ = true; // an older server: ask for PASV from now on
        Send("PASV");
        stage_ = Stage::Pasv;
        return;
    case Stage::Pasv:
        if (reply.code != 227)
            return Finish(true);
        if (const auto port = PortFromPasvReply(reply.text))
            return OpenPassive(*port);
        return FailWith("Malformed passive mode reply: " + reply.text.substr(0, 80));
    default: // Stage::Port
        // A 2xx accepts the announced address, and the transfer command follows.
        if (reply.code < 200 || reply.code >= 300)
            return Finish(true);
        return SendTransferCommand();
    }
}

// A 1xx reply sets preliminarySeen_, which uploads wait for before sending. An error ends the
// request at once; a success waits in finalReply_ until the data has ended too.
void FtpClient::OnTransferReply(const FtpReply& reply) {
    if (reply.IsPreliminary()) {
        preliminarySeen_ = true;
        return;
    }
    if (reply.code >= 400)
        return Finish(true);
    finalReply_ = reply;
    CheckTransferEnd();
}

void FtpClient::CheckTransferEnd() {
    // The final reply and the end of the data may come in either order.
    if (finalReply_ && dataDone_)
        Finish(abortedByHandler_);
}

// ---- Data

void FtpClient::StepData(Clock::time_point until) {
    const FtpDataChannel::State before = data_.GetState();
    const FtpDataChannel::State now = data_.Step();
    if (now == FtpDataChannel::State::Failed)
        return FailWith(data_.Error());
    if (stage_ == Stage::DataOpening && now == FtpDataChannel::State::Open)
        return SendTransferCommand();
    if (stage_ == Stage::DataBinding && now == FtpDataChannel::State::Listening)
        return AnnounceActive();
    if (stage_ != Stage::Transfer || now != FtpDataChannel::State::Open || dataDone_)
        return;
    // A change of state here, such as an active-mode channel that has just taken the server's
    // connection, counts as activity for the timeout.
    if (before != now)
        Touch();
    if (IsDownload(request_))
        Receive(until);
    else if (preliminarySeen_)
        SendFile(until);
}

void FtpClient::ReportProgress() {
    if (!onProgress_)
        return;
    bool abort = false;
    onProgress_(byteCount_, abort);
    // The handler may set abort. During a transfer the data side is then closed and marked done,
    // and the request ends with an error when the final reply comes, or at once if it has already
    // come.
    if (abort && stage_ == Stage::Transfer) {
        // Stop the data at once; the server's reply to that ends the request.
        abortedByHandler_ = true;
        dataDone_ = true;
        data_.Close();
        CloseUpload();
        CheckTransferEnd();
    }
}

void FtpClient::Receive(Clock::time_point until) {
    // Stops when the socket would block, the transfer ends or the deadline passes, so one fast
    // transfer doesn't keep Pump from returning. A failure or an abort changes stage_ or dataDone_
    // and ends the loop.
    do {
        const IoResult result = data_.Socket().Read(buffer_.data(), buffer_.size());
        if (result.state == IoResult::WouldBlock)
            return;
        // For a download, the server closing the data connection marks the end of the file.
        if (result.state == IoResult::Closed) {
            data_.Close();
            dataDone_ = true;
            return CheckTransferEnd();
        }
        if (result.state == IoResult::Failed)
            return FailWith("The data connection broke: " + ErrnoText(errno));
        Touch();
        transfer_.into->write(buffer_.data(), static_cast<std::streamsize>(result.bytes));
        if (!*transfer_.into)
            return FailWith("I can't write to the local stream");
        byteCount_ += static_cast<int64_t>(result.bytes);
        ReportProgress();
    } while (stage_ == Stage::Transfer && !dataDone_ && Clock::now() < until);
}

void FtpClient::SendFile(Clock::time_point until) {
    // pread reads at uploadOffset_, so the file's own position is never used. The buffer is
    // refilled only when drained, and a partial write resumes at bufferStart_: with 512 KiB read
    // and 200 KiB written, the next write offers the other 312 KiB.
    do {
        if (bufferStart_ == bufferEnd_) {
            const ssize_t got = ::pread(uploadFd_, buffer_.data(), buffer_.size(), uploadOffset_);
            if (got < 0)
                return FailWith("I can't read " + transfer_.localFile + ": " + ErrnoText(errno));
            if (got == 0) {
                // All sent: closing the connection tells the server the file ends here.
                data_.Close();
                dataDone_ = true;
                return CheckTransferEnd();
            }
            uploadOffset_ += got;
            bufferStart_ = 0;
            bufferEnd_ = static_cast<size_t>(got);
        }
        const IoResult result =
            data_.Socket().Write(buffer_.data() + bufferStart_, bufferEnd_ - bufferStart_);
        if (result.state == IoResult::WouldBlock)
            return;
        if (result.state != IoResult::Done)
            return FailWith("The data connection broke: " + ErrnoText(errno));
        Touch();
        bufferStart_ += result.bytes;
        byteCount_ += static_cast<int64_t>(result.bytes);
        ReportProgress();
    } while (stage_ == Stage::Transfer && !dataDone_ && Clock::now() < until);
}

// ---- The pump

void FtpClient::StepControlOpening() {
    // When the connector is done, its socket becomes the control connection and the client waits
    // for the greeting. A failure ends the Connect request; other states leave the connector to be
    // polled again.
    switch (controlConnector_.Step()) {
    case TcpConnector::State::Done:
        control_ = controlConnector_.TakeSocket();
        replies_.Clear();
        stage_ = Stage::Greeting;
        Touch();
        break;
    case TcpConnector::State::Failed:
        FailWith(controlConnector_.Error());
        break;
    default:
        break;
    }
}

void FtpClient::Pump(int maxWaitMs) {
    // Runs until a request finishes or maxWaitMs passes. A negative wait counts as 0, which gives
    // one poll without blocking.
    const auto until = Clock::now() + std::chrono::milliseconds(std::max(maxWaitMs, 0));
    const int64_t finishedBefore = finishedCount_;
    for (;;) {
        // A failure left by FailNow is reported here, before anything is polled.
        if (stage_ == Stage::Failing)
            return Finish(true);
        pollfd fds[2]{};
        // Control: the connection being made, or the open one.
        if (stage_ == Stage::Opening) {
            fds[0] = {controlConnector_.Fd(), controlConnector_.Events(), 0};
        } else if (control_.IsOpen()) {
            // POLLOUT only while control lines are queued, so poll doesn't wake at once for a
            // socket that can always be written.
            fds[0] = {control_.Fd(), short(POLLIN | (controlOut_.empty() ? 0 : POLLOUT)), 0};
        } else {
            // poll ignores a negative descriptor, as it also does for fds[1] when the channel has
            // none.
            fds[0].fd = -1;
        }
        // Data: the connection being made, or the transfer on the open one.
        fds[1].fd = data_.Fd();
        if (fds[1].fd >= 0) {
            fds[1].events = data_.Events();
        } else if (stage_ == Stage::Transfer && data_.GetState() == FtpDataChannel::State::Open) {
            fds[1].fd = data_.Socket().Fd();
            fds[1].events = IsDownload(request_) ? POLLIN : preliminarySeen_ ? POLLOUT : 0;
        }

        auto wakeAt = until;
        // The wait stops at the timeout deadline so CheckTimeout runs on time. Rounding up avoids
        // waking a fraction of a millisecond early.
        if (request_ != FtpRequest::None)
            wakeAt = std::min(wakeAt, lastActivity_ + std::chrono::seconds(timeoutSecs_));
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - Clock::now());
        ::poll(fds, 2, static_cast<int>(std::max<int64_t>(wait.count(), 0)));

        if (fds[0].revents != 0) {
            if (stage_ == Stage::Opening) {
                StepControlOpening();
            } else {
                // Queued control output goes out before replies are read.
                if ((fds[0].revents & POLLOUT) && !controlOut_.empty())
                    FlushControl();
                OnControlReadable();
            }
        }
        // Pump returns as soon as a request has finished, before the data side is stepped.
        if (finishedCount_ != finishedBefore)
            return;
        if (fds[1].revents != 0)
            StepData(until);
        if (finishedCount_ != finishedBefore)
            return;
        CheckTimeout();
        if (finishedCount_ != finishedBefore || Clock::now() >= until)
            return;
    }
}

} // namespace karvelo
