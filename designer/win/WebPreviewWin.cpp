#include "designer/win/WebPreviewWin.h"

#include "designer/DesignerCommands.h"
#include "designer/HostGeometry.h"
#include "designer/win/StillCapture.h"
#include "shared/win/CopyData.h"

namespace DesignerWin {

namespace {

kit::Rect ClientRect(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.left, client.top, client.right, client.bottom};
}

} // namespace

WebPreviewHost::WebPreviewHost(HWND receiver, HWND panel, double scale, kit::Dispatcher& dispatcher)
    : m_receiver(receiver), m_panel(panel), m_scale(scale), m_dispatcher(dispatcher), m_session(m_processes) {
}

WebPreviewHost::~WebPreviewHost() {
    m_liveness.end();
    m_session.end();
}

ChildProgram::Started WebPreviewHost::start(std::string_view programFolder, std::string_view pageFile,
                                            std::string_view projectFolder) {
    const kit::Rect panel = ClientRect(m_panel);
    return m_session.start(WebPreview::RendererProgram(programFolder),
                           {reinterpret_cast<std::uintptr_t>(m_receiver), pageFile, projectFolder, panel.width(),
                            panel.height()});
}

LRESULT WebPreviewHost::receive(LPARAM lParam) {
    const auto command = Win::CopyData::ReadCopyData(lParam);
    if (command && DesignerCommands::IsWebRendererHello(*command))
        m_dispatcher.post(m_liveness.token(), [this, param = command->param] { embed(param); });
    return TRUE;
}

void WebPreviewHost::embed(std::string_view param) {
    if (m_session.hello(param) != ChildProgram::Announced::Taken)
        return;
    const HWND window = rendererWindow();
    AdoptAsChild(window, m_panel);
    const kit::Rect place = HostGeometry::ToPhysical(ClientRect(m_panel), m_scale);
    SetWindowPos(window, nullptr, 0, 0, place.width(), place.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    SetForegroundWindow(GetAncestor(m_panel, GA_ROOT));
}

bool WebPreviewHost::done(const kit::ImageCodec& codec) {
    const bool stored = StoreWindowStill(m_panel, ClientRect(m_panel), m_scale, stillFile(), codec);
    m_session.end();
    return stored;
}

} // namespace DesignerWin
