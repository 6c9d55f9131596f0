/*
 * Shows a video in a modal window and can store a still from it. The constructor builds the top
 * frame, a native host filling the form, an MCI player drawing into that host's window, and a
 * session that drives the player. ShowModal shows the form, opens the video, runs modally and
 * closes the session. Done captures the video's part of the window into a still file.
 */
#include "designer/win/VideoPreviewWin.h"

#include "designer/win/StillCapture.h"
#include "kit/ui/NativeHost.h"
#include "kit/widgets/Button.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/HostWindowView.h"
#include "kit/win32/Program.h"

#include <utility>

namespace DesignerWin {

TFrmVideoPreview::TFrmVideoPreview(kit::win32::Program& program, HWND owner, std::string videoFile)
    : m_program(program), m_file(std::move(videoFile)),
      m_form(program.services(), kit::formWindowClass("TFrmVideoPreview")) {
    top = BuildPreviewFrame(m_form, owner, true);
    top.btDone->onClick = [this](kit::Control&) { btDoneClick(); };
    top.btPlay->onClick = [this](kit::Control&) { btPlayClick(); };
    // The player needs the host's native window, so attaching the view must come before making the
    // player.
    wmp = &m_form.root().addPlaced<kit::NativeHost>({.name = "wmp", .align = kit::Align::Client});
    m_wmpWindow = kit::win32::HostWindowView::attach(m_form, *wmp).handle();
    m_player = std::make_unique<MciPlayer>(m_wmpWindow);
    m_session = std::make_unique<VideoPreview::Session>(*m_player);
    scl = ScreenScaleOf(reinterpret_cast<HWND>(m_form.window().handle()));
}

TFrmVideoPreview::~TFrmVideoPreview() = default;

// The player fits the video into its window as it opens it: the window takes its place first.
bool TFrmVideoPreview::FormShow() {
    m_form.show();
    // Painting now gives the window its final place and size before the player fits the video on
    // open.
    kit::win32::FormWindow::of(m_form).paintNow();
    return m_session->open(m_file);
}

kit::ModalResult TFrmVideoPreview::ShowModal() {
    FormShow();
    const kit::ModalResult result = m_form.showModal();
    // The session closes whatever result ended the modal loop.
    m_session->close();
    return result;
}

void TFrmVideoPreview::btDoneClick() {
    RECT client{};
    GetClientRect(m_wmpWindow, &client);
    // The full client rectangle starts at (0,0); for example, a 640×360 client gives
    // {0,0,640,360}. The session picks the still's area and file from it.
    const VideoPreview::Still still = m_session->still({0, 0, client.right, client.bottom});
    // savedFn changes only when the still was stored, so a failed store leaves it as it was.
    if (StoreWindowStill(m_wmpWindow, still.area, scl, still.file, m_program.codec()))
        savedFn = still.file;
}

} // namespace DesignerWin
