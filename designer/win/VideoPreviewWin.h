// The video preview on Windows (window class "FMTFrmVideoPreview"): the video played muted,
// looping and fitted in wmp, "Play/Pause", and "Done" storing the part of wmp the video fills as
// the video's still picture.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "designer/VideoPreview.h"
#include "designer/win/MciPlayer.h"
#include "designer/win/PreviewWindowWin.h"
#include "kit/ui/Form.h"

#include <memory>
#include <string>

namespace kit {
class NativeHost;
}

namespace DesignerWin {

class TFrmVideoPreview {
public:
    TFrmVideoPreview(kit::win32::Program& program, HWND owner, std::string videoFile);
    // Stops the player.
    ~TFrmVideoPreview();
    TFrmVideoPreview(const TFrmVideoPreview&) = delete;
    TFrmVideoPreview& operator=(const TFrmVideoPreview&) = delete;

    kit::Form& form() { return m_form; }

    // Shows the form and plays the video in wmp; false when it does not open (wmp stays empty).
    bool FormShow();
    // FormShow, then modal to the owner until "Done" or "Cancel"; the player stops with it.
    kit::ModalResult ShowModal();
    // "Done": the part of wmp the video fills (all of it while the video's size is unknown)
    // becomes the video's still (savedFn once stored).
    void btDoneClick();
    // "Play/Pause".
    void btPlayClick() { m_session->togglePlay(); }

    // The window the video is shown in, at wmp's place.
    HWND wmpWindow() const { return m_wmpWindow; }

    std::string savedFn; // the still "Done" stored; empty until then
    double scl = 1;
    PreviewTopPanel top;
    kit::NativeHost* wmp = nullptr;

private:
    kit::win32::Program& m_program;
    const std::string m_file;
    kit::Form m_form;
    HWND m_wmpWindow = nullptr; // the form's
    // After the form, whose window the video is shown in.
    std::unique_ptr<MciPlayer> m_player;
    std::unique_ptr<VideoPreview::Session> m_session;
};

} // namespace DesignerWin
