// The manager's host for the web gallery: its site and the batch upload window.
#include "ManagerHostWin.h"

namespace Lumivo {

std::string ManagerHostWin::GalleryUrl() const {
    return {};
}

void ManagerHostWin::UploadToGallery(const std::vector<GalleryUploadSource>&) {}

} // namespace Lumivo
