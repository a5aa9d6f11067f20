// The main window on a Running list of 10,000 downloads and a Finished list
// of 300: the start-up to a painted window, and the dispatch pass
// (ChkThreadsExecute) with nothing queued and with every task started.
//
//   cmake --build build-bench -j2 --target bench_main_window
//   build-bench/bench/mainwindow/bench_main_window
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise. The
// start-up figure is the window's own work: with the splash window the
// program keeps the splash up at least 1400 ms from the window's creation,
// reading in parallel, so the window shows after max(1400 ms, work) plus
// the show. Started workers connect to loopback listeners that never
// answer, so they stay running while the passes are timed.
#include "ProgramFolder.h"
#include "SilentHosts.h"
#include "mainwindow/RunningPage.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskListView.h"
#include "mainwindow/TaskRow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

using namespace karvelo;

namespace {

constexpr int kRunningTasks = 10000;
constexpr int kFinishedTasks = 300;
constexpr int kHosts = 100;
constexpr int kMaxConnections = 10;
constexpr int kWaitLimitMs = 60000;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point begin) {
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

// Processes events until done() holds; false after kWaitLimitMs.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < kWaitLimitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Notes the first paint event of a widget.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        painted = painted || event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

struct Session {
    bench::SilentHosts hosts{kHosts};
    bench::ProgramFolder folder{hosts, kRunningTasks, kFinishedTasks};
    std::unique_ptr<TLogoAppForm> window;

    // Opens the window and processes events until its Running list has
    // painted; the seconds it took, or a negative value on a time-out.
    double OpenAndShow() {
        const auto begin = Clock::now();
        window = std::make_unique<TLogoAppForm>(DesktopWindowContext(folder.Path()),
                                                folder.Prompter(), std::vector<std::string>{});
        PaintWatch watch(window->ListRunning().viewport());
        window->ShowAtStart();
        if (!WaitFor([&] { return watch.painted; }))
            return -1;
        return SecondsSince(begin);
    }

    // The window open and settled: the start-up delay's and the scheduler's
    // timers would start tasks in the middle of a measurement, so they are
    // stopped; the passes are run by the benchmarks.
    TLogoAppForm& Window() {
        if (!window) {
            OpenAndShow();
            window->GlobalSettings().SetMaxConnections(kMaxConnections);
        }
        window->AutostartDelayTimer().stop();
        window->findChild<QTimer*>("TimerOneMin")->stop();
        return *window;
    }

    int RunningRows() const {
        int count = 0;
        for (int row = 0; row < window->ListRunning().RowCount(); ++row)
            count += window->ListRunning().StateImageAt(row) == kStateRunning ? 1 : 0;
        return count;
    }
};

std::unique_ptr<Session> session;

void AddSpread(benchmark::internal::Benchmark* b) {
    b->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) {
            return *std::max_element(v.begin(), v.end());
        });
}

// Constructing the window (no splash), ShowAtStart and the events up to the
// first paint of the Running list. The window is closed (stopping nothing,
// writing the lists) outside the measurement.
void BM_StartUpToPaintedWindow(benchmark::State& state) {
    for (auto _ : state) {
        session->window.reset();
        const double seconds = session->OpenAndShow();
        if (seconds < 0) {
            state.SkipWithError("the window was not painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["rows"] = session->window->ListRunning().RowCount();
    state.counters["messages"] = static_cast<double>(session->folder.Prompter().messages.size());
    session->window.reset();
}
BENCHMARK(BM_StartUpToPaintedWindow)->Iterations(1)->Apply(AddSpread);

// Times one dispatch pass an iteration; the workers' calls are let in
// between passes.
void TimePasses(benchmark::State& state, TLogoAppForm& window) {
    for (auto _ : state) {
        const auto begin = Clock::now();
        window.ChkThreadsExecute();
        state.SetIterationTime(SecondsSince(begin));
        QCoreApplication::processEvents();
    }
}

// The 30-second timer's pass with nothing queued.
void BM_DispatchPassIdle(benchmark::State& state) {
    TLogoAppForm& window = session->Window();
    if (window.QueueCount() != 0 || window.ThreadCount() != 0) {
        state.SkipWithError("tasks are queued or running");
        return;
    }
    TimePasses(state, window);
}
BENCHMARK(BM_DispatchPassIdle)->Apply(AddSpread);

// Run on every row (Ctrl+A, Run): queues every enabled task and hands
// kMaxConnections of them to workers. Each repetition first stops them all.
void BM_RunAll(benchmark::State& state) {
    TLogoAppForm& window = session->Window();
    for (auto _ : state) {
        if (window.TasksActive()) {
            window.ListRunning().selectAll();
            window.Running().DownlPauseExecute();
        }
        window.ListRunning().selectAll();
        const auto begin = Clock::now();
        window.Running().DownlPlayExecute();
        state.SetIterationTime(SecondsSince(begin));
        if (!WaitFor([&] { return session->RunningRows() == kMaxConnections; })) {
            state.SkipWithError("the workers did not start");
            break;
        }
    }
    state.counters["queued"] = window.QueueCount();
}
BENCHMARK(BM_RunAll)->Iterations(1)->Apply(AddSpread);

// The pass in the steady state after Run on every row: kMaxConnections
// workers connected and waiting for an answer, the rest queued.
void BM_DispatchPassAllQueued(benchmark::State& state) {
    TLogoAppForm& window = session->Window();
    if (window.ThreadCount() != kMaxConnections || session->RunningRows() != kMaxConnections) {
        state.SkipWithError("BM_RunAll did not leave every task started");
        return;
    }
    TimePasses(state, window);
    state.counters["threads"] = window.ThreadCount();
    state.counters["queued"] = window.QueueCount();
}
BENCHMARK(BM_DispatchPassAllQueued)->Apply(AddSpread);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    session = std::make_unique<Session>();
    benchmark::RunSpecifiedBenchmarks();
    // Stops the workers and writes the lists.
    const auto begin = Clock::now();
    session->window.reset();
    std::fprintf(stderr, "window closed in %.0f ms\n", SecondsSince(begin) * 1000);
    session.reset();
    benchmark::Shutdown();
    return 0;
}
