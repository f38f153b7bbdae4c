#include "base/RunControl.h"

#include <gtest/gtest.h>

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
    for (const bool goOn : {true, false}) {
        RunControl control;
        control.pause();
        std::thread answer([&control, goOn] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            goOn ? control.resume() : control.stop();
        });
        EXPECT_EQ(control.waitWhilePaused(), goOn);
        EXPECT_NE(control.state(), RunState::Paused);
        answer.join();
    }
}

}  // namespace
