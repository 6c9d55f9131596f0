#include "ThumbnailLoader.h"

#include "FileIO.h"
#include "ThemeProject.h"
#include "kit/win32/GdiplusCodec.h"
#include "win/KGraphicBmp.h"

namespace Lumivo {

namespace {

// The first candidate's thumbnail that exists or can be made from its picture, decoded; an
// empty bitmap when none can. Worker thread.
kit::Bitmap ThumbnailOf(const std::vector<ThemeItems::ThumbnailFiles>& candidates) {
    const kit::win32::GdiplusCodec codec;
    for (const ThemeItems::ThumbnailFiles& files : candidates) {
        if (!FileIO::FileExists(files.thumbnail) && FileIO::FileExists(files.picture))
            KGraphic::SaveScaleInPicByWidth(files.picture, files.thumbnail, ThemeProject::kPreviewThumbWidth);
        if (!FileIO::FileExists(files.thumbnail))
            continue;
        kit::DecodedImage decoded = codec.decodeFile(files.thumbnail);
        if (decoded.bitmap)
            return std::move(*decoded.bitmap);
    }
    return {};
}

} // namespace

ThumbnailLoader::ThumbnailLoader(kit::Dispatcher& dispatcher, std::string workshopCache)
    : m_dispatcher(dispatcher), m_workshopCache(std::move(workshopCache)), m_worker([this] { Serve(); }) {}

ThumbnailLoader::~ThumbnailLoader() {
    // Results already posted are skipped from here on.
    m_life.end();
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_requests.clear();
    }
    m_wake.notify_one();
    m_worker.join();
}

void ThumbnailLoader::Load(const ThemeItems::TItemInfo& item, Done done) {
    Request request{ThemeItems::ThumbnailCandidates(item, m_workshopCache), std::move(done)};
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_requests.push_back(std::move(request));
    }
    m_wake.notify_one();
}

void ThumbnailLoader::Serve() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_requests.empty(); });
            if (m_stopping)
                return;
            request = std::move(m_requests.front());
            m_requests.pop_front();
        }
        kit::Bitmap thumbnail = ThumbnailOf(request.candidates);
        m_dispatcher.post(m_life.token(),
                          [done = std::move(request.done), thumbnail = std::move(thumbnail)]() mutable {
                              done(std::move(thumbnail));
                          });
    }
}

} // namespace Lumivo
