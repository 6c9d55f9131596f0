/*
 * Implements the Windows upload host's packing and transfer calls. A folder is zipped with KZip
 * into the given package file. Uploads and posts go through KHttpUpload with the host's stop
 * signal, so the stop fired in the destructor ends a transfer in progress.
 */
#include "workshop/win/GalleryUploadHostWin.h"

#include "shared/FileIO.h"
#include "shared/KPath.h"
#include "shared/KZip.h"
#include "shared/win/KHttpUpload.h"

namespace Lumivo {

// The folder's last name is packed from its parent. Success needs the answer to be the package
// file itself and that file to exist.
bool GalleryUploadHostWin::PackFolder(const std::string& folder, const std::string& packFile) {
    const std::string bare = KPath::ExcludeTrailingDelimiter(folder);
    const std::string outFolder = KPath::ExtractFilePath(packFile);
    const std::string package = KZip::CommonPack(folder, KPath::ExtractFilePath(bare), outFolder,
                                                 KPath::ExtractFileName(bare), ".zip", nullptr, packFile);
    // CommonPack answers the out folder itself when it wrote nothing.
    return package == packFile && FileIO::FileExists(packFile);
}

std::string GalleryUploadHostWin::UploadFile(const std::string& app, const std::string& file,
                                             const std::string& url) {
    return Win::KHttpUpload::KUploadFileToQuorvel(app, file, url, &m_stop);
}

std::string GalleryUploadHostWin::PostFields(const std::string& url, const std::vector<std::string>& fields) {
    return Win::KHttpUpload::KPostUrl(url, &fields, &m_stop);
}

} // namespace Lumivo
