/*
 * Classifies how a request ended, using one fixed list per protocol of reply codes that no retry
 * can change.
 */
#include "engine/Outcome.h"

#include <algorithm>
#include <iterator>

namespace karvelo {

bool IsPermanentStatus(Protocol protocol, int s) {
    if (protocol == Protocol::Ftp) {
        static constexpr int kPermanent[] = {202, 221, 332, 421, 425, 426, 452, 500, 501,
                                             502, 503, 504, 530, 532, 550, 552, 553};
        return std::find(std::begin(kPermanent), std::end(kPermanent), s) != std::end(kPermanent);
    }
    return s == 301 || s == 303 || s == 305 || (s >= 400 && s <= 407) || s == 410 || s == 411 ||
           (s >= 413 && s <= 415) || s == 501 || s == 502 || s == 505;
}

Outcome OutcomeOf(Protocol protocol, int status, bool ok, bool stopped, std::string error) {
    using Kind = Outcome::Kind;
    // The order matters: ok wins over any code, and a permanent code wins over a stop. So HTTP 404
    // with stopped set is Permanent, while 503 becomes Stopped, or Retry when not stopped.
    const Kind kind = ok                                    ? Kind::Done
                      : IsPermanentStatus(protocol, status) ? Kind::Permanent
                      : stopped                             ? Kind::Stopped
                                                            : Kind::Retry;
    return {kind, protocol, status, std::move(error)};
}

} // namespace karvelo
