// The web preview on Windows (window class "FMTFrmWebPreview"): the web renderer started on the
// page with this form's window to report to, a busy indicator turning in plweb until the
// renderer's window is in it after "BgCoreHandle", and "Done" storing plweb's screen area as the
// page's still picture.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "designer/WebPreview.h"
#include "designer/win/PreviewWindowWin.h"
#include "designer/win/RendererHostWin.h"
#include "kit/anim/AnimationDriver.h"
#include "kit/base/Liveness.h"
#include "kit/ui/Form.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {
class BusyIndicator;
class Layout;
class NativeHost;
} // namespace kit

namespace DesignerWin {

class TFrmWebPreview {
public:
    // src: the page file; the web renderer is place.programFolder's "pelliton.exe".
    TFrmWebPreview(kit::win32::Program& program, const PreviewPlace& place, std::string src);
    // Ends the web renderer.
    ~TFrmWebPreview();
    TFrmWebPreview(const TFrmWebPreview&) = delete;
    TFrmWebPreview& operator=(const TFrmWebPreview&) = delete;

    kit::Form& form() { return m_form; }
    HWND handle();

    // Shows the form and starts the web renderer on src, sized to plweb (in the form's units).
    ChildProgram::Started FormShow();
    // FormShow, then modal to the owner until "Done" or "Cancel"; the web renderer ends with it.
    kit::ModalResult ShowModal();
    // "Done": plweb's screen area becomes src's still (savedFn once stored); the web renderer ends.
    void btDoneClick();

    // The web renderer's window once it is in plweb; 0 before.
    std::uintptr_t PellitonHandle() const { return m_session.window(); }
    std::uint32_t rendererProcessId() const { return m_session.processId(); }
    // The window that holds the web renderer's, at plweb's place.
    HWND plwebWindow() const;

    const std::string src;
    std::string savedFn; // the still "Done" stored; empty until then
    double scl = 1;
    PreviewTopPanel top;
    kit::Layout* plweb = nullptr;
    kit::BusyIndicator* aniBusy = nullptr;
    kit::NativeHost* hostWeb = nullptr; // shown once the web renderer's window is in it

private:
    // The form's WM_COPYDATA: read within its byte count; the embedding runs later.
    LRESULT receive(LPARAM lParam);
    void embed(std::string_view param);

    kit::win32::Program& m_program;
    const PreviewPlace m_place;
    kit::AnimationDriver m_animations; // before the form, whose busy indicator turns on it
    kit::Form m_form;
    JobProcesses m_processes;
    WebPreview::Session m_session; // after the window its renderer sits in and the processes it uses
    kit::Liveness m_liveness;
};

} // namespace DesignerWin
