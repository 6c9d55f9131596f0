/*
 * Gives the dock bar its Windows shell: icons from the machine's shell pictures, shortcut details
 * through KFiles, the monitor's size and work area, and two floating windows, one for the hovered
 * icon's caption and one for the dragged icon. Each window is made on its first show and then kept
 * and reused, and hiding only hides it. MoveDragPicture and HideDragPicture do nothing until
 * ShowDragPicture has made the drag window.
 */
#include "scene/win/DockShellWindows.h"
#include "scene/win/MachineShellPictures.h"

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/WideText.h"
#include "kit/gfx/Canvas.h"
#include "kit/ui/Form.h"
#include "kit/widgets/Text.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/GdiBitmaps.h"
#include "kit/win32/GdiplusBitmaps.h"
#include "shared/KFiles.h"

#include <memory>
#include <optional>
#include <string>

namespace scene::win {

namespace {

kit::win32::FormWindow& windowOf(kit::Form& form) {
    return kit::win32::FormWindow::of(form);
}

// A form floating over everything: layered, in the topmost band, clicks passing through.
void makeFloating(kit::Form& form) {
    form.setKind(kit::FormKind::Layered);
    form.setFill(0);
    windowOf(form).setClickThrough(true);
    windowOf(form).setTopmost(true);
}

// The bounds are set before show so the window appears in its place, and it is raised on every
// show and move, not only the first.
void showInFront(kit::Form& form, const kit::Rect& bounds) {
    form.setBounds(bounds);
    form.show();
    windowOf(form).bringToFront();
}

kit::TextSettings captionSettings(kit::AlphaColor color) {
    kit::TextSettings settings;
    settings.font.family = "微软雅黑";
    settings.font.size = 14;
    settings.fontColor = color;
    settings.horzAlign = kit::TextAlign::Center;
    settings.vertAlign = kit::TextAlign::Center;
    settings.wordWrap = false;
    settings.trimming = kit::TextTrimming::Character;
    return settings;
}

} // namespace

// The hovered icon's name, white with a soft dark shadow.
class DockShellWindows::CaptionWindow {
public:
    explicit CaptionWindow(kit::FormServices& forms) : m_form(forms, kit::formWindowClass("TFrmIconCap")) {
        makeFloating(m_form);
        // The shadow is added first, and its margins of 1 and -1 move its box a pixel against the
        // text's to give the offset. The 0.6 opacity softens it.
        m_shadow = addText("txtShadow", kit::MakeColor(0, 0, 0), {1, 1, -1, -1});
        m_shadow->setOpacity(0.6f);
        m_text = addText("txt", kit::MakeColor(255, 255, 255), {});
    }

    kit::Form& form() { return m_form; }
    // Shadow and text always get the same string, so the shadow keeps matching the caption.
    void show(std::string_view text, const kit::Rect& bounds) {
        m_text->setText(text);
        m_shadow->setText(text);
        showInFront(m_form, bounds);
    }

private:
    kit::Text* addText(std::string_view name, kit::AlphaColor color, const kit::Insets& margins) {
        kit::Text& text = m_form.root().addPlaced<kit::Text>({.name = name, .align = kit::Align::Client, .margins = margins});
        text.textSettings().setSettings(captionSettings(color));
        return &text;
    }

    kit::Form m_form;
    kit::Text* m_shadow; // children of the form's root
    kit::Text* m_text;
};

DockShellWindows::DockShellWindows(kit::FormServices& forms) : m_forms(forms) {}

DockShellWindows::~DockShellWindows() = default;

kit::Bitmap DockShellWindows::IconOf(std::string_view path, int size) {
    // An empty path gives an empty bitmap without asking the shell, and so does a path the shell
    // has no picture for.
    if (path.empty())
        return {};
    return MachineShellPictures().Picture(path, size, ShellPictureKind::Icon).value_or(kit::Bitmap());
}

TKShortcut DockShellWindows::PathInfo(std::string_view path) {
    TKShortcut shortcut;
    KFiles::GetPathInfo(path, shortcut);
    return shortcut;
}

uKDControls::TDockScreen DockShellWindows::ScreenOf(std::uintptr_t window) {
    const auto hwnd = reinterpret_cast<HWND>(window);
    // A null window is taken as the monitor holding screen point (0, 0), falling back to the
    // primary one. The result is the monitor's full width plus its work area; a failed query gives
    // an empty screen.
    const HMONITOR monitor = hwnd ? MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY)
                                  : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info))
        return {};
    const RECT& work = info.rcWork;
    return {static_cast<int>(info.rcMonitor.right - info.rcMonitor.left),
            {static_cast<int>(work.left), static_cast<int>(work.top), static_cast<int>(work.right),
             static_cast<int>(work.bottom)}};
}

void DockShellWindows::ShowCaption(std::string_view text, const kit::Rect& bounds) {
    if (!m_caption)
        m_caption = std::make_unique<CaptionWindow>(m_forms);
    m_caption->show(text, bounds);
}

void DockShellWindows::HideCaption() {
    if (m_caption)
        m_caption->form().hide();
}

void DockShellWindows::ShowDragPicture(const kit::Bitmap& picture, const kit::Rect& bounds) {
    if (!m_drag) {
        m_drag = std::make_unique<uFrmDragIcon::TFrmDragIcon>(m_forms);
        windowOf(*m_drag).setClickThrough(true);
        windowOf(*m_drag).setTopmost(true);
    }
    m_drag->SetPicture(picture);
    // Each drag starts with the remove mark hidden, and MoveDragPicture shows it while removing is
    // true.
    m_drag->imgRemove.setVisible(false);
    showInFront(*m_drag, bounds);
}

void DockShellWindows::MoveDragPicture(const kit::Rect& bounds, bool removing) {
    if (!m_drag)
        return;
    m_drag->imgRemove.setVisible(removing);
    showInFront(*m_drag, bounds);
}

void DockShellWindows::HideDragPicture() {
    if (!m_drag)
        return;
    m_drag->hide();
    // Dropping the bitmap means the hidden window no longer holds the last dragged picture.
    m_drag->img.setBitmap(nullptr);
}

kit::Form* DockShellWindows::captionWindow() const {
    return m_caption ? &m_caption->form() : nullptr;
}

kit::Form* DockShellWindows::dragWindow() const {
    return m_drag.get();
}

} // namespace scene::win
