// GDI+ needs windows.h and the COM declarations that WIN32_LEAN_AND_MEAN leaves out of it.
// clang-format off
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
// clang-format on
#include "host/FrmVarnet.h"

#include "host/VarnetTexts.h"
#include "shared/kStrings.h"
#include "shared/win/CopyData.h"
#include "shared/win/KMonitor.h"
#include "shared/win/KSystem.h"
#include "shared/win/KUtilsBmp.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

namespace Varnet {
namespace {

// The only timer id this window handles; WM_TIMER with any other id is ignored.
constexpr UINT_PTR kHostTimer = 1;
// Once a second the host checks whether the engine's window still exists.
constexpr UINT kHostTimerMs = 1000;
constexpr float kCaptionPixels = 19;

// "Segoe UI" is missing under Wine and on stripped systems: fall back to a sans-serif family
// that exists, so the caption is always drawn.
std::unique_ptr<Gdiplus::Font> CaptionFont() {
    // Takes the first family that GDI+ builds without error and reports as available, in this
    // order.
    for (const wchar_t* name : {L"Segoe UI", L"DejaVu Sans", L"Liberation Sans"}) {
        const Gdiplus::FontFamily family(name);
        if (family.GetLastStatus() == Gdiplus::Ok && family.IsAvailable())
            return std::make_unique<Gdiplus::Font>(&family, kCaptionPixels, Gdiplus::FontStyleRegular,
                                                   Gdiplus::UnitPixel);
    }
    // When none of the three is installed, GDI+'s generic sans-serif family is used at the same
    // pixel size.
    return std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), kCaptionPixels,
                                           Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
}

// For example, a 512x256 picture in the 256x256 box scales by 0.5 to 256x128 and is drawn 64
// pixels below the box top.
void DrawPicture(Gdiplus::Graphics& graphics, Gdiplus::Bitmap& picture, const kit::Rect& box) {
    const kit::RectF fitted =
        FitPicture(box, static_cast<int>(picture.GetWidth()), static_cast<int>(picture.GetHeight()));
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    graphics.DrawImage(&picture, Gdiplus::RectF(fitted.left, fitted.top, fitted.width(), fitted.height()));
}

void DrawCaption(Gdiplus::Graphics& graphics, const kit::Rect& box) {
    // A new font is looked up on every paint.
    const auto font = CaptionFont();
    const Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    const Gdiplus::RectF layout(static_cast<float>(box.left), static_cast<float>(box.top),
                                static_cast<float>(box.width()), static_cast<float>(box.height()));
    // A length of -1 makes DrawString read the caption up to its terminating null; the format
    // centres it both ways in the label box.
    graphics.DrawString(kLoadingCaption, -1, font.get(), layout, &format, &white);
}

// Returns the executable's folder with its trailing backslash, so a relative folder can be
// appended directly.
std::string ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::string full = Win::fromWide(std::wstring_view(path, length));
    // With no backslash, find_last_of gives npos, npos + 1 wraps to 0, and the result is empty.
    return full.substr(0, full.find_last_of('\\') + 1);
}

bool RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kWindowClass;
    // A class left registered by an earlier call counts as success, so create can run again in the
    // same process.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

// The form is passed as the creation parameter; handleMessage stores the handle at WM_NCCREATE, so
// m_window is set before CreateWindowExW returns.
std::unique_ptr<TFrmVarnet> TFrmVarnet::create(HINSTANCE instance, const HostArgs& args) {
    if (!RegisterWindowClass(instance, &kit::win32::objectWindowProc<TFrmVarnet>))
        return nullptr;
    std::unique_ptr<TFrmVarnet> form(new TFrmVarnet(reinterpret_cast<HWND>(args.hostWindow)));
    int width = 0;
    int height = 0;
    Win::KMonitor::GetMonitorSize(args.monitorIndex, width, height);
    // Never shown here: the engine shows the window once it has pinned it.
    const HWND window = CreateWindowExW(0, kWindowClass, L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, width, height,
                                        nullptr, nullptr, instance, form.get());
    if (!window)
        return nullptr;
    Win::KSystem::ExcludeWindowFromTaskList(window);
    RECT client{};
    GetClientRect(window, &client);
    // Computes the layout from the real client size right away, so the first paint has a layout.
    form->onResize(client.right, client.bottom);
    // Loaded once; paintTo draws the picture only when the load left m_loading set.
    form->loadPicture();
    // Starts the once-a-second check of the engine's window, which WM_TIMER routes to onHostTimer.
    SetTimer(window, kHostTimer, kHostTimerMs, nullptr);
    return form;
}

TFrmVarnet::TFrmVarnet(HWND hostHD)
    : m_hostHD(hostHD), m_imagesPath(ProgramFolder() + std::string(kImagesFolder)) {}

// m_window is null once WM_DESTROY has run, so a window already destroyed is neither detached nor
// destroyed twice.
TFrmVarnet::~TFrmVarnet() {
    if (m_window) {
        kit::win32::detachWindowOwner(m_window);
        DestroyWindow(m_window);
    }
}

LRESULT TFrmVarnet::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Stored at the first message, so the handlers and DefWindowProcW below have the handle during
    // creation.
    case WM_NCCREATE:
        m_window = window;
        break;
    case WM_SIZE:
        onResize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_PAINT:
        onPaint();
        return 0;
    case WM_PRINTCLIENT:
        // Shares paintTo with WM_PAINT, so a client printed into another DC looks the same as the
        // window.
        paintTo(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_COPYDATA:
        // break, not return: the message still goes on to DefWindowProcW, whose result goes back
        // to the sender.
        onCopyData(lParam);
        break;
    case WM_TIMER:
        if (wParam == kHostTimer)
            onHostTimer();
        return 0;
    case WM_DESTROY:
        // Later messages (WM_NCDESTROY) go straight to the default handling with their window.
        kit::win32::detachWindowOwner(m_window);
        m_window = nullptr;
        // The window's end ends the message loop, and with it the program.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void TFrmVarnet::loadPicture() {
    // A missing or unreadable picture leaves the window with the caption alone.
    KUtils::SafeLoadBmp(m_loading, m_imagesPath + std::string(kLoadingPicture));
}

void TFrmVarnet::onResize(int width, int height) {
    // Invalidates without erasing, since WM_ERASEBKGND is swallowed and paintTo covers the whole
    // client.
    m_layout = LayoutLoading(width, height);
    InvalidateRect(m_window, nullptr, FALSE);
}

void TFrmVarnet::onPaint() {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(m_window, &ps);
    RECT client{};
    GetClientRect(m_window, &client);
    // Paints into an offscreen bitmap of the client size and copies it in one BitBlt, so the clear
    // never shows before the drawing; if either object cannot be made, nothing is drawn but the
    // region is still validated.
    Win::UniqueMemoryDc buffer(CreateCompatibleDC(dc));
    Win::UniqueGdiObject bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
    if (buffer && bitmap) {
        const HGDIOBJ previous = SelectObject(buffer.get(), bitmap.get());
        paintTo(buffer.get());
        BitBlt(dc, 0, 0, client.right, client.bottom, buffer.get(), 0, 0, SRCCOPY);
        // Restores the DC's previous bitmap so the compatible bitmap is no longer selected when
        // both handles are released.
        SelectObject(buffer.get(), previous);
    }
    EndPaint(m_window, &ps);
}

void TFrmVarnet::paintTo(HDC dc) const {
    Gdiplus::Graphics graphics(dc);
    // Opaque black first, so with no picture only the caption shows on black.
    graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
    if (m_loading)
        DrawPicture(graphics, *m_loading, m_layout.picture);
    DrawCaption(graphics, m_layout.label);
}

// Only the hide command acts; any other word or unreadable data is ignored, and hiding keeps the
// window alive.
void TFrmVarnet::onCopyData(LPARAM lParam) {
    const auto command = Win::CopyData::ReadCopyData(lParam);
    if (command && kStrings::eq(command->word, kHideCommand))
        ShowWindow(m_window, SW_HIDE);
}

// When the engine's window is gone, the host ends itself through KillAppByHandle.
void TFrmVarnet::onHostTimer() {
    if (!IsWindow(m_hostHD))
        Win::KSystem::KillAppByHandle(m_window);
}

} // namespace Varnet
