#pragma once

#include "links/WebPageNames.h"
#include "model/Url.h"

#include <optional>
#include <string>
#include <vector>

namespace karvelo {

class TOptions;

// True when url holds "?" and its normalised scheme is "http".
bool IsHttpQuery(const std::string& url);
// The file name of the URL's path ("get.cgi" of ".../get.cgi?id=5").
std::string UrlFileName(const std::string& url);
// The folder of the URL's path, up to and including its last '/'.
std::string UrlFolder(const std::string& url);
std::string UrlHost(const std::string& url);
// The URL as status lines show it: no login, and the port (an item's own
// when it has one, else the URL's) only when it is not the scheme's default.
std::string ShownUrl(const std::string& url, int port = -1);
// Whether a text is taken for a URL, host name, e-mail or IP address. An
// http, https or ftp address of a host without a dot ("http://intranet/")
// or of a bracketed IPv6 literal ("http://[::1]:8080/") is one.
bool LooksLikeUrl(const std::string& text);
// Replaces "%XY" escapes by their bytes.
std::string UrlDecode(const std::string& text);
// Where an FTP URL's file lies: the folders to enter one after another,
// starting in the login folder, and the file's name, each decoded. A
// folder that decodes to a name beginning with "/" (a leading %2F) is
// entered as an absolute path. Nothing when a decoded name holds CR, LF or
// NUL, which no command may carry.
struct FtpPath {
    std::vector<std::string> folders;
    std::string file;
};
std::optional<FtpPath> FtpPathOf(const std::string& url);
// Replaces the characters that a file name cannot hold.
std::string SafeFileName(const std::string& text);
// Whether the URL's file is transferred as text over FTP, by the settings'
// text masks.
bool IsTextFile(const std::string& url, const TOptions& settings);
// Whether a file name counts as an audio file, by the settings' masks.
bool IsAudioFile(const std::string& name, const TOptions& settings);

} // namespace karvelo
