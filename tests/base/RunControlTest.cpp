/*
 * Checks the switch by which one thread pauses, resumes or stops the work of another. The worker
 * either asks waitWhilePaused() between pieces of work or hands each piece to runStep(); both
 * return false once a stop is requested.
 */
#include "base/RunControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(RunControl, GoesOnOnlyWhenRunning)
{
    RunControl control;
    EXPECT_EQ(control.state(), RunState::Running);
    EXPECT_TRUE(control.waitWhilePaused());
    control.stop();
    EXPECT_FALSE(control.waitWhilePaused());
    EXPECT_EQ(control.state(), RunState::Stopping);  // the request stays until the owner clears it
    control.resume();
    EXPECT_TRUE(control.waitWhilePaused());
}

TEST(RunControl, PausedWorkerWaitsForTheAnswer)
{
    // Both answers must wake the waiting worker; only the returned value tells them apart.
    for (const bool goOn : {true, false}) {
        RunControl control;
        control.pause();
        std::thread answer([&control, goOn] {
            // Gives the main thread time to be waiting before the answer comes.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            goOn ? control.resume() : control.stop();
        });
        EXPECT_EQ(control.waitWhilePaused(), goOn);
        EXPECT_NE(control.state(), RunState::Paused);
        answer.join();
    }
}

// A step in progress finishes before pause() returns; while paused no step
// runs, and after a stop none does.
TEST(RunControl, StepsNeverOverlapAPauseOrFollowAStop)
{
    RunControl control;
    std::atomic<bool> inStep{false};
    std::atomic<int> steps{0};
    std::thread worker([&] {
        // The step is done within the condition, so the loop's body stays empty.
        while (control.runStep([&] {
            inStep = true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ++steps;
            inStep = false;
        })) {
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    control.pause();
    EXPECT_FALSE(inStep);
    const int stepsAtPause = steps;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(steps, stepsAtPause);
    control.stop();
    // Returns only if the stop also wakes a paused worker, whose runStep() then gives false and
    // ends its loop.
    worker.join();
    EXPECT_EQ(steps, stepsAtPause);
    EXPECT_FALSE(control.runStep([&] { ++steps; }));
    EXPECT_EQ(steps, stepsAtPause);
}

}  // namespace
