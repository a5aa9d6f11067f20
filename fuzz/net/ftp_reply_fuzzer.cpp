// Feeds arbitrary bytes from a server's control connection to the reply
// reader, cut where the first byte says, and every reply it yields to the
// passive-mode parsers. A port they give must be one a socket can use.
#include "net/FtpAddresses.h"
#include "net/FtpReply.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace karvelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t piece = 1 + data[0] % 16;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    FtpReplyReader reader;
    for (size_t at = 0; at < length; at += piece) {
        reader.Append(bytes + at, std::min(piece, length - at));
        while (const auto reply = reader.Next()) {
            if (reply->code < 0 || reply->code > 999)
                std::abort();
            for (const auto port : {PortFromEpsvReply(reply->text), PortFromPasvReply(reply->text)})
                if (port && (*port < 1 || *port > 65535))
                    std::abort();
        }
    }
    return 0;
}
