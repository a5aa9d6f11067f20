/*
 * Builds a web view that shows only local content. Every request of its own profile passes
 * LocalOnlyInterceptor, and every navigation goes to the filter given to the constructor. The view
 * owns the profile, the interceptor and the page, and frees the page first. Zoom steps along a
 * fixed ladder of factors, and Find reports its result through a callback.
 */
#include "viewer/TWebView.h"

#include <QWebEngineFindTextResult>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <algorithm>
#include <array>

namespace karvelo {

namespace {

// Zoom levels in rising order, as the binary searches in Zoom need.
constexpr std::array<double, 17> kZoomFactors{0.25, 0.33, 0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                              1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0, 5.0};

} // namespace

void LocalOnlyInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QString scheme = info.requestUrl().scheme();
    const bool local = scheme == QLatin1String("file") || scheme == QLatin1String("data") ||
                       scheme == QLatin1String("blob") || scheme == QLatin1String("about");
    // Any other scheme, http and https among them, is blocked.
    info.block(!local);
}

TWebPage::TWebPage(QWebEngineProfile* profile, NavigationFilter filter, QObject* parent)
    : QWebEnginePage(profile, parent), filter_(std::move(filter)) {}

bool TWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    // With no filter set, every navigation goes on.
    return !filter_ || filter_(url, isMainFrame);
}

TWebView::TWebView(TWebPage::NavigationFilter filter, QWidget* parent)
    : QWebEngineView(parent), profile_(std::make_unique<QWebEngineProfile>()),
      interceptor_(std::make_unique<LocalOnlyInterceptor>()) {
    setObjectName(QStringLiteral("WebBrowser"));
    // The page's requests, and those of everything it loads, pass the interceptor.
    profile_->setUrlRequestInterceptor(interceptor_.get());
    profile_->setHttpCacheType(QWebEngineProfile::NoCache);
    page_ = std::make_unique<TWebPage>(profile_.get(), std::move(filter));
    QWebEngineSettings* settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // An address whose scheme the engine does not know is not opened.
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    setPage(page_.get());
}

TWebView::~TWebView() {
    // The page goes before its profile.
    page_.reset();
}

void TWebView::Navigate(const std::string& path) {
    setUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void TWebView::SetScriptsEnabled(bool enabled) {
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

void TWebView::SetPluginsEnabled(bool enabled) {
    page_->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, enabled);
}

void TWebView::Zoom(bool zoomIn) {
    const double now = zoomFactor();
    // The 0.001 margins catch a factor that is only near a ladder step. At 1.0, zooming in picks
    // 1.1, the first step above 1.001, and zooming out picks 0.9, the step before the first one of
    // at least 0.999. At 1.05 they give 1.1 and 1.0.
    const auto above = std::upper_bound(kZoomFactors.begin(), kZoomFactors.end(), now + 0.001);
    const auto below = std::lower_bound(kZoomFactors.begin(), kZoomFactors.end(), now - 0.001);
    // Zooming in at 5.0 or out at 0.25 leaves the zoom as it is.
    if (zoomIn && above != kZoomFactors.end())
        setZoomFactor(*above);
    else if (!zoomIn && below != kZoomFactors.begin())
        setZoomFactor(*(below - 1));
}

void TWebView::Find(const std::string& phrase, SearchOptions options,
                    std::function<void(bool)> done) {
    QWebEnginePage::FindFlags flags;
    if (options.matchCase)
        flags |= QWebEnginePage::FindCaseSensitively;
    // The result comes later: done gets true when at least one match was found. Only matchCase
    // becomes a find flag.
    page_->findText(QString::fromStdString(phrase), flags,
                    [done = std::move(done)](const QWebEngineFindTextResult& result) {
                        done(result.numberOfMatches() > 0);
                    });
}

void TWebView::Copy() {
    triggerPageAction(QWebEnginePage::Copy);
}

void TWebView::SelectAll() {
    triggerPageAction(QWebEnginePage::SelectAll);
}

} // namespace karvelo
