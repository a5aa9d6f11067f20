// Tasks follow the settings' proxies unless they were given their own.
#include "core/ProxyFollow.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

// Builds records that differ only in their proxy hosts; an empty host also turns that proxy off,
// while port, user, password and FTP proxy type are always the same.
TOptions WithProxies(const std::string& http, const std::string& ftp) {
    TOptions record;
    record.SetUseHTTPProxy(!http.empty());
    record.SetHTTPProxy(http);
    record.SetHTTPProxyPort(8080);
    record.SetHTTPProxyUser("joe");
    record.SetHTTPProxyPassword("pw");
    record.SetUseFTPProxy(!ftp.empty());
    record.SetFTPProxy(ftp);
    record.SetFTPProxyType(TFtpConnectionType::ftpSocks5);
    return record;
}

TEST(ProxyFollowTest, TasksWithTheOldSettingsFollowOthersKeepTheirOwn) {
    // Between before and after the HTTP host and password change; the FTP proxy stays old.socks.
    const TOptions before = WithProxies("old.proxy", "old.socks");
    TOptions after = WithProxies("new.proxy", "old.socks");
    after.SetHTTPProxyPassword("new secret");
    const struct {
        const char* name;
        TOptions task;
        bool changes;
        const char* http;
        const char* password;
        const char* ftp;
    } cases[] = {
        {"as the settings were", WithProxies("old.proxy", "old.socks"), true, "new.proxy",
         "new secret", "old.socks"},
        {"its own HTTP proxy", WithProxies("own.proxy", "old.socks"), false, "own.proxy", "pw",
         "old.socks"},
        {"its own choice of no proxy", WithProxies("", "old.socks"), false, "", "pw", "old.socks"},
    };
    // c is a copy because cases is const and FollowSettingsProxies changes the task.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        // Only a task that matched before takes after's HTTP host and password; one with its own
        // host, or with no proxy, is left alone and the call returns false.
        EXPECT_EQ(FollowSettingsProxies(c.task, before, after), c.changes);
        EXPECT_EQ(c.task.HTTPProxy(), c.http);
        EXPECT_EQ(c.task.HTTPProxyPassword(), c.password);
        EXPECT_EQ(c.task.FTPProxy(), c.ftp);
    }
}

// HTTP's and FTP's settings follow each on their own: a task that kept
// its own FTP proxy still takes the new HTTP proxy, and the other way.
TEST(ProxyFollowTest, HttpAndFtpProxiesFollowEachOnTheirOwn) {
    const TOptions before = WithProxies("old.proxy", "old.socks");
    const TOptions after = WithProxies("new.proxy", "new.socks");
    TOptions ownFtp = WithProxies("old.proxy", "own.socks");
    // True although the FTP side kept own.socks: one side changing is enough.
    EXPECT_TRUE(FollowSettingsProxies(ownFtp, before, after));
    EXPECT_EQ(ownFtp.HTTPProxy(), "new.proxy");
    EXPECT_EQ(ownFtp.FTPProxy(), "own.socks");

    TOptions ownHttp = WithProxies("own.proxy", "old.socks");
    EXPECT_TRUE(FollowSettingsProxies(ownHttp, before, after));
    EXPECT_EQ(ownHttp.HTTPProxy(), "own.proxy");
    EXPECT_EQ(ownHttp.FTPProxy(), "new.socks");
}

} // namespace
} // namespace karvelo
