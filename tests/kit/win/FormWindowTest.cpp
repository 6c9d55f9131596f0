// Form windows as the system sees them: class, styles, owner, task bar, topmost band, placement,
// the raw hook and the scale.
#include "tests/kit/win/FormWindowFixture.h"

#include "kit/ui/Form.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

using kit::Form;
using kit::FormKind;
using wintest::FormWindowTest;

std::string className(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return std::string(name, name + wcslen(name));
}

DWORD style(HWND window) {
    return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
}

DWORD exStyle(HWND window) {
    return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
}

// The shell's rule for a task-bar button: a visible window that asks for one, or that has no
// owner and is no tool window.
bool hasTaskbarButton(HWND window) {
    if (!IsWindowVisible(window))
        return false;
    const DWORD ex = exStyle(window);
    return (ex & WS_EX_APPWINDOW) || (!GetWindow(window, GW_OWNER) && !(ex & WS_EX_TOOLWINDOW));
}

TEST_F(FormWindowTest, EachKindHasItsStylesAndNoneHasATaskbarButtonUnlessChosen) {
    struct Case {
        FormKind kind;
        const char* windowClass;
        const char* expectedClass;
        DWORD style;
        DWORD absentStyle;
        DWORD exStyle;
    };
    const Case cases[] = {
        {FormKind::Normal, "TfrmLMVMain", "TfrmLMVMain", WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_POPUP, 0},
        {FormKind::Tool, "", "FMForm", WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW},
        {FormKind::Borderless, "FMTFrmManageThemes", "FMTFrmManageThemes", WS_POPUP, WS_CAPTION | WS_THICKFRAME, 0},
        {FormKind::Layered, "FMTFrmDrag", "FMTFrmDrag", WS_POPUP, WS_CAPTION, WS_EX_LAYERED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedClass);
        auto form = makeForm(c.kind, {100, 100, 400, 300}, c.windowClass);
        const HWND window = hwnd(*form);
        EXPECT_EQ(className(window), c.expectedClass);
        EXPECT_EQ(style(window) & c.style, c.style);
        EXPECT_EQ(style(window) & c.absentStyle, 0u);
        EXPECT_EQ(exStyle(window) & c.exStyle, c.exStyle);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_FALSE(hasTaskbarButton(window));
        EXPECT_EQ(GetWindow(window, GW_OWNER), windows.hiddenOwner());

        win(*form).setTaskbarButton(true);
        EXPECT_TRUE(hasTaskbarButton(window));
        EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
        EXPECT_EQ(exStyle(window) & c.exStyle, c.exStyle) << "the kind's styles stay";
    }
}

TEST_F(FormWindowTest, AKindChangesAtRunTimeWithoutLosingVisibilityOrFlags) {
    auto form = makeForm(FormKind::Normal);
    const HWND window = hwnd(*form);
    win(*form).setClickThrough(true);
    win(*form).setTopmost(true);
    ASSERT_TRUE(win(*form).isTopmost());
    form->setKind(FormKind::Layered);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(style(window) & WS_CAPTION, 0u);
    EXPECT_EQ(exStyle(window) & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST),
              static_cast<DWORD>(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST));
    win(*form).setClickThrough(false);
    EXPECT_EQ(exStyle(window) & WS_EX_TRANSPARENT, 0u);
    form->setKind(FormKind::Tool);
    EXPECT_EQ(exStyle(window) & (WS_EX_LAYERED | WS_EX_TOOLWINDOW), static_cast<DWORD>(WS_EX_TOOLWINDOW));
}

TEST_F(FormWindowTest, TheOwnerIsAnotherFormOrARawHandleAtCreationOrLater) {
    auto owner = makeForm(FormKind::Normal);
    Form owned(services);
    owned.setOwner(owner.get());
    owned.show();
    EXPECT_EQ(GetWindow(hwnd(owned), GW_OWNER), hwnd(*owner));
    EXPECT_FALSE(hasTaskbarButton(hwnd(owned)));

    auto raw = makeForm(FormKind::Borderless);
    owned.setOwnerHandle(raw->window().handle());
    EXPECT_EQ(GetWindow(hwnd(owned), GW_OWNER), hwnd(*raw));
    owned.setOwnerHandle(0);
    EXPECT_EQ(GetWindow(hwnd(owned), GW_OWNER), windows.hiddenOwner()) << "back off the task bar";
}

TEST_F(FormWindowTest, TopmostTurnsOnAndOffWithoutMovingSizingOrActivating) {
    auto other = makeForm(FormKind::Normal, {0, 0, 200, 200});
    auto form = makeForm(FormKind::Tool, {150, 120, 450, 380});
    win(*other).activate();
    const HWND active = GetActiveWindow();
    const RECT before = wintest::windowRect(hwnd(*form));
    for (const bool on : {true, false}) {
        win(*form).setTopmost(on);
        EXPECT_EQ(win(*form).isTopmost(), on);
        EXPECT_EQ((exStyle(hwnd(*form)) & WS_EX_TOPMOST) != 0, on);
        const RECT after = wintest::windowRect(hwnd(*form));
        EXPECT_TRUE(EqualRect(&before, &after));
        EXPECT_EQ(GetActiveWindow(), active);
    }
}

TEST_F(FormWindowTest, BoundsCaptionAndClientSizeReadBack) {
    auto form = makeForm(FormKind::Normal, {50, 60, 450, 360});
    const HWND window = hwnd(*form);
    EXPECT_EQ(form->bounds(), (kit::Rect{50, 60, 450, 360}));
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(form->clientRect().width(), client.right);
    EXPECT_EQ(form->root().width(), static_cast<float>(client.right) / form->scale());

    form->setCaption("Thèmes — 主题");
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    EXPECT_STREQ(text, L"Thèmes — 主题");

    win(*form).setClientSize(320, 200);
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 200);
    EXPECT_EQ(form->clientRect().width(), 320);
    EXPECT_EQ(form->bounds().left, 50) << "the size changes, not the place";
}

TEST_F(FormWindowTest, CentringOffsetsByTheAreaAndTruncates) {
    auto owner = makeForm(FormKind::Borderless, {200, 100, 801, 500});
    auto form = makeForm(FormKind::Borderless, {0, 0, 301, 201});
    win(*form).centreOn({100, 50, 1100, 650});
    EXPECT_EQ(form->bounds(), (kit::Rect{449, 249, 750, 450})) << "100 + 699 / 2, 50 + 399 / 2";

    form->setOwner(owner.get());
    win(*form).centreOnOwner();
    EXPECT_EQ(form->bounds(), (kit::Rect{350, 199, 651, 400})) << "200 + 300 / 2, 100 + 199 / 2";

    win(*form).centreOnScreen();
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(form->bounds().left, (screenWidth - 301) / 2);
    EXPECT_EQ(form->bounds().top, (screenHeight - 201) / 2);
}

TEST_F(FormWindowTest, RestoreBringsBackAMinimisedFormWithItsLayout) {
    auto form = makeForm(FormKind::Normal, {100, 100, 500, 400});
    const float width = form->root().width();
    ShowWindow(hwnd(*form), SW_MINIMIZE);
    pump();
    EXPECT_TRUE(IsIconic(hwnd(*form)));
    EXPECT_EQ(form->root().width(), width) << "minimising keeps the layout";
    win(*form).restore();
    win(*form).bringToFront();
    pump();
    EXPECT_FALSE(IsIconic(hwnd(*form)));
    EXPECT_EQ(form->bounds(), (kit::Rect{100, 100, 500, 400}));
}

TEST_F(FormWindowTest, TheRawHookSeesMessagesFirstAndMayAnswerThem) {
    auto form = makeForm();
    std::vector<UINT> seen;
    win(*form).onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT& result) {
        seen.push_back(message);
        if (message == WM_COPYDATA || message == 0x2340) {
            result = 42;
            return true;
        }
        return message == WM_CLOSE; // the form stays open
    };
    const std::wstring text = L"CoreHandle";
    COPYDATASTRUCT data{1, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)), const_cast<wchar_t*>(text.c_str())};
    EXPECT_EQ(SendMessageW(hwnd(*form), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 42);
    EXPECT_EQ(SendMessageW(hwnd(*form), 0x2340, 0, 0), 42);
    SendMessageW(hwnd(*form), WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    SendMessageW(hwnd(*form), WM_CLOSE, 0, 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_POWERBROADCAST)), seen.end());

    win(*form).onMessage = nullptr;
    SendMessageW(hwnd(*form), WM_CLOSE, 0, 0);
    EXPECT_FALSE(form->isVisible()) << "closing hides a form that is kept for reuse";
}

TEST_F(FormWindowTest, TheScaleIsTheWindowsDpiAndFollowsADpiChange) {
    auto form = makeForm(FormKind::Borderless, {0, 0, 300, 200});
    const HWND window = hwnd(*form);
    EXPECT_EQ(form->scale(), static_cast<float>(GetDpiForWindow(window)) / 96);
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(window)),
              DPI_AWARENESS_PER_MONITOR_AWARE);

    RECT suggested{10, 20, 460, 320};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(form->scale(), 1.5f);
    EXPECT_EQ(form->bounds(), (kit::Rect{10, 20, 460, 320}));
    EXPECT_EQ(form->root().width(), 300.0f) << "450 pixels at 1.5";
    EXPECT_EQ(form->root().height(), 200.0f);
}

TEST_F(FormWindowTest, TheDoubleClickLimitsAreTheSystems) {
    const kit::InputSettings settings = kit::win32::systemInputSettings();
    EXPECT_EQ(settings.doubleClickMs, static_cast<std::int64_t>(GetDoubleClickTime()));
    EXPECT_EQ(settings.doubleClickWidth,
              static_cast<float>(GetSystemMetrics(SM_CXDOUBLECLK)) * 96 / static_cast<float>(GetDpiForSystem()));
}

// Sets one of the system's parameters as the control panel does (stored, and broadcast to the
// top-level windows), and puts the old value back the same way.
class SystemParameter {
public:
    SystemParameter(UINT setter, UINT oldValue, UINT value) : m_setter(setter), m_old(oldValue) {
        m_set = set(value);
    }
    ~SystemParameter() {
        if (m_set)
            set(m_old);
    }
    SystemParameter(const SystemParameter&) = delete;
    SystemParameter& operator=(const SystemParameter&) = delete;
    bool isSet() const { return m_set; }

private:
    bool set(UINT value) { return SystemParametersInfoW(m_setter, value, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE); }

    UINT m_setter;
    UINT m_old;
    bool m_set = false;
};

// Changed while the program runs, the system's limits reach the forms through its broadcast.
TEST_F(FormWindowTest, ChangedDoubleClickLimitsReachTheForms) {
    auto form = makeForm();
    const UINT time = GetDoubleClickTime();
    const auto width = static_cast<UINT>(GetSystemMetrics(SM_CXDOUBLECLK));
    {
        const SystemParameter slower(SPI_SETDOUBLECLICKTIME, time, time + 250);
        const SystemParameter wider(SPI_SETDOUBLECLKWIDTH, width, width + 6);
        ASSERT_TRUE(slower.isSet() && wider.isSet());
        pump();
        EXPECT_EQ(services.input.doubleClickMs, static_cast<std::int64_t>(time + 250));
        EXPECT_EQ(services.input.doubleClickWidth,
                  static_cast<float>(width + 6) * 96 / static_cast<float>(GetDpiForSystem()));
    }
    pump();
    EXPECT_EQ(services.input.doubleClickMs, static_cast<std::int64_t>(time));
}

} // namespace
