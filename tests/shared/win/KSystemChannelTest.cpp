/*
 * Tests the WM_COPYDATA senders of Win::KSystem against a window in this process and against
 * recorder programs started through RecorderFixture. InProcessReceiver keeps its own pointer in
 * the window's GWLP_USERDATA, so its static window procedure can append each WM_COPYDATA to a
 * list. Its pumpUntil dispatches messages, so sends from worker threads get handled. Recorder
 * programs report each message as a JSON event, which waitFor and waitForCount read back. The
 * tests pin the byte layout of a send, UTF-16 and UTF-8 payloads, the order and non-blocking of
 * background sends, delayed sends, and sends that must not go out.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/CommandText.h"
#include "tests/shared/win/RecorderFixture.h"
#include "shared/TextCodec.h"
#include "shared/win/KSystem.h"
#include "base/win/WideText.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace Win::KSystem;
using namespace RecorderFixture;

namespace {

// A top-level window of this test process that records every WM_COPYDATA it is sent.
class InProcessReceiver {
public:
    // One WM_COPYDATA as it arrived. lpData is only valid while the message is handled, so its
    // cbData bytes are copied into bytes, embedded zeros included.
    struct Received {
        WPARAM wParam;
        ULONG_PTR dwData;
        DWORD cbData;
        std::string bytes;
    };

    // The class name lives in m_className for the object's whole life, because lpszClassName only
    // points into it and the destructor needs it to unregister.
    explicit InProcessReceiver(std::wstring className) : m_className(std::move(className)) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &InProcessReceiver::windowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = m_className.c_str();
        RegisterClassW(&wc);
        m_window.reset(CreateWindowExW(0, m_className.c_str(), L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                       nullptr, nullptr, wc.hInstance, nullptr));
        // The pointer is stored after creation, so messages sent during CreateWindowExW see a null
        // pointer and take the default path in windowProc.
        SetWindowLongPtrW(m_window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // The window is destroyed first, because a class cannot be unregistered while a window of it
    // still exists.
    ~InProcessReceiver() {
        m_window.reset();
        UnregisterClassW(m_className.c_str(), GetModuleHandleW(nullptr));
    }

    HWND window() const { return m_window.get(); }
    // Returns the narrow UTF-8 form, which the by-class-name senders take.
    std::string className() const { return Win::fromWide(m_className); }
    const std::vector<Received>& received() const { return m_received; }

    // Handles messages until `count` have arrived (sends from other threads need a pump).
    bool pumpUntil(std::size_t count, int timeoutMs = kDefaultWaitMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (m_received.size() < count && std::chrono::steady_clock::now() < deadline) {
            MSG msg;
            // PeekMessageW also runs messages sent from other threads straight into the window
            // procedure; posted messages are dispatched here.
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            // With no handles this sleeps up to 10 ms or until input arrives, so the loop does not
            // spin and overshoots the deadline by at most about one wait.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        // False means the deadline passed with fewer than count messages recorded.
        return m_received.size() >= count;
    }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<InProcessReceiver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message != WM_COPYDATA || !self)
            return DefWindowProcW(window, message, wParam, lParam);
        const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // The string is built with an explicit length of cbData, so a payload holding zero bytes
        // is kept whole, as the layout test needs.
        self->m_received.push_back({wParam, data.dwData, data.cbData,
                                    std::string(static_cast<const char*>(data.lpData), data.cbData)});
        // SendMessageW hands this TRUE back to the sender.
        return TRUE;
    }

    std::wstring m_className;
    Win::UniqueWindow m_window;
    std::vector<Received> m_received;
};

// Collects event texts in arrival order, with an empty string for an event lacking "text".
std::vector<std::string> Texts(const std::vector<Json>& events) {
    std::vector<std::string> texts;
    for (const auto& e : events)
        texts.push_back(e.value("text", ""));
    return texts;
}

} // namespace

TEST(KSystemChannel, SendsTheTextWithFourBytesPerUnitPlusTwo) {
    InProcessReceiver receiver(L"LumivoTestChannel10");
    SendCopyDataMsg(receiver.className(), "abcdefghij");
    SendCopyDataMsgByHWND(receiver.window(), "abcdefghij");

    // Both sends come from the window's own thread, so each one calls the window procedure
    // directly and both are recorded before this line without any pumping.
    ASSERT_EQ(receiver.received().size(), 2u);
    for (const auto& r : receiver.received()) {
        EXPECT_EQ(r.wParam, 0u);
        EXPECT_EQ(r.dwData, 0u);
        // Ten characters give 4 × 10 + 2 = 42 bytes: 20 bytes of UTF-16LE text followed by 22 zero
        // bytes, as the next two checks split them.
        EXPECT_EQ(r.cbData, 42u);
        EXPECT_EQ(r.bytes.substr(0, 20), std::string("a\0b\0c\0d\0e\0f\0g\0h\0i\0j\0", 20));
        EXPECT_EQ(r.bytes.substr(20), std::string(22, '\0'));
    }
}

TEST(KSystemChannel, OtherProgramReceivesTheCommandIntact) {
    RecorderFolder folder;
    RecorderProcess engine(folder.place("Engine.exe", {{"ownClass", "LumivoTestEngine"}}));
    ASSERT_TRUE(engine.waitWindow());

    // The text has leading and trailing blanks, Cyrillic and CJK letters, and an emoji outside the
    // BMP that takes two UTF-16 units.
    const std::string sent = " loadtheme:1|C:\\Themes\\Море 海 \U0001F30A ";
    SendCopyDataMsg("LumivoTestEngine", sent);
    const auto line = engine.waitFor("copydata");
    ASSERT_TRUE(line);
    // A data word of 0 marks the UTF-16 form this sender uses.
    EXPECT_EQ((*line)["dwData"], 0);
    // The receiver trims the blanks and splits at the first colon; the colon after the drive
    // letter stays in param.
    EXPECT_EQ((*line)["text"], "loadtheme:1|C:\\Themes\\Море 海 \U0001F30A");
    EXPECT_EQ((*line)["cmd"], "loadtheme");
    EXPECT_EQ((*line)["param"], "1|C:\\Themes\\Море 海 \U0001F30A");
    const std::size_t units = 33; // the blanks count, the wave twice
    ASSERT_EQ(TextCodec::Utf16Length(sent), units);
    EXPECT_EQ((*line)["units"], units);
    // 4 × 33 + 2 = 134 bytes, counted from the untrimmed text.
    EXPECT_EQ((*line)["cbData"], 4 * units + 2);
}

TEST(KSystemChannel, ReceiverReadsUtf8WhenTheDataWordIsEight) {
    RecorderFolder folder;
    RecorderProcess engine(folder.place("Engine.exe", {{"ownClass", "LumivoTestUtf8"}}));
    const HWND window = engine.waitWindow();
    ASSERT_TRUE(window);

    // An outside sender's UTF-8 text, unterminated: read within its byte count and not trimmed.
    std::string text = " REFRESH:Море ";
    COPYDATASTRUCT data{CommandText::kUtf8DataWord, static_cast<DWORD>(text.size()), text.data()};
    EXPECT_EQ(SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), TRUE);

    const auto line = engine.waitFor("copydata");
    ASSERT_TRUE(line);
    // text keeps its blanks; only cmd and param are trimmed.
    EXPECT_EQ((*line)["text"], " REFRESH:Море ");
    EXPECT_EQ((*line)["cmd"], "REFRESH");
    EXPECT_EQ((*line)["param"], "Море");
}

TEST(KSystemChannel, BackgroundSendsKeepTheirOrderAndDoNotWait) {
    RecorderFolder folder;
    RecorderProcess engine(
        folder.place("Engine.exe", {{"ownClass", "LumivoTestBurst"}, {"replyDelayMs", 20}}));
    const HWND window = engine.waitWindow();
    ASSERT_TRUE(window);

    // 50 replies of 20 ms each would hold a waiting caller for a second.
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i)
        SendCopyDataMsgByHWND_Thread(window, "cmd:" + std::to_string(i));
    // The limit is half of the second a waiting caller would need, so passing shows the calls only
    // queue the sends.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(500));

    const auto lines = engine.waitForCount("copydata", 50);
    ASSERT_EQ(lines.size(), 50u);
    // The recorded params run 0 to 49 in order, so the sends are delivered in call order.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(lines[i]["param"], std::to_string(i));
}

// The send to the suspended process cannot be answered, yet the send to the other process must
// still arrive within 15 s.
TEST(KSystemChannel, ASuspendedReceiverDoesNotStopLaterBackgroundSends) {
    RecorderFolder folder;
    RecorderProcess frozen(folder.place("Frozen.exe", {{"ownClass", "LumivoTestFrozen"}}));
    RecorderProcess other(folder.place("Other.exe", {{"ownClass", "LumivoTestOther"}}));
    const HWND frozenWindow = frozen.waitWindow();
    const HWND otherWindow = other.waitWindow();
    ASSERT_TRUE(frozenWindow && otherWindow);
    ASSERT_TRUE(DoSuspendProcess(frozen.pid()));

    SendCopyDataMsgByHWND_Thread(frozenWindow, "first");
    SendCopyDataMsgByHWND_Thread(otherWindow, "second");
    const auto received = other.waitFor("copydata", 15000);
    // The process is resumed before the assertion, so it is not left suspended if the check fails.
    DoResumeProcess(frozen.pid());
    ASSERT_TRUE(received);
    EXPECT_EQ((*received)["text"], "second");
}

// A 300 ms delay on the first send holds the later sends behind it, yet all three calls return
// within that delay.
TEST(KSystemChannel, DelayedSendHoldsBackTheSendsAfterIt) {
    RecorderFolder folder;
    RecorderProcess engine(folder.place("Engine.exe", {{"ownClass", "LumivoTestDelay"}}));
    const HWND window = engine.waitWindow();
    ASSERT_TRUE(window);

    const auto begin = std::chrono::steady_clock::now();
    SendCopyDataMsg_Thread("LumivoTestDelay", "first", 300);
    SendCopyDataMsgByHWND_Thread(window, "second");
    SendCopyDataMsg_Thread("LumivoTestDelay", "third", 0);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(300));

    // Arrival in call order shows that "second" and "third" waited for the delayed "first".
    EXPECT_EQ(Texts(engine.waitForCount("copydata", 3)),
              (std::vector<std::string>{"first", "second", "third"}));
}

TEST(KSystemChannel, BlankClassOrZeroWindowSendsNothing) {
    // A window whose class name is all blanks: a blank class must not find it.
    InProcessReceiver blank(L"   ");
    // FindWindowW does find this window, so rejecting the blank class must happen in the sender
    // itself.
    ASSERT_EQ(FindWindowW(L"   ", nullptr), blank.window());

    SendCopyDataMsg("   ", "must not arrive");
    SendCopyDataMsg("", "must not arrive");
    SendCopyDataMsg("LumivoTestNoSuchClass", "must not arrive");
    SendCopyDataMsgByHWND(nullptr, "must not arrive");
    SendCopyDataMsg_Thread("   ", "must not arrive", 0);
    SendCopyDataMsgByHWND_Thread(nullptr, "must not arrive");
    // The queue keeps order, so once this arrives every send before it has been handled.
    SendCopyDataMsgByHWND_Thread(blank.window(), "sentinel");

    ASSERT_TRUE(blank.pumpUntil(1));
    // Waits another 200 ms for any stray message; the next line requires that none came.
    blank.pumpUntil(2, 200);
    ASSERT_EQ(blank.received().size(), 1u);
    // Data word 0: the payload is read in the UTF-16 form.
    EXPECT_EQ(CommandText::DecodePayload(0, blank.received()[0].bytes), "sentinel");
}
