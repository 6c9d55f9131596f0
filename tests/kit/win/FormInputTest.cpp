// Real input messages reaching the right control: clicks, double clicks, the wheel, keys with
// focus, capture across the window's edge, cursors, hints, and dialogs ended by Enter and Escape.
#include "tests/kit/win/FormWindowFixture.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

using kit::Control;
using kit::Form;
using kit::FormKind;
using kit::ModalResult;
using wintest::clientPoint;
using wintest::FormWindowTest;

// What controls heard, one "name event" line each.
struct Log {
    std::vector<std::string> lines;
    void watch(Control& c) {
        c.onMouseDown = [this](Control& s, kit::MouseEvent& e) {
            add(s, "down" + std::string(e.shift.contains(kit::ShiftKey::Double) ? " double" : ""));
        };
        c.onMouseUp = [this](Control& s, kit::MouseEvent& e) {
            add(s, "up " + std::to_string(static_cast<int>(e.point.x)) + "," + std::to_string(static_cast<int>(e.point.y)));
        };
        c.onClick = [this](Control& s) { add(s, "click"); };
        c.onDblClick = [this](Control& s) { add(s, "dblclick"); };
        c.onMouseWheel = [this](Control& s, kit::MouseWheelEvent& e) {
            add(s, "wheel " + std::to_string(e.delta));
            e.handled = true;
        };
        c.onKeyDown = [this](Control& s, kit::KeyEvent& e) {
            add(s, "key " + std::to_string(e.key) + " " + std::to_string(static_cast<int>(e.ch)) +
                       (e.shift.contains(kit::ShiftKey::Shift) ? " shift" : ""));
        };
        c.onCaptureLost = [this](Control& s) { add(s, "capturelost"); };
    }
    // The system's own leave notices come whenever the real cursor is elsewhere: only the tests of
    // hovering listen to them.
    void watchLeave(Control& c) {
        c.onMouseLeave = [this](Control& s) { add(s, "leave"); };
    }
    void add(Control& c, const std::string& what) { lines.push_back(c.name() + " " + what); }
};

class FormInputTest : public FormWindowTest {
protected:
    std::unique_ptr<Form> form = makeForm(FormKind::Borderless, {100, 100, 500, 400});
    Control& left = addControl(*form, "left", {10, 10, 110, 110});
    Control& right = addControl(*form, "right", {200, 10, 300, 110});
    Log log;
    HWND window = hwnd(*form);

    FormInputTest() {
        log.watch(left);
        log.watch(right);
    }

    void post(UINT message, WPARAM wParam, int x, int y) {
        PostMessageW(window, message, wParam, clientPoint(x, y));
        pump();
    }
};

TEST_F(FormInputTest, PressAndReleaseClickTheControlUnderThemAndTwoQuickPressesDoubleClick) {
    post(WM_LBUTTONDOWN, MK_LBUTTON, 250, 50);
    post(WM_LBUTTONUP, 0, 250, 50);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"right down", "right up 50,40", "right click"}));

    log.lines.clear();
    post(WM_LBUTTONDOWN, MK_LBUTTON, 50, 50);
    post(WM_LBUTTONUP, 0, 50, 50);
    post(WM_LBUTTONDOWN, MK_LBUTTON, 51, 50);
    post(WM_LBUTTONUP, 0, 51, 50);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"left down", "left up 40,40", "left click", "left down double",
                                                   "left dblclick", "left up 41,40"}));
}

TEST_F(FormInputTest, TheWheelGoesToTheControlUnderTheScreenPoint) {
    POINT p{60, 60};
    ClientToScreen(window, &p);
    PostMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), clientPoint(p.x, p.y));
    p = {260, 60};
    ClientToScreen(window, &p);
    PostMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, 240), clientPoint(p.x, p.y));
    pump();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"left wheel -120", "right wheel 240"}));
}

TEST_F(FormInputTest, KeysGoToTheFocusedControlWithTheCharacterTheLoopTranslated) {
    right.setCanFocus(true);
    ASSERT_TRUE(right.setFocus());
    SetFocus(window);
    PostMessageW(window, WM_KEYDOWN, 'A', 1);
    pump();
    PostMessageW(window, WM_CHAR, 0x4E3B, 1); // a character with no key: from an input method
    pump();
    SendMessageW(window, WM_CHAR, 0xD83D, 1); // a surrogate pair arrives in two halves
    SendMessageW(window, WM_CHAR, 0xDE00, 1);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0].substr(0, 13), "right key 65 ") << "A, with the character the loop made of it";
    EXPECT_NE(log.lines[0], "right key 65 0");
    EXPECT_EQ(log.lines[1], "right key 0 " + std::to_string(0x4E3B));
    EXPECT_EQ(log.lines[2], "right key 0 " + std::to_string(0x1F600));
}

TEST_F(FormInputTest, ThePressingControlKeepsTheMouseAcrossTheWindowEdge) {
    post(WM_LBUTTONDOWN, MK_LBUTTON, 50, 50);
    EXPECT_EQ(GetCapture(), window);
    post(WM_MOUSEMOVE, MK_LBUTTON, -30, 250);
    post(WM_LBUTTONUP, 0, -30, 250);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"left down", "left up -40,240"})) << "no click outside";
    EXPECT_NE(GetCapture(), window);

    log.lines.clear();
    post(WM_LBUTTONDOWN, MK_LBUTTON, 250, 50);
    auto other = makeForm(FormKind::Borderless, {600, 100, 700, 200});
    SetCapture(hwnd(*other));
    pump();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"right down", "right capturelost"}));
    ReleaseCapture();
}

TEST_F(FormInputTest, TheCursorAndTheHintAreThoseOfTheHoveredControl) {
    log.watchLeave(left);
    log.watchLeave(right);
    right.setCursor(kit::Cursor::HandPoint);
    right.setHint("Remove Wallpaper");
    right.setShowHint(true);
    post(WM_MOUSEMOVE, 0, 250, 50);
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    ASSERT_NE(win(*form).tooltip(), nullptr);
    wchar_t text[64] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    tool.lpszText = text;
    SendMessageW(win(*form).tooltip(), TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, L"Remove Wallpaper");

    post(WM_MOUSEMOVE, 0, 50, 50);
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    SendMessageW(win(*form).tooltip(), TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, L"");

    post(WM_MOUSELEAVE, 0, 0, 0);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back(), "left leave");
}

// The dialog's keys reach it through its own loop; the owner is disabled while it runs and
// active again after.
TEST_F(FormInputTest, AModalDialogEndsByEnterAndByEscapeWithItsOwnerDisabledMeanwhile) {
    struct Case {
        WPARAM key;
        ModalResult expected;
    };
    Form dialog(services);
    dialog.setKind(FormKind::Tool);
    dialog.setOwner(form.get());
    dialog.setBounds({150, 150, 450, 300});
    Control& ok = addControl(dialog, "ok", {10, 10, 100, 35});
    Control& cancel = addControl(dialog, "cancel", {110, 10, 200, 35});
    bool ownerEnabled = true;
    ok.onClick = [&](Control&) {
        ownerEnabled = IsWindowEnabled(window);
        dialog.setModalResult(ModalResult::OK);
    };
    cancel.onClick = [&](Control&) {
        ownerEnabled = IsWindowEnabled(window);
        dialog.setModalResult(ModalResult::Cancel);
    };
    dialog.setDefaultControl(&ok);
    dialog.setCancelControl(&cancel);
    win(*form).activate();
    for (const Case& c : {Case{VK_RETURN, ModalResult::OK}, Case{VK_ESCAPE, ModalResult::Cancel}}) {
        SCOPED_TRACE(c.key);
        ownerEnabled = true;
        PostMessageW(hwnd(dialog), WM_KEYDOWN, c.key, 1);
        EXPECT_EQ(dialog.showModal(), c.expected);
        EXPECT_FALSE(ownerEnabled);
        EXPECT_TRUE(IsWindowEnabled(window));
        EXPECT_FALSE(IsWindowVisible(hwnd(dialog)));
        EXPECT_EQ(GetActiveWindow(), window);
    }
}

} // namespace
