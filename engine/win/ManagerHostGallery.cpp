// The manager's host for the web gallery: package downloads, each on a worker of its own.
#include "KPath.h"
#include "FileIO.h"
#include "ManagerHostWin.h"
#include "win/DownFile.h"

#include <algorithm>

namespace Lumivo {

namespace {

// Freeing cancels. The stopped download goes to the host, which frees it once its worker ended:
// a transfer waiting on a silent server must not hold up the main thread.
class PackageDownload final : public ManagerHost::GalleryDownload {
public:
    PackageDownload(std::unique_ptr<Win::DownFile> download, std::function<void(std::unique_ptr<Win::DownFile>)> stopped)
        : m_download(std::move(download)), m_stopped(std::move(stopped)) {}
    ~PackageDownload() override {
        m_download->Cancel();
        m_stopped(std::move(m_download));
    }

private:
    std::unique_ptr<Win::DownFile> m_download;
    std::function<void(std::unique_ptr<Win::DownFile>)> m_stopped;
};

} // namespace

std::string ManagerHostWin::GalleryDownloadFolder() {
    const std::string folder = FileIO::WithTrailingDelimiter(KPath::GetTempDir() + "Quorvel");
    FileIO::CreateDirectoryTree(folder);
    return folder;
}

std::unique_ptr<ManagerHost::GalleryDownload> ManagerHostWin::DownloadPackage(const std::string& url,
                                                                              const DownloadRow::Plan& plan,
                                                                              const std::string& itemFileName,
                                                                              GalleryDownloadEvents events) {
    Win::DownFile::Events downEvents{std::move(events.progress), std::move(events.installing),
                                     std::move(events.finished)};
    auto download = std::make_unique<Win::DownFile>(
        m_dispatcher, m_life.token(), url, Win::DownFile::Files{plan.localFile, plan.targetFolder, itemFileName},
        std::move(downEvents));
    return std::make_unique<PackageDownload>(std::move(download), [this](std::unique_ptr<Win::DownFile> stopped) {
        std::erase_if(m_stoppedDownloads, [](const auto& d) { return d->HasEnded(); });
        m_stoppedDownloads.push_back(std::move(stopped));
    });
}

} // namespace Lumivo
