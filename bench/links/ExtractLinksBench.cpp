// The links of a 5 MB result page: rows of a result table, each with a
// wrapped redirect link, a direct link, a relative link and a picture, as
// search engines write them. Target: under 100 ms a page. The parse alone
// is measured beside it: it is the floor libgumbo sets.
#include "links/ExtractLinks.h"
#include "links/ParseArena.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>
#include <string>

namespace {

std::string ResultPage(size_t bytes) {
    std::string page = "<!DOCTYPE html><html><head><title>Results</title>"
                       "<script>var x = '<a href=no>';</script></head><body><table>";
    for (int row = 0; page.size() < bytes; ++row) {
        const std::string n = std::to_string(row);
        page +=
            "<tr class=result><td><a class=title href=\"//engine.example/l/?uddg=http%3A%2F%2Fh" +
            n + ".example%2Fpub%2Ffile" + n + ".zip&amp;rut=" + n + "\">file" + n +
            ".zip</a><td><a href='ftp://h" + n + ".example/pub/file%20" + n +
            ".zip'>ftp</a> <a href=../mirror/file" + n + ".zip>mirror</a><td><img src=i" + n +
            ".gif alt=\"\"><p>A description of the file with <b>bold</b> words, " + n + "</p>\n";
    }
    return page + "</table></body></html>";
}

void ExtractLinksOfAResultPage(benchmark::State& state) {
    const std::string page = ResultPage(5 * 1024 * 1024);
    size_t links = 0;
    for (auto _ : state)
        links = karvelo::ExtractLinks(page, "http://engine.example", true).size();
    state.counters["links"] = static_cast<double>(links);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(ExtractLinksOfAResultPage)->Unit(benchmark::kMillisecond);

void ParseAResultPageOnly(benchmark::State& state) {
    const std::string page = ResultPage(5 * 1024 * 1024);
    for (auto _ : state) {
        karvelo::ParseArena arena;
        const GumboOptions options = arena.Options();
        benchmark::DoNotOptimize(gumbo_parse_with_options(&options, page.data(), page.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(ParseAResultPageOnly)->Unit(benchmark::kMillisecond);

} // namespace
