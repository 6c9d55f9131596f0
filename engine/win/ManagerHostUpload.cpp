// The manager's host for the web gallery: its site and the batch upload window.
#include "ManagerHostWin.h"

#include "GalleryUploadWindow.h"

namespace Lumivo {

namespace {

constexpr char kThemesCategory[] = "11"; // the gallery's category of themes
constexpr char kAppName[] = "Lumivo";

} // namespace

// One site for browsing, downloads and uploads.
std::string ManagerHostWin::GalleryUrl() const {
    return m_engine.galleryUpload.galleryUrl();
}

// A request during a run only shows the window: the worker goes through the rows it took at the
// start and reports them by their place in the list, which a refill would give to other themes.
void ManagerHostWin::UploadToGallery(const std::vector<GalleryUploadSource>& themes) {
    TFrmBatchUploadQuorvel& upload = m_engine.galleryUpload.window();
    if (upload.isRunning()) {
        m_engine.galleryUpload.show();
        return;
    }
    upload.Tid = kThemesCategory;
    upload.hostAppName = kAppName;
    upload.isAssetTheme = true;
    std::vector<TFrmBatchUploadQuorvel::Source> rows;
    for (const GalleryUploadSource& theme : themes)
        rows.push_back({theme.title, theme.folder});
    upload.Fill(rows);
    m_engine.galleryUpload.show();
}

} // namespace Lumivo
