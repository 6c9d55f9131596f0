// The web preview on Windows: the web renderer started on the page, told the preview window to
// report to, its window embedded in the preview panel once it says "BgCoreHandle", and the
// panel's screen area stored as the page's still picture.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "designer/WebPreview.h"
#include "designer/win/RendererHostWin.h"
#include "kit/base/Liveness.h"
#include "kit/time/Dispatcher.h"

#include <string>
#include <string_view>

namespace kit {
class ImageCodec;
}

namespace DesignerWin {

class WebPreviewHost {
public:
    // receiver gets the renderer's WM_COPYDATA (its procedure hands it to receive()); panel is
    // where the renderer is shown and what is captured; scale turns the program's units into
    // physical pixels.
    WebPreviewHost(HWND receiver, HWND panel, double scale, kit::Dispatcher& dispatcher);
    // Ends the web renderer.
    ~WebPreviewHost();
    WebPreviewHost(const WebPreviewHost&) = delete;
    WebPreviewHost& operator=(const WebPreviewHost&) = delete;

    // Starts "pelliton.exe" of programFolder on pageFile, sized to the panel.
    ChildProgram::Started start(std::string_view programFolder, std::string_view pageFile,
                                std::string_view projectFolder);
    // The receiver's WM_COPYDATA: read within its byte count; the embedding runs later.
    // Returns what the window procedure returns.
    LRESULT receive(LPARAM lParam);
    // "Done": captures the panel's screen area into the page's still (JPEG, quality 96) and ends
    // the renderer. False when the capture or the file failed.
    bool done(const kit::ImageCodec& codec);
    // "Cancel", and any closing: ends the renderer.
    void end() { m_session.end(); }

    HWND rendererWindow() const { return reinterpret_cast<HWND>(m_session.window()); }
    const std::string& stillFile() const { return m_session.stillFile(); }

private:
    void embed(std::string_view param);

    HWND m_receiver; // not owned
    HWND m_panel;    // not owned
    double m_scale;
    kit::Dispatcher& m_dispatcher;
    JobProcesses m_processes;
    WebPreview::Session m_session; // after the processes it uses, so it ends its program first
    kit::Liveness m_liveness;
};

} // namespace DesignerWin
