// The batch upload window's host on Windows: packages made with KZip, the transfers through
// KHttpUpload, one worker thread for the runs.
#pragma once

#include "workshop/FrmBatchUploadQuorvel.h"
#include "shared/win/HttpClient.h"
#include "shared/win/SerialWorker.h"

namespace Lumivo {

class GalleryUploadHostWin final : public GalleryUploadHost {
public:
    // Stops the transfer in progress, so that the worker it joins ends at once.
    ~GalleryUploadHostWin() override { m_stop.stop(); }

    bool PackFolder(const std::string& folder, const std::string& packFile) override;
    std::string UploadFile(const std::string& app, const std::string& file, const std::string& url) override;
    std::string PostFields(const std::string& url, const std::vector<std::string>& fields) override;
    void RunInBackground(std::function<void()> work) override { m_worker.post(std::move(work)); }

private:
    Win::HttpClient::StopSignal m_stop; // fired when the host goes; outlives the worker
    Win::SerialWorker m_worker;         // joined (its run finished) when the host goes
};

} // namespace Lumivo
