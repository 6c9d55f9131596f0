// The theme manager's thumbnails: made once from an item's picture and stored beside it, then
// decoded, on a worker thread of their own, one request after another; each result is handed to
// the main thread.
#pragma once

#include "ThemeItems.h"
#include "kit/base/Liveness.h"
#include "kit/gfx/Bitmap.h"
#include "kit/time/Dispatcher.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Lumivo {

// GDI+ must be started (Win::GdiplusSession) for the loader's whole life.
class ThumbnailLoader {
public:
    using Done = std::function<void(kit::Bitmap)>;

    // workshopCache: the Workshop preview cache folder, blank when there is none. The dispatcher
    // is not owned and must outlive the loader.
    ThumbnailLoader(kit::Dispatcher& dispatcher, std::string workshopCache);
    // Main thread. Drops the requests not yet served and waits only for the one being served;
    // no done runs once it returned.
    ~ThumbnailLoader();
    ThumbnailLoader(const ThumbnailLoader&) = delete;
    ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

    // Any thread. done runs on the main thread with the item's thumbnail, an empty bitmap when it
    // has none; requests are served in the order they came. A caller that may end before the
    // loader guards done with its own liveness token.
    void Load(const ThemeItems::TItemInfo& item, Done done);

private:
    struct Request {
        std::vector<ThemeItems::ThumbnailFiles> candidates;
        Done done;
    };

    void Serve();

    kit::Dispatcher& m_dispatcher; // not owned
    const std::string m_workshopCache;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Request> m_requests;
    bool m_stopping = false;
    kit::Liveness m_life;
    std::thread m_worker; // last: it starts once everything it uses exists
};

} // namespace Lumivo
