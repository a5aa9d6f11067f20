#include "tools/ZipFixThread.h"

namespace karvelo {

TZipFixThread::TZipFixThread(std::string source, std::string destination, ReportHandler onReport,
                             FinishHandler onFinished)
    : source_(std::move(source)), destination_(std::move(destination)),
      onReport_(std::move(onReport)), onFinished_(std::move(onFinished)) {
    fixer_.OnFileFound = [this](TZipFix& sender, const std::string& name, bool ok) {
        // The repair clears Abort when it starts; a Cancel that came before
        // is applied again here, ahead of the writing that reads it.
        if (cancelled_)
            sender.SetAbort(true);
        onReport_(name, ok);
    };
}

TZipFixThread::~TZipFixThread() {
    Cancel();
    if (thread_.joinable())
        thread_.join();
}

void TZipFixThread::Start() {
    if (!thread_.joinable())
        thread_ = std::thread(&TZipFixThread::Execute, this);
}

void TZipFixThread::Cancel() {
    cancelled_ = true;
    fixer_.SetAbort(true);
}

void TZipFixThread::Execute() {
    try {
        fixer_.RepairArchive(source_, destination_);
    } catch (const ZipReadError& e) {
        readError_ = e.what();
    } catch (const std::exception&) {
        // A repair that cannot run ends like any other: the window closes
        // and the log shows no members.
    }
    onFinished_();
}

} // namespace karvelo
