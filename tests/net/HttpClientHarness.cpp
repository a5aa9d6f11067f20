#include "HttpClientHarness.h"

#include <chrono>
#include <random>

namespace karvelo::test {

RecordingClient::RecordingClient() {
    client.SetReceiveSink([this](const char* data, std::size_t size) {
        record.body.append(data, size);
        return true;
    });
    client.SetOnHeaderEnd([this] {
        record.bodyAtHeaderEnd = record.body.size();
        record.events.push_back("header-end");
    });
    client.SetOnDocumentData([this](std::size_t) {
        if (record.events.empty() || record.events.back() != "data")
            record.events.push_back("data");
    });
    client.SetOnRequestDone([this] { record.events.push_back("done"); });
    client.SetOnLocationChange(
        [this](const std::string& location) { record.events.push_back("location " + location); });
}

bool RecordingClient::Head(const std::string& url) {
    record = {};
    client.SetUrl(url);
    return client.Head() && PumpUntilIdle(client);
}

bool RecordingClient::Get(const std::string& url) {
    record = {};
    client.SetUrl(url);
    return client.Get() && PumpUntilIdle(client);
}

bool PumpUntilIdle(HttpClient& client) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!client.IsIdle() && std::chrono::steady_clock::now() < limit)
        client.Pump(100);
    return client.IsIdle();
}

std::string TestBytes(size_t length) {
    std::mt19937 generator(20240611);
    std::string bytes(length, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

} // namespace karvelo::test
