// The engine's update check against the loopback update server: the silent check soon after the
// start shows its window only for a newer version, whose "Update Now!" opens the offered address
// through the shell; no offer, an error status, a dropped connection or an empty reply show
// nothing, and the tray's "Check Update" then starts a new check. A server that trickles or sends
// without end cannot hold the engine: the exit comes at once, a reply too long fails the check, and
// a change log of hostile bytes shows without harm.
#include "tests/desktop/DeskShellFixture.h"
#include "tests/shared/win/FakeServices.h"
#include "tests/engine/win/EngineFixture.h"
#include "tests/engine/win/ManagerInput.h"
#include "engine/win/TrayMenu.h"
#include "base/win/WideText.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using namespace EngineFixture;

constexpr wchar_t kUpdateClass[] = L"FMTFrmCheckUpdateFmx";
constexpr char kVersionFile[] = "/update/lmv_update.txt";
constexpr char kLogFile[] = "/update/lmv_update_log.txt";
// "Update Now!" on the change log's page, in dips from the client area's bottom right.
constexpr POINT kUpdateNowFromBottomRight = {68, 21};

// The process's update window, visible or not as asked; null when none came in time.
HWND WaitUpdateWindow(DWORD pid, bool visible, int timeoutMs = kWaitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        for (HWND w = FindWindowW(kUpdateClass, nullptr); w; w = FindWindowExW(nullptr, w, kUpdateClass, nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && (IsWindowVisible(w) != FALSE) == visible)
                return w;
        }
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return nullptr;
}

std::string Caption(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return Win::fromWide(text);
}

void ClickUpdateNow(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const UINT dpi = GetDpiForWindow(window);
    const auto dips = [dpi](LONG pixels) { return static_cast<int>(pixels * 96 / (dpi ? dpi : 96)); };
    Click(window, ClientPoint(window, dips(client.right) - kUpdateNowFromBottomRight.x,
                              dips(client.bottom) - kUpdateNowFromBottomRight.y));
}

// The update server's requests so far, oldest first.
std::vector<Json> UpdateRequests() {
    return FakeServices::Requests("/update/");
}

std::vector<Json> WaitUpdateRequests(std::size_t count) {
    return FakeServices::WaitRequests("/update/", count, kWaitMs);
}

// While it lives, the machine's shell opens http addresses with a recorder copy, which logs the
// address it was started with; the prefix's own command comes back at the end.
class UrlRecorder {
public:
    UrlRecorder() {
        const std::string exe = m_folder.place("UrlRecorder.exe", Json{{"exitAfterMs", 2000}});
        m_saved = Command();
        SetCommand(L"\"" + Win::toWide(exe) + L"\" \"%1\"");
    }
    ~UrlRecorder() {
        if (m_saved)
            SetCommand(*m_saved);
    }
    UrlRecorder(const UrlRecorder&) = delete;
    UrlRecorder& operator=(const UrlRecorder&) = delete;

    // The address of the first opening; empty when none came in time.
    std::string waitOpened() const {
        const auto start = m_folder.waitFor(RecorderFixture::Event("start"), kWaitMs);
        if (!start || !(*start)["argv_ms"].is_array() || (*start)["argv_ms"].size() < 2)
            return {};
        return (*start)["argv_ms"][1].get<std::string>();
    }

private:
    // Per-user classes do not reach the shell's lookup under Wine: the machine's do.
    static constexpr wchar_t kKey[] = L"Software\\Classes\\http\\shell\\open\\command";

    static std::optional<std::wstring> Command() {
        wchar_t value[1024] = {};
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_LOCAL_MACHINE, kKey, nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
            return std::nullopt;
        return std::wstring(value);
    }
    static void SetCommand(const std::wstring& command) {
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, kKey, nullptr, REG_SZ, command.c_str(),
                        static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    }

    RecorderFixture::RecorderFolder m_folder;
    std::optional<std::wstring> m_saved;
};

class UpdateCheckEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FakeServices::Reset()) << "the test program runs without the web services stand-in";
        shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
        ASSERT_TRUE(shell);
        install.writeSettings("[Root]\r\nisFirstRun=0\r\n");
    }
    void TearDown() override {
        engine.reset();
        EndStrays();
    }

    void start() { engine = std::make_unique<EngineProcess>(install); }

    std::unique_ptr<DeskShellFixture> shell;
    EngineInstall install;
    std::unique_ptr<EngineProcess> engine;
};

TEST_F(UpdateCheckEngineTest, ANewerVersionIsAnnouncedAfterTheStartAndUpdateNowOpensItsAddress) {
    const std::string port = std::to_string(FakeServices::Port("update_intl"));
    ASSERT_TRUE(FakeServices::AddRule("update_intl", kVersionFile,
                                      {{{"body", "HTTP://127.0.0.1:" + port + "/DL/Setup_2.1.0.EXE=2.1.0\r\n"}}}));
    const UrlRecorder urls;
    start();
    const HWND window = WaitUpdateWindow(engine->pid(), true);
    ASSERT_TRUE(window);
    EXPECT_EQ(Caption(window), "Check Update");

    const std::vector<Json> requests = UpdateRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]["path"], kVersionFile);
    EXPECT_EQ(requests[1]["path"], kLogFile);
    for (const Json& request : requests) {
        EXPECT_EQ(request["site"], "update_intl");
        EXPECT_TRUE(std::regex_match(request.value("query_raw", ""), std::regex("t=\\d{17}"))) << request;
        EXPECT_EQ(request["problems"], Json::array());
    }

    std::this_thread::sleep_for(300ms); // the page laid out and painted
    ClickUpdateNow(window);
    EXPECT_EQ(urls.waitOpened(), "http://127.0.0.1:" + port + "/dl/setup_2.1.0.exe");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(window); })) << "Update Now! left the window open";
}

TEST_F(UpdateCheckEngineTest, NoOfferOrNoAnswerShowsNothingAndTheTrayThenChecksAgain) {
    const struct {
        const char* name;
        std::optional<Json> reply; // none: the server's own offer, the running version
        std::size_t requests;      // of a silent check
    } cases[] = {
        {"same version", std::nullopt, 2},
        {"status 500", Json{{"status", 500}, {"body", "http://x/a=9.0.0"}}, 1},
        {"dropped", Json{{"drop", true}}, 1},
        {"empty", Json{{"empty", true}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FakeServices::Reset());
        if (c.reply) {
            ASSERT_TRUE(FakeServices::AddRule("update_intl", kVersionFile, {*c.reply}, true));
        }
        start();
        ASSERT_TRUE(engine->waitMainWindow());
        EXPECT_EQ(WaitUpdateRequests(c.requests).size(), c.requests);
        std::this_thread::sleep_for(500ms); // the reply decided on
        EXPECT_EQ(WaitUpdateWindow(engine->pid(), true, 0), nullptr);
        EXPECT_EQ(UpdateRequests().size(), c.requests);

        // A check that got no answer is over: the tray's item starts another one.
        engine->menu(Lumivo::miCheckUpdate);
        EXPECT_TRUE(WaitUpdateWindow(engine->pid(), true));
        EXPECT_EQ(WaitUpdateRequests(2 * c.requests).size(), 2 * c.requests);
        EXPECT_TRUE(engine->exitByMenu());
        engine.reset();
    }
}

// The change log's text as its memo (the window's edit control) holds it.
std::wstring MemoText(HWND window) {
    HWND edit = nullptr;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM found) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(child, name, 16);
            if (lstrcmpiW(name, L"Edit") != 0)
                return TRUE;
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&edit));
    if (!edit)
        return {};
    // Another process's control answers only its own message: GetWindowText reads captions.
    std::wstring text(static_cast<std::size_t>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// The engine's main window answers a message within the time: its thread is not held.
bool Answers(HWND window, UINT timeoutMs = 500) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
}

// Each byte as the character of that number, as the stand-in's "raw" replies take them.
std::string AsCharacters(std::string_view bytes) {
    std::string text;
    for (const unsigned char byte : bytes) {
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

Json Offer(const std::string& version) {
    return {{"body", "http://127.0.0.1/dl/setup.exe=" + version}};
}

TEST_F(UpdateCheckEngineTest, TheExitEndsTheProgramAtOnceWhileTheUpdateServerTrickles) {
    const Json trickleHeaders = {{"trickle", {{"part", "headers"}, {"every", 3000}}}};
    const Json trickleBody = {{"body", "x"}, {"trickle", {{"part", "body"}, {"every", 3000}}}};
    const struct {
        const char* name;
        Json version;
        std::optional<Json> log;
        std::size_t requests; // once both are under way
    } cases[] = {
        {"version file's headers", trickleHeaders, std::nullopt, 1},
        {"version file's body", trickleBody, std::nullopt, 1},
        {"change log's body", Offer("2.1.0"), trickleBody, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FakeServices::Reset());
        ASSERT_TRUE(FakeServices::AddRule("update_intl", kVersionFile, {c.version}));
        if (c.log) {
            ASSERT_TRUE(FakeServices::AddRule("update_intl", kLogFile, {*c.log}));
        }
        start();
        ASSERT_TRUE(engine->waitMainWindow());
        ASSERT_EQ(WaitUpdateRequests(c.requests).size(), c.requests);
        std::this_thread::sleep_for(500ms); // the worker waits on the server

        const auto exitStart = std::chrono::steady_clock::now();
        const bool ended = engine->exitByMenu(10000);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                               exitStart)
                              .count();
        EXPECT_TRUE(ended);
        // One second, with a margin for Wine on a loaded machine: the exit waits for no server.
        EXPECT_LT(took, 1500) << "the exit took " << took << " ms";
        std::printf("exit with the %s trickling: %lld ms\n", c.name, static_cast<long long>(took));
        EXPECT_TRUE(ProcessesNamed(L"Lumivo.exe").empty());
        engine.reset();
    }
}

TEST_F(UpdateCheckEngineTest, AReplyTooLongFailsTheCheckWhileTheEngineAnswers) {
    const struct {
        const char* name;
        const char* file;
        Json reply;
    } cases[] = {
        {"endless version file", kVersionFile, {{"body", "http://x/a=9.0.0"}, {"endless", true}}},
        {"endless change log", kLogFile, {{"body", "- a change\r\n"}, {"endless", true}}},
        {"change log of 10 MB", kLogFile, {{"body", "- a change\r\n"}, {"size", 10 << 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FakeServices::Reset());
        ASSERT_TRUE(FakeServices::AddRule("update_intl", kVersionFile, {Offer("2.1.0")}, true));
        ASSERT_TRUE(FakeServices::AddRule("update_intl", c.file, {c.reply}));
        start();
        const HWND main = engine->waitMainWindow();
        ASSERT_TRUE(main);
        ASSERT_FALSE(WaitUpdateRequests(1).empty());
        for (int i = 0; i < 10; ++i) {
            EXPECT_TRUE(Answers(main)) << "the main thread is held";
            std::this_thread::sleep_for(100ms);
        }
        // A silent check that failed shows nothing, however much the server offered.
        EXPECT_EQ(WaitUpdateWindow(engine->pid(), true, 1000), nullptr);
        EXPECT_TRUE(engine->exitByMenu(5000));
        engine.reset();
    }
}

// Each line's first byte is one that crashed Wine's text shaping under the memo (Windows-1252's
// 0x98, the small tilde) or a control; the window shows the log without them, and lives on.
TEST_F(UpdateCheckEngineTest, AChangeLogOfHostileBytesShowsWithoutHarm) {
    const std::string log = "\x98 first\r\n"s
                            "\x98\r\n"
                            "-\x98 0\x98\t\x98\r\n"
                            "\x01\x1B[2J\x7F\x81\x8D\x90\x9D\x00 controls\r\n"
                            "\xFF\xFE\xC3 end"s;
    ASSERT_TRUE(FakeServices::AddRule("update_intl", kVersionFile, {Offer("2.1.0")}));
    ASSERT_TRUE(FakeServices::AddRule("update_intl", kLogFile, {{{"raw", AsCharacters(log)}}}));
    start();
    const HWND window = WaitUpdateWindow(engine->pid(), true);
    ASSERT_TRUE(window);
    std::this_thread::sleep_for(1000ms); // laid out and painted
    EXPECT_TRUE(engine->running());
    EXPECT_EQ(MemoText(window), L"~ first\r\n~\r\n-~ 0~\t~\r\n[2J controls\r\n\u00FF\u00FE\u00C3 end");
    EXPECT_TRUE(engine->exitByMenu());
    engine.reset();
}

// The regional site follows the user's language: Simplified Chinese asks the Chinese one.
TEST_F(UpdateCheckEngineTest, ASimplifiedChineseUserIsCheckedAgainstTheChineseSite) {
    install.writeSettings("[Root]\r\nisFirstRun=0\r\nLangName=zh_cn\r\n");
    start();
    ASSERT_TRUE(engine->waitMainWindow());
    const std::vector<Json> requests = WaitUpdateRequests(2);
    ASSERT_EQ(requests.size(), 2u);
    for (const Json& request : requests)
        EXPECT_EQ(request["site"], "update_cn");
}

} // namespace
