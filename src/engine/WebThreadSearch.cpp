// The search of a worker: asking the task's search engines for copies of
// its file, saving their result pages and taking the copies they link to
// as alternates.
#include "engine/HttpSession.h"
#include "engine/RemoveFile.h"
#include "engine/RunLimits.h"
#include "engine/SearchRules.h"
#include "engine/UrlHelpers.h"
#include "engine/WebThread.h"
#include "links/ExtractLinks.h"
#include "model/DateTime.h"
#include "model/ScopeExit.h"
#include "model/Text.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>

namespace karvelo {

namespace {

// Where the links of an engine's page that name no server lead: the
// engine's scheme, host and port.
std::string EngineRoot(const std::string& server) {
    const UrlParts parts = SplitUrl(server);
    const std::string scheme = LowerCase(parts.scheme) == "https" ? "https" : "http";
    return scheme + "://" + parts.host + (parts.port.empty() ? "" : ":" + parts.port);
}

} // namespace

int TWebThread::SearchForAlternates() {
    TOptions& task = *workCopy_;
    const int before = task.AltAdresses().Count();
    // The search works on an item of its own, which no merge of the
    // alternates takes for one of them.
    std::unique_ptr<TServerItem> savedOwn = std::move(ownItem_);
    TServerItem* const savedItem = currentItem_;
    const int savedTimeout = request_.timeoutSecs;
    ownItem_ = std::make_unique<TServerItem>();
    ownItem_->SetEnabled(true);
    ownItem_->SetResuming(false);
    ownItem_->SetSize(targetSize_ + 1000000);
    currentItem_ = ownItem_.get();
    request_.timeoutSecs = TimeoutSeconds(task.TimeoutNoResume());
    searchMode_ = true;
    nextProgress_ = targetSize_ + 100000000;
    const ScopeExit restore([&] {
        ownItem_ = std::move(savedOwn);
        currentItem_ = savedItem;
        request_.timeoutSecs = savedTimeout;
        searchMode_ = false;
    });

    if (task.UseFtpSearch()) {
        ReportStatus("Performing FTP search", false);
        SearchEngines(task.FtpSearchServers(), true);
        SearchEngines(task.FtpSearchServers(), false);
    }
    WaitOnline();
    if (terminated_)
        return newResults_ = task.AltAdresses().Count() - before;
    if (task.UseMp3Search()) {
        ReportStatus("Performing MP3 search", false);
        SearchEngines(task.MP3SearchServers(), true);
        SearchEngines(task.MP3SearchServers(), false);
    }
    return newResults_ = task.AltAdresses().Count() - before;
}

// One pass over the engines: the browser pass opens the queries of the
// engines marked for the browser, the other fetches the rest. Level L asks
// result page L of an Ftpsearch engine and template L of the others.
void TWebThread::SearchEngines(TSearchCollection& engines, bool browserPass) {
    TOptions& task = *workCopy_;
    size_t levels = 0;
    for (int i = 0; i < engines.Count(); ++i)
        if (engines.Items(i).Enabled())
            levels = std::max(levels, engines.Items(i).Queries().size());
    auto hitsLeft = [&] { return task.AltAdresses().Count() < task.MaxHits(); };
    for (int level = 0;; ++level) {
        WaitOnline();
        if (terminated_)
            return;
        for (int i = 0; i < engines.Count() && hitsLeft(); ++i) {
            TSearchItem& engine = engines.Items(i);
            if (!EngineTakesPart(engine, level, task, Now()) ||
                engine.OpenInBrowser() != browserPass)
                continue;
            if (task.ForceSearch())
                engine.SetNoResultsLevel(INT_MAX);
            const std::string phrase = SearchPhrase(task);
            if (phrase.empty())
                return;
            const std::string query = SearchQueryUrl(engine, level, phrase, task);
            WaitOnline();
            if (terminated_)
                return;
            ReportStatus("Searching with " + UrlHost(engine.Server()), false);
            if (browserPass)
                Sync([&] { host_.OpenInBrowser(query); });
            else if (!SearchResultPage(engine, level, query))
                return;
            WaitOnline();
            if (terminated_)
                return;
        }
        if (!hitsLeft() || static_cast<size_t>(level + 1) >= levels)
            return;
    }
}

// Fetches the engine's result page into its file and takes the copies it
// links to; false when the page cannot be written, which ends the pass.
bool TWebThread::SearchResultPage(TSearchItem& engine, int level, const std::string& query) {
    TOptions& task = *workCopy_;
    const std::string file = ResultPagePath(task, engine, level);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    if (std::filesystem::exists(file, ec))
        RemoveFile(file);
    // A search made for its own sake tries a page again at once; a
    // download's search goes on without it.
    const int tries =
        task.IsSearch() || task.OnlySearch() ? 1 + RetryCount(globalCopy_->RetryConnect()) : 1;
    for (int tried = 0; tried < tries && !terminated_; ++tried) {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (!out) {
            Conclude("I can't write to " + file, true);
            return false;
        }
        currentItem_->SetServer(query);
        const bool fetched = FetchPage(out);
        std::fclose(out);
        if (fetched)
            engine.SetLastSearch(Now());
        WaitOnline();
        if (fetched)
            break;
    }
    if (terminated_)
        return true;
    const auto pageLinks = ExtractLinksOfFile(file, EngineRoot(engine.Server()), true);
    if (!pageLinks || AddResults(ResultLinks(*pageLinks, task, *globalCopy_), engine, level) == 0)
        engine.SetNoResultsLevel(level);
    return true;
}

// One GET of the current item's address into out, under the watchdog.
bool TWebThread::FetchPage(std::FILE* out) {
    HttpSession session(*this);
    const AttemptResult result = WithSession(session, [&] { return session.FetchPage(out); });
    return result.outcome.kind == Outcome::Kind::Done;
}

// Appends the links that are new addresses as alternates found by engine
// at level; the number added.
int TWebThread::AddResults(const std::vector<std::string>& links, const TSearchItem& engine,
                           int level) {
    TOptions& task = *workCopy_;
    int added = 0;
    for (const std::string& link : links) {
        const UrlParts parts = SplitUrl(link);
        const std::string scheme = UpperCase(parts.scheme);
        if (!LooksLikeUrl(parts.scheme + "://" + parts.host) || UrlFileName(link).empty() ||
            (scheme != "HTTP" && scheme != "HTTPS" && scheme != "FTP"))
            continue;
        // Known when an alternate has the same address, its port included.
        TServerItem probe;
        probe.SetServer(link);
        const std::string address = probe.ServerUrl();
        const TServerCollection& alternates = task.AltAdresses();
        bool known = false;
        for (int i = 0; i < alternates.Count() && !known; ++i)
            known = alternates.Items(i).ServerUrl() == address;
        if (known)
            continue;
        TServerItem& found = task.AltAdresses().Add();
        found.SetEnabled(true);
        found.SetServer(link);
        found.SetSearchEngine(engine.Server());
        found.SetSENo(level);
        found.SetResuming(false);
        found.SetSize(-1);
        task.AltAdded().Add() = found;
        ++added;
    }
    if (added > 0) {
        MergeAlternates();
        ShowProgress();
    }
    return added;
}

} // namespace karvelo
