// The theme manager's thumbnails: made once from an item's picture and stored beside it, then
// decoded at the thumbnail's width, on a few worker threads of their own; each result is handed
// to the main thread, in the order the requests came. A picture too big to decode gives none.
#pragma once

#include "workshop/ThemeItems.h"
#include "kit/base/Liveness.h"
#include "kit/gfx/Bitmap.h"
#include "kit/time/Dispatcher.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Lumivo {

// GDI+ must be started (Win::GdiplusSession) for the loader's whole life.
class ThumbnailLoader {
public:
    using Done = std::function<void(kit::Bitmap)>;

    // workshopCache: the Workshop preview cache folder, blank when there is none (SetWorkshopCache
    // changes it). The dispatcher is not owned and must outlive the loader.
    ThumbnailLoader(kit::Dispatcher& dispatcher, std::string workshopCache);
    // Main thread. Drops the requests not yet started and waits only for those being served; no
    // done runs once it returned.
    ~ThumbnailLoader();
    ThumbnailLoader(const ThumbnailLoader&) = delete;
    ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

    // Any thread. done runs on the main thread with the item's thumbnail, an empty bitmap when it
    // has none; requests are started and handed over in the order they came. A caller that may end before the
    // loader guards done with its own liveness token.
    void Load(const ThemeItems::TItemInfo& item, Done done);
    // The same for the first of these files whose thumbnail exists or can be made.
    void Load(std::vector<ThemeItems::ThumbnailFiles> candidates, Done done);
    // Any thread: the Workshop preview cache folder of the requests from now on.
    void SetWorkshopCache(std::string workshopCache);

private:
    struct Request {
        std::uint64_t turn = 0; // the order it came in
        std::vector<ThemeItems::ThumbnailFiles> candidates;
        Done done;
    };
    struct Finished {
        Done done;
        kit::Bitmap thumbnail;
    };

    void Serve();
    bool IsBeingMade(const std::vector<ThemeItems::ThumbnailFiles>& candidates) const; // m_mutex held
    void HandOver(std::uint64_t turn, Finished finished);

    kit::Dispatcher& m_dispatcher; // not owned
    std::mutex m_mutex;
    std::string m_workshopCache;
    std::condition_variable m_wake;
    std::deque<Request> m_requests;              // not started yet
    std::map<std::uint64_t, Finished> m_waiting; // finished before an earlier request
    std::set<std::string> m_beingMade;           // thumbnail files a worker serves now
    std::uint64_t m_nextTurn = 0;
    std::uint64_t m_nextHandOver = 0;
    bool m_stopping = false;
    kit::Liveness m_life;
    std::vector<std::thread> m_workers; // last: they start once everything they use exists
};

} // namespace Lumivo
