// The host window: a borderless black window off the task bar that the engine pins into the
// desktop layer and the renderer then fills. Until the renderer draws, it shows the loading
// picture and its caption.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "host/HostArgs.h"
#include "host/LoadingLayout.h"
#include "kit/win32/WindowProcedure.h"

#include <memory>
#include <string>

namespace Gdiplus {
class Bitmap;
}

namespace Varnet {

class TFrmVarnet {
public:
    // Creates the window hidden, sized to the monitor of `args`; nothing when it cannot be made.
    // GDI+ must be started.
    static std::unique_ptr<TFrmVarnet> create(HINSTANCE instance, const HostArgs& args);
    ~TFrmVarnet();
    TFrmVarnet(const TFrmVarnet&) = delete;
    TFrmVarnet& operator=(const TFrmVarnet&) = delete;

    HWND handle() const { return m_window; }

private:
    explicit TFrmVarnet(HWND hostHD);
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    template <class Owner>
    friend LRESULT CALLBACK kit::win32::objectWindowProc(HWND, UINT, WPARAM, LPARAM) noexcept;

    void loadPicture();
    void onResize(int width, int height);
    void onPaint();
    void paintTo(HDC dc) const;
    void onCopyData(LPARAM lParam);
    void onHostTimer();

    HWND m_window = nullptr;
    HWND m_hostHD = nullptr;                    // the engine's main window; not ours
    std::string m_imagesPath;                   // the program's Res\Images\ folder
    std::unique_ptr<Gdiplus::Bitmap> m_loading; // empty when there is no picture
    LoadingLayout m_layout;
};

} // namespace Varnet
