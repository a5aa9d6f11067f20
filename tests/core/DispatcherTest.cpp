// The dispatcher's rules without a window: real workers against a loopback
// server that takes connections and never answers, so that a task handed to
// a worker keeps running until it is stopped.
#include "core/PlainTaskLists.h"
#include "core/RepeatTime.h"
#include "engine/ProcessWide.h"
#include "store/FirstRunSettings.h"
#include "support/HttpFaultPeer.h"
#include "support/PeerProcess.h"
#include "support/TempDir.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <unistd.h>

namespace karvelo::test {
namespace {

using namespace std::chrono_literals;

// TDateTime counts days, so an hour is 1/24 and a minute 1/1440 of 1.0; the tests add these to
// whole-day values to set the clock.
constexpr double kHour = 1.0 / 24;
constexpr double kMinute = 1.0 / 1440;

// Each test gets a fresh temp home, a loopback listener that never answers, and a task list whose
// clock is the field now, so a test moves time just by assigning to now.
class Dispatcher : public ::testing::Test {
protected:
    TempDir home;
    // Socket of the silent listener, opened in the constructor and closed in the destructor.
    int silentPeer = -1;
    // Filled in by ListenOnLoopback and written into every task's address by Add.
    int silentPort = 0;
    // Midday of the current day: floor drops the hours of Now() and 12 * kHour adds twelve.
    TDateTime now = std::floor(karvelo::Now()) + 12 * kHour;
    // The clock lambda reads now on every call, so later assignments to now are what the
    // dispatcher sees.
    PlainTaskLists lists{[this] { return now; }};
    // Declared after lists because members are built in declaration order; declared earlier, this
    // reference would be taken from an object not yet built.
    TaskDispatcher& dispatcher = lists.Dispatcher();

    // The cache directory is pointed into the temp home before anything runs, so the code under
    // test writes its cache there and not under the user's home.
    Dispatcher() {
        ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        silentPeer = ListenOnLoopback(silentPort, 64);
        ApplyFirstRunSettings(lists.settings);
        // Online is process-wide; setting it here keeps a value left by an earlier test from
        // leaking in.
        Globals().Online = true;
    }
    ~Dispatcher() override {
        // Workers are stopped before the listener they are connected to is closed.
        dispatcher.Shutdown();
        ::close(silentPeer);
    }

    // A download from the silent server, on host (an address of this machine).
    TOptions& Add(const std::string& name, const std::string& host = "127.0.0.1") {
        auto task = std::make_unique<TOptions>();
        task->CopyFrom(&lists.settings);
        task->SetTaskType(TTaskType::tskDownload);
        task->SetWebAddress("http://" + host + ":" + std::to_string(silentPort) + "/" + name);
        task->SetSaveToFile((home / name).string());
        task->SetEnabled(true);
        // AddRunning takes ownership of the task and hands back a reference, usable until the
        // running list is cleared.
        return lists.AddRunning(std::move(task));
    }
    // The ChkThreadsExecute after the loop is the pass the tests rely on to hand out workers:
    // right after StartAll the first test finds ThreadCount at the limit and the rest of the tasks
    // in the queue.
    void StartAll() {
        for (TOptions* task : lists.Running())
            dispatcher.StartTask(*task);
        dispatcher.ChkThreadsExecute();
    }
    // Counts the tasks in the running list whose run state is state; an empty list gives 0.
    int Count(TRunState state) {
        int count = 0;
        for (TOptions* task : lists.Running())
            count += dispatcher.RunStateOf(*task) == state ? 1 : 0;
        return count;
    }
    bool Running(int n) {
        // Run states are checked between pumps of lists' events until exactly n tasks run or 10
        // seconds pass; false means the count was never reached.
        return lists.PumpUntil([&] { return Count(TRunState::Running) == n; }, 10s);
    }
};

TEST_F(Dispatcher, LimitOfConnectionsLeavesTheRestWaitingInTheQueue) {
    // Each case is {limit, tasks, running}, with running the smaller of limit and tasks: with a
    // limit of 2 and 5 tasks, 2 workers run and 3 tasks wait in the queue; with a limit of 4 and 2
    // tasks both run and the queue stays empty.
    const struct { int limit, tasks, running; } cases[] = {{2, 5, 2}, {1, 3, 1}, {4, 2, 2}};
    for (const auto& c : cases) {
        lists.settings.SetMaxConnections(c.limit);
        for (int i = 0; i < c.tasks; ++i)
            Add("t" + std::to_string(i));
        StartAll();
        EXPECT_EQ(dispatcher.ThreadCount(), c.running) << c.limit << "/" << c.tasks;
        EXPECT_EQ(dispatcher.QueueCount(), c.tasks - c.running);
        EXPECT_TRUE(Running(c.running));
        EXPECT_EQ(Count(TRunState::Waiting), c.tasks - c.running);

        // A worker that is stopped leaves its slot to the next queued task.
        if (c.tasks > c.running) {
            // Done only when some task is queued: the first running task found is stopped, must
            // turn stReady, and the next pass refills its slot, so for 2/5 the thread count stays
            // 2 while the queue drops from 3 to 2.
            for (TOptions* task : lists.Running())
                if (dispatcher.RunStateOf(*task) == TRunState::Running) {
                    dispatcher.StopTask(*task);
                    EXPECT_EQ(task->State(), TStanURL::stReady);
                    break;
                }
            dispatcher.ChkThreadsExecute();
            EXPECT_EQ(dispatcher.ThreadCount(), c.running);
            EXPECT_EQ(dispatcher.QueueCount(), c.tasks - c.running - 1);
        }
        // Shut down and emptied so the next case starts with no worker and no task.
        dispatcher.Shutdown();
        lists.Clear(TaskListKind::Running);
    }
}

// Used-up dial rounds end the work only while the machine is still offline:
// a dial that connected (or "Dial by Modem...", which counts one round) must
// not stop the downloads it was made for.
TEST_F(Dispatcher, UsedUpDialRoundsEndWorkOnlyWhileOffline) {
    // Each case is {online, rounds, ends}: only an offline machine with a round used up loses its
    // worker; online with 1 or 2 rounds keeps it, and offline with 0 rounds keeps it too.
    const struct {
        bool online;
        int rounds;
        bool ends;
    } cases[] = {{true, 1, false}, {true, 2, false}, {false, 1, true}, {false, 0, false}};
    for (const auto& c : cases) {
        // Reset at the top of each case because the previous case left its own values in these
        // globals.
        Globals().Online = true;
        Globals().DialRounds = 0;
        TOptions& task = Add("dial");
        StartAll();
        ASSERT_TRUE(Running(1));

        // Online state and rounds change only once the task runs, so the following
        // ChkThreadsExecute judges a live worker.
        Globals().Online = c.online;
        Globals().DialRounds = c.rounds;
        dispatcher.ChkThreadsExecute();
        const std::string label = std::to_string(c.online) + "/" + std::to_string(c.rounds);
        EXPECT_EQ(dispatcher.ThreadCount(), c.ends ? 0 : 1) << label;
        EXPECT_EQ(dispatcher.RunStateOf(task) == TRunState::Running, !c.ends) << label;
        dispatcher.Shutdown();
        lists.Clear(TaskListKind::Running);
    }
    // Restored for any later test in the same process, since these globals outlive the fixture.
    Globals().Online = true;
    Globals().DialRounds = 0;
}

// Three workers run, one per task; after the limit drops to 1 the next pass keeps only the
// tpHigher task running and puts the tpLower and tpLowest ones back in the queue as stWaiting with
// the status Waiting.
TEST_F(Dispatcher, LoweringTheLimitRequeuesTheLowestPriorityValues) {
    lists.settings.SetMaxConnections(3);
    TOptions& high = Add("high");
    TOptions& low = Add("low");
    TOptions& normal = Add("normal");
    high.SetPriority(TThreadPriority::tpHigher);
    low.SetPriority(TThreadPriority::tpLowest);
    normal.SetPriority(TThreadPriority::tpLower);
    StartAll();
    ASSERT_TRUE(Running(3));

    lists.settings.SetMaxConnections(1);
    dispatcher.ChkThreadsExecute();
    EXPECT_EQ(dispatcher.ThreadCount(), 1);
    EXPECT_EQ(dispatcher.QueueCount(), 2);
    EXPECT_EQ(dispatcher.RunStateOf(high), TRunState::Running);
    for (TOptions* task : {&low, &normal}) {
        EXPECT_EQ(task->State(), TStanURL::stWaiting);
        EXPECT_EQ(task->Status(), "Waiting");
    }
}

TEST_F(Dispatcher, SmallerPriorityValuesAreHandedAWorkerFirst) {
    lists.settings.SetMaxConnections(1);
    // Each case adds two tasks with one worker allowed and names by index which gets it: in the
    // first case the second task, set tpLowest, wins over the tpHigher one added before it, and in
    // the other two the first task wins, so the order of adding does not decide.
    const struct {
        TThreadPriority first, second;
        int runs; // which of the two gets the only worker
    } cases[] = {
        {TThreadPriority::tpHigher, TThreadPriority::tpLowest, 1},
        {TThreadPriority::tpLowest, TThreadPriority::tpHigher, 0},
        {TThreadPriority::tpLower, TThreadPriority::tpHigher, 0},
    };
    for (const auto& c : cases) {
        // Add returns references, so these pointers stay valid until the running list is cleared
        // at the end of the case.
        TOptions* tasks[] = {&Add("first"), &Add("second")};
        tasks[0]->SetPriority(c.first);
        tasks[1]->SetPriority(c.second);
        StartAll();
        EXPECT_EQ(dispatcher.RunStateOf(*tasks[c.runs]), TRunState::Running);
        EXPECT_EQ(dispatcher.RunStateOf(*tasks[1 - c.runs]), TRunState::Waiting);
        dispatcher.Shutdown();
        lists.Clear(TaskListKind::Running);
    }
}

// Two workers for one host with one connection allowed per host: the second
// waits for the first; a worker for another host does not.
TEST_F(Dispatcher, PerHostLimitHoldsBackOnlyTheSameHost) {
    // A 100000-byte file in the temp home for the slow peer to serve.
    home.Write("file.bin", std::string(100000, 'x'));
    HttpFaultPeer slow(home.path()); // answers the check, then sends the file slowly
    ASSERT_TRUE(slow.Started());
    // One HTTP connection allowed per host.
    lists.settings.SetHttpMaxConnections(1);
    const std::string path = ":" + std::to_string(slow.Port()) + "/trickle/2000/file.bin";
    for (const char* host : {"127.0.0.1", "127.0.0.1", "localhost"}) {
        TOptions& task = Add(host);
        task.SetWebAddress(std::string("http://") + host + path);
    }
    // The third task added, the localhost one.
    TOptions& other = *lists.Running()[2];
    StartAll();
    const std::string waiting =
        "Connection count with 127.0.0.1 is too large. Waiting for other tasks to finish.";
    const auto sameHostWaiting = [&] {
        return (lists.Running()[0]->Status() == waiting) +
               (lists.Running()[1]->Status() == waiting);
    };
    // Exactly one of the same-host pair waits while the other holds the single connection.
    EXPECT_TRUE(lists.PumpUntil([&] { return sameHostWaiting() == 1; }, 10s));
    EXPECT_TRUE(
        lists.PumpUntil([&] { return other.Status().starts_with("1/10 Downloading"); }, 10s))
        << other.Status();
    // Still exactly one once the localhost task is downloading, so the other host neither waited
    // nor freed the slot.
    EXPECT_EQ(sameHostWaiting(), 1) << "one of the two still waits";
}

TEST_F(Dispatcher, QuietHoursHoldATaskBackUntilTheyEnd) {
    // Quiet hours from 22:00 to 06:00, crossing midnight.
    lists.settings.SetUseNotBetween(true);
    lists.settings.SetNot1Between(22 * kHour);
    lists.settings.SetNotBetween2(6 * kHour);
    const TDateTime day = std::floor(now);
    TOptions& task = Add("night");
    dispatcher.SetStartingUp(false);

    // 23:30 is inside the quiet hours: the task is held back as stWaiting but not queued, and
    // NextStartOf reports it not due.
    now = day + 23.5 * kHour;
    dispatcher.StartTask(task);
    EXPECT_EQ(task.State(), TStanURL::stWaiting) << "held back";
    EXPECT_EQ(dispatcher.QueueCount(), 0) << "not queued";
    EXPECT_EQ(dispatcher.NextStartOf(task, now), TaskDispatcher::kNotDue);

    const struct {
        double at;
        bool queued;
    } ticks[] = {{1 * kHour, false}, {6 * kHour, false}, {6 * kHour + kMinute, true}};
    for (const auto& tick : ticks) {
        // day + 1 moves into the next day; tick.at is the time of day.
        now = day + 1 + tick.at;
        dispatcher.TimerOneMinTimer();
        // The label shows the tick in hours, tick.at * 24.
        EXPECT_EQ(dispatcher.QueueCount(), tick.queued ? 1 : 0) << tick.at * 24;
    }
    // Queued is not yet running: this pass hands the task its worker.
    dispatcher.ChkThreadsExecute();
    EXPECT_TRUE(Running(1));
}

TEST_F(Dispatcher, AFinishedSearchRepeatsUnlessItRetriesOnlyUntilItFindsSomething) {
    // Each case is {type, repeat, retryNotFound, hits, repeats}: a search or MP3 search with
    // repeating on repeats whatever it found unless retryNotFound is set, and then only with no
    // hits (0 hits repeats, 2 do not); with repeating off, or for a download, it does not repeat.
    const struct {
        TTaskType type;
        bool repeat, retryNotFound;
        int hits;
        bool repeats;
    } cases[] = {
        {TTaskType::tskSearch, true, false, 3, true},
        {TTaskType::tskMP3Search, true, false, 0, true},
        {TTaskType::tskSearch, true, true, 0, true},
        {TTaskType::tskSearch, true, true, 2, false},
        {TTaskType::tskSearch, false, false, 0, false},
        {TTaskType::tskDownload, true, false, 0, false},
    };
    for (const auto& c : cases) {
        TOptions task;
        task.SetTaskType(c.type);
        task.SetUseRepeatEvery(c.repeat);
        task.SetRetryNotFoundSearch(c.retryNotFound);
        // Each hit is an alternative address added to the task.
        for (int i = 0; i < c.hits; ++i)
            task.AltAdresses().Add().SetServer("ftp://hit.example/" + std::to_string(i));
        EXPECT_EQ(RepeatsAfterFinish(task), c.repeats)
            << static_cast<int>(c.type) << c.repeat << c.retryNotFound << c.hits;
    }
}

// A view that, when the first task it is told about becomes ready, has
// another task complete: as a worker ending at that moment would.
class CompletingLists : public PlainTaskLists {
public:
    // The task to finish; cleared after its one use so the move happens only once.
    TOptions* completes = nullptr;
    // On the first Ready report for a task other than completes, moves completes to the finished
    // list in the middle of whatever call made that report.
    void RunStateChanged(TOptions& task, TRunState state) override {
        if (completes && state == TRunState::Ready && &task != completes) {
            Dispatcher().MoveToFinished(*completes);
            completes = nullptr;
        }
    }
};

// Four tasks run against a silent listener; while StopEveryTask stops them, a Ready report moves b
// to the finished list, and the test checks that each of the other three was still stopped.
TEST(DispatcherStopEveryTask, ATaskCompletingMeanwhileMakesNoOtherOneBeSkipped) {
    TempDir home;
    ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    int port = 0;
    // port is filled in by ListenOnLoopback.
    const int peer = ListenOnLoopback(port, 16);
    Globals().Online = true;
    {
        CompletingLists lists;
        ApplyFirstRunSettings(lists.settings);
        for (const char* name : {"a", "b", "c", "d"}) {
            auto task = std::make_unique<TOptions>();
            task->CopyFrom(&lists.settings);
            task->SetTaskType(TTaskType::tskDownload);
            task->SetWebAddress("http://127.0.0.1:" + std::to_string(port) + "/" + name);
            task->SetSaveToFile((home / name).string());
            task->SetEnabled(true);
            lists.Dispatcher().StartTask(lists.AddRunning(std::move(task)));
        }
        lists.Dispatcher().ChkThreadsExecute();
        // The rest of the test needs all four running at once, so it stops here otherwise.
        ASSERT_EQ(lists.Dispatcher().ThreadCount(), 4);
        TOptions* b = lists.Running()[1];
        // Armed only now, so only Ready reports made during StopEveryTask can trigger the move.
        lists.completes = b;

        lists.Dispatcher().StopEveryTask();
        EXPECT_EQ(lists.Dispatcher().ThreadCount(), 0) << "every task stopped";
        EXPECT_FALSE(lists.Dispatcher().TasksActive());
        // b has left the running list, so the tasks checked below are a, c and d.
        ASSERT_EQ(lists.Finished().size(), 1u);
        EXPECT_EQ(lists.Finished()[0], b) << "the completed task is finished";
        for (const TOptions* task : lists.Running())
            EXPECT_EQ(task->State(), TStanURL::stReady) << task->WebAddress();
    }
    ::close(peer);
}

} // namespace
} // namespace karvelo::test
