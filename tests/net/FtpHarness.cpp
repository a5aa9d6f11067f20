#include "net/FtpHarness.h"

#include <fstream>

namespace karvelo::test {

FtpHarness::FtpHarness(FtpClient& client) : client_(client) {
    client_.SetOnRequestDone([this](FtpRequest request, bool error) {
        ++doneEvents_;
        lastRequest_ = request;
        lastError_ = error;
    });
}

bool FtpHarness::Run(bool (FtpClient::*request)(), std::chrono::milliseconds limit) {
    return Run([&] { return (client_.*request)(); }, limit);
}

bool FtpHarness::Run(const std::function<bool()>& start, std::chrono::milliseconds limit) {
    const int before = doneEvents_;
    if (!start())
        return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (doneEvents_ == before && std::chrono::steady_clock::now() < deadline)
        client_.Pump(50);
    return doneEvents_ == before + 1 && !lastError_;
}

void AimAt(FtpClient& client, int port, const std::string& user, const std::string& password) {
    client.SetHost("127.0.0.1");
    client.SetPort(port);
    client.SetUser(user);
    client.SetPassword(password);
    client.SetTimeoutSecs(10);
}

void WriteSharedFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                  std::filesystem::perms::others_read | std::filesystem::perms::others_write);
}

std::string PatternBytes(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (auto& byte : bytes) {
        state = state * 1103515245 + 12345;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

} // namespace karvelo::test
