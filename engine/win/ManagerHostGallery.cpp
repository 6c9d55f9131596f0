// The manager's host for the web gallery: package downloads.
#include "ManagerHostWin.h"

namespace Lumivo {

std::string ManagerHostWin::GalleryDownloadFolder() {
    return {};
}

std::unique_ptr<ManagerHost::GalleryDownload> ManagerHostWin::DownloadPackage(const std::string&,
                                                                              const DownloadRow::Plan&,
                                                                              const std::string&,
                                                                              GalleryDownloadEvents) {
    return nullptr;
}

} // namespace Lumivo
