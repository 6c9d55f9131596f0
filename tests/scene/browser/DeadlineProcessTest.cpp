// The browser's runner: a program that outlives its deadline is ended, and nothing it started
// outlives the run, whether it stayed in the program's group or left for a session of its own.
#include "tests/scene/browser/DeadlineProcess.h"

#include "tests/shared/TempFolder.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The processes whose ids the program printed, one a line, that still exist.
std::vector<int> StillRunning(const std::string& output) {
    std::vector<int> out;
    std::istringstream lines(output);
    for (int pid = 0; lines >> pid;) {
        if (kill(pid, 0) == 0 || errno != ESRCH)
            out.push_back(pid);
    }
    return out;
}

TEST(DeadlineProcess, WhatTheProgramStartedEndsWithTheRun) {
    struct Case {
        const char* script;
        bool timesOut;
    };
    const Case cases[] = {
        // A helper in the program's group, the program itself hanging past the deadline.
        {"sleep 30 & echo $!; sleep 30", true},
        // A helper in a session of its own, left behind by a program that ends at once.
        {"setsid sleep 30 & echo $!; sleep 0.2", false},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const auto started = std::chrono::steady_clock::now();
        const browsertest::ProcessRun run =
            browsertest::RunWithDeadline({"sh", "-c", c.script}, folder.path(), folder / "stderr.txt", 2s);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << c.script;
        ASSERT_TRUE(run.started) << run.failure;
        EXPECT_EQ(run.timedOut, c.timesOut) << c.script;
        EXPECT_EQ(run.exitCode, c.timesOut ? -1 : 0) << c.script;
        ASSERT_FALSE(run.output.empty()) << c.script;
        EXPECT_EQ(StillRunning(run.output), std::vector<int>{}) << c.script;
    }
}

} // namespace
