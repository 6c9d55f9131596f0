// The workshop helper stand-in in the engine's program folder, started on a window of this test as
// the manager starts it: what it writes into the Workshop cache and what it tells the window.
#include "tests/shared/win/FixtureControl.h"
#include "shared/CommandText.h"
#include "tests/engine/win/EngineFixture.h"
#include "shared/FileIO.h"
#include "kit/win32/GdiplusCodec.h"
#include "shared/win/CopyData.h"
#include "base/win/GdiplusSession.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>

namespace {

using namespace EngineFixture;

// A window standing in for the manager's, recording every WM_COPYDATA text with its data word. Its
// class is its own: this program makes real manager windows in other tests.
class ManagerStandIn {
public:
    // One WM_COPYDATA as it arrived: the sender's data word, and the text that
    // CommandText::DecodePayload makes of the payload under that word.
    struct Received {
        ULONG_PTR dwData = 0;
        std::string text;
    };

    ManagerStandIn() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &ManagerStandIn::proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClass;
        RegisterClassW(&wc);
        m_window.reset(CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       wc.hInstance, nullptr));
        // The log is static, so it is cleared here or one case's texts would count toward the
        // next.
        s_received.clear();
    }
    // The window goes first: a class cannot be unregistered while a window of it exists, and the
    // next case registers it again.
    ~ManagerStandIn() {
        m_window.reset();
        UnregisterClassW(kClass, GetModuleHandleW(nullptr));
    }
    HWND handle() const { return m_window.get(); }

    // What arrived so far, once `count` texts did (messages pumped meanwhile).
    std::vector<Received> waitFor(std::size_t count, int timeoutMs = kWaitMs) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (s_received.size() < count && std::chrono::steady_clock::now() < deadline) {
            // With no handles this only sleeps, for at most 20 ms or until input comes. A message
            // sent from another process is delivered only while this thread retrieves messages,
            // which is why the wait pumps.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
        }
        // On timeout this returns fewer than `count` entries, and the callers' size checks then
        // fail.
        return s_received;
    }

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_COPYDATA)
            return DefWindowProcW(window, message, wParam, lParam);
        // The payload is decoded and copied before returning, since the structure is only valid
        // during the call. TRUE tells the sender the text was taken.
        const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        s_received.push_back(
            {data.dwData, CommandText::DecodePayload(data.dwData, Win::CopyData::Payload(data))});
        return TRUE;
    }

    static constexpr wchar_t kClass[] = L"ManagerStandIn";
    Win::UniqueWindow m_window;
    static inline std::vector<Received> s_received;
};

std::string Decimal(std::uint64_t id) {
    return std::to_string(id);
}

TEST(WorkshopHelper, FillsTheCacheOfTheWorldsAppAndTellsTheWindowAfterEachFile) {
    const Win::GdiplusSession gdiplus;
    const kit::win32::GdiplusCodec codec;
    const std::string first = Decimal(EngineInstall::workshopId(0));
    const std::string second = Decimal(EngineInstall::workshopId(1));
    const std::string third = Decimal(EngineInstall::workshopId(2));
    const struct {
        const char* name;
        Json sidecar;
        ULONG_PTR dwData;
        bool bom;
        // `dwData` is the data word expected on every text and `previews` lists the ids whose
        // previews arrive, in order. In the options case, id 1 is skipped, so only first and third
        // are listed.
        std::vector<std::string> previews;
    } cases[] = {
        {"defaults", Json::object(), 0, false, {first, second, third}},
        {"options",
         {{"bom", true},
          {"utf8", true},
          {"skipPreviews", {EngineInstall::workshopId(1)}},
          {"perPreviewMs", 10}},
         8,
         true,
         {first, third}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineInstall install;
        install.addSteam(3);
        const std::string exe = install.appPath() + "Res\\Tools\\Steam\\Tollmark.exe";
        install.setHelperSettings(c.sidecar);
        const ManagerStandIn manager;
        // The window handle goes on the command line as a decimal number.
        RecorderFixture::ChildProcess helper(
            exe, std::to_string(reinterpret_cast<std::uintptr_t>(manager.handle())));

        const auto start = install.waitForHelper(RecorderFixture::Event("start"));
        ASSERT_EQ(start.size(), 1u);
        EXPECT_EQ(start[0]["target"]["class"], "ManagerStandIn");

        // For the options case this makes three texts: the query's completion, then
        // PreviewDownloaded for first and third.
        std::vector<std::string> expected = {"WorkshopQueryItemDetialCompleted"};
        for (const std::string& id : c.previews)
            expected.push_back("PreviewDownloaded:" + id);
        const auto received = manager.waitFor(expected.size());
        std::vector<std::string> texts;
        for (const auto& r : received) {
            texts.push_back(r.text);
            EXPECT_EQ(r.dwData, c.dwData) << r.text;
        }
        EXPECT_EQ(texts, expected);

        // A missing file reads as empty, which fails the array check below rather than throwing.
        const std::string names = FileIO::ReadBytes(install.workshopCache() + "workshop.json").value_or("");
        EXPECT_EQ(names.starts_with("\xEF\xBB\xBF"), c.bom);
        // The three-byte mark is cut off before parsing. With exceptions off, bad text parses to a
        // value that is not an array.
        const Json parsed = Json::parse(c.bom ? names.substr(3) : names, nullptr, false);
        ASSERT_TRUE(parsed.is_array()) << names;
        ASSERT_EQ(parsed.size(), 3u);
        EXPECT_EQ(parsed[1], Json({{"id", second}, {"title", EngineInstall::workshopTitle(1)}}));

        for (const std::string& id : {first, second, third}) {
            // The decoded bitmap is empty when no file is there, so a skipped preview shows as no
            // value.
            const auto preview = codec.decodeFile(install.workshopCache() + "Images\\" + id + ".jpg").bitmap;
            const bool wanted = std::find(c.previews.begin(), c.previews.end(), id) != c.previews.end();
            ASSERT_EQ(preview.has_value(), wanted) << id;
            if (preview) {
                EXPECT_EQ(preview->width(), 640);
                EXPECT_EQ(preview->height(), 360);
            }
        }

        // The wrapper stand-in marks an item installed in its state file.
        const std::string folder = install.appPath() + "SteamInstalled\\" + third;
        // The state file is written atomically, so the helper cannot read it half-written.
        FileIO::WriteBytesAtomic(install.appPath() + "fake_steam_world.state.json",
                                 Json({{"subscribed", {EngineInstall::workshopId(2)}},
                                       {"installed", {{third, {{"folder", folder}}}}}})
                                     .dump());
        ASSERT_TRUE(SendFixtureControl("Tollmark", helper.pid(), "installed"));
        // Two more texts are expected after the earlier ones, both ItemPackageInstalled.
        const auto all = manager.waitFor(expected.size() + 2);
        ASSERT_EQ(all.size(), expected.size() + 2);
        EXPECT_EQ(all[expected.size()].text, "ItemPackageInstalled");
        EXPECT_EQ(all[expected.size() + 1].text, "ItemPackageInstalled");

        EXPECT_TRUE(SendFixtureControl("Tollmark", helper.pid(), "exit"));
        // The helper must end on its own within five seconds of the exit control.
        EXPECT_TRUE(helper.waitExit(5000));
    }
}

} // namespace
