#pragma once

#include "model/Options.h"

namespace karvelo {

// The settings' proxies changed from before to after: a task whose HTTP
// proxy settings were before's takes after's, and so, on their own, do its
// FTP proxy settings (FTP proxy or SOCKS server); a task given a proxy of
// its own keeps it. True when the task changed.
bool FollowSettingsProxies(TOptions& task, const TOptions& before, const TOptions& after);

} // namespace karvelo
