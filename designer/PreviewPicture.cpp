/*
 * Watches for the renderer's preview file. start records the file's stamp, starts the timer and
 * sends the request. Each poll compares stamps until the file is new and unchanged across two
 * looks, or the time-out passes. finish stops the timer and calls every waiting callback.
 */
#include "designer/PreviewPicture.h"

#include "designer/DesignerCommands.h"
#include "shared/FileIO.h"
#include "shared/ThemeProject.h"

#include <utility>

namespace Tessary {

FileStamp StampOf(const std::string& file) {
    return {FileIO::FileSize(file), FileIO::FileWriteTime(file)};
}

void PreviewRefresh::start(const std::string& project, const std::function<void(std::string)>& send,
                           std::int64_t timeoutMs, Done done) {
    // Queued before the running check, so a caller during a refresh gets that refresh's result;
    // its project and time-out are ignored.
    m_waiting.push_back(std::move(done));
    if (isRunning())
        return;
    m_project = project;
    m_preview = FileIO::WithTrailingDelimiter(project) + std::string(ThemeProject::kPreviewFile);
    m_before = StampOf(m_preview);
    m_last = {};
    m_waited = 0;
    m_timeout = timeoutMs;
    m_timer.start();
    send(std::string(DesignerCommands::kMakePreview));
}

void PreviewRefresh::poll() {
    m_waited += kPollMs;
    const FileStamp now = StampOf(m_preview);
    const bool written = now.exists() && now != m_before && now.size.value_or(0) > 0;
    const bool settled = written && now == m_last;
    m_last = now;
    // A picture still being written does not decode: the next look tries again.
    if (settled && (!m_actions || m_actions->MakePreviewThumb(m_project)))
        return finish(PreviewResult::Made);
    // Time counts looks times kPollMs; a 3000 ms time-out allows 30 looks.
    if (m_waited >= m_timeout)
        finish(written ? PreviewResult::NoThumbnail : PreviewResult::NoFrame);
}

void PreviewRefresh::finish(PreviewResult result) {
    m_timer.stop();
    // A handler may start another refresh.
    std::vector<Done> waiting = std::move(m_waiting);
    m_waiting.clear();
    for (Done& done : waiting)
        if (done)
            done(result);
}

} // namespace Tessary
