#pragma once

#include <string>

namespace karvelo::test {

// The body of the answer to a plain HTTP/1.0 GET of path on 127.0.0.1:port,
// asked on a socket of its own (so that asking goes through no client the
// tests check); empty when nothing answered.
std::string PlainHttpGet(int port, const std::string& path);

} // namespace karvelo::test
