/*
 * Turns the argument list of karvelo-get into a GetOptions, or into one error message for the
 * first mistake found. Flags set their booleans at once. Options that take a value find their
 * target in two tables bound to the GetOptions being filled: one for text fields and one for whole
 * numbers with their allowed range. --upload and --alt are handled by hand. After the loop the
 * result is checked as a whole: a URL or a task file must be present unless help was asked for,
 * and the overwrite mode and FTP proxy type must be one of their named values.
 */
#include "terminal/GetOptions.h"

#include "engine/RunLimits.h"

#include <charconv>
#include <climits>
#include <map>

namespace karvelo {

// The text printed after a command-line mistake and for --help; its exit statuses are the kExit
// constants of KarveloGet.cpp.
const char* const kGetUsage =
    "Usage: karvelo-get [options] URL\n"
    "       karvelo-get [options] --upload LOCALFILE URL\n"
    "Downloads URL, or uploads a file to an FTP URL, with the transfer engine of Karvelo.\n"
    "\n"
    "  -o FILE                 where to save (default: the URL's file name here);\n"
    "                          -o - writes the file to standard output\n"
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
    "  --retry-delay S         seconds between download retries (0 to 2147483)\n"
    "  --connect-retries N     retries of a failed check\n"
    "  --connect-delay S       seconds between those retries (0 to 2147483)\n"
    "  --timeout S             seconds without data before an attempt is abandoned\n"
    "                          (1 to 2147483)\n"
    "  --truncate KB           transfer only the first KB kilobytes\n"
    "  --rollback BYTES        fetch again this many bytes before the end when resuming\n"
    "  --alt URL               an alternate URL of the same file (repeatable)\n"
    "  --cacert FILE           trust the HTTPS certificates in FILE (PEM)\n"
    "  --capath DIR            trust the HTTPS certificates in DIR (hashed names)\n"
    "                          (default: SSL_CERT_FILE and SSL_CERT_DIR, else the system's)\n"
    "  --insecure              verify no HTTPS certificate: anyone on the way can read\n"
    "                          and change the transfer\n"
    "  --settings FILE         take the defaults from this Karvelo settings file\n"
    "  --save-task FILE.kvt    write the task as a task file instead of running it\n"
    "  --task FILE.kvt         run the first task of a task file\n"
    "  --quiet                 print nothing but errors\n"
    "  --help                  show this text\n"
    "  --version               show the version of karvelo-get\n"
    "\n"
    "Without --settings, the settings of Karvelo's program folder apply when it has\n"
    "them. A failure ends with its closing status line and, last, its cause.\n"
    "\n"
    "A task file may hold a file search or an MP3 search: it ends with the number of\n"
    "copies found, and the engines' result pages stay under the task's working\n"
    "folder. When a download's address does not exist and the settings search for\n"
    "unknown files, nobody is asked: the download goes on from the copies found.\n"
    "\n"
    "Exit status:\n"
    "  0    the download, upload or search finished\n"
    "  1    a local problem: a file that cannot be read or written\n"
    "  2    not finished for another reason (retries used up, file not found\n"
    "       at the original location, nothing known about the cause)\n"
    "  3    the server answered with an error (HTTP status, FTP reply)\n"
    "  4    the server or the proxy refused the login\n"
    "  5    the HTTPS server's certificate was not accepted\n"
    "  6    no connection to the server, or it broke\n"
    "  64   a mistake on the command line\n"
    "  130  interrupted\n";

namespace {

// A numeric option: where it goes and the values it takes.
struct NumberOption {
    // Points into the GetOptions being parsed; an option never given stays empty, and ApplyOptions
    // then leaves that setting as the loaded defaults have it.
    std::optional<int>* value;
    // Inclusive bounds, compared while the value is still a long long, so a number beyond int is
    // reported as out of range instead of being narrowed.
    long long least, most;
    const char* unit; // for the message about a value out of range
};

// True only when the whole text is a base-10 integer: "12" and "-3" pass, while "12s", " 12",
// "+12" and "" fail, because from_chars takes no space or plus sign and end must reach the text's
// end; a number too large for long long sets ec and fails as well.
bool ToNumber(const std::string& text, long long& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

} // namespace

// Arguments are read left to right. A repeated text or number option keeps its last value, --alt
// values add up, and the first mistake returns at once with error set.
std::optional<GetOptions> ParseGetOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    GetOptions o;
    // Each takes the next argument as it stands, even one that starts with a dash, which is how
    // "-o -" reaches ToStandardOutput.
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
        {"--ftp-proxy-password", &o.ftpProxyPassword},
        {"--cacert", &o.caFile},
        {"--capath", &o.caPath}};
    // The retry counts, truncation and roll-back may be 0, but the timeout must be at least 1; the
    // delays and the timeout share kMostSeconds as their upper bound.
    const std::map<std::string, NumberOption> numbers = {
        {"--retries", {&o.retries, 0, INT_MAX, ""}},
        {"--retry-delay", {&o.retryDelay, 0, kMostSeconds, " seconds"}},
        {"--connect-retries", {&o.connectRetries, 0, INT_MAX, ""}},
        {"--connect-delay", {&o.connectDelay, 0, kMostSeconds, " seconds"}},
        {"--timeout", {&o.timeout, 1, kMostSeconds, " seconds"}},
        {"--truncate", {&o.truncateKb, 0, INT_MAX, " KB"}},
        {"--rollback", {&o.rollBack, 0, INT_MAX, " bytes"}}};
    // i also advances inside the body, past each value an option consumes, so a value is never
    // read as an option or a URL.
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
        if (a == "--insecure") {
            o.insecure = true;
            continue;
        }
        // Whichever of the two comes last decides; when neither is given, passive stays empty and
        // the settings keep their own mode.
        if (a == "--passive" || a == "--active") {
            o.passive = a == "--passive";
            continue;
        }
        if (a == "--upload") {
            // --upload needs two more arguments, the local file and then the URL. Example: for
            // {"--upload", "a.zip"}, i is 0 and 0 + 2 >= 2, so parsing fails.
            if (i + 2 >= args.size()) {
                error = "--upload needs a local file and a URL";
                return std::nullopt;
            }
            // A plain URL given earlier counts as a second URL; one given later is refused by the
            // last branch of the loop.
            if (!o.url.empty()) {
                error = "only one URL can be given";
                return std::nullopt;
            }
            o.upload = args[++i];
            o.url = args[++i];
            continue;
        }
        // The missing value is checked before anything is consumed, so a trailing "-o" or "--alt"
        // reports that it needs a value instead of reading past the end of args.
        const bool takesValue = texts.count(a) || numbers.count(a) || a == "--alt";
        if (takesValue && i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        if (auto t = texts.find(a); t != texts.end()) {
            *t->second = args[++i];
        } else if (auto n = numbers.find(a); n != numbers.end()) {
            const NumberOption& option = n->second;
            long long value = 0;
            // ++i moves to the value, so args[i] in both messages below is the offending value,
            // not the option's name.
            if (!ToNumber(args[++i], value)) {
                error = a + " needs a whole number, not \"" + args[i] + "\"";
                return std::nullopt;
            }
            // The unit follows the upper bound with its own leading space. Example: "--truncate
            // -5" parses, then fails here as "--truncate takes 0 to ... KB, not -5".
            if (value < option.least || value > option.most) {
                error = a + " takes " + std::to_string(option.least) + " to " +
                        std::to_string(option.most) + option.unit + ", not " + args[i];
                return std::nullopt;
            }
            *option.value = static_cast<int>(value);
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
    // --help skips this check so that "karvelo-get --help" alone parses. A task file can stand in
    // for the URL.
    if (!o.help && o.url.empty() && o.taskFile.empty()) {
        error = "no URL given";
        return std::nullopt;
    }
    // An empty mode means the option was absent; MakeTask then resumes an upload.
    if (!o.overwrite.empty() && o.overwrite != "resume" && o.overwrite != "delete" &&
        o.overwrite != "rename") {
        error = "--overwrite takes resume, delete or rename, not \"" + o.overwrite + "\"";
        return std::nullopt;
    }
    // Empty is allowed here: ApplyOptions turns any name other than the three socks names into the
    // plain FTP proxy type.
    if (!o.ftpProxyType.empty() && o.ftpProxyType != "proxy" && o.ftpProxyType != "socks4" &&
        o.ftpProxyType != "socks4a" && o.ftpProxyType != "socks5") {
        error = "--ftp-proxy-type takes proxy, socks4, socks4a or socks5, not \"" + o.ftpProxyType +
                "\"";
        return std::nullopt;
    }
    return o;
}

} // namespace karvelo
