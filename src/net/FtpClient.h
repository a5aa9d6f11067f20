#pragma once

#include "net/FtpDataChannel.h"
#include "net/FtpReply.h"
#include "net/TcpConnector.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace karvelo {

// How the control and data connections reach the server.
enum class FtpConnectionType { Direct, FtpProxy, Socks4, Socks4A, Socks5 };

enum class FtpRequest {
    None,
    Connect, // open the control connection, USER, PASS
    Quit,
    Cwd,      // to a folder
    TypeA,    // text transfers
    TypeI,    // binary transfers
    Size,     // of a remote file
    Retr,     // a remote file into a stream
    RestRetr, // the same from a resume position, after REST
    Stor,     // a local file to a remote file
    RestAppe, // a local file from a resume position, appended after REST
    Appe,     // a local file from a position on, appended at the remote file's end
    Dele,     // a remote file
    Raw,      // a command line given as text
};

// Our FTP client. One request at a time: each request call starts it and
// returns at once; the request then runs inside Pump(), which the owning
// thread calls in its loops, and ends with the request-done event carrying
// the reply code in StatusCode(). All events fire inside Pump() on the
// calling thread. Nothing blocks for longer than the Pump() call allows.
class FtpClient {
public:
    using DoneHandler = std::function<void(FtpRequest request, bool error)>;
    // Gets the running byte count of the transfer; setting abort stops it.
    using ProgressHandler = std::function<void(int64_t byteCount, bool& abort)>;

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Server and login.
    void SetHost(const std::string& host) { host_ = host; }
    const std::string& Host() const { return host_; }
    void SetPort(int port) { port_ = port; }
    int Port() const { return port_; }
    void SetUser(const std::string& user) { user_ = user; }
    void SetPassword(const std::string& password) { password_ = password; }

    // The way to the server. An FTP proxy is logged in to as user@host.
    void SetConnectionType(FtpConnectionType type) { connectionType_ = type; }
    FtpConnectionType ConnectionType() const { return connectionType_; }
    void SetProxyHost(const std::string& host) { proxyHost_ = host; }
    void SetProxyPort(int port) { proxyPort_ = port; }
    void SetSocksServer(const std::string& host) { socksServer_ = host; }
    void SetSocksPort(int port) { socksPort_ = port; }
    // The user id of SOCKS 4 and 4A; the user of SOCKS 5.
    void SetSocksUserCode(const std::string& user) { socksUserCode_ = user; }
    void SetSocksPassword(const std::string& password) { socksPassword_ = password; }
    // Passive data connections (EPSV, else PASV) when set; active (PORT or EPRT) otherwise.
    void SetPassive(bool passive) { passive_ = passive; }
    // Seconds without any answer or data after which a request ends with 426.
    void SetTimeoutSecs(int seconds) { timeoutSecs_ = seconds; }

    // Requests. Each returns false and does nothing while another request
    // runs. Names and commands belong to their request: nothing of them
    // stays behind for the next one.
    bool Connect();
    bool Quit();
    bool Cwd(const std::string& folder);
    bool TypeA();
    bool TypeI();
    bool Size(const std::string& file);
    bool Dele(const std::string& file);
    // Sends the text as a command line as it stands.
    bool Raw(const std::string& command);
    // Downloads the file into the stream (not owned; it must outlive the
    // request).
    bool Retr(const std::string& file, std::ostream& into);
    // The same after "REST resumeAt". Position 0 of the stream holds byte
    // fileBeginOffset of the file, so the bytes are written from position
    // resumeAt - fileBeginOffset on. kResumeAuto resumes at the stream's end
    // (its length plus the offset).
    bool RestRetr(const std::string& file, std::ostream& into, int64_t resumeAt,
                  int64_t fileBeginOffset);
    // Uploads the local file under the remote name.
    bool Stor(const std::string& localFile, const std::string& file);
    // Appends the local file from byte resumeAt on after "REST resumeAt";
    // kResumeAuto resumes at the last size result.
    bool RestAppe(const std::string& localFile, const std::string& file, int64_t resumeAt);
    // Appends the local file from byte fromByte on with APPE alone, which
    // adds at the remote file's end: the caller has found the remote file
    // fromByte long.
    bool Appe(const std::string& localFile, const std::string& file, int64_t fromByte);
    static constexpr int64_t kResumeAuto = -1;

    // Results. The status code is the reply code that ended the last request,
    // 426 ("426 Timeout") after the client's own time-out, and 0 when the
    // request failed without a reply (no connection, connection lost, local
    // file error, malformed reply); StatusText() then says why.
    int StatusCode() const { return statusCode_; }
    const std::string& StatusText() const { return statusText_; }
    // The size SIZE returned; 0 from the moment SIZE is sent.
    int64_t SizeResult() const { return sizeResult_; }
    // Bytes moved by the current or last data transfer.
    int64_t ByteCount() const { return byteCount_; }
    // The control connection is open.
    bool Connected() const;
    // No request runs.
    bool Ready() const { return request_ == FtpRequest::None; }

    void SetOnRequestDone(DoneHandler handler) { onDone_ = std::move(handler); }
    void SetOnProgress(ProgressHandler handler) { onProgress_ = std::move(handler); }

    // Ends the current request at once and closes every connection; no
    // request-done event follows. The client is ready afterwards.
    void Abort();

    // Does the socket work of the running request for at most maxWaitMs,
    // returning early once the request has ended.
    void Pump(int maxWaitMs);

private:
    enum class Stage {
        Idle,
        Failing,  // ends on the next pump with the failure already recorded
        Opening,  // control connection being made
        Greeting, // waiting for 220
        User,
        Pass,
        Command, // one command sent, waiting for its final reply
        Rest,
        Epsv,
        Pasv,
        DataOpening, // passive: connecting the data connection
        DataBinding, // active through SOCKS: waiting for the bound address
        Port,        // PORT or EPRT sent
        Transfer,    // RETR, STOR or APPE sent
    };
    using Clock = std::chrono::steady_clock;

    // What the running transfer moves, as its request call gave it.
    struct TransferSpec {
        std::string file;             // the remote name
        std::string localFile;        // uploads: the file sent
        std::ostream* into = nullptr; // downloads: the stream written
        int64_t resumeAt = 0;         // restarts: the REST position, or kResumeAuto;
                                      // APPE alone: the first byte sent
        int64_t fileBeginOffset = 0;
    };

    bool Begin(FtpRequest request);
    bool BeginCommand(FtpRequest request, const std::string& command);
    bool BeginTransfer(FtpRequest request, TransferSpec spec);
    // Checks and opens what a transfer needs; the reason when it cannot start.
    std::string PrepareTransfer();
    void Send(const std::string& line);
    void FlushControl();
    void Finish(bool error);
    void FailWith(const std::string& why);
    void FailNow(const std::string& why);
    void CloseConnections();
    void CloseUpload();
    void Touch() { lastActivity_ = Clock::now(); }

    void OnControlReadable();
    void OnReply(const FtpReply& reply);
    void OnLoginReply(const FtpReply& reply);
    void OnCommandReply(const FtpReply& reply);
    void OnTransferSetupReply(const FtpReply& reply);
    void OnTransferReply(const FtpReply& reply);
    void StartDataConnection();
    void OpenPassive(int port);
    void AnnounceActive();
    void SendTransferCommand();
    void StepControlOpening();
    void StepData(Clock::time_point until);
    void Receive(Clock::time_point until);
    void SendFile(Clock::time_point until);
    void ReportProgress();
    void CheckTransferEnd();
    void CheckTimeout();

    std::optional<SocksRoute> Socks() const;
    std::string LoginUser() const;
    std::string DataHost() const;

    // Settings.
    std::string host_;
    int port_ = 21;
    std::string user_;
    std::string password_;
    FtpConnectionType connectionType_ = FtpConnectionType::Direct;
    std::string proxyHost_;
    int proxyPort_ = 21;
    std::string socksServer_;
    int socksPort_ = 1080;
    std::string socksUserCode_;
    std::string socksPassword_;
    bool passive_ = false;
    int timeoutSecs_ = 30;

    // Results.
    int statusCode_ = 0;
    std::string statusText_;
    int64_t sizeResult_ = 0;
    int64_t byteCount_ = 0;
    DoneHandler onDone_;
    ProgressHandler onProgress_;

    // Control connection.
    TcpConnector controlConnector_;
    TcpSocket control_;
    FtpReplyReader replies_;
    std::string controlOut_;
    bool epsvRefused_ = false;

    // The running request.
    FtpRequest request_ = FtpRequest::None;
    Stage stage_ = Stage::Idle;
    int64_t finishedCount_ = 0; // lets Pump() return once a request has ended
    Clock::time_point lastActivity_;

    // The running transfer.
    TransferSpec transfer_;
    FtpDataChannel data_;
    int64_t restartAt_ = 0;
    bool preliminarySeen_ = false;
    std::optional<FtpReply> finalReply_;
    bool dataDone_ = false;
    bool abortedByHandler_ = false;
    int uploadFd_ = -1;
    int64_t uploadOffset_ = 0;
    std::vector<char> buffer_;
    size_t bufferStart_ = 0;
    size_t bufferEnd_ = 0;
};

} // namespace karvelo
