/*
 * Resolves redirect locations and compares URLs through libcurl's URL API. Each function parses
 * with Parse(), which holds the CURLU handle in a unique_ptr so that it is cleaned up on every
 * return path. Parts are read back through Part(), which copies curl's text into a std::string and
 * frees curl's copy.
 */
#include "net/HttpUrl.h"

#include <algorithm>
#include <curl/curl.h>
#include <memory>

namespace karvelo {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// A parsed URL; a text without a scheme is read as http, as the client does.
UrlHandle Parse(const std::string& url) {
    // curl_url() returns null when it cannot allocate; both that and a refused text give nullptr.
    UrlHandle handle(curl_url());
    if (!handle ||
        curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME) != CURLUE_OK)
        return nullptr;
    return handle;
}

std::string Part(const UrlHandle& url, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    // A part the URL lacks gives an empty string, and callers compare or test against that.
    if (curl_url_get(url.get(), part, &text, flags) != CURLUE_OK)
        return {};
    std::string result(text);
    curl_free(text);
    return result;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::optional<std::string> ResolveLocation(const std::string& requestUrl,
                                           const std::string& location) {
    UrlHandle url = Parse(requestUrl);
    if (!url || location.empty() ||
        curl_url_set(url.get(), CURLUPART_URL, location.c_str(),
                     CURLU_URLENCODE | CURLU_ALLOW_SPACE) != CURLUE_OK)
        return std::nullopt;
    return Part(url, CURLUPART_URL);
}

bool IsHttpUrl(const std::string& url) {
    const UrlHandle parsed = Parse(url);
    if (!parsed)
        return false;
    const std::string scheme = Lower(Part(parsed, CURLUPART_SCHEME));
    return scheme == "http" || scheme == "https";
}

bool SameOrigin(const std::string& a, const std::string& b) {
    const UrlHandle first = Parse(a);
    const UrlHandle second = Parse(b);
    if (!first || !second)
        return false;
    for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT})
        if (Lower(Part(first, part, CURLU_DEFAULT_PORT)) !=
            Lower(Part(second, part, CURLU_DEFAULT_PORT)))
            return false;
    return true;
}

} // namespace karvelo
