/*
 * Shows a web page in a modal window through a separate renderer process. The constructor builds
 * the frame, a busy indicator over a hidden native host, and a route for the form's WM_COPYDATA to
 * receive. FormShow starts the renderer with this form's handle, the page, the project folder and
 * the panel size. The renderer's hello arrives as WM_COPYDATA, is posted to the dispatcher, and
 * embed swaps the busy indicator for the renderer's window. Done captures plweb and ends the
 * session.
 */
#include "designer/win/WebPreviewWin.h"

#include "designer/DesignerCommands.h"
#include "kit/ui/NativeHost.h"
#include "kit/widgets/BusyIndicator.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Layout.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/HostWindowView.h"
#include "kit/win32/Program.h"
#include "shared/win/CopyData.h"

#include <utility>

namespace DesignerWin {

namespace {
constexpr kit::SizeF kBusySize{48, 48};
}

TFrmWebPreview::TFrmWebPreview(kit::win32::Program& program, const PreviewPlace& place, std::string src)
    : src(std::move(src)), m_program(program), m_place(place),
      m_animations(program.timers(), program.clock()),
      m_form(program.services(), kit::formWindowClass("TFrmWebPreview")), m_processes(program.dispatcher()),
      m_session(m_processes) {
    // The owner is stored as an integer in the place and is cast back to a window handle here.
    top = BuildPreviewFrame(m_form, reinterpret_cast<HWND>(place.owner), false);
    top.btDone->onClick = [this](kit::Control&) { btDoneClick(); };
    plweb = &m_form.root().addPlaced<kit::Layout>({.name = "plweb", .align = kit::Align::Client});
    aniBusy = &plweb->addPlaced<kit::BusyIndicator>(
        {.name = "aniBusy", .align = kit::Align::Center, .size = kBusySize}, m_animations);
    hostWeb = &plweb->addPlaced<kit::NativeHost>({.name = "hostWeb", .align = kit::Align::Client});
    // The host stays hidden behind the busy indicator until embed shows it.
    hostWeb->setVisible(false);
    kit::win32::HostWindowView::attach(m_form, *hostWeb);
    ReceiveCopyData(m_form, [this](LPARAM lParam) { return receive(lParam); });
    scl = ScreenScaleOf(handle());
}

TFrmWebPreview::~TFrmWebPreview() {
    // Liveness ends before the session, so an embed posted but not yet run is dropped.
    m_liveness.end();
    m_session.end();
}

HWND TFrmWebPreview::handle() {
    return reinterpret_cast<HWND>(m_form.window().handle());
}

HWND TFrmWebPreview::plwebWindow() const {
    const auto* view = static_cast<const kit::win32::HostWindowView*>(hostWeb->view());
    // Before a view is attached there is no window, and the result is null.
    return view ? view->handle() : nullptr;
}

ChildProgram::Started TFrmWebPreview::FormShow() {
    m_form.show();
    // Panel size is in form units and is truncated to whole numbers; for example, 812.6 becomes
    // 812.
    const kit::SizeF panel = plweb->size();
    return m_session.start(WebPreview::RendererProgram(m_place.programFolder),
                           {reinterpret_cast<std::uintptr_t>(handle()), src, m_place.projectFolder,
                            static_cast<int>(panel.width), static_cast<int>(panel.height)});
}

kit::ModalResult TFrmWebPreview::ShowModal() {
    FormShow();
    const kit::ModalResult result = m_form.showModal();
    m_session.end();
    return result;
}

void TFrmWebPreview::btDoneClick() {
    const std::string& still = m_session.stillFile();
    // The still is captured before the session ends, while the renderer's window is still showing.
    if (StoreFormStill(m_form, plweb->absoluteRect(), scl, still, m_program.codec()))
        savedFn = still;
    m_session.end();
}

LRESULT TFrmWebPreview::receive(LPARAM lParam) {
    const auto command = Win::CopyData::ReadCopyData(lParam);
    // Unreadable data and any command that is not a hello are ignored, yet TRUE is still returned.
    // Embedding is posted, so it runs after the message handler returns.
    if (command && DesignerCommands::IsWebRendererHello(*command))
        m_program.dispatcher().post(m_liveness.token(), [this, param = command->param] { embed(param); });
    return TRUE;
}

// The renderer's window fills plweb in place of the busy indicator; the keyboard comes back to
// this form, on "Done", from the program that just showed its window.
void TFrmWebPreview::embed(std::string_view param) {
    // Any announcement the session does not report as Taken leaves the busy indicator in place.
    if (m_session.hello(param) != ChildProgram::Announced::Taken)
        return;
    aniBusy->setVisible(false);
    hostWeb->setVisible(true);
    hostWeb->setHosted(m_session.window());
    kit::win32::FormWindow::of(m_form).activate();
    m_form.setFocus(top.btDone);
}

} // namespace DesignerWin
