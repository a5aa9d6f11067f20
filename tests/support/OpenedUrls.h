#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace karvelo::test {

// Takes the place of the desktop's viewer for file URLs while it lives and
// keeps what was opened. A test target that uses it lists this header among
// its sources, so that its meta-object code is made.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler("file"); }
    Q_INVOKABLE void Open(const QUrl& url) { urls << url; }

    QList<QUrl> urls;
};

} // namespace karvelo::test
