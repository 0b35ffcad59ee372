// Timers: the manual clock that window tests advance, and the Qt clock of the program.

#include "support_qt/Failures.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/qt/QtClock.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Runs the event loop until the condition holds or five seconds pass.
bool WaitFor(const std::function<bool()>& condition) {
    // Real time, not the manual clock: the limit must run out even when no timer fires. qWait
    // handles events while it waits, which is what lets the Qt timers run at all.
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition() && elapsed.elapsed() < 5000) QTest::qWait(1);
    // Asked once more after the loop, so a condition met in the last wait still counts.
    return condition();
}

} // namespace

TEST(ManualClock, FiresTimersWhenTheirTimeComes) {
    struct Case {
        const char* name;
        TimerKind kind;
        int interval;
        std::vector<std::int64_t> steps;
        std::vector<std::int64_t> firedAt;
    };
    const Case cases[] = {
        {"single shot, not yet due", TimerKind::SingleShot, 1000, {999}, {}},
        {"single shot, due exactly", TimerKind::SingleShot, 1000, {999, 1}, {1000}},
        {"single shot fires once", TimerKind::SingleShot, 1000, {5000}, {1000}},
        {"repeating, one long step",
         TimerKind::Repeating,
         3000,
         {12000},
         {3000, 6000, 9000, 12000}},
        {"repeating, small steps", TimerKind::Repeating, 3000, {2000, 2000, 2000}, {3000, 6000}},
        {"zero interval fires at once", TimerKind::SingleShot, 0, {0}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        std::vector<std::int64_t> fired;
        // The timer comes from CurrentClock but is moved by clock, so a ManualClock must become
        // the current one when it is built. The handler records Now at the moment it fires: one
        // step of 12000 over an interval of 3000 gives 3000, 6000, 9000 and 12000, not 12000 four
        // times.
        auto timer = CurrentClock().CreateTimer(c.kind, [&] { fired.push_back(clock.Now()); });
        timer->Start(c.interval);
        EXPECT_TRUE(timer->IsActive());
        EXPECT_EQ(timer->Interval(), c.interval);
        for (std::int64_t step : c.steps) clock.Advance(step);
        EXPECT_EQ(fired, c.firedAt);
        // A repeating timer stays active; a single shot is active only until it has fired.
        EXPECT_EQ(timer->IsActive(), c.kind == TimerKind::Repeating || c.firedAt.empty());
    }
}

TEST(ManualClock, TimersFireInTimeOrderAndHandlersMayChangeThem) {
    ManualClock clock;
    std::vector<std::string> log;
    std::unique_ptr<Timer> splash, menu, farewell;
    // The splash ends at its fourth tick and starts a one-shot timer for the next step.
    int ticks = 0;
    // menu is still null here. It is captured by reference and must be set before Advance runs the
    // first handler.
    splash = clock.CreateTimer(TimerKind::Repeating, [&] {
        log.push_back("tick " + std::to_string(clock.Now()));
        if (++ticks == 4) {
            splash.reset(); // destroyed inside its own handler
            // Counted from the tick being handled, not from the end of the step: started at 12000,
            // it fires at 13000 within the same Advance.
            menu->Start(1000);
        }
    });
    menu = clock.CreateTimer(TimerKind::SingleShot,
                             [&] { log.push_back("menu " + std::to_string(clock.Now())); });
    farewell = clock.CreateTimer(TimerKind::SingleShot, [&] { log.push_back("never"); });
    splash->Start(3000);
    // Due at 2000, ahead of the first splash tick, so "never" would head the log if Stop had no
    // effect.
    farewell->Start(2000);
    farewell->Stop();
    EXPECT_FALSE(farewell->IsActive());

    clock.Advance(60000);
    EXPECT_EQ(log, (std::vector<std::string>{"tick 3000", "tick 6000", "tick 9000", "tick 12000",
                                             "menu 13000"}));
    EXPECT_EQ(clock.ActiveTimers(), 0u);
    // The clock goes to the end of the step even though the last timer fired at 13000.
    EXPECT_EQ(clock.Now(), 60000);

    // Restarting counts from now.
    menu->Start(500);
    // The second Start replaces the first: due at 61000 instead of 60500, so nothing is logged by
    // 60999.
    menu->Start(1000);
    clock.Advance(999);
    EXPECT_EQ(log.size(), 5u);
    clock.Advance(1);
    EXPECT_EQ(log.back(), "menu 61000");
}

TEST(ManualClock, AFailingHandlerIsShownAndTheClockGoesOn) {
    ManualClock clock;
    ScriptedMessages messages(FailTest);
    messages.ExpectContaining("/jobs/X.tvl");
    int calls = 0;
    auto timer = clock.CreateTimer(TimerKind::Repeating, [&] {
        // The count goes up before the throw, so the failed call is included: ticks at 100, 200
        // and 300 make three.
        if (++calls == 1) throw IoError("/jobs/X.tvl", "lettura", "fine del file inattesa");
    });
    timer->Start(100);
    clock.Advance(300);
    EXPECT_EQ(calls, 3);
}

TEST(QtClock, TimersRunFromTheEventLoop) {
    qt::QtClock clock;
    int single = 0, repeating = 0;
    auto once = clock.CreateTimer(TimerKind::SingleShot, [&] { ++single; });
    auto often = clock.CreateTimer(TimerKind::Repeating, [&] { ++repeating; });
    once->Start(5);
    often->Start(5);
    EXPECT_TRUE(once->IsActive());
    EXPECT_EQ(often->Interval(), 5);
    ASSERT_TRUE(WaitFor([&] { return repeating >= 3; }));
    EXPECT_EQ(single, 1);
    EXPECT_FALSE(once->IsActive());
    often->Stop();
    // Read after Stop with no event handling in between. The 30 ms wait then covers six intervals
    // in which a timer still running would raise the count.
    const int stoppedAt = repeating;
    QTest::qWait(30);
    EXPECT_EQ(repeating, stoppedAt);
}

TEST(QtClock, AHandlerMayDestroyItsTimerAndErrorsStayOutOfTheEventLoop) {
    ScriptedMessages messages(FailTest);
    messages.ExpectContaining("guasto");
    qt::QtClock clock;
    std::unique_ptr<Timer> timer;
    bool destroyed = false;
    timer = clock.CreateTimer(TimerKind::Repeating, [&] {
        timer.reset();
        // Set before the throw, or WaitFor would run to its five-second limit and fail.
        destroyed = true;
        throw std::runtime_error("guasto");
    });
    timer->Start(1);
    ASSERT_TRUE(WaitFor([&] { return destroyed; }));
    // Gives a timer that survived the reset, at 1 ms, time to fire again. Pending at 0 then shows
    // that the expected message was used up.
    QTest::qWait(10);
    EXPECT_EQ(messages.Pending(), 0u);
}
