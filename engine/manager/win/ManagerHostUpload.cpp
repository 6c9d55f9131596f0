// The theme manager's batch upload window: the engine's one of the run, for themes.
#include "engine/manager/win/ManagerHostWin.h"

#include "workshop/win/GalleryUploadWindow.h"

namespace Lumivo {

namespace {

constexpr char kThemesCategory[] = "11"; // the gallery's category of themes
constexpr char kAppName[] = "Lumivo";

} // namespace

// A request during a run only shows the window: the form keeps the rows its run reports on.
void ManagerHostWin::UploadToGallery(const std::vector<GalleryUploadSource>& themes) {
    TFrmBatchUploadQuorvel& upload = m_engine.galleryUpload.window();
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
