#include "terminal/GetOptions.h"

#include <charconv>
#include <map>

namespace karvelo {

const char* const kGetUsage =
    "Usage: karvelo-get [options] URL\n"
    "       karvelo-get [options] --upload LOCALFILE URL\n"
    "Downloads URL, or uploads a file to an FTP URL, with the transfer engine of Karvelo.\n"
    "\n"
    "  -o FILE                 where to save (default: the URL's file name here)\n"
    "  --user NAME             user name for the server\n"
    "  --password TEXT         password for the server\n"
    "  --referer URL           HTTP referer\n"
    "  --user-agent TEXT       HTTP User-Agent\n"
    "  --proxy HOST:PORT       HTTP proxy\n"
    "  --proxy-user NAME       user for the HTTP proxy\n"
    "  --proxy-password TEXT   password for the HTTP proxy\n"
    "  --upload FILE URL       upload FILE to the FTP URL\n"
    "  --overwrite MODE        an upload's existing remote file: resume (default),\n"
    "                          delete or rename (upload under a new name)\n"
    "  --passive, --active     FTP data connections made by us or by the server\n"
    "  --ftp-proxy HOST:PORT   FTP proxy or SOCKS server for FTP\n"
    "  --ftp-proxy-type TYPE   proxy (default), socks4, socks4a or socks5\n"
    "  --ftp-proxy-user NAME   SOCKS user (the user id of SOCKS 4)\n"
    "  --ftp-proxy-password TEXT  SOCKS 5 password\n"
    "  --retries N             download retries\n"
    "  --retry-delay S         seconds between download retries\n"
    "  --connect-retries N     retries of a failed check\n"
    "  --connect-delay S       seconds between those retries\n"
    "  --timeout S             seconds without data before an attempt is abandoned\n"
    "  --truncate KB           transfer only the first KB kilobytes\n"
    "  --rollback BYTES        fetch again this many bytes before the end when resuming\n"
    "  --alt URL               an alternate URL of the same file (repeatable)\n"
    "  --settings FILE         take the defaults from this Karvelo settings file\n"
    "  --save-task FILE.kvt    write the task as a task file instead of running it\n"
    "  --task FILE.kvt         run the first task of a task file\n"
    "  --quiet                 print nothing but errors\n"
    "  --help                  show this text\n"
    "\n"
    "Without --settings, the settings of Karvelo's program folder apply when it has\n"
    "them. The exit status is 0 exactly when the download finished.\n";

namespace {

bool ToInt(const std::string& text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

} // namespace

std::optional<GetOptions> ParseGetOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    GetOptions o;
    const std::map<std::string, std::string*> texts = {
        {"-o", &o.output},
        {"--user", &o.user},
        {"--password", &o.password},
        {"--referer", &o.referer},
        {"--user-agent", &o.userAgent},
        {"--proxy", &o.proxy},
        {"--proxy-user", &o.proxyUser},
        {"--proxy-password", &o.proxyPassword},
        {"--settings", &o.settingsFile},
        {"--save-task", &o.saveTask},
        {"--task", &o.taskFile},
        {"--overwrite", &o.overwrite},
        {"--ftp-proxy", &o.ftpProxy},
        {"--ftp-proxy-type", &o.ftpProxyType},
        {"--ftp-proxy-user", &o.ftpProxyUser},
        {"--ftp-proxy-password", &o.ftpProxyPassword}};
    const std::map<std::string, std::optional<int>*> numbers = {
        {"--retries", &o.retries},
        {"--retry-delay", &o.retryDelay},
        {"--connect-retries", &o.connectRetries},
        {"--connect-delay", &o.connectDelay},
        {"--timeout", &o.timeout},
        {"--truncate", &o.truncateKb},
        {"--rollback", &o.rollBack}};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--quiet" || a == "-q") {
            o.quiet = true;
            continue;
        }
        if (a == "--passive" || a == "--active") {
            o.passive = a == "--passive";
            continue;
        }
        if (a == "--upload") {
            if (i + 2 >= args.size()) {
                error = "--upload needs a local file and a URL";
                return std::nullopt;
            }
            if (!o.url.empty()) {
                error = "only one URL can be given";
                return std::nullopt;
            }
            o.upload = args[++i];
            o.url = args[++i];
            continue;
        }
        const bool takesValue = texts.count(a) || numbers.count(a) || a == "--alt";
        if (takesValue && i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        if (auto t = texts.find(a); t != texts.end()) {
            *t->second = args[++i];
        } else if (auto n = numbers.find(a); n != numbers.end()) {
            int value = 0;
            if (!ToInt(args[++i], value)) {
                error = a + " needs a whole number, not \"" + args[i] + "\"";
                return std::nullopt;
            }
            *n->second = value;
        } else if (a == "--alt") {
            o.alternates.push_back(args[++i]);
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + a;
            return std::nullopt;
        } else if (o.url.empty()) {
            o.url = a;
        } else {
            error = "only one URL can be given";
            return std::nullopt;
        }
    }
    if (!o.help && o.url.empty() && o.taskFile.empty()) {
        error = "no URL given";
        return std::nullopt;
    }
    if (!o.overwrite.empty() && o.overwrite != "resume" && o.overwrite != "delete" &&
        o.overwrite != "rename") {
        error = "--overwrite takes resume, delete or rename, not \"" + o.overwrite + "\"";
        return std::nullopt;
    }
    if (!o.ftpProxyType.empty() && o.ftpProxyType != "proxy" && o.ftpProxyType != "socks4" &&
        o.ftpProxyType != "socks4a" && o.ftpProxyType != "socks5") {
        error = "--ftp-proxy-type takes proxy, socks4, socks4a or socks5, not \"" + o.ftpProxyType +
                "\"";
        return std::nullopt;
    }
    return o;
}

} // namespace karvelo
