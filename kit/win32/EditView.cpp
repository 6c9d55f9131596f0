#include "kit/win32/EditView.h"

#include "base/KDebug.h"
#include "base/win/WideText.h"
#include "kit/win32/ChildWindowPlacement.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/GdiFonts.h"
#include "kit/win32/GdiSelection.h"

#include <commctrl.h>
#include <imm.h>
#include <windowsx.h>

#include <cmath>

namespace kit::win32 {

namespace {

ShiftState keyboardShift() {
    ShiftState s;
    if (GetKeyState(VK_SHIFT) < 0)
        s.insert(ShiftKey::Shift);
    if (GetKeyState(VK_CONTROL) < 0)
        s.insert(ShiftKey::Ctrl);
    if (GetKeyState(VK_MENU) < 0)
        s.insert(ShiftKey::Alt);
    return s;
}

std::string windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Win::fromWide(text);
}

int lineHeightOf(HGDIOBJ font) {
    const Win::UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    const GdiSelection selected(dc.get(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    return metrics.tmHeight;
}

struct Bands {
    int above = 0;
    int below = 0;
};

// The edit sets its single line a pixel below its client area's top once a pixel is spare below
// the line too: a client area of the line and those two pixels, centred, centres the line.
Bands centringBands(int innerHeight, int lineHeight) {
    const int spare = innerHeight - (lineHeight + 2);
    if (lineHeight <= 0 || spare <= 0)
        return {};
    return {spare / 2, spare - spare / 2};
}

// Screen pixels.
RECT clientOnScreen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

} // namespace

EditView& EditView::attach(Form& form, TextEntry& entry) {
    auto view = std::make_unique<EditView>(form, entry);
    EditView& made = *view;
    entry.setView(std::move(view));
    form.trackNative(entry);
    return made;
}

// The window is made with the styles the entry has now, so handing over the state changes none.
EditView::EditView(Form& form, TextEntry& entry)
    : m_form(form), m_entry(entry), m_parent(reinterpret_cast<HWND>(form.window().handle())),
      m_lines(entry.lines()), m_password(entry.isPassword()) {
    if (!m_parent) {
        KDebug::klog("EditView: the form has no window");
        return;
    }
    m_onDemand = entry.isViewOnDemand();
    if (!m_onDemand)
        create();
}

EditView::~EditView() {
    destroy();
    if (m_parent && m_subclassed)
        RemoveWindowSubclass(m_parent, &EditView::parentProc, reinterpret_cast<UINT_PTR>(this));
}

DWORD EditView::style() const {
    DWORD s = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP;
    switch (m_lines) {
    case TextLines::Single:
        return s | ES_AUTOHSCROLL | (m_password ? ES_PASSWORD : 0);
    case TextLines::Multi:
        return s | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | ES_AUTOHSCROLL | WS_HSCROLL;
    case TextLines::MultiWrapped:
        return s | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL;
    }
    return s;
}

void EditView::create() {
    if (!m_parent)
        return;
    if (!m_subclassed)
        m_subclassed = SetWindowSubclass(m_parent, &EditView::parentProc, reinterpret_cast<UINT_PTR>(this),
                                         reinterpret_cast<DWORD_PTR>(this)) != FALSE;
    m_edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", style(), 0, 0, 0, 0, m_parent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (!m_edit) {
        KDebug::klog("CreateWindowExW (edit): " + Win::lastErrorText());
        return;
    }
    SetWindowSubclass(m_edit, &EditView::editProc, 0, reinterpret_cast<DWORD_PTR>(this));
    m_fontScale = 0;
    applyState();
}

// Silently: the entry hears nothing of a window that goes because the view goes or changes style.
void EditView::destroy() {
    if (!m_edit)
        return;
    RemoveWindowSubclass(m_edit, &EditView::editProc, 0);
    if (GetFocus() == m_edit && m_parent)
        SetFocus(m_parent);
    DestroyWindow(m_edit);
    m_edit = nullptr;
}

void EditView::applyState() {
    SendMessageW(m_edit, EM_SETREADONLY, m_readOnly, 0);
    SendMessageW(m_edit, EM_SETLIMITTEXT, static_cast<WPARAM>(m_maxLength), 0);
    SendMessageW(m_edit, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(m_cue.c_str()));
    ImmAssociateContextEx(m_edit, nullptr, m_inputMethod ? IACE_DEFAULT : 0);
    place(m_placement);
}

// The entry's font at the form's scale.
void EditView::applyFont(float scale) {
    if (scale == m_fontScale)
        return;
    const FontStyles style = m_font.style;
    const int height = -static_cast<int>(std::lround(m_font.size * scale));
    const int weight = style.contains(FontStyle::Bold) ? FW_BOLD : FW_NORMAL;
    // As the kit draws the labels beside it: the same stand-in for a missing family (GDI's own
    // choice may be another face) and grey anti-aliasing, not ClearType's coloured edges.
    const Win::UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    const std::wstring face = Win::toWide(GdiFonts::standInFamily(dc.get(), m_font.family));
    Win::UniqueGdiObject made(CreateFontW(height, 0, 0, 0, weight, style.contains(FontStyle::Italic),
                                          style.contains(FontStyle::Underline), style.contains(FontStyle::StrikeOut),
                                          DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                          DEFAULT_PITCH | FF_SWISS, face.c_str()));
    if (!made) {
        KDebug::klog("CreateFontW (edit): " + Win::lastErrorText());
        return;
    }
    SendMessageW(m_edit, WM_SETFONT, reinterpret_cast<WPARAM>(made.get()), TRUE);
    // After the font, which sets margins of its own.
    const auto margin = static_cast<WORD>(std::lround(TextEntry::kTextMargin * scale));
    SendMessageW(m_edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
    m_lineHeight = lineHeightOf(made.get());
    m_fontHandle = std::move(made); // the old font goes once the edit has let it go
    m_fontScale = scale;
    // The new line height moves a single line's client area.
    SetWindowPos(m_edit, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// client: the client area inside the border in, the line's out (the parent's pixels).
void EditView::centreLine(RECT& client) {
    const Bands bands =
        m_lines == TextLines::Single ? centringBands(client.bottom - client.top, m_lineHeight) : Bands{};
    client.top += bands.above;
    client.bottom -= bands.below;
    m_bandAbove = bands.above;
    m_bandBelow = bands.below;
}

// The bands take the background the edit asks its parent for, as the client area does.
void EditView::paintBands() {
    if (m_bandAbove == 0 && m_bandBelow == 0)
        return;
    RECT window{};
    GetWindowRect(m_edit, &window);
    RECT client = clientOnScreen(m_edit);
    OffsetRect(&client, -window.left, -window.top); // the window's pixels from here on
    const bool asStatic = (GetWindowLongPtrW(m_edit, GWL_STYLE) & ES_READONLY) || !IsWindowEnabled(m_edit);
    HDC dc = GetWindowDC(m_edit);
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(m_parent, asStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                                       reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_edit)));
    if (!brush)
        brush = GetSysColorBrush(asStatic ? COLOR_3DFACE : COLOR_WINDOW);
    const RECT above{client.left, client.top - m_bandAbove, client.right, client.top};
    const RECT below{client.left, client.bottom, client.right, client.bottom + m_bandBelow};
    FillRect(dc, &above, brush);
    FillRect(dc, &below, brush);
    ReleaseDC(m_edit, dc);
}

bool EditView::isInBands(POINT screen) const {
    RECT line = clientOnScreen(m_edit);
    line.top -= m_bandAbove;
    line.bottom += m_bandBelow;
    return PtInRect(&line, screen);
}

// The form's window answers for the background; the entry's colour, when it has one, replaces
// the text colour the default answer chose. Read-only edits ask as static controls do.
LRESULT EditView::colorMessage(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT brush = DefSubclassProc(parent, message, wParam, lParam);
    if (m_textColor != 0)
        SetTextColor(reinterpret_cast<HDC>(wParam),
                     RGB(RedOf(m_textColor), GreenOf(m_textColor), BlueOf(m_textColor)));
    return brush;
}

// The edit keeps a memo's bars shown, disabled and without a thumb while the text fits; they
// show here only while the text overflows that way. The edit still counts on them (it updates
// their ranges whether shown or not), so they are hidden rather than left out of the style.
void EditView::showNeededScrollBars() {
    if (!m_edit || m_lines == TextLines::Single || m_showingBars)
        return;
    m_showingBars = true; // the frame change below resizes the edit, which comes back here
    // A bar shown or hidden changes the room the text has, and so the other bar's need: until
    // both settle, which is at most once more.
    for (int pass = 0; pass < 2; ++pass) {
        bool changed = showBarIfNeeded(SB_VERT);
        if (m_lines == TextLines::Multi)
            changed = showBarIfNeeded(SB_HORZ) || changed;
        if (!changed)
            break;
    }
    m_showingBars = false;
}

bool EditView::showBarIfNeeded(int bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    const bool needed = GetScrollInfo(m_edit, bar, &info) && info.nPage > 0 &&
                        info.nMax - info.nMin + 1 > static_cast<int>(info.nPage);
    const LONG_PTR styleBit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    const bool shown = (GetWindowLongPtrW(m_edit, GWL_STYLE) & styleBit) != 0;
    if (needed == shown)
        return false;
    ShowScrollBar(m_edit, bar, needed);
    return true;
}

// ---- TextEntryView

void EditView::createOnDemand() {
    m_onDemand = false;
    create();
    if (m_edit)
        SetWindowTextW(m_edit, Win::toWide(m_entry.text()).c_str());
}

void EditView::place(const NativePlacement& p) {
    m_placement = p;
    if (!m_edit && m_onDemand && p.visible)
        createOnDemand(); // places it
    if (!m_edit)
        return;
    applyFont(p.scale);
    // A hidden edit takes its size too: the text it is given meanwhile scrolls to show the
    // selection's end within that size, and keeps that scroll when it shows.
    placeChildWindow(m_edit, p);
}

void EditView::setText(const std::string& text) {
    if (m_edit)
        SetWindowTextW(m_edit, Win::toWide(text).c_str());
}

TextSelection EditView::selection() const {
    DWORD start = 0, end = 0;
    if (m_edit)
        SendMessageW(m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end - start)};
}

void EditView::setSelection(TextSelection s) {
    if (m_edit)
        SendMessageW(m_edit, EM_SETSEL, static_cast<WPARAM>(s.start), s.length < 0 ? -1 : s.start + s.length);
}

void EditView::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (m_edit)
        SendMessageW(m_edit, EM_SETREADONLY, readOnly, 0);
}

void EditView::setMaxLength(int maxLength) {
    m_maxLength = maxLength;
    if (m_edit)
        SendMessageW(m_edit, EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength), 0);
}

void EditView::setCueText(const std::string& cue) {
    m_cue = Win::toWide(cue);
    if (m_edit && !SendMessageW(m_edit, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(m_cue.c_str())) &&
        !m_cue.empty())
        KDebug::klog("EM_SETCUEBANNER refused: is the common-controls manifest linked?");
}

void EditView::setInputMethodEnabled(bool enabled) {
    m_inputMethod = enabled;
    if (m_edit)
        ImmAssociateContextEx(m_edit, nullptr, enabled ? IACE_DEFAULT : 0);
}

void EditView::setFont(const Font& font, AlphaColor color) {
    m_font = font;
    m_textColor = color;
    m_fontScale = 0;
    if (m_edit && m_placement.visible)
        applyFont(m_placement.scale);
    if (m_edit)
        InvalidateRect(m_edit, nullptr, TRUE);
}

void EditView::setKeyboardFocus(bool focused) {
    if (!m_edit)
        return;
    if (focused && GetFocus() != m_edit)
        SetFocus(m_edit);
    else if (!focused && GetFocus() == m_edit && m_parent)
        SetFocus(m_parent);
}

// The password and line styles are fixed when an edit is made: a new window takes over the text,
// the selection and the keyboard.
void EditView::setPassword(bool password) {
    if (password == m_password)
        return;
    m_password = password;
    recreate();
}

void EditView::setLines(TextLines lines) {
    if (lines == m_lines)
        return;
    m_lines = lines;
    recreate();
}

void EditView::recreate() {
    if (!m_edit)
        return;
    const std::string text = windowText(m_edit);
    const TextSelection selected = selection();
    const bool focused = GetFocus() == m_edit;
    destroy();
    create();
    setText(text);
    setSelection(selected);
    if (focused && m_edit)
        SetFocus(m_edit);
}

// ---- messages

// Keys go through the form first, as the router would send them: a handler that takes one keeps
// it from the edit. Enter that is no new line ends the edit before the form hears it.
bool EditView::routeKey(UINT message, WPARAM wParam) {
    const AliveToken alive = m_entry.token();
    KeyEvent e{static_cast<int>(wParam), 0, keyboardShift()};
    if (message == WM_KEYDOWN && wParam == VK_RETURN && !m_entry.wantsReturn())
        m_entry.editingEnded();
    if (!alive.isAlive())
        return true;
    if (message == WM_KEYDOWN)
        m_form.input().keyDown(e);
    else
        m_form.input().keyUp(e);
    return !alive.isAlive() || e.handled || e.key == 0;
}

// After each call into the entry this view may be gone (a handler freed the entry): the result
// is computed first and nothing of this object is touched afterwards.
LRESULT EditView::editMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (routeKey(message, wParam))
            return 0;
        break;
    case WM_CHAR: // the form's keys: a single line would only beep, a memo would start a line
        if ((wParam == L'\r' && !m_entry.wantsReturn()) || (wParam == 0x1B && m_lines == TextLines::Single))
            return 0;
        break;
    case WM_SETFOCUS: {
        const LRESULT r = DefSubclassProc(m_edit, message, wParam, lParam);
        keyboardArrived(reinterpret_cast<HWND>(wParam));
        return r;
    }
    case WM_KILLFOCUS: {
        const LRESULT r = DefSubclassProc(m_edit, message, wParam, lParam);
        keyboardLeft(reinterpret_cast<HWND>(wParam));
        return r;
    }
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_NCHITTEST:
    case WM_ENABLE:
    case EM_SETREADONLY:
        return frameMessage(message, wParam, lParam);
    case WM_SIZE:
    case WM_SETFONT:
    case WM_SETTEXT: { // the text's room or its lines change
        const LRESULT r = DefSubclassProc(m_edit, message, wParam, lParam);
        showNeededScrollBars();
        return r;
    }
    case WM_NCDESTROY: { // the parent took the edit along
        HWND edit = std::exchange(m_edit, nullptr);
        RemoveWindowSubclass(edit, &EditView::editProc, 0);
        return DefSubclassProc(edit, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefSubclassProc(m_edit, message, wParam, lParam);
}

// The bands around a single line: made when the frame is, painted after the border, clicked as
// the client area (the edit takes the point's x), repainted when the background changes.
LRESULT EditView::frameMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT r = DefSubclassProc(m_edit, message, wParam, lParam);
    switch (message) {
    case WM_NCCALCSIZE: // either way the first rectangle becomes the client area
        centreLine(*reinterpret_cast<RECT*>(lParam));
        return r;
    case WM_NCPAINT:
        paintBands();
        return r;
    case WM_NCHITTEST:
        return r != HTCLIENT && isInBands({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) ? HTCLIENT : r;
    default: // enabled or read-only: another background, which the edit need not repaint its frame for
        RedrawWindow(m_edit, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return r;
    }
}

// From another window the keyboard comes back to the form first (its focused control hears it),
// then the form's focus follows it here.
void EditView::keyboardArrived(HWND from) {
    const AliveToken alive = m_entry.token();
    if (!isWithinWindow(m_parent, from))
        m_form.input().windowFocusGained();
    if (alive.isAlive())
        m_entry.viewFocusGained();
}

// To another window the keyboard leaves the form, not this entry: it stays the form's focus.
void EditView::keyboardLeft(HWND to) {
    if (isWithinWindow(m_parent, to))
        m_entry.viewFocusLost();
    else
        m_form.input().windowFocusLost();
}

LRESULT CALLBACK EditView::editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR self) noexcept {
    try {
        return reinterpret_cast<EditView*>(self)->editMessage(message, wParam, lParam);
    } catch (...) {
        KDebug::klog("EditView: a handler threw");
        return DefSubclassProc(window, message, wParam, lParam);
    }
}

// The edit tells its parent of each change; the form's own procedure need not hear it.
LRESULT CALLBACK EditView::parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self) noexcept {
    auto* view = reinterpret_cast<EditView*>(self);
    try {
        if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && view->m_edit &&
            reinterpret_cast<HWND>(lParam) == view->m_edit) {
            view->showNeededScrollBars();
            view->m_entry.userEdited(windowText(view->m_edit));
            return 0;
        }
        if ((message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) && view->m_edit &&
            reinterpret_cast<HWND>(lParam) == view->m_edit)
            return view->colorMessage(window, message, wParam, lParam);
    } catch (...) {
        KDebug::klog("EditView: a change handler threw");
        return 0;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &EditView::parentProc, id);
        view->m_parent = nullptr;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace kit::win32
