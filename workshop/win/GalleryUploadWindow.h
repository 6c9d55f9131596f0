// The batch upload window as the engine keeps it: made on first use, hidden when closed, and
// kept until the engine ends, so that a run goes on while the window or the manager that asked
// for it is closed.
#pragma once

#include "workshop/FrmBatchUploadQuorvel.h"
#include "workshop/win/GalleryUploadHostWin.h"
#include "kit/ui/Form.h"

#include <memory>
#include <string>

namespace Lumivo {

class GalleryUploadWindow {
public:
    // Main thread; the services outlive this object. galleryUrl: the site without a trailing "/";
    // workRoot: the folder below which "Quorvel\Cache\" holds the working files, with its
    // trailing delimiter.
    GalleryUploadWindow(kit::FormServices& forms, std::string galleryUrl, std::string workRoot);
    // A run in progress stops at its next check; its worker is joined.
    ~GalleryUploadWindow();
    GalleryUploadWindow(const GalleryUploadWindow&) = delete;
    GalleryUploadWindow& operator=(const GalleryUploadWindow&) = delete;

    const std::string& galleryUrl() const { return m_galleryUrl; }
    // The window, made on first use.
    TFrmBatchUploadQuorvel& window();
    // Shows the window restored, in front and in the foreground.
    void show();
    // Cancels a run in progress (it stops at its next check) and closes the window, when there is
    // one: the engine's exit. Closed by the user, the window only hides and its run goes on.
    void close();

private:
    kit::FormServices& m_forms; // not owned
    std::string m_galleryUrl;
    std::string m_workRoot;
    GalleryUploadHostWin m_host; // outlives the window, so that its worker ends last
    std::unique_ptr<TFrmBatchUploadQuorvel> m_window;
};

} // namespace Lumivo
