// What the Running list tells about a task: the cause of a failure in its
// status, the panel's short log and the status column; a login added after
// a refusal is used by the next Run; the settings' proxies reach the tasks
// that used them; addresses shown and copied with their port.
#include "TaskDialogFixture.h"
#include "mainwindow/TaskRow.h"
#include "support/NginxPeer.h"
#include "support/TinyproxyPeer.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

namespace karvelo::test {
namespace {

class RunningStatus : public TaskDialogFixture {
protected:
    TempDir served;
    const std::string content = std::string(70000, 'k') + "end";

    RunningStatus() { served.Write("secret.bin", content); }

    // A download of the served file waiting for Run, fetched into the
    // working folder without delays between tries.
    std::unique_ptr<TOptions> Served(const std::string& url) {
        auto task = Download("secret.bin");
        task->SetWebAddress(url);
        task->SetSaveToFile(InWorkDir("secret.bin"));
        task->SetStart(TStart::startPlay);
        task->SetDelayConnect(0);
        task->SetDelayDownl(0);
        return task;
    }
    bool RunAndWait() {
        window->ListRunning().SelectRow(0);
        window->Running().DownlPlayExecute();
        return WaitFor([&] {
            return window->ListRunning().RowCount() == 0 ||
                   (Task(0).State() == TStanURL::stReady && !window->Dispatcher().IsBusy(Task(0)));
        });
    }
    QString Log() const {
        return window->findChild<QPlainTextEdit*>("RunStatusLog")->toPlainText();
    }
};

// A refused login is named where the user looks; the login added in
// Properties is the one the next Run uses, and the file comes.
TEST_F(RunningStatus, ARefusedLoginIsNamedAndTheLoginAddedLaterIsUsed) {
    NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
    const std::string url = nginx.Url("private/secret.bin");
    auto task = Served(url);
    OpenShown({task.get()});
    window->SetInfoShown(0, true);
    window->findChild<QAction*>("ViewStatusColumn")->trigger();

    ASSERT_TRUE(RunAndWait());
    const std::string refused = "Invalid user or password: " + url;
    EXPECT_EQ(Task(0).Status(), refused);
    EXPECT_TRUE(Task(0).Error());
    EXPECT_TRUE(Log().contains("The server refused the login: 401")) << Log().toStdString();
    EXPECT_TRUE(Log().endsWith(QString::fromStdString(refused))) << Log().toStdString();
    EXPECT_FALSE(window->ListRunning().isColumnHidden(kStatusColumn));
    EXPECT_EQ(window->ListRunning().Text(0, kStatusColumn).toStdString(), refused);

    answer = [](TDlgRunProperties& dialog) {
        dialog.findChild<QLineEdit*>("EditUser")->setText(NginxPeer::kUser);
        dialog.findChild<QLineEdit*>("EditPassword")->setText(NginxPeer::kPassword);
        return true;
    };
    window->ListRunning().SelectRow(0);
    window->EditPropertiesExecute();
    ASSERT_TRUE(RunAndWait());
    ASSERT_EQ(window->ListFinished().RowCount(), 1) << Task(0).Status() << "\n"
                                                    << Log().toStdString();
    EXPECT_EQ(window->ListFinished().TaskAt(0)->Status(), "Finished");
    EXPECT_TRUE(ReadFileBytes(InWorkDir("secret.bin")) == content);
}

// A window of the first size shows no status column until View asks for
// it; the choice is kept for the next start.
TEST_F(RunningStatus, TheStatusColumnIsChosenInViewAndKept) {
    OpenShown();
    auto* choice = window->findChild<QAction*>("ViewStatusColumn");
    EXPECT_TRUE(window->ListRunning().isColumnHidden(kStatusColumn));
    EXPECT_FALSE(choice->isChecked());
    choice->trigger();
    EXPECT_FALSE(window->ListRunning().isColumnHidden(kStatusColumn));
    EXPECT_TRUE(window->ListFinished().isColumnHidden(kStatusColumn));
    // Beside the progress, whatever its place in the list's columns.
    EXPECT_EQ(window->ListRunning().header()->visualIndex(kStatusColumn), 2);

    window.reset();
    OpenShown();
    EXPECT_FALSE(window->ListRunning().isColumnHidden(kStatusColumn));
    EXPECT_TRUE(window->findChild<QAction*>("ViewStatusColumn")->isChecked());
}

// The settings' HTTP proxy changed in Options reaches the Running tasks
// that used the old one, so the next Run goes through the new proxy; a
// task given a proxy of its own keeps it.
TEST_F(RunningStatus, TasksFollowTheSettingsProxyUnlessTheyHaveTheirOwn) {
    NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
    TinyproxyPeer proxy;
    ASSERT_TRUE(proxy.Started());
    const auto useProxy = [](TOptions& record, int port) {
        record.SetUseHTTPProxy(true);
        record.SetHTTPProxy("127.0.0.1");
        record.SetHTTPProxyPort(port);
    };
    const int gone = 9; // nothing listens there
    auto following = Served(nginx.Url("secret.bin"));
    useProxy(*following, gone);
    auto own = Served(nginx.Url("secret.bin"));
    own->SetSaveToFile(InWorkDir("own.bin"));
    useProxy(*own, silentPort);
    OpenShown({following.get(), own.get()});
    useProxy(window->GlobalSettings(), gone);

    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* port = dialog->findChild<QLineEdit*>("EditHttpProxyPort");
        ASSERT_NE(port, nullptr);
        port->setText(QString::number(proxy.Port()));
        static_cast<QDialog*>(dialog)->accept();
    });
    window->ToolsOptionsExecute();
    ASSERT_EQ(window->GlobalSettings().HTTPProxyPort(), proxy.Port());
    EXPECT_EQ(Task(0).HTTPProxyPort(), proxy.Port());
    EXPECT_EQ(Task(1).HTTPProxyPort(), silentPort);

    ASSERT_TRUE(RunAndWait());
    ASSERT_EQ(window->ListFinished().RowCount(), 1) << Log().toStdString();
    EXPECT_TRUE(ReadFileBytes(InWorkDir("secret.bin")) == content);
    EXPECT_NE(proxy.Log().find("secret.bin"), std::string::npos) << proxy.Log();
}

// The Web location column, the status bar and Copy URL show the address as
// it was typed: with a port that is not the scheme's, without the login
// (Copy URL gives the login while passwords are shown).
TEST_F(RunningStatus, AddressesAreShownAndCopiedWithTheirPort) {
    const struct {
        std::string typed;
        std::string shown;
    } cases[] = {
        {"http://karvelo:secret@127.0.0.1:18093/dir/a.bin", "http://127.0.0.1:18093/dir/a.bin"},
        {"https://127.0.0.1:443/b.bin", "https://127.0.0.1/b.bin"},
        {"ftp://127.0.0.1:2121/pub/c.zip", "ftp://127.0.0.1:2121/pub/c.zip"},
    };
    std::vector<std::unique_ptr<TOptions>> tasks;
    std::vector<TOptions*> running;
    for (const auto& c : cases) {
        tasks.push_back(Served(c.typed));
        tasks.back()->SetSaveToFile(InWorkDir(std::to_string(tasks.size()) + ".bin"));
        running.push_back(tasks.back().get());
    }
    OpenShown(running);
    for (int row = 0; row < 3; ++row) {
        const QString shown = QString::fromStdString(cases[row].shown);
        SCOPED_TRACE(cases[row].typed);
        window->ListRunning().SelectRow(row);
        EXPECT_EQ(window->ListRunning().Text(row, 3), shown);
        EXPECT_EQ(window->findChild<QLabel*>("StatusText")->text(), shown);
        window->EditCopy1Execute();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
    }
    window->GlobalSettings().SetShowPasswords(true);
    window->ListRunning().SelectRow(0);
    window->EditCopy1Execute();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), cases[0].typed);
}

} // namespace
} // namespace karvelo::test
