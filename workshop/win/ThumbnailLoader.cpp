#include "workshop/win/ThumbnailLoader.h"

#include "shared/FileIO.h"
#include "shared/ThemeProject.h"
#include "kit/win32/GdiplusCodec.h"
#include "shared/win/KGraphicBmp.h"

#include <algorithm>

namespace Lumivo {

namespace {

// A first screen of some twenty cards is made in a few rounds; more threads gain little under
// Wine and take cores from the window's own painting.
constexpr int kWorkers = 4;

// The first candidate's thumbnail that exists or can be made from its picture, decoded; an
// empty bitmap when none can. Worker thread.
kit::Bitmap ThumbnailOf(const std::vector<ThemeItems::ThumbnailFiles>& candidates) {
    const kit::win32::GdiplusCodec codec;
    for (const ThemeItems::ThumbnailFiles& files : candidates) {
        if (!FileIO::FileExists(files.thumbnail) && FileIO::FileExists(files.picture))
            KGraphic::SaveScaleInPicByWidth(files.picture, files.thumbnail, files.width);
        if (!FileIO::FileExists(files.thumbnail))
            continue;
        kit::DecodedImage decoded =
            codec.decodeFileToWidth(files.thumbnail, ThemeProject::kPreviewThumbWidth);
        if (decoded.bitmap)
            return std::move(*decoded.bitmap);
    }
    return {};
}

} // namespace

ThumbnailLoader::ThumbnailLoader(kit::Dispatcher& dispatcher, std::string workshopCache)
    : m_dispatcher(dispatcher), m_workshopCache(std::move(workshopCache)) {
    for (int i = 0; i < kWorkers; ++i)
        m_workers.emplace_back([this] { Serve(); });
}

ThumbnailLoader::~ThumbnailLoader() {
    // Results already posted are skipped from here on.
    m_life.end();
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_requests.clear();
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

void ThumbnailLoader::Load(const ThemeItems::TItemInfo& item, Done done) {
    std::string workshopCache;
    {
        const std::lock_guard lock(m_mutex);
        workshopCache = m_workshopCache;
    }
    Load(ThemeItems::ThumbnailCandidates(item, workshopCache), std::move(done));
}

void ThumbnailLoader::SetWorkshopCache(std::string workshopCache) {
    const std::lock_guard lock(m_mutex);
    m_workshopCache = std::move(workshopCache);
}

void ThumbnailLoader::Load(std::vector<ThemeItems::ThumbnailFiles> candidates, Done done) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_requests.push_back({m_nextTurn++, std::move(candidates), std::move(done)});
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
            // Two requests for one item (the list rebuilt meanwhile) must not write one file at once.
            m_wake.wait(lock, [&] { return m_stopping || !IsBeingMade(request.candidates); });
            if (m_stopping)
                return;
            for (const ThemeItems::ThumbnailFiles& files : request.candidates)
                m_beingMade.insert(files.thumbnail);
        }
        kit::Bitmap thumbnail = ThumbnailOf(request.candidates);
        {
            const std::lock_guard lock(m_mutex);
            for (const ThemeItems::ThumbnailFiles& files : request.candidates)
                m_beingMade.erase(files.thumbnail);
        }
        m_wake.notify_all();
        HandOver(request.turn, {std::move(request.done), std::move(thumbnail)});
    }
}

bool ThumbnailLoader::IsBeingMade(const std::vector<ThemeItems::ThumbnailFiles>& candidates) const {
    return std::any_of(candidates.begin(), candidates.end(), [this](const ThemeItems::ThumbnailFiles& files) {
        return m_beingMade.contains(files.thumbnail);
    });
}

// Posts this result and those it held back, once every earlier request was handed over.
void ThumbnailLoader::HandOver(std::uint64_t turn, Finished finished) {
    const std::lock_guard lock(m_mutex);
    m_waiting.emplace(turn, std::move(finished));
    for (auto next = m_waiting.find(m_nextHandOver); next != m_waiting.end();
         next = m_waiting.find(++m_nextHandOver)) {
        m_dispatcher.post(m_life.token(), [done = std::move(next->second.done),
                                           thumbnail = std::move(next->second.thumbnail)]() mutable {
            done(std::move(thumbnail));
        });
        m_waiting.erase(next);
    }
}

} // namespace Lumivo
