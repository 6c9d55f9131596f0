/*
 * Tests the shell-facing parts of Win::KSystem: mapping names to paths, shortcut command words,
 * starting programs, and screen, disk and version queries. Confirmations and system-wide actions
 * go through a SystemActions object. The fixture installs a RecordingActions with SetSystemActions
 * before each test and removes it after, so such actions become text lines rather than real
 * shutdowns or locks. Started programs are recorder exes whose "start" event reports their
 * arguments and working folder. Some calls run on the ShellWorker, so those tests wait for it to
 * go idle before counting starts.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/FileIO.h"
#include "shared/KLang.h"
#include "shared/KPath.h"
#include "tests/shared/win/RecorderFixture.h"
#include "shared/win/KSystem.h"
#include "shared/win/SerialWorker.h"

#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Win::KSystem;
using RecorderFixture::Event;
using RecorderFixture::RecorderFolder;

namespace {

// Answers every question with `answer` and records each call as one line.
class RecordingActions : public SystemActions {
public:
    // Records the question and returns answer, so a test can take either the yes or the no branch.
    bool Confirm(std::string_view question) override {
        record("confirm " + std::string(question));
        return answer;
    }
    // Recorded as "open <program> [<parameters>] <showCmd>", the form the expected lines use.
    void OpenProgram(std::string_view program, std::string_view parameters, int showCmd) override {
        record("open " + std::string(program) + " [" + std::string(parameters) + "] " +
               std::to_string(showCmd));
    }
    void BroadcastMonitorPower(int value) override { record("monitor " + std::to_string(value)); }
    void LockWorkStation() override { record("lock"); }
    void ShowShutdownDialog() override { record("shutdown dialog"); }
    void ToggleDesktop() override { record("toggle desktop"); }

    // Returns a copy taken under the lock, since calls may be recorded from a worker thread while
    // the test reads.
    std::vector<std::string> calls() {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    // Waits until at least `count` calls arrived (from another thread).
    std::vector<std::string> waitCalls(std::size_t count) {
        // Polls at most 250 times at 20 ms, about 5 s, and returns whatever has arrived, possibly
        // fewer than count.
        for (int i = 0; i < 250 && calls().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return calls();
    }

    // Confirm reads this at call time, so set it before the action runs.
    bool answer = true;

private:
    void record(std::string call) {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

class KSystemShell : public testing::Test {
protected:
    // TearDown clears the setting, so it never outlives the fixture's member.
    void SetUp() override { SetSystemActions(&actions); }
    void TearDown() override { SetSystemActions(nullptr); }
    RecordingActions actions;
};

using Calls = std::vector<std::string>;

// Returns everything before the last backslash; a path without one comes back whole, since substr
// with npos takes all.
std::string FolderOf(const std::string& path) {
    return path.substr(0, path.find_last_of('\\'));
}

} // namespace

// Names match regardless of case and surrounding blanks, in English or Chinese. An empty name
// gives the same string as "my computer", and special names map to a shell folder string or a
// system program. http, ftp and www addresses pass through unchanged, and an existing file maps to
// itself. Anything else gives an empty string.
TEST_F(KSystemShell, RealPathOfSpecialNamesAddressesAndFiles) {
    TempFolder folder;
    const std::string file = folder / "target.txt";
    // The file must exist, because only existing files map to themselves.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "x"));
    const std::string computer = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {"", computer},
        {"  my computer ", computer},
        {"电脑", computer},
        {"HOME", computer},
        {"Pictures", KPath::MyPicturePath},
        {"video", KPath::MyVideodPath},
        {"Downloads", KPath::MyDownloadPath},
        {"Music", KPath::MyMusicPath},
        {"Desktop", KPath::DesktopPath},
        {"recycle bin", "::{645FF040-5081-101B-9F08-00AA002F954E}"},
        {"回收站", "::{645FF040-5081-101B-9F08-00AA002F954E}"},
        {"我的文档", "::{450D8FBA-AD25-11D0-98A8-0800361B1103}"},
        {"Network", "::{208D2C60-3AEA-1069-A2D7-08002B30309D}"},
        {"ControlPanel", KPath::systemDisk + "windows\\system32\\control.exe"},
        {"OpenRasLink", KPath::systemDisk + "Windows\\system32\\Rasphone.exe"},
        {"CALC", KPath::SystemPath + "calc.exe"},
        {"画图", KPath::SystemPath + "mspaint.exe"},
        {"notepad", KPath::systemDisk + "windows/notepad.exe"},
        {"TaskMgr", KPath::SystemPath + "taskmgr.exe"},
        {"HTTP://example.org/a b", "HTTP://example.org/a b"},
        {"ftp://host/file", "ftp://host/file"},
        {"WWW.example.org", "WWW.example.org"},
        {"https://example.org", ""}, // not one of the address prefixes, and no file
        {file, file},
        {folder.path(), ""}, // a folder is not a file
        {folder / "missing.txt", ""},
        {"Shutdown", ""},
    };
    // The name is streamed with each failure to tell the cases apart.
    for (const auto& c : cases)
        EXPECT_EQ(KGetRealPath(c.name), c.expected) << c.name;
}

TEST_F(KSystemShell, BrowserNamesGiveASearchPagePerLanguage) {
    // The language is switched only around the two calls and restored right after, so later calls
    // and tests see the original one.
    const std::string savedLang = KLang::LangName;
    KLang::LangName = "en";
    const std::string other = KGetRealPath("Browser");
    KLang::LangName = "zh_CN";
    const std::string chinese = KGetRealPath("ie");
    KLang::LangName = savedLang;
    // Both languages must give an https page, and different pages.
    EXPECT_TRUE(other.starts_with("https://")) << other;
    EXPECT_TRUE(chinese.starts_with("https://")) << chinese;
    EXPECT_NE(other, chinese);
    // "Internet Explorer" and "browser" are aliases for the same page under the restored language.
    EXPECT_EQ(KGetRealPath("Internet Explorer"), KGetRealPath("browser"));
}

// Power words (shutdown, restart, logout, sleep) ask first and open a program only on yes;
// monitor, lock, dialog and desktop words act without asking. Shutdown and restart turn the
// trimmed parameter into the -t seconds, or "00" when it is empty: "60" gives "-s -t 60" and " 5 "
// gives "-r -t 5". Sleep always opens hidden (0), while the others use the given show value, which
// is 1 for SW_SHOWNORMAL.
TEST_F(KSystemShell, CommandWordsAskFirstAndActOnlyOnOk) {
    const int show = SW_SHOWNORMAL;
    const struct {
        std::string word;
        std::string parameter;
        bool answer;
        Calls expected;
    } cases[] = {
        {"SHUTDOWN", "60", true, {"confirm Confirm Shutdown?", "open shutdown.exe [-s -t 60] 1"}},
        {"SHUTDOWN", "60", false, {"confirm Confirm Shutdown?"}},
        {"Shutdown", "", true, {"confirm Confirm Shutdown?", "open shutdown.exe [-s -t 00] 1"}},
        {"Restart", "", true, {"confirm Confirm Restart?", "open shutdown.exe [-r -t 00] 1"}},
        {" restart ", " 5 ", true, {"confirm Confirm Restart?", "open shutdown.exe [-r -t 5] 1"}},
        {"Restart", "", false, {"confirm Confirm Restart?"}},
        {"Logout", "", true, {"confirm Confirm Logout?", "open shutdown.exe [-L] 1"}},
        {"Logout", "", false, {"confirm Confirm Logout?"}},
        {"sleep", "", true, {"confirm Confirm Sleep?", "open RunDLL32.exe [powrprof.dll,SetSuspendState] 0"}},
        {"Sleep", "", false, {"confirm Confirm Sleep?"}},
        {"CloseMonitor", "0", true, {"monitor 1", "monitor 2"}},
        {"close monitor", "", true, {"monitor 1", "monitor 2"}},
        {"LockWorkStation", "", true, {"lock"}},
        {"Lock Computer", "", true, {"lock"}},
        {"Shutdown Dialog", "", true, {"shutdown dialog"}},
        {"showdesktop", "", true, {"toggle desktop"}},
        {"显示桌面", "", true, {"toggle desktop"}},
        // Not a command word: opened as an ordinary target, which fails without a word.
        {"Run", "", true, {}},
        {"NoSuchTarget", "", true, {}},
    };
    // Each case gets a fresh recorder so its calls are checked alone; the fixture's TearDown
    // clears the setting after the loop.
    for (const auto& c : cases) {
        RecordingActions recorder;
        recorder.answer = c.answer;
        SetSystemActions(&recorder);
        OpenShortcut(c.word, c.parameter, "", show);
        EXPECT_EQ(recorder.calls(), c.expected) << c.word << " / " << c.parameter << " / " << c.answer;
    }
}

TEST_F(KSystemShell, CloseMonitorWithADelayPowersDownLater) {
    // Nothing may be recorded on return; the two monitor calls follow after the 0.2 delay, in this
    // order.
    CloseMonitor(0.2);
    EXPECT_TRUE(actions.calls().empty());
    EXPECT_EQ(actions.waitCalls(2), (Calls{"monitor 1", "monitor 2"}));
}

TEST_F(KSystemShell, RunWordRunsTheCommandLine) {
    RecorderFolder folder;
    const std::string exe = folder.place("Runner.exe");
    // The run word takes the parameter as a whole command line, which the started program splits
    // into its quoted arguments, and it asks SystemActions for nothing.
    OpenShortcut("运行", "\"" + exe + "\" one \"two words\"", "", SW_HIDE);
    const auto start = folder.waitFor(Event("start"));
    ASSERT_TRUE(start);
    EXPECT_EQ((*start)["argv_ms"], (RecorderFixture::Json{exe, "one", "two words"}));
    EXPECT_TRUE(actions.calls().empty());
}

TEST_F(KSystemShell, ProgramTargetGetsItsParameterAsOneArgumentAndStartsInItsFolder) {
    RecorderFolder folder;
    const std::string exe = folder.place("Program Files\\Target.exe");
    // The target's blanks are trimmed. The parameter is trimmed too but stays one argument despite
    // its inner spaces.
    OpenShortcut("  " + exe + "  ", " C:\\My Folder\\a b.txt ", "", SW_HIDE);
    const auto start = folder.waitFor(Event("start"));
    ASSERT_TRUE(start);
    const auto argv = (*start)["argv_ms"];
    ASSERT_EQ(argv.size(), 2u) << start->dump();
    EXPECT_EQ(argv[1], "C:\\My Folder\\a b.txt");
    // With no working folder given, the program's own folder is used.
    EXPECT_EQ((*start)["cwd"], FolderOf(exe));
}

TEST_F(KSystemShell, GivenWorkingFolderWins) {
    RecorderFolder folder;
    const std::string exe = folder.place("Target.exe");
    TempFolder elsewhere;
    // An explicit working folder overrides the program's folder; with no parameter, argv holds the
    // program alone.
    OpenShortcut(exe, "", elsewhere.path(), SW_HIDE);
    const auto start = folder.waitFor(Event("start"));
    ASSERT_TRUE(start);
    EXPECT_EQ((*start)["argv_ms"].size(), 1u);
    EXPECT_EQ((*start)["cwd"], elsewhere.path());
}

TEST_F(KSystemShell, RunExeStartsInTheProgramFolder) {
    RecorderFolder folder;
    const std::string exe = folder.place("Sub\\Prog.exe");
    // Unlike OpenShortcut's parameter, RunExe's parameters are split as a command line, giving
    // "-x" and "y z".
    RunExe(exe, "-x \"y z\"", SW_HIDE);
    const auto start = folder.waitFor(Event("start"));
    ASSERT_TRUE(start);
    EXPECT_EQ((*start)["argv_ms"], (RecorderFixture::Json{exe, "-x", "y z"}));
    EXPECT_EQ((*start)["cwd"], folder.path() + "\\Sub");
}

TEST_F(KSystemShell, RunExeThreadVariantRunsOnTheWorker) {
    RecorderFolder folder;
    const std::string exe = folder.place("Prog.exe");
    constexpr int kCount = 5;
    for (int i = 0; i < kCount; ++i)
        RunExe_Thread(exe, std::to_string(i), SW_HIDE);
    // All five queued starts must have run on the worker. Their order is not checked, only the set
    // of arguments.
    ASSERT_TRUE(Win::ShellWorker().waitIdleFor(std::chrono::seconds(10)));
    const auto starts = folder.waitForCount(Event("start"), kCount);
    std::set<std::string> arguments;
    // The last argument of each start is the number passed to it.
    for (const auto& start : starts)
        arguments.insert(start["argv_ms"].back().get<std::string>());
    EXPECT_EQ(arguments, (std::set<std::string>{"0", "1", "2", "3", "4"}));
}

TEST_F(KSystemShell, ToggleDesktopAsksTheShell) {
    // Desktop toggling goes through SystemActions and nothing else.
    ToggleDesktop();
    EXPECT_EQ(actions.calls(), (Calls{"toggle desktop"}));
}

TEST_F(KSystemShell, OpenPathOpensWithoutArgumentsNowOrOnAThread) {
    RecorderFolder folder;
    const std::string exe = folder.place("Sub\\Opened.exe");
    // Both the direct and the threaded form start the program with no arguments in its own folder.
    OpenPath(exe, SW_HIDE);
    OpenPathThread(exe, SW_HIDE);
    const auto starts = folder.waitForCount(Event("start"), 2);
    ASSERT_EQ(starts.size(), 2u);
    for (const auto& start : starts) {
        EXPECT_EQ(start["argv_ms"], (RecorderFixture::Json{exe}));
        EXPECT_EQ(start["cwd"], FolderOf(exe));
    }
}

// RunOrActivate takes a class, a caption, two program paths, parameters and a show value; when the
// first path is missing, the second is started.
TEST_F(KSystemShell, RunOrActivateStartsOnlyWhenNoWindowAnswers) {
    RecorderFolder folder;
    const RecorderFixture::Json sidecar{{"ownClass", "RunOrActivateTarget"}, {"title", "Target"}};
    const std::string exe = folder.place("Target.exe", sidecar);
    const std::string missing = folder / "Missing.exe";

    // No such window: the first path is missing, so the second one starts.
    RunOrActivate("RunOrActivateTarget", "Target", missing, exe, "-p \"a b\"", SW_HIDE);
    ASSERT_TRUE(Win::ShellWorker().waitIdleFor(std::chrono::seconds(10)));
    const auto start = folder.waitFor(Event("start"));
    ASSERT_TRUE(start);
    EXPECT_EQ((*start)["argv_ms"], (RecorderFixture::Json{exe, "-p", "a b"}));
    ASSERT_TRUE(folder.waitFor(Event("window")));

    // Its window is there now: nothing more starts, whatever the paths and the caption's case.
    RunOrActivate("RunOrActivateTarget", "Target", exe, exe, "", SW_HIDE);
    RunOrActivate("runoractivatetarget", "", exe, exe, "", SW_HIDE); // any caption
    // Without class and caption no window is looked for; without a program nothing starts.
    RunOrActivate("", "", missing, missing, "", SW_HIDE);
    ASSERT_TRUE(Win::ShellWorker().waitIdleFor(std::chrono::seconds(10)));
    // Any start sent despite the window gets 300 ms to show up before the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Only the first call's start may have been recorded.
    EXPECT_EQ(folder.events(Event("start")).size(), 1u);
}

// The scale is the screen width over the given width, e.g. 1920 over 960 gives 2.0. A null window
// is accepted, and a zero or negative width gives 1.0.
TEST(KSystemInfo, ScreenScaleIsTheDesktopWidthOverTheGivenWidth) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    EXPECT_FLOAT_EQ(GetScreenScale(nullptr, width), 1.0f);
    // width / 2 is integer division, and the expected value uses the same divisor.
    EXPECT_FLOAT_EQ(GetScreenScale(GetDesktopWindow(), width / 2), static_cast<float>(width) / (width / 2));
    EXPECT_FLOAT_EQ(GetScreenScale(nullptr, 0), 1.0f);
    EXPECT_FLOAT_EQ(GetScreenScale(nullptr, -5), 1.0f);
}

// Any path on drive C is enough. Total, used and free must be non-negative, with used plus free
// equal to total within one part in a million, and percent must lie in 0 to 100.
TEST(KSystemInfo, DiskFiguresOfTheSystemDrive) {
    double total = -1, used = -1, free = -1;
    int percent = -1;
    myGetDiskSize("c:\\anything", total, used, free, percent);
    EXPECT_GT(total, 0);
    EXPECT_GE(used, 0);
    EXPECT_GE(free, 0);
    EXPECT_NEAR(used + free, total, 1e-6 * total);
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);

    std::string label = "unchanged";
    // A successful label query must overwrite the label.
    EXPECT_TRUE(GetDiskVolumeName("C", label));
    EXPECT_NE(label, "unchanged");
}

TEST(KSystemInfo, FailedDiskQueriesLeaveTheOutputsAlone) {
    // An empty name and drive Q, taken to have no volume, must both fail.
    for (const std::string drive : {"", "Q"}) {
        double total = 7, used = 8, free = 9;
        int percent = 10;
        // A failed query must leave every output at its sentinel value.
        myGetDiskSize(drive, total, used, free, percent);
        EXPECT_EQ(total, 7);
        EXPECT_EQ(used, 8);
        EXPECT_EQ(free, 9);
        EXPECT_EQ(percent, 10);
        std::string label = "unchanged";
        EXPECT_FALSE(GetDiskVolumeName(drive, label));
        EXPECT_EQ(label, "unchanged");
    }
}

TEST(KSystemInfo, DllVersionAndUserName) {
    const std::uint32_t shell = GetDllVersion("shell32.dll");
    // The high 16 bits of shell32's result must exceed 4.
    EXPECT_GT(shell >> 16, 4u);

    TempFolder folder;
    const std::string text = folder / "plain.txt";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(text, "no version here"));
    // A file without version data and a missing file both give 0.
    EXPECT_EQ(GetDllVersion(text), 0u);
    EXPECT_EQ(GetDllVersion(folder / "missing.dll"), 0u);

    EXPECT_FALSE(GetSysUserName().empty());
}
