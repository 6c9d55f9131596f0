// The window procedure every window of ours shares: which messages reach the owner, and what a
// handler that throws answers.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "kit/win32/WindowProcedure.h"
#include "base/win/UniqueHandle.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr UINT kAnswered = WM_APP;
constexpr wchar_t kTitle[] = L"title";

// Notes every message it hears in a list that outlives it; answers kAnswered with 42 and throws
// for the text messages, so only the default handling can answer those.
class NotingOwner {
public:
    explicit NotingOwner(std::vector<UINT>& heard) : m_heard(heard) {}

private:
    template <class Owner>
    friend LRESULT CALLBACK kit::win32::objectWindowProc(HWND, UINT, WPARAM, LPARAM) noexcept;
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        m_heard.push_back(message);
        if (message == kAnswered)
            return 42;
        if (message == WM_GETTEXTLENGTH)
            throw std::runtime_error("refused");
        if (message == WM_GETTEXT)
            throw 7; // not a std::exception
        return DefWindowProcW(window, message, wParam, lParam);
    }

    std::vector<UINT>& m_heard;
};

Win::UniqueWindow makeWindow(NotingOwner* owner) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &kit::win32::objectWindowProc<NotingOwner>;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LumivoKitNotingWindow";
    RegisterClassW(&wc); // fails harmlessly when an earlier test registered it
    return Win::UniqueWindow(CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, kTitle, WS_POPUP, 0, 0, 10,
                                             10, nullptr, nullptr, wc.hInstance, owner));
}

TEST(WindowProcedure, TheOwnerHearsFromCreationToNcDestroy) {
    std::vector<UINT> heard;
    NotingOwner owner(heard);
    Win::UniqueWindow window = makeWindow(&owner);
    ASSERT_TRUE(window);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(SendMessageW(window.get(), kAnswered, 0, 0), 42);
    window.reset();
    EXPECT_EQ(heard.back(), static_cast<UINT>(WM_NCDESTROY));
}

TEST(WindowProcedure, AHandlerThatThrowsGetsTheDefault) {
    std::vector<UINT> heard;
    NotingOwner owner(heard);
    const Win::UniqueWindow window = makeWindow(&owner);
    ASSERT_TRUE(window);
    EXPECT_EQ(SendMessageW(window.get(), WM_GETTEXTLENGTH, 0, 0), 5);
    wchar_t text[16] = {};
    EXPECT_EQ(SendMessageW(window.get(), WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, kTitle);
}

// The engine's way: the owner comes after its window, and goes before it.
TEST(WindowProcedure, OnlyAnAttachedOwnerHearsMessages) {
    std::vector<UINT> heard;
    Win::UniqueWindow window = makeWindow(nullptr);
    ASSERT_TRUE(window);
    EXPECT_EQ(SendMessageW(window.get(), kAnswered, 0, 0), 0);

    auto owner = std::make_unique<NotingOwner>(heard);
    kit::win32::attachWindowOwner(window.get(), owner.get());
    EXPECT_EQ(SendMessageW(window.get(), kAnswered, 0, 0), 42);
    const std::vector<UINT> whileAttached = heard;

    kit::win32::detachWindowOwner(window.get());
    owner.reset();
    EXPECT_EQ(SendMessageW(window.get(), kAnswered, 0, 0), 0);
    window.reset();
    EXPECT_EQ(heard, whileAttached);
}

} // namespace
