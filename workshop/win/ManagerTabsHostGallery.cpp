// The manager tabs' host for the web gallery: package downloads, each on a worker of its own.
#include "shared/KPath.h"
#include "shared/FileIO.h"
#include "workshop/win/ManagerTabsHostWin.h"
#include "shared/win/DownFile.h"

#include <algorithm>

namespace Lumivo {

namespace {

// Freeing cancels: the download goes to the program's keeper of stopped downloads, so that neither
// the manager's closing nor its host's end waits for a transfer.
class PackageDownload final : public ManagerTabsHost::GalleryDownload {
public:
    PackageDownload(std::unique_ptr<Win::DownFile> download, Win::StoppedDownloads& stopped)
        : m_download(std::move(download)), m_stopped(stopped) {}
    ~PackageDownload() override { m_stopped.Add(std::move(m_download)); }

private:
    std::unique_ptr<Win::DownFile> m_download;
    Win::StoppedDownloads& m_stopped; // not owned
};

} // namespace

std::string ManagerTabsHostWin::GalleryDownloadFolder() {
    const std::string folder = FileIO::WithTrailingDelimiter(KPath::GetTempDir() + "Quorvel");
    FileIO::CreateDirectoryTree(folder);
    return folder;
}

std::unique_ptr<ManagerTabsHost::GalleryDownload> ManagerTabsHostWin::DownloadPackage(const std::string& url,
                                                                              const DownloadRow::Plan& plan,
                                                                              const std::string& itemFileName,
                                                                              GalleryDownloadEvents events) {
    // Taken at once: the next download of the same name finds it and chooses another.
    FileIO::WriteBytesAtomic(plan.localFile, "");
    Win::DownFile::Events downEvents{std::move(events.progress), std::move(events.installing),
                                     std::move(events.finished)};
    auto download = std::make_unique<Win::DownFile>(
        m_dispatcher, m_life.token(), url, Win::DownFile::Files{plan.localFile, plan.targetFolder, itemFileName},
        std::move(downEvents));
    return std::make_unique<PackageDownload>(std::move(download), m_gallery.stoppedDownloads);
}

} // namespace Lumivo
