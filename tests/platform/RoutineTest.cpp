/*
 * Steps an Engine by hand, one fixed time step at a time, and checks when coroutine routines
 * start, wait, nest, stop and fail. Routines, component hooks and destructors append lines to a
 * shared journal, so the order of its lines is the order of execution. Tests start routines on a
 * component, advance some frames, then compare what Take() returns. Since Take() also empties the
 * journal, a call with its result dropped discards the lines of the first step, which runs before
 * StartRoutine returns.
 */
#include "platform/Routine.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "tests/platform/EngineTestSupport.h"

namespace lumo {
namespace {

using Lines = std::vector<std::string>;
// Waits turn into frame numbers through this step: 0.1 s is 6 frames and 1 s is 60.
constexpr double kFrame = 1.0 / 60.0;

// Runs destructor side effects, to see that a stopped routine's frame is freed.
struct Guard {
    test::Journal* journal;
    std::string name;
    ~Guard() { journal->Add(name + " freed"); }
};

class Owner : public Component {
public:
    explicit Owner(test::Journal* j) : journal(j) {}
    void Update() override {
        if (logUpdate) journal->Add("update");
    }
    void LateUpdate() override {
        if (logUpdate) journal->Add("late");
    }

    // The name is taken by value because parameters are copied into the coroutine frame; a
    // reference to the caller's temporary would dangle after the first wait. The guard lives in
    // that frame too, so it reports both on a normal end and when a waiting routine is destroyed.
    // With a count of 0 the body finishes without ever suspending.
    Routine Steps(std::string name, int count) {
        Guard g{journal, name};
        for (int i = 0; i < count; ++i) {
            journal->Add(name + " " + std::to_string(i) + " @" + std::to_string(Time::frameCount()));
            co_await NextFrame();
        }
        journal->Add(name + " end @" + std::to_string(Time::frameCount()));
    }
    Routine Seconds(double s) {
        journal->Add("wait");
        co_await WaitForSeconds(s);
        journal->Add("woke @" + std::to_string(Time::frameCount()));
    }
    Routine Child(std::string name) {
        journal->Add(name + " in");
        co_await NextFrame();
        journal->Add(name + " out @" + std::to_string(Time::frameCount()));
    }
    Routine Parent() {
        journal->Add("parent starts");
        co_await Child("child");
        journal->Add("parent goes on @" + std::to_string(Time::frameCount()));
        co_await Child("second");
        journal->Add("parent ends");
    }

    test::Journal* journal;
    bool logUpdate = false;
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() {
        go = engine.CreateObject("Owner");
        owner = go->AddComponent<Owner>(&journal);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    test::Journal journal;  // outlives the engine, whose tear-down still reports
    Engine engine;
    // Plain pointers to what the engine created; neither may be used once the object has been
    // destroyed.
    GameObject* go;
    Owner* owner;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOnceAFrameAfterUpdate) {
    owner->logUpdate = true;
    owner->StartRoutine(owner->Steps("r", 2));
    EXPECT_EQ(journal.Take(), (Lines{"r 0 @0"}));
    Frames(3);
    // Frame 1 resumes the loop and frame 2 ends it, both between update and late. Frame 3 has only
    // the component's own lines, as the routine is gone.
    EXPECT_EQ(journal.Take(), (Lines{"update", "r 1 @1", "late", "update", "r end @2", "r freed", "late", "update",
                                     "late"}));
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    owner->StartRoutine(owner->Steps("a", 2));
    owner->StartRoutine(owner->Steps("b", 2));
    journal.Take();
    Frames(1);
    EXPECT_EQ(journal.Take(), (Lines{"a 1 @1", "b 1 @1"}));
}

// One engine per case, so no fixture (only one engine may exist at a time).
TEST(RoutineWaitTest, WaitForSecondsUsesScaledTime) {
    test::Journal journal;
    struct Case {
        double seconds, timeScale;
        int frame;
    };
    // At scale 0.5 a frame adds 1/120 s, so 0.1 s takes 12 frames instead of 6. A wait of zero
    // still costs one frame. Sixty additions of 1/60 need not give exactly 1.0, so the last case
    // also checks that rounding adds no extra frame.
    for (const Case c : {Case{0.1, 1, 6}, Case{0.0, 1, 1}, Case{0.1, 0.5, 12}, Case{1.0, 1, 60}}) {
        Engine e;
        auto* o = e.CreateObject("O")->AddComponent<Owner>(&journal);
        e.time().timeScale = c.timeScale;
        o->StartRoutine(o->Seconds(c.seconds));
        // Drops "wait"; otherwise the loop below, which runs until a line appears, would stop
        // before its first step.
        journal.Take();
        // The cap of 200 lies above the longest case, so a routine that never wakes fails the
        // comparison instead of hanging.
        for (int i = 0; i < 200 && journal.lines.empty(); ++i) e.Step(kFrame);
        EXPECT_EQ(journal.Take(), (Lines{"woke @" + std::to_string(c.frame)})) << c.seconds << " x" << c.timeScale;
    }
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    engine.time().timeScale = 0;
    // Arguments are passed as parameters, not captured: captures live in the lambda object, a
    // temporary gone at the end of this statement, while parameters are kept in the coroutine
    // frame.
    owner->StartRoutine([](test::Journal* j) -> Routine {
        co_await WaitForSecondsRealtime(0.05);
        j->Add("woke @" + std::to_string(Time::frameCount()));
    }(&journal));
    Frames(3);
    // 0.05 s is three steps of 1/60, so this wait counts unscaled step time and not the wall
    // clock.
    EXPECT_EQ(journal.Take(), (Lines{"woke @3"}));
}

TEST_F(RoutineTest, ConditionsAreCheckedFromTheNextFrame) {
    bool flag = true;
    owner->StartRoutine([](test::Journal* j, bool* f) -> Routine {
        co_await WaitUntil([f] { return *f; });
        j->Add("until @" + std::to_string(Time::frameCount()));
        co_await WaitWhile([f] { return *f; });
        j->Add("while @" + std::to_string(Time::frameCount()));
    }(&journal, &flag));
    EXPECT_TRUE(journal.Take().empty()) << "a condition that already holds still waits for the next frame";
    Frames(1);
    EXPECT_EQ(journal.Take(), (Lines{"until @1"}));
    Frames(3);
    EXPECT_TRUE(journal.Take().empty());
    flag = false;
    Frames(1);
    // The second wait began in frame 1 and held through frames 2 to 4; the flag changed before
    // frame 5.
    EXPECT_EQ(journal.Take(), (Lines{"while @5"}));
}

TEST_F(RoutineTest, EndOfFrameComesAfterLateUpdate) {
    owner->logUpdate = true;
    engine.onRender = [&] { journal.Add("render"); };
    owner->StartRoutine([](test::Journal* j) -> Routine {
        co_await WaitForEndOfFrame();
        j->Add("end of frame");
        // Awaited during the end-of-frame phase itself, this must last until the next frame's end
        // and not resume at once in the same phase.
        co_await WaitForEndOfFrame();
        j->Add("end of next frame");
    }(&journal));
    Frames(2);
    EXPECT_EQ(journal.Take(), (Lines{"update", "late", "render", "end of frame", "update", "late", "render",
                                     "end of next frame"}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsAsPartOfTheAwaitingOne) {
    owner->StartRoutine(owner->Parent());
    EXPECT_EQ(journal.Take(), (Lines{"parent starts", "child in"}));
    Frames(1);
    // The second child takes its first step in the very frame the first one ends, so chaining
    // awaited routines loses no frame.
    EXPECT_EQ(journal.Take(), (Lines{"child out @1", "parent goes on @1", "second in"}));
    Frames(1);
    EXPECT_EQ(journal.Take(), (Lines{"second out @2", "parent ends"}));
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, StoppingFreesTheRoutine) {
    RoutineHandle a = owner->StartRoutine(owner->Steps("a", 5));
    owner->StartRoutine(owner->Steps("b", 5));
    journal.Take();
    owner->StopRoutine(a);
    Frames(1);
    // Stopping prevents the next resume, but the frame is freed only during the following step,
    // here after "b" has run.
    EXPECT_EQ(journal.Take(), (Lines{"b 1 @1", "a freed"}));
    owner->StopAllRoutines();
    Frames(2);
    EXPECT_EQ(journal.Take(), (Lines{"b freed"}));
    EXPECT_EQ(engine.routineCount(), 0u);
    EXPECT_FALSE(owner->StartRoutine(owner->Steps("quick", 0))) << "a routine done in its first step has no handle";
}

TEST_F(RoutineTest, StoppingAllFromInsideEndsAtTheNextWait) {
    owner->StartRoutine([](Owner* o) -> Routine {
        o->journal->Add("before");
        // The routine stops itself while its own frame is executing, so that frame can't be
        // destroyed yet; the code runs on to the next co_await and is not resumed from there.
        o->StopAllRoutines();
        o->journal->Add("still running until it waits");
        co_await NextFrame();
        o->journal->Add("never");
    }(owner));
    Frames(2);
    EXPECT_EQ(journal.Take(), (Lines{"before", "still running until it waits"}));
}

TEST_F(RoutineTest, OwnerDestroyedOrDeactivatedMidWait) {
    owner->StartRoutine(owner->Steps("r", 100));
    journal.Take();
    engine.Destroy(go);
    Frames(1);
    EXPECT_EQ(journal.Take(), (Lines{"r freed"})) << "not resumed once its owner is being destroyed";

    GameObject* other = engine.CreateObject("Other");
    auto* o = other->AddComponent<Owner>(&journal);
    o->StartRoutine(o->Steps("s", 100));
    journal.Take();
    // Deactivating ends the routine for good and frees it, rather than pausing it.
    other->SetActive(false);
    Frames(1);
    EXPECT_EQ(journal.Take(), (Lines{"s freed"}));
    LogCapture log;
    EXPECT_FALSE(o->StartRoutine(o->Steps("t", 1)));
    EXPECT_TRUE(log.Contains("inactive or destroyed object \"Other\"")) << log.text();
}

TEST_F(RoutineTest, ARoutineThatStartsTheNextOneHandsOver) {
    // The turn cycle's pattern: a state routine ends by starting the next one.
    struct Machine : Component {
        test::Journal* j = nullptr;
        Routine A() {
            j->Add("A");
            co_await NextFrame();
            // Adds a routine while the engine is resuming this one. B's first step runs nested
            // inside the call, hence its line comes before "A ends".
            StartRoutine(B());
            j->Add("A ends");
        }
        Routine B() {
            j->Add("B first step");
            co_await NextFrame();
            j->Add("B second step");
        }
    };
    auto* m = engine.CreateObject("M")->AddComponent<Machine>();
    // Must be set before the start, since A writes to the journal in its first step.
    m->j = &journal;
    m->StartRoutine(m->A());
    Frames(2);
    EXPECT_EQ(journal.Take(), (Lines{"A", "B first step", "A ends", "B second step"}));
}

TEST_F(RoutineTest, AnErrorEndsOnlyThatRoutine) {
    LogCapture log;
    owner->StartRoutine([]() -> Routine {
        // Moves the throw out of StartRoutine and into the engine's step, where other routines are
        // still due.
        co_await NextFrame();
        throw std::runtime_error("broken step");
    }());
    owner->StartRoutine(owner->Steps("ok", 2));
    Frames(3);
    EXPECT_TRUE(log.Contains("a routine ended with an error: broken step")) << log.text();
    // "ok" was started after the failing routine, so its reaching the end shows that the exception
    // did not cut the frame short.
    EXPECT_EQ(journal.Take().back(), "ok freed");
    EXPECT_EQ(engine.routineCount(), 0u);
}

}  // namespace
}  // namespace lumo
