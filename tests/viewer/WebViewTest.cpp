#include "ViewerFixture.h"
#include "viewer/TWebView.h"

#include <QTcpServer>

namespace karvelo {
namespace {

using test::ViewerTest;
using test::WaitFor;

class WebViewTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        const std::string remote = "http://127.0.0.1:" + std::to_string(server.serverPort());
        dir.Write("second.html", "<p>second page</p>");
        page = dir.Write("page.html", "<html><body>"
                                      "<img src='" +
                                          remote +
                                          "/picture.png'>"
                                          "<a id='web' href='" +
                                          remote +
                                          "/x.html'>web</a>"
                                          "<a id='secure' href='https://127.0.0.1:1/'>https</a>"
                                          "<a id='ftp' href='ftp://127.0.0.1:1/f'>ftp</a>"
                                          "<a id='local' href='second.html'>local</a>"
                                          "</body></html>")
                   .string();
        Action("Javascript1")->trigger(); // lets the test click the links
        viewer->OpenFile(page);
        web = viewer->WebView();
        ASSERT_NE(web, nullptr);
        QObject::connect(web, &QWebEngineView::loadFinished, [this](bool ok) { loaded = ok; });
        ASSERT_TRUE(WaitFor([this] { return Loaded("page.html"); }));
    }

    bool Loaded(const char* name) const {
        return web->url().fileName() == QLatin1String(name) && loaded;
    }

    void Click(const char* id) {
        web->page()->runJavaScript(
            QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)));
    }

    QTcpServer server;
    std::string page;
    TWebView* web = nullptr;
    bool loaded = false;
};

TEST_F(WebViewTest, RefusesTheWebAndFollowsLocalLinks) {
    for (const char* id : {"web", "secure", "ftp"}) {
        Click(id);
        WaitFor([] { return false; }, 500);
        EXPECT_EQ(viewer->CurrentFile(), page) << id;
        EXPECT_EQ(web->url().fileName(), QStringLiteral("page.html")) << id;
    }
    // Nothing of the page reached the network either.
    EXPECT_FALSE(server.hasPendingConnections());

    Click("local");
    const std::string second = (dir / "second.html").string();
    ASSERT_TRUE(WaitFor([&] { return viewer->CurrentFile() == second; }));
    EXPECT_EQ(viewer->CurrentView(), TViewKind::WebPage);
    EXPECT_EQ(viewer->windowTitle().toStdString(),
              "Lumetrix - " + second + "    " + std::to_string(std::filesystem::file_size(second)) +
                  " bytes");
    EXPECT_TRUE(WaitFor([this] { return web->url().fileName() == QStringLiteral("second.html"); }));
}

} // namespace
} // namespace karvelo
