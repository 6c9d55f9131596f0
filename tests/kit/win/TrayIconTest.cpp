/*
 * Tests TrayIcon against a RecordingShell that logs each request the icon makes of the shell and
 * answers it as told, or against the real shell where only message routing is checked. The owner
 * is a RoutingWindow whose `route` hands each message to the icon's handleMessage first;
 * `unhandled` then shows which application messages the icon did not take. The tests cover
 * callback routing by icon id, a handler that destroys the icon, the add, modify and delete
 * sequence while shown or hidden, re-adding after a shell restart, tip truncation and icon file
 * loading.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/kit/win/RoutingWindow.h"
#include "tests/shared/TempFolder.h"
#include "kit/win32/TrayIcon.h"
#include "base/win/WideText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using kit::win32::TrayIcon;

namespace {

// In the WM_APP range, so a callback the icon does not take lands in the owner's `unhandled` list.
constexpr UINT kCallback = WM_APP + 11;
constexpr UINT kIconId = 7;

// What the icon asked of the shell, one entry per call.
struct ShellCall {
    // Each field is copied at call time, because the icon owns the NOTIFYICONDATAW and may change
    // it before the test reads the record.
    DWORD message = 0;
    UINT flags = 0;
    HWND window = nullptr;
    UINT id = 0;
    UINT callbackMessage = 0;
    HICON icon = nullptr;
    std::wstring tip;
};

// A shell that records the calls and accepts them while `accepting`.
struct RecordingShell {
    std::vector<ShellCall> calls;
    bool accepting = true;

    // The closure captures `this`, so the shell must outlive any icon given it; each test declares
    // the shell before the icon for that reason.
    TrayIcon::ShellCall call() {
        return [this](DWORD message, NOTIFYICONDATAW& data) {
            calls.push_back({message, data.uFlags, data.hWnd, data.uID, data.uCallbackMessage, data.hIcon,
                             data.szTip});
            // The icon sees this as the shell's answer; false plays a shell that is not there yet.
            return accepting;
        };
    }
    std::vector<DWORD> messages() const {
        std::vector<DWORD> out;
        for (const ShellCall& c : calls)
            out.push_back(c.message);
        return out;
    }
};

// The same string always registers the same message id within a session, so this is the value the
// icon listens for.
UINT TaskbarCreated() {
    return RegisterWindowMessageW(L"TaskbarCreated");
}

// A 16x16 32-bit icon file.
std::vector<char> IconFileBytes() {
    std::vector<char> bytes;
    // Writes `value` little-endian in `size` bytes, e.g. 22 with size 4 gives 22, 0, 0, 0.
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    // 40 + 1024 + 64 = 1128 bytes: the bitmap header, 256 pixels of 4 bytes, and a 1-bit mask of
    // 16 rows, each padded to 4 bytes.
    const std::uint32_t imageSize = 40 + 16 * 16 * 4 + 16 * 4;
    put(0, 2), put(1, 2), put(1, 2);                                  // header: an icon file, one image
    put(16, 1), put(16, 1), put(0, 1), put(0, 1), put(1, 2), put(32, 2); // 16x16, 32 bits
    // The image starts at offset 22: the 6-byte file header plus one 16-byte directory entry.
    put(imageSize, 4), put(22, 4);
    put(40, 4), put(16, 4), put(32, 4), put(1, 2), put(32, 2);         // bitmap header, height doubled
    // The remaining six header fields: compression, image size, two resolutions and two colour
    // counts, all zero.
    put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
    for (int i = 0; i < 16 * 16; ++i)
        put(0xFF3080C0, 4);
    for (int i = 0; i < 16; ++i)
        put(0, 4); // mask: every pixel drawn
    return bytes;
}

void WriteFile(const std::string& path, const std::vector<char>& bytes) {
    // The path's bytes are taken as UTF-8, so a temporary folder with non-ASCII characters still
    // opens.
    std::ofstream out(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST(TrayIcon, CallbackMessageRunsTheHandlerOfItsOwnIconOnly) {
    RoutingWindow owner;
    ASSERT_TRUE(owner.get());
    TrayIcon icon(owner.get(), kIconId, kCallback); // the real shell: routing needs no notification area
    std::vector<std::string> ran;
    POINT menuAt{-1, -1};
    icon.onLeftDown = [&] { ran.push_back("left down"); };
    icon.onDoubleClick = [&] { ran.push_back("double click"); };
    icon.onContextMenu = [&](POINT at) {
        ran.push_back("context menu");
        menuAt = at;
    };
    owner.route = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        return icon.handleMessage(message, wParam, lParam);
    };
    // The position is read back rather than assumed, since the system may not place the cursor
    // exactly there.
    SetCursorPos(321, 123);
    POINT cursor{};
    GetCursorPos(&cursor);

    const struct {
        UINT id;
        UINT mouse;
        const char* ran; // "" for none
        bool reachesOwner;
    } cases[] = {
        {kIconId, WM_LBUTTONDOWN, "left down", false},
        {kIconId, WM_LBUTTONDBLCLK, "double click", false},
        {kIconId, WM_RBUTTONUP, "context menu", false},
        {kIconId, WM_CONTEXTMENU, "context menu", false},
        {kIconId, WM_RBUTTONDOWN, "", false}, // the menu opens on release
        {kIconId, WM_MOUSEMOVE, "", false},
        {kIconId + 1, WM_LBUTTONDOWN, "", true}, // another icon of the same window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.mouse));
        ran.clear();
        owner.unhandled.clear();
        // wParam carries the icon id and lParam the mouse message, as the shell sends them.
        SendMessageW(owner.get(), kCallback, c.id, c.mouse);
        EXPECT_EQ(ran, *c.ran ? std::vector<std::string>{c.ran} : std::vector<std::string>{});
        // Only a message for an icon id other than kIconId is left to the owner's default
        // handling.
        EXPECT_EQ(owner.unhandled, c.reachesOwner ? std::vector<UINT>{kCallback} : std::vector<UINT>{});
    }
    EXPECT_EQ(menuAt.x, cursor.x);
    EXPECT_EQ(menuAt.y, cursor.y);

    // Other messages of the owner are not the icon's.
    owner.unhandled.clear();
    // Another WM_APP message, even with this icon's id and a click, passes through untaken.
    SendMessageW(owner.get(), kCallback + 1, kIconId, WM_LBUTTONDOWN);
    EXPECT_EQ(owner.unhandled, std::vector<UINT>{kCallback + 1});
    EXPECT_TRUE(ran.empty());
}

// The closure of the handler below; only statics are touched once the icon has ended.
namespace {
// Watches the handler closure's captured state, so the test can tell whether the closure still
// existed after the icon was destroyed.
std::weak_ptr<int> g_handlerState;
bool g_handlerLived = false;
} // namespace

TEST(TrayIcon, HandlerMayEndTheIcon) {
    // The menu's "Exit" ends the owner, and the icon with it, from inside the handler.
    RoutingWindow owner;
    ASSERT_TRUE(owner.get());
    RecordingShell shell;
    auto icon = std::make_unique<TrayIcon>(owner.get(), kIconId, kCallback, shell.call());
    icon->show();
    auto state = std::make_shared<int>(0);
    g_handlerState = state;
    g_handlerLived = false;
    // The closure owns `state`; `icon.reset()` destroys the icon while this handler is running,
    // and only globals are read afterwards.
    icon->onContextMenu = [&icon, state = std::move(state)](POINT) {
        icon.reset();
        // True only if the icon kept the running closure alive past its own destruction.
        g_handlerLived = !g_handlerState.expired();
    };
    owner.route = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        // After the reset `icon` is null, so later messages fall through to the owner.
        return icon && icon->handleMessage(message, wParam, lParam);
    };

    SendMessageW(owner.get(), kCallback, kIconId, WM_RBUTTONUP);
    EXPECT_FALSE(icon);
    EXPECT_TRUE(g_handlerLived);
    // The delete is sent by the icon's destructor, which ran inside the handler.
    EXPECT_EQ(shell.messages(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));
}

TEST(TrayIcon, ShellSeesAddTipChangesAndRemovalOnlyWhileShown) {
    RoutingWindow owner;
    ASSERT_TRUE(owner.get());
    RecordingShell shell;
    {
        TrayIcon icon(owner.get(), kIconId, kCallback, shell.call());
        icon.setTip("Lumivo 1.0");
        EXPECT_TRUE(shell.calls.empty());

        ASSERT_TRUE(icon.show());
        ASSERT_EQ(shell.calls.size(), 1u);
        const ShellCall& add = shell.calls[0];
        EXPECT_EQ(add.message, static_cast<DWORD>(NIM_ADD));
        EXPECT_EQ(add.flags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
        EXPECT_EQ(add.window, owner.get());
        EXPECT_EQ(add.id, kIconId);
        EXPECT_EQ(add.callbackMessage, kCallback);
        EXPECT_TRUE(add.icon); // the program's own icon until a file is loaded
        EXPECT_EQ(add.tip, L"Lumivo 1.0");

        EXPECT_TRUE(icon.show()); // already there: not added twice
        icon.setTip("Lumivo 1.1");
        icon.hide();
        icon.setTip("Lumivo 1.2"); // kept for the next show, not sent
        // The second show sent nothing, the tip change while shown became a modify, hide became a
        // delete, and the tip change while hidden sent nothing.
        ASSERT_EQ(shell.messages(), (std::vector<DWORD>{NIM_ADD, NIM_MODIFY, NIM_DELETE}));
        EXPECT_EQ(shell.calls[1].flags, static_cast<UINT>(NIF_TIP));
        EXPECT_EQ(shell.calls[1].tip, L"Lumivo 1.1");

        icon.show();
        // A show after hide adds the icon again with the tip kept since.
        EXPECT_EQ(shell.calls.back().tip, L"Lumivo 1.2");
        // Cleared so that only the calls made by the destructor remain.
        shell.calls.clear();
    }
    // Ended while shown: the shell is told.
    ASSERT_EQ(shell.messages(), std::vector<DWORD>{NIM_DELETE});
    EXPECT_EQ(shell.calls[0].id, kIconId);
}

TEST(TrayIcon, TaskbarCreatedAddsTheIconAgainOnlyWhileShown) {
    RoutingWindow owner;
    ASSERT_TRUE(owner.get());
    const struct {
        const char* name;
        bool shellAtShow;
        bool hideBefore;
        std::vector<DWORD> atRestart;
    } cases[] = {
        {"shown", true, false, {NIM_ADD}},
        {"shell absent at show", false, false, {NIM_ADD}},
        {"hidden again", true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingShell shell;
        // A refused add makes show return false, yet the icon still counts as shown, so the
        // restart adds it.
        shell.accepting = c.shellAtShow;
        TrayIcon icon(owner.get(), kIconId, kCallback, shell.call());
        owner.route = [&](UINT message, WPARAM wParam, LPARAM lParam) {
            return icon.handleMessage(message, wParam, lParam);
        };
        EXPECT_EQ(icon.show(), c.shellAtShow);
        if (c.hideBefore)
            icon.hide();
        // From here the shell accepts, and only the restart's calls are recorded.
        shell.calls.clear();
        shell.accepting = true;
        owner.unhandled.clear();

        SendMessageW(owner.get(), TaskbarCreated(), 0, 0);
        EXPECT_EQ(shell.messages(), c.atRestart);
        EXPECT_EQ(icon.shown(), !c.hideBefore);
        EXPECT_EQ(icon.inShell(), !c.hideBefore);
        // TaskbarCreated is a registered message above WM_APP, so it would be listed here had the
        // icon not taken it.
        EXPECT_TRUE(owner.unhandled.empty());
        // Cleared before `icon` leaves the loop body, since the lambda refers to it.
        owner.route = nullptr;
    }

    // With the real shell, whatever it makes of the icon, the restart keeps the state.
    TrayIcon icon(owner.get(), kIconId, kCallback);
    icon.show();
    // handleMessage claims the restart message whether the icon is shown or hidden.
    EXPECT_TRUE(icon.handleMessage(TaskbarCreated(), 0, 0));
    EXPECT_TRUE(icon.shown());
    icon.hide();
    EXPECT_TRUE(icon.handleMessage(TaskbarCreated(), 0, 0));
    EXPECT_FALSE(icon.shown());
    EXPECT_FALSE(icon.inShell());
}

// The shell's tip buffer holds 127 UTF-16 units plus the terminator.
TEST(TrayIcon, TipIsCutAtTheShellLimitWithoutSplittingACharacter) {
    const std::string face = "\xF0\x9F\x98\x80"; // two UTF-16 units
    const struct {
        std::string tip;
        std::wstring sent;
    } cases[] = {
        {std::string(127, 'a'), std::wstring(127, L'a')},
        {std::string(200, 'a'), std::wstring(127, L'a')},
        {std::string(126, 'a') + face, std::wstring(126, L'a')},      // the pair would end past the limit
        {std::string(125, 'a') + face, std::wstring(125, L'a') + L"\U0001F600"},
        {"\xe5\xa3\x81\xe7\xba\xb8 Lumivo", L"\u58c1\u7eb8 Lumivo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip.size());
        RecordingShell shell;
        // A null owner does no harm here, since the recording shell only logs the window.
        TrayIcon icon(nullptr, kIconId, kCallback, shell.call());
        icon.setTip(c.tip);
        icon.show();
        ASSERT_EQ(shell.calls.size(), 1u);
        EXPECT_EQ(shell.calls[0].tip, c.sent);
    }
}

TEST(TrayIcon, IconFileReplacesTheIconOnlyWhenItLoads) {
    TempFolder folder;
    const std::string good = folder / "tray.ico";
    const std::string bad = folder / "broken.ico";
    WriteFile(good, IconFileBytes());
    WriteFile(bad, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'c', 'o', 'n'});

    RecordingShell shell;
    TrayIcon icon(nullptr, kIconId, kCallback, shell.call());
    icon.show();
    // The icon the first add carried, from before any file is loaded.
    const HICON programIcon = shell.calls.at(0).icon;
    ASSERT_TRUE(programIcon);

    // An empty path, a missing file, bytes that are not an icon, and a folder each fail to load.
    for (const std::string& path : {std::string(), folder / "missing.ico", bad, folder.path()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(icon.loadIconFile(path));
    }
    EXPECT_EQ(shell.messages(), std::vector<DWORD>{NIM_ADD}); // nothing changed in the shell

    ASSERT_TRUE(icon.loadIconFile(good));
    ASSERT_EQ(shell.messages(), (std::vector<DWORD>{NIM_ADD, NIM_MODIFY}));
    const HICON loaded = shell.calls[1].icon;
    // Only the icon is sent on a successful load, as a modify.
    EXPECT_EQ(shell.calls[1].flags, static_cast<UINT>(NIF_ICON));
    EXPECT_NE(loaded, programIcon);
    // GetIconInfo creates copies of both bitmaps, which the caller must delete.
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(loaded, &info));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    // A failed load later keeps the loaded icon.
    EXPECT_FALSE(icon.loadIconFile(bad));
    icon.hide();
    icon.show();
    // After the failed load and a hide and show, the re-add still carries the icon that loaded.
    EXPECT_EQ(shell.calls.back().icon, loaded);
}
