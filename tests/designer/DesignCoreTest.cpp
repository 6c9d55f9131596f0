#include "designer/DesignCore.h"

#include "designer/DesignerCommands.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

using ChildProgram::Announced;
using ChildProgram::Started;

// Processes as a list of what was asked, in order; windows belong to the processes the test says.
struct FakeProcesses : ChildProgram::Processes {
    bool exists = true;
    std::uint32_t nextId = 100;
    std::map<std::uintptr_t, std::uint32_t> windowOwner;
    std::vector<std::string> calls;

    bool programExists(const std::string&) override { return exists; }
    std::uint32_t start(const std::string& program, const std::string& parameters) override {
        calls.push_back("start " + program + " " + parameters);
        return nextId++;
    }
    void end(std::uint32_t processId) override { calls.push_back("end " + std::to_string(processId)); }
    std::uint32_t processOfWindow(std::uintptr_t window) override {
        const auto owner = windowOwner.find(window);
        return owner == windowOwner.end() ? 0 : owner->second;
    }
};

// The sending thread's queue, left undrained: what a post hands over, nothing sent while the
// caller waits.
struct QueuedPosts : DesignCore::CommandPoster {
    std::vector<std::pair<std::uintptr_t, std::string>> posted;
    void post(std::uintptr_t window, std::string text) override { posted.emplace_back(window, std::move(text)); }
};

class DesignCoreTest : public ::testing::Test {
protected:
    FakeProcesses processes;
    QueuedPosts posts;
};

TEST_F(DesignCoreTest, CommandsWaitForTheRenderersWindowThenLeaveInOrder) {
    DesignCore::Renderer renderer(processes, posts);
    EXPECT_EQ(renderer.send("particle1.speed:1"), DesignCore::Sent::Dropped); // nothing runs yet
    ASSERT_EQ(renderer.restart(R"(C:\App\Quellon\Quellon.exe)", "args"), Started::Yes);
    EXPECT_EQ(renderer.send("particle1.speed:2"), DesignCore::Sent::Dropped); // not announced yet
    processes.windowOwner[65794] = 100;
    ASSERT_EQ(renderer.coreHandle("0:65794"), Announced::Taken);
    EXPECT_EQ(renderer.window(), 65794u);

    std::vector<std::pair<std::uintptr_t, std::string>> expected;
    for (int i = 0; i < 200; ++i) {
        const std::string text = DesignerCommands::PropertyChanged("particle1", "speed", std::to_string(i));
        EXPECT_EQ(renderer.send(text), DesignCore::Sent::Queued);
        expected.emplace_back(65794, text);
    }
    EXPECT_EQ(posts.posted, expected);
}

TEST_F(DesignCoreTest, ARestartEndsTheOldRendererByItsIdBeforeStartingTheNext) {
    DesignCore::Renderer renderer(processes, posts);
    renderer.restart("Quellon.exe", "first");
    processes.windowOwner[500] = 100;
    ASSERT_EQ(renderer.coreHandle("0:500"), Announced::Taken);

    renderer.restart("Quellon.exe", "second");
    EXPECT_EQ(processes.calls, (std::vector<std::string>{"start Quellon.exe first", "end 100", "start Quellon.exe second"}));
    EXPECT_EQ(renderer.window(), 0u);
    EXPECT_EQ(renderer.send("reload"), DesignCore::Sent::Dropped);

    // A late hello of the ended renderer is not the new one's window.
    EXPECT_EQ(renderer.coreHandle("0:500"), Announced::NotItsWindow);
    EXPECT_EQ(renderer.send("reload"), DesignCore::Sent::Dropped);
    processes.windowOwner[600] = 101;
    EXPECT_EQ(renderer.coreHandle("2:600"), Announced::Taken); // any monitor index
    EXPECT_EQ(renderer.send("reload"), DesignCore::Sent::Queued);
    EXPECT_EQ(posts.posted.back(), (std::pair<std::uintptr_t, std::string>{600, "reload"}));
}

TEST_F(DesignCoreTest, ARendererThatNeverReportedIsStillEndedWithTheHost) {
    {
        DesignCore::Renderer renderer(processes, posts);
        renderer.restart("Quellon.exe", "");
    }
    EXPECT_EQ(processes.calls.back(), "end 100");
}

TEST_F(DesignCoreTest, BadHellosKeepTheKnownWindow) {
    DesignCore::Renderer renderer(processes, posts);
    EXPECT_EQ(renderer.coreHandle("0:42"), Announced::NotStarted);
    renderer.restart("Quellon.exe", "");
    processes.windowOwner[42] = 100;
    ASSERT_EQ(renderer.coreHandle("0:42"), Announced::Taken);
    for (const char* param : {"0:0", "0:-1", "0:abc", "65794", ""})
        EXPECT_EQ(renderer.coreHandle(param), Announced::NotAWindow) << param;
    EXPECT_EQ(renderer.coreHandle("0:77"), Announced::NotItsWindow); // no such window
    EXPECT_EQ(renderer.window(), 42u);
}

TEST_F(DesignCoreTest, WithoutTheProgramNothingStartsAndCommandsAreDropped) {
    processes.exists = false;
    DesignCore::Renderer renderer(processes, posts);
    EXPECT_EQ(renderer.restart("Quellon.exe", ""), Started::NoProgram);
    EXPECT_TRUE(processes.calls.empty());
    EXPECT_EQ(renderer.send("makePreview"), DesignCore::Sent::Dropped);
}

} // namespace
