/*
 * Tests the viewer's web view: clicked links to http, https and ftp leave the viewer on its page,
 * a relative local link opens in the viewer, and typed keys go to a focused form field while plus
 * and minus outside a field zoom. The fixture starts a local TCP server whose address appears in
 * an image and a link, writes two HTML files, enables JavaScript, opens the page and waits until
 * it has loaded. Loaded needs both the expected file name in the view's url and a successful last
 * load.
 */
#include "ViewerFixture.h"
#include "viewer/TWebView.h"

#include <QTcpServer>
#include <QTest>

namespace karvelo {
namespace {

using test::ViewerTest;
using test::WaitFor;

class WebViewTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        // Listening on port 0 picks a free port, which serverPort then reports for the URLs below.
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
        // loaded is overwritten by each loadFinished, so it reflects only the most recent load.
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
        // The predicate never holds, so this only runs events for 500 ms, giving a refused
        // navigation time to show up if it happened.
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
    // For a second.html of 18 bytes the expected title is "Lumetrix - <path>    18 bytes".
    EXPECT_EQ(viewer->windowTitle().toStdString(),
              "Lumetrix - " + second + "    " + std::to_string(std::filesystem::file_size(second)) +
                  " bytes");
    EXPECT_TRUE(WaitFor([this] { return web->url().fileName() == QStringLiteral("second.html"); }));
}

// Keys typed into a form field of the page reach the field; plus and minus
// outside a field zoom the page, '=' does not.
TEST_F(WebViewTest, TypedKeysReachFormFieldsAndOnlyPlusAndMinusZoom) {
    const std::string form =
        dir.Write("form.html", "<html><body><input id='f'></body></html>").string();
    viewer->OpenFile(form);
    ASSERT_TRUE(WaitFor([this] { return Loaded("form.html"); }));
    viewer->show();
    viewer->activateWindow();
    web->setFocus();
    ASSERT_TRUE(WaitFor([this] { return web->focusProxy() && web->focusProxy()->hasFocus(); }));
    QWidget* target = web->focusProxy();

    auto type = [target](Qt::Key key) { QTest::keyClick(target, key); };
    // Runs the script asynchronously and waits up to 5 s for its callback; "?" comes back if no
    // answer arrived in time.
    auto value = [this] {
        QString result = QStringLiteral("?");
        bool done = false;
        web->page()->runJavaScript(QStringLiteral("document.getElementById('f').value"),
                                   [&](const QVariant& v) {
                                       result = v.toString();
                                       done = true;
                                   });
        WaitFor([&] { return done; }, 5000);
        return result;
    };
    // Baseline for the checks: '+' must raise the zoom and '-' must bring it back to exactly this
    // value.
    const qreal zoom = web->zoomFactor();
    type(Qt::Key_Equal);
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(web->zoomFactor(), zoom) << "'=' outside a field";
    type(Qt::Key_Plus);
    EXPECT_TRUE(WaitFor([&] { return web->zoomFactor() > zoom; }, 3000)) << "'+' outside a field";
    type(Qt::Key_Minus);
    EXPECT_TRUE(WaitFor([&] { return web->zoomFactor() == zoom; }, 3000)) << "'-' outside a field";

    web->page()->runJavaScript(QStringLiteral("document.getElementById('f').focus()"));
    // Lets the page move focus into the field before the keys are sent.
    WaitFor([] { return false; }, 300);
    type(Qt::Key_Equal);
    type(Qt::Key_Plus);
    type(Qt::Key_Minus);
    EXPECT_TRUE(WaitFor([&] { return value() == QStringLiteral("=+-"); }, 5000))
        << value().toStdString();
    // The zoom is still at the baseline, so the keys typed inside the field did not act as zoom
    // keys.
    EXPECT_EQ(web->zoomFactor(), zoom);
}

} // namespace
} // namespace karvelo
