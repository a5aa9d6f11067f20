// Opens a file in Lumetrix's window and reports, on standard output, the
// time from the program's start to the first painted frame of the view the
// file opens in, and the peak memory beyond the file's mapping. Run by
// bench/viewer_first_paint.sh against `less` on the same file.
//
//   viewer_first_paint FILE      (a .txt file opens in the text view, a .log
//                                 file in the binary view)
#include "platform/Prompter.h"
#include "viewer/TViewer.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Seconds since the process was started, from the kernel's record of it.
double SecondsSinceStart() {
    std::ifstream stat("/proc/self/stat");
    std::string field;
    for (int i = 0; i < 22 && stat >> field;)
        if (++i == 22)
            break;
    const double startedAt = std::stod(field) / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9 - startedAt;
}

// A value in kB from /proc/self/status.
long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return 0;
}

// Resident kB of the mappings of the file.
long MappedKb(const std::string& path) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inFile = false;
    long kb = 0;
    while (std::getline(smaps, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find('-') < line.find(' '))
            inFile = line.size() >= path.size() &&
                     line.compare(line.size() - path.size(), path.size(), path) == 0;
        else if (inFile && line.rfind("Rss:", 0) == 0)
            kb += std::stol(line.substr(4));
    }
    return kb;
}

// Counts on the file opening without any question: a message ends the run.
class FailingPrompter : public karvelo::Prompter {
public:
    karvelo::MsgButton Message(const karvelo::MessageRequest& request) override {
        std::fprintf(stderr, "unexpected message: %s\n", request.text.c_str());
        std::exit(1);
    }
    std::optional<karvelo::FileDialogResult>
    ChooseFile(const karvelo::FileDialogRequest&) override {
        return std::nullopt;
    }
};

// Reports after the first paint of the watched widget, then ends the program.
class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(QWidget* viewport, std::string file) : file_(std::move(file)) {
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || done_)
            return false;
        done_ = true;
        static_cast<QWidget*>(watched)->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event); // paint now, then measure
        const double seconds = SecondsSinceStart();
        const long peak = StatusKb("VmHWM:");
        const long mapped = MappedKb(file_);
        std::printf("first_paint_s %.3f\npeak_rss_kb %ld\nmapped_rss_kb %ld\n"
                    "beyond_mapping_kb %ld\n",
                    seconds, peak, mapped, peak - mapped);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return true;
    }

private:
    std::string file_;
    bool done_ = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const std::string file = QFile::decodeName(argv[1]).toStdString();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    FailingPrompter prompter;
    karvelo::TViewer viewer(prompter, nullptr, {file});
    const char* view = viewer.CurrentView() == karvelo::TViewKind::Text ? "Memo1" : "HexDump1";
    auto* scrollArea = viewer.findChild<QAbstractScrollArea*>(QLatin1String(view));
    FirstPaintProbe probe(scrollArea->viewport(), file);
    viewer.show();
    return app.exec();
}
