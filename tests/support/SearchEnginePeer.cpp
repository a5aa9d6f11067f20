/*
 * Starts the search engine script on a free port and hands it the link table, written as JSON into
 * a TempDir. The constructor waits for the port to accept connections. Queries reads the script's
 * request log back over plain HTTP, so fetching the log goes through no client that the tests
 * check.
 */
#include "support/SearchEnginePeer.h"

#include "support/PlainHttpGet.h"

#include <sstream>

namespace karvelo::test {
namespace {

// Quotes a string, putting a backslash before each double quote and each backslash.
std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string JsonTable(const SearchEnginePeer::Table& table) {
    std::string json = "{";
    for (const auto& [key, links] : table) {
        // A comma goes before every key but the first, found by the text still being just "{";
        // e.g. key a with links x and y gives {"a":["x","y"]}.
        if (json.size() > 1)
            json += ",";
        json += JsonText(key) + ":[";
        for (size_t i = 0; i < links.size(); ++i)
            json += (i ? "," : "") + JsonText(links[i]);
        json += "]";
    }
    return json + "}";
}

} // namespace

SearchEnginePeer::SearchEnginePeer(const Table& table) : port_(FreePort()) {
    const auto tableFile = state_.Write("table.json", JsonTable(table));
    const auto script =
        std::filesystem::path(KARVELO_SOURCE_DIR) / "tests" / "fixtures" / "search_engine.py";
    // The script gets the port and the path of the table file as arguments.
    process_ = PeerProcess(
        {"/usr/bin/python3", script.string(), std::to_string(port_), tableFile.string()});
    started_ = WaitForPort(port_);
}

std::string SearchEnginePeer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

// Asked on a socket of its own with HTTP/1.0; the answer's body, one
// request a line.
std::vector<std::string> SearchEnginePeer::Queries() const {
    std::vector<std::string> queries;
    std::istringstream lines(PlainHttpGet(port_, "/queries"));
    // getline splits at each newline and yields no entry after a final one, so an empty answer
    // gives no queries.
    for (std::string line; std::getline(lines, line);)
        queries.push_back(line);
    return queries;
}

} // namespace karvelo::test
