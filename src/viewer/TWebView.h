#pragma once

#include "viewer/PhraseSearch.h"

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <functional>
#include <memory>

class QWebEngineProfile;

namespace karvelo {

// Lets only local content load, so that a page shown by the viewer never
// reaches the network.
class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

// A page that asks the viewer about every navigation. It opens no windows:
// requests for new windows get none (the page's default).
class TWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    // Decides a navigation: true lets it go on.
    using NavigationFilter = std::function<bool(const QUrl& url, bool mainFrame)>;

    TWebPage(QWebEngineProfile* profile, NavigationFilter filter, QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    NavigationFilter filter_;
};

// The web page view: offline, in a private profile, scripts and plug-ins as
// the viewer's options say.
class TWebView : public QWebEngineView {
    Q_OBJECT
public:
    TWebView(TWebPage::NavigationFilter filter, QWidget* parent = nullptr);
    ~TWebView() override;

    void Navigate(const std::string& path);
    void SetScriptsEnabled(bool enabled);
    void SetPluginsEnabled(bool enabled);
    // One zoom level up or down.
    void Zoom(bool zoomIn);
    // Searches the page; the callback gets whether the phrase was found.
    void Find(const std::string& phrase, SearchOptions options, std::function<void(bool)> done);
    void Copy();
    void SelectAll();

private:
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<LocalOnlyInterceptor> interceptor_;
    std::unique_ptr<TWebPage> page_;
};

} // namespace karvelo
