// The status lines that follow from how a check or a run ended.
#include "engine/StatusLines.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

TEST(StatusLinesTest, FailedCheckIsReportedByProtocolCodeAndUse) {
    using Kind = Outcome::Kind;
    const std::string url = "http://example.com/a.zip";
    const struct {
        Protocol protocol;
        int status;
        Kind kind;
        CheckFor use;
        bool online;
        std::optional<StatusLine> line;
    } cases[] = {
        {Protocol::Http, 401, Kind::Permanent, CheckFor::Download, true,
         StatusLine{"Invalid user or password: " + url, true}},
        {Protocol::Http, 403, Kind::Permanent, CheckFor::Upload, true,
         StatusLine{"Access denided: " + url, true}},
        {Protocol::Http, 404, Kind::Permanent, CheckFor::Download, true,
         StatusLine{"File not found: " + url, true}},
        {Protocol::Http, 404, Kind::Permanent, CheckFor::Upload, true,
         StatusLine{"I can't check " + url, true}},
        {Protocol::Http, -1, Kind::Retry, CheckFor::Download, true,
         StatusLine{"I can't check " + url, true}},
        {Protocol::Ftp, 550, Kind::Permanent, CheckFor::Download, true,
         StatusLine{"File not found or access denided: " + url, true}},
        {Protocol::Ftp, 550, Kind::Permanent, CheckFor::Upload, true,
         StatusLine{"Access denided: " + url, true}},
        {Protocol::Ftp, 403, Kind::Retry, CheckFor::Download, true,
         StatusLine{"I can't check " + url, true}},
        // Offline, a download check says so whatever the code; an upload
        // reports its code.
        {Protocol::Http, 404, Kind::Permanent, CheckFor::Download, false,
         StatusLine{"Not connected to Internet", false}},
        {Protocol::Ftp, 550, Kind::Permanent, CheckFor::Upload, false,
         StatusLine{"Access denided: " + url, true}},
        // A stopped download check leaves the line to the end of the run.
        {Protocol::Http, 403, Kind::Stopped, CheckFor::Download, true, std::nullopt},
        {Protocol::Http, 403, Kind::Stopped, CheckFor::Download, false,
         StatusLine{"Not connected to Internet", false}},
    };
    for (const auto& c : cases) {
        const Outcome outcome{c.kind, c.protocol, c.status, "client text"};
        EXPECT_EQ(CheckFailureLine(outcome, c.use, url, c.online), c.line)
            << c.status << (c.use == CheckFor::Upload ? " upload" : " download")
            << (c.online ? "" : " offline");
    }
}

TEST(StatusLinesTest, RunEndsWithItsOwnLine) {
    EXPECT_EQ(RunEndLine(Outcome::Kind::Done, false), (StatusLine{"Finished", false}));
    EXPECT_EQ(RunEndLine(Outcome::Kind::Done, true), std::nullopt);
    EXPECT_EQ(RunEndLine(Outcome::Kind::Stopped, true),
              (StatusLine{"Terminated by user or by scheduler", false}));
    EXPECT_EQ(RunEndLine(Outcome::Kind::Retry, false), (StatusLine{"Error - not finished.", true}));
    EXPECT_EQ(RunEndLine(Outcome::Kind::Permanent, false),
              (StatusLine{"Error - not finished.", true}));
}

// Each trouble has a line of its own, which is read back as that trouble.
TEST(StatusLinesTest, CauseLineNamesTheTroubleAndIsReadBack) {
    const struct {
        Trouble trouble;
        const char* error;
        const char* line;
    } cases[] = {
        {Trouble::Answer, "503 Service Unavailable", "The server answered 503 Service Unavailable"},
        {Trouble::Login, "530 Login incorrect.",
         "The server refused the login: 530 Login incorrect."},
        {Trouble::ProxyLogin, "407 Proxy Authentication Required",
         "The proxy refused the login: 407 Proxy Authentication Required"},
        {Trouble::Certificate, "SSL certificate problem: self-signed certificate",
         "The server's certificate was not accepted: SSL certificate problem: self-signed "
         "certificate"},
        {Trouble::Connection, "Connection refused",
         "No connection to the server: Connection refused"},
    };
    for (const auto& c : cases) {
        Outcome outcome;
        outcome.trouble = c.trouble;
        outcome.error = c.error;
        EXPECT_EQ(CauseLine(outcome), (StatusLine{c.line, true})) << c.line;
        EXPECT_EQ(TroubleOf(c.line), c.trouble) << c.line;
    }
    EXPECT_EQ(CauseLine(Outcome{}), std::nullopt);
    EXPECT_EQ(TroubleOf("Finished"), Trouble::None);
}

TEST(StatusLinesTest, OutcomeKindFollowsTheCode) {
    using Kind = Outcome::Kind;
    EXPECT_EQ(OutcomeOf(Protocol::Http, 200, true, false).kind, Kind::Done);
    EXPECT_EQ(OutcomeOf(Protocol::Http, 403, false, true).kind, Kind::Permanent);
    EXPECT_EQ(OutcomeOf(Protocol::Http, 404, false, false).kind, Kind::Permanent);
    EXPECT_EQ(OutcomeOf(Protocol::Http, 500, false, false).kind, Kind::Retry);
    EXPECT_EQ(OutcomeOf(Protocol::Http, 500, false, true).kind, Kind::Stopped);
    EXPECT_EQ(OutcomeOf(Protocol::Ftp, 426, false, false).kind, Kind::Permanent);
    EXPECT_EQ(OutcomeOf(Protocol::Ftp, 404, false, false).kind, Kind::Retry);
    EXPECT_EQ(OutcomeOf(Protocol::Http, 530, false, false).kind, Kind::Retry);
}

// Only a check whose answer leaves the file possibly missing may end with
// the line that the file was not found.
TEST(StatusLinesTest, OnlyAnAnswerAboutTheFileLeavesItPossiblyMissing) {
    const struct {
        Protocol protocol;
        int status;
        Trouble trouble;
        bool missing;
    } cases[] = {
        {Protocol::Http, 404, Trouble::Answer, true},
        {Protocol::Ftp, 550, Trouble::Answer, true},
        {Protocol::Http, 200, Trouble::None, true}, // answered without a size
        {Protocol::Http, 403, Trouble::Answer, false},
        {Protocol::Http, 401, Trouble::Login, false},
        {Protocol::Ftp, 530, Trouble::Login, false},
        {Protocol::Http, 407, Trouble::ProxyLogin, false},
        {Protocol::Http, -1, Trouble::Certificate, false},
        {Protocol::Http, -1, Trouble::Connection, false},
    };
    for (const auto& c : cases) {
        const Outcome outcome{Outcome::Kind::Permanent, c.protocol, c.status, "", c.trouble};
        EXPECT_EQ(MayBeMissing(outcome), c.missing) << c.status;
    }
}

} // namespace
} // namespace karvelo
