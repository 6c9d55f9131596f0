// The form window's input: mouse, wheel, keyboard and capture messages turned into calls on the
// form's router, the cursor of the control under the mouse, and the tooltip of its hint.
#include "kit/win32/FormWindow.h"

#include "base/win/WideText.h"
#include "kit/ui/Form.h"

// clang-format off
#include <windowsx.h>
#include <commctrl.h>
// clang-format on

#include <iterator>

namespace kit::win32 {

namespace {

bool isDown(int virtualKey) {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

// The keys held now; the mouse buttons from the message where it gives them (MK_ flags).
ShiftState keyShift() {
    ShiftState shift;
    if (isDown(VK_SHIFT))
        shift.insert(ShiftKey::Shift);
    if (isDown(VK_CONTROL))
        shift.insert(ShiftKey::Ctrl);
    if (isDown(VK_MENU))
        shift.insert(ShiftKey::Alt);
    return shift;
}

ShiftState mouseShift(WPARAM flags) {
    ShiftState shift = keyShift();
    if (flags & MK_LBUTTON)
        shift.insert(ShiftKey::Left);
    if (flags & MK_RBUTTON)
        shift.insert(ShiftKey::Right);
    if (flags & MK_MBUTTON)
        shift.insert(ShiftKey::Middle);
    return shift;
}

ShiftState keyboardShift() {
    ShiftState shift = keyShift();
    if (isDown(VK_LBUTTON))
        shift.insert(ShiftKey::Left);
    if (isDown(VK_RBUTTON))
        shift.insert(ShiftKey::Right);
    if (isDown(VK_MBUTTON))
        shift.insert(ShiftKey::Middle);
    return shift;
}

// The scene files' cursor ordinals and the system cursors they stand for; unknown ones show the arrow.
struct CursorName {
    int ordinal;
    LPCWSTR id; // nullptr: no cursor shown
};
const CursorName kCursors[] = {
    {0, IDC_ARROW},       {-1, nullptr},       {-2, IDC_ARROW},     {-3, IDC_CROSS},   {-4, IDC_IBEAM},
    {-5, IDC_SIZEALL},    {-6, IDC_SIZENESW},  {-7, IDC_SIZENS},    {-8, IDC_SIZENWSE}, {-9, IDC_SIZEWE},
    {-10, IDC_UPARROW},   {-11, IDC_WAIT},     {-12, IDC_ARROW},    {-13, IDC_NO},     {-14, IDC_SIZEWE},
    {-15, IDC_SIZENS},    {-16, IDC_ARROW},    {-17, IDC_WAIT},     {-18, IDC_NO},     {-19, IDC_APPSTARTING},
    {-20, IDC_HELP},      {-21, IDC_HAND},     {-22, IDC_SIZEALL},
};

HCURSOR systemCursor(Cursor cursor) {
    for (const CursorName& c : kCursors)
        if (c.ordinal == static_cast<int>(cursor))
            return c.id ? LoadCursorW(nullptr, c.id) : nullptr;
    return LoadCursorW(nullptr, IDC_ARROW);
}

// The hint of the hovered control, or of its nearest ancestor that shows one.
std::string hoveredHint(const Control* control) {
    for (; control; control = control->parent())
        if (control->isShowHint() && !control->hint().empty())
            return control->hint();
    return {};
}

} // namespace

bool isWithinWindow(HWND top, HWND window) {
    return window && top && (window == top || IsChild(top, window));
}

bool FormWindow::handleInput(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_LBUTTONUP:
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_RBUTTONUP:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_MBUTTONUP:
        mouseButton(message, wParam, lParam);
        return true;
    case WM_MOUSEMOVE:
        mouseMoved(wParam, lParam);
        return true;
    case WM_MOUSEWHEEL:
        return mouseWheel(wParam, lParam);
    case WM_MOUSELEAVE:
        m_trackingLeave = false;
        m_form.input().mouseLeft();
        updateTooltip();
        return true;
    case WM_CAPTURECHANGED:
        captureChanged(reinterpret_cast<HWND>(lParam));
        return true;
    case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_KEYUP: case WM_SYSKEYUP:
        return key(message, wParam);
    case WM_CHAR:
        return character(wParam);
    case WM_SETFOCUS:
        if (!isWithinWindow(m_hwnd, reinterpret_cast<HWND>(wParam)))
            m_form.input().windowFocusGained();
        return true;
    case WM_KILLFOCUS:
        if (!isWithinWindow(m_hwnd, reinterpret_cast<HWND>(wParam)))
            m_form.input().windowFocusLost();
        return true;
    default:
        return false;
    }
}

PointF FormWindow::toForm(int x, int y) const {
    const float scale = m_form.scale();
    return {static_cast<float>(x) / scale, static_cast<float>(y) / scale};
}

// The router tells a double click by its own timing, so the system's double-click messages are
// plain presses here.
void FormWindow::mouseButton(UINT message, WPARAM wParam, LPARAM lParam) {
    const PointF p = toForm(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const ShiftState shift = mouseShift(wParam);
    InputRouter& router = m_form.input();
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: router.mouseDown(p, MouseButton::Left, shift); break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: router.mouseDown(p, MouseButton::Right, shift); break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: router.mouseDown(p, MouseButton::Middle, shift); break;
    case WM_LBUTTONUP: router.mouseUp(p, MouseButton::Left, shift); break;
    case WM_RBUTTONUP: router.mouseUp(p, MouseButton::Right, shift); break;
    case WM_MBUTTONUP: router.mouseUp(p, MouseButton::Middle, shift); break;
    default: break;
    }
}

void FormWindow::mouseMoved(WPARAM wParam, LPARAM lParam) {
    if (!m_trackingLeave) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hwnd, 0};
        m_trackingLeave = TrackMouseEvent(&track) != 0;
    }
    m_form.input().mouseMove(toForm(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), mouseShift(wParam));
    updateTooltip();
}

// Unhandled, the wheel goes on to the parent window as the system's default handling does.
bool FormWindow::mouseWheel(WPARAM wParam, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(m_hwnd, &p);
    return m_form.input().mouseWheel(toForm(p.x, p.y), GET_WHEEL_DELTA_WPARAM(wParam),
                                     mouseShift(GET_KEYSTATE_WPARAM(wParam)));
}

// A key down takes the character TranslateMessage queued for it, so a control hears both in one
// event; characters without a key (posted, or from an input method) come alone with key 0.
bool FormWindow::key(UINT message, WPARAM wParam) {
    KeyEvent e{static_cast<int>(wParam), 0, keyboardShift()};
    if (message == WM_KEYUP || message == WM_SYSKEYUP) {
        m_form.input().keyUp(e);
        return e.handled;
    }
    MSG next{};
    if (PeekMessageW(&next, m_hwnd, WM_CHAR, WM_CHAR, PM_NOREMOVE) && !IS_HIGH_SURROGATE(next.wParam)) {
        PeekMessageW(&next, m_hwnd, WM_CHAR, WM_CHAR, PM_REMOVE);
        e.ch = static_cast<char32_t>(next.wParam);
    }
    m_form.input().keyDown(e);
    return e.handled || message == WM_KEYDOWN;
}

bool FormWindow::character(WPARAM wParam) {
    const auto unit = static_cast<wchar_t>(wParam);
    if (IS_HIGH_SURROGATE(unit)) {
        m_highSurrogate = unit;
        return true;
    }
    char32_t ch = unit;
    if (IS_LOW_SURROGATE(unit) && m_highSurrogate)
        ch = 0x10000 + ((static_cast<char32_t>(m_highSurrogate) - 0xD800) << 10) + (unit - 0xDC00);
    m_highSurrogate = 0;
    KeyEvent e{0, ch, keyboardShift()};
    m_form.input().keyDown(e);
    return true;
}

// ---- capture and cursor

void FormWindow::setMouseCapture(bool captured) {
    attach();
    if (captured) {
        SetCapture(m_hwnd);
    } else if (GetCapture() == m_hwnd) {
        m_releasingCapture = true;
        ReleaseCapture();
        m_releasingCapture = false;
    }
}

// Another window took the mouse (or the system did, for a menu or a window move): the drag ends.
void FormWindow::captureChanged(HWND newCapture) {
    if (m_releasingCapture || newCapture == m_hwnd)
        return;
    m_form.input().windowCaptureLost();
}

void FormWindow::setCursor(Cursor cursor) {
    attach();
    m_cursor = cursor;
    POINT p{};
    if (GetCursorPos(&p) && WindowFromPoint(p) == m_hwnd)
        showCursor();
}

bool FormWindow::showCursor() {
    ::SetCursor(systemCursor(m_cursor));
    return true;
}

// ---- tooltip

// One tool covers the whole window; its text follows the hovered control. Made at the first hint,
// and owned by no window: under Wine a topmost tooltip owned by the form keeps the form itself
// out of the topmost band.
void FormWindow::createTooltip() {
    m_tooltip.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr));
    if (!m_tooltip)
        return;
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = m_hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(m_hwnd);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(m_tooltip.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(m_tooltip.get(), TTM_SETMAXTIPWIDTH, 0, 400);
    SendMessageW(m_tooltip.get(), TTM_ACTIVATE, FALSE, 0);
}

void FormWindow::updateTooltip() {
    const std::string hint = hoveredHint(m_form.input().hovered());
    if (hint == m_tipText)
        return;
    if (!m_tooltip)
        createTooltip();
    if (!m_tooltip)
        return;
    m_tipText = hint;
    std::wstring text = Win::toWide(hint);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = m_hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(m_hwnd);
    tool.lpszText = text.data();
    SendMessageW(m_tooltip.get(), TTM_POP, 0, 0);
    SendMessageW(m_tooltip.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(m_tooltip.get(), TTM_ACTIVATE, hint.empty() ? FALSE : TRUE, 0);
}

} // namespace kit::win32
