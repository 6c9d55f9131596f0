// The system's media player for the video preview: the video opened through MCI as a child of
// the player window, muted, looping, fitted into the window with its aspect kept.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "designer/VideoPreview.h"

namespace DesignerWin {

class MciPlayer final : public VideoPreview::Player {
public:
    // The video is shown in window's client area.
    explicit MciPlayer(HWND window) : m_window(window) {}
    ~MciPlayer() override { stop(); }
    MciPlayer(const MciPlayer&) = delete;
    MciPlayer& operator=(const MciPlayer&) = delete;

    bool open(const std::string& url) override;
    bool playing() const override;
    void play() override;
    void pause() override;
    // Stops and closes the video.
    void stop() override;
    VideoPreview::VideoSize videoSize() const override;

private:
    HWND m_window; // not owned
    bool m_open = false;
};

} // namespace DesignerWin
