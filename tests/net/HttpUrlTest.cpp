/*
 * Table-driven cases check three URL helpers: ResolveLocation reads a redirect target against the
 * request URL, SameOrigin compares two URLs by scheme, host and port, and IsHttpUrl accepts only
 * the http and https schemes.
 */
#include "net/HttpUrl.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

TEST(HttpUrlTest, LocationsReadAgainstTheRequestUrl) {
    struct Case {
        const char* request;
        const char* location;
        const char* expected; // nullptr: unreadable
    };
    for (const Case& c : {
             Case{"http://a.org/d/f.zip", "http://b.org/g.zip", "http://b.org/g.zip"},
             Case{"http://a.org:8080/d/f.zip", "/404.html", "http://a.org:8080/404.html"},
             Case{"http://a.org/d/f.zip", "g.zip?x=1", "http://a.org/d/g.zip?x=1"},
             Case{"https://a.org/d/f.zip", "//b.org/g.zip", "https://b.org/g.zip"},
             Case{"http://u:p@a.org/d/f.zip", "/g.zip", "http://u:p@a.org/g.zip"},
             Case{"http://a.org/d/f.zip", "/my file.zip", "http://a.org/my%20file.zip"},
             Case{"http://a.org/d/f.zip", "", nullptr},
             Case{"http://a.org/d/f.zip", "http://[::1/x", nullptr},
         }) {
        SCOPED_TRACE(std::string(c.request) + " + " + c.location);
        // The cases cover these forms: an absolute location is kept as given; a path from the root
        // keeps the host and port; a relative name replaces the last segment, so d/f.zip with
        // g.zip?x=1 gives d/g.zip?x=1; "//host" keeps the https scheme; user info is kept; and
        // spaces become %20. An empty or malformed location gives no value.
        const auto resolved = ResolveLocation(c.request, c.location);
        if (c.expected)
            EXPECT_EQ(resolved.value_or("(none)"), c.expected);
        else
            EXPECT_FALSE(resolved.has_value());
    }
}

TEST(HttpUrlTest, SameOriginComparesSchemeHostAndPort) {
    // Host case is ignored, and an explicit port 80 equals no port for http. The next case shows
    // that a URL without a scheme still matches an http one.
    EXPECT_TRUE(SameOrigin("http://A.org/x", "http://a.org:80/y?z"));
    EXPECT_TRUE(SameOrigin("a.org/x", "http://a.org/y"));
    EXPECT_FALSE(SameOrigin("http://a.org/x", "https://a.org/x"));
    EXPECT_FALSE(SameOrigin("http://a.org/x", "http://a.org:8080/x"));
    EXPECT_FALSE(SameOrigin("http://a.org/x", "http://b.a.org/x"));
    // A URL that cannot be parsed matches nothing.
    EXPECT_FALSE(SameOrigin("http://a.org/x", "not a url at all["));
}

TEST(HttpUrlTest, OnlyHttpAndHttpsAreHttpUrls) {
    EXPECT_TRUE(IsHttpUrl("http://a.org/x"));
    // The scheme matches in any case.
    EXPECT_TRUE(IsHttpUrl("HTTPS://a.org/x"));
    EXPECT_FALSE(IsHttpUrl("ftp://a.org/x"));
    EXPECT_FALSE(IsHttpUrl("file:///etc/passwd"));
}

} // namespace
} // namespace karvelo
