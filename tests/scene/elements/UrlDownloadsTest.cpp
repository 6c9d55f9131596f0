/*
 * Tests how TkdImage loads a picture from a URL through TUrlDownloads. FakeWeb stands in for the
 * network: it records each URL asked for and holds every fetch on its worker thread until the test
 * releases a reply or the fetch is stopped. ManualDispatcher runs the main-thread side only when
 * the test yields or processes pending work, so each test decides when results land. The cases
 * cover a reply, a failure, a URL change while a fetch runs, an image destroyed first, downloads
 * ended first, and program-wide downloads.
 */
#include "scene/elements/UrlDownloads.h"
#include "scene/elements/uKDImage.h"

#include "tests/kit/gfx/FakeCodec.h"

#include "kit/time/ManualDispatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using uKDImage::TkdImage;
using UrlDownloads::TUrlDownloads;

namespace {

// A web of a few addresses whose replies the test lets through one at a time; each fetch blocks
// on its worker thread until then, or until it is stopped.
class FakeWeb {
public:
    // Each download gets its own Request and so its own stop flag; the web must outlive every
    // request it hands out.
    UrlDownloads::FetcherFactory fetchers() {
        return [this] { return std::make_unique<Request>(*this); };
    }
    // The reply to url, or a failure (nothing).
    void release(const std::string& url, std::optional<std::string> body) {
        std::lock_guard lock(m_mutex);
        // A nullopt reply is a release too: contains(url) becomes true and the waiting fetch
        // returns a failure. Releasing before the fetch has asked works, because answer finds the
        // reply already stored.
        m_released[url] = std::move(body);
        // notify_all, since fetches on several threads and waitAsked may wait on this one
        // condition at once.
        m_changed.notify_all();
    }
    std::vector<std::string> asked() {
        std::lock_guard lock(m_mutex);
        return m_asked;
    }
    // Returns false after ten seconds instead of hanging, so a fetch that never starts fails the
    // test.
    bool waitAsked(std::size_t count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_asked.size() >= count; });
    }

private:
    // One download's request: it waits under the web's lock for its reply or its stop.
    class Request : public UrlDownloads::Fetcher {
    public:
        explicit Request(FakeWeb& web) : m_web(web) {}
        // Hands answer a reference to its own flag, which the wait predicate reads under the web's
        // mutex and stop sets under the same mutex.
        std::optional<std::string> fetch(const std::string& url) override { return m_web.answer(url, m_stopped); }
        void stop() override {
            std::lock_guard lock(m_web.m_mutex);
            m_stopped = true;
            m_web.m_changed.notify_all();
        }

    private:
        FakeWeb& m_web;
        bool m_stopped = false; // under the web's mutex
    };

    // Records the URL and wakes waitAsked before blocking. A stop wins over a reply released at
    // the same moment. A released reply stays in the map, so a later fetch of the same URL gets
    // the same answer at once.
    std::optional<std::string> answer(const std::string& url, const bool& stopped) {
        std::unique_lock lock(m_mutex);
        m_asked.push_back(url);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return stopped || m_released.contains(url); });
        if (stopped)
            return std::nullopt;
        return m_released[url];
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, std::optional<std::string>> m_released;
    std::vector<std::string> m_asked;
};

struct DownloadFixture {
    FakeWeb web;
    kit::ManualDispatcher dispatcher;
    // Declared after web and dispatcher, so it is destroyed before them while its fetchers and
    // posted results still refer to them.
    TUrlDownloads downloads{dispatcher, web.fetchers()};
    kit::FakeCodec codec;

    std::unique_ptr<TkdImage> image() {
        auto img = std::make_unique<TkdImage>();
        img->setImageCodec(&codec);
        img->setDownloads(&downloads);
        return img;
    }
    // Runs the main thread's side until the image's download has come back.
    bool finish(const TkdImage& img) {
        // Returns false if the image is still downloading when the yield limit runs out.
        return dispatcher.yieldUntil([&] { return !img.isDownloading(); }, 10000);
    }
};

} // namespace

TEST(TkdImageDownload, ThePictureArrivesOnTheMainThread) {
    DownloadFixture f;
    auto img = f.image();
    img->setURL("http://pictures/a.png");
    EXPECT_TRUE(img->isDownloading());
    f.web.release("http://pictures/a.png", "64,48");
    ASSERT_TRUE(f.finish(*img));
    EXPECT_EQ(img->bitmap().width(), 64);
    EXPECT_EQ(img->URL(), "http://pictures/a.png");
}

TEST(TkdImageDownload, AFailureKeepsThePictureShown) {
    const struct {
        const char* what;
        std::optional<std::string> reply;
    } cases[] = {{"failed request", std::nullopt}, {"not a picture", std::string("<html>")}};
    for (const auto& c : cases) {
        DownloadFixture f;
        auto img = f.image();
        // This 7-wide picture must survive both a failed request and a body the codec rejects.
        img->setBitmap(kit::Bitmap(7, 7));
        img->setURL("http://pictures/b.png");
        f.web.release("http://pictures/b.png", c.reply);
        ASSERT_TRUE(f.finish(*img)) << c.what;
        EXPECT_EQ(img->bitmap().width(), 7) << c.what;
    }
}

TEST(TkdImageDownload, AURLSetWhileOneRunsIsStoredButNotFetched) {
    DownloadFixture f;
    auto img = f.image();
    // A blank URL starts no download.
    img->setURL("  ");
    EXPECT_FALSE(img->isDownloading());
    img->setURL("http://pictures/first.png");
    // Stored as the URL while the first fetch runs, but never asked for.
    img->setURL("http://pictures/second.png");
    EXPECT_EQ(img->URL(), "http://pictures/second.png");
    f.web.release("http://pictures/first.png", "10,10");
    ASSERT_TRUE(f.finish(*img));
    EXPECT_EQ(img->bitmap().width(), 10);
    EXPECT_EQ(f.web.asked(), (std::vector<std::string>{"http://pictures/first.png"}));
    // Once it is done, the next new URL is fetched.
    img->setURL("http://pictures/third.png");
    f.web.release("http://pictures/third.png", "30,30");
    ASSERT_TRUE(f.finish(*img));
    EXPECT_EQ(img->bitmap().width(), 30);
}

TEST(TkdImageDownload, ADownloadThatEndsAfterTheImageIsGoneTouchesNothing) {
    DownloadFixture f;
    auto img = f.image();
    img->setURL("http://pictures/late.png");
    // The worker is now blocked inside fetch, so its result can only come back after the image is
    // gone.
    ASSERT_TRUE(f.web.waitAsked(1));
    img.reset();
    f.web.release("http://pictures/late.png", "10,10");
    // A running count of zero means the worker has finished, so its result is already posted for
    // processPending.
    ASSERT_TRUE(f.dispatcher.yieldUntil([&] { return f.downloads.RunningCount() == 0; }, 10000));
    f.dispatcher.processPending(); // the posted result is dropped: the sanitizer sees no freed image touched
    EXPECT_EQ(f.codec.decodes, 0);
}

TEST(TkdImageDownload, EndingTheDownloadsStopsWhatRuns) {
    // Stopped while the request waits for its reply, and (most runs) before the worker has asked.
    for (const bool waitForTheRequest : {true, false}) {
        auto web = std::make_unique<FakeWeb>();
        kit::ManualDispatcher dispatcher;
        kit::FakeCodec codec;
        TkdImage first, second;
        for (TkdImage* img : {&first, &second})
            img->setImageCodec(&codec);
        {
            TUrlDownloads downloads(dispatcher, web->fetchers());
            first.setDownloads(&downloads);
            second.setDownloads(&downloads);
            first.setURL("http://pictures/never.png");
            second.setURL("http://pictures/neither.png");
            if (waitForTheRequest) {
                ASSERT_TRUE(web->waitAsked(2));
            }
        } // the fetches are stopped and their threads joined here, without a reply
        // These images outlive the downloads, so their pointers are cleared before pending work
        // runs.
        first.setDownloads(nullptr);
        second.setDownloads(nullptr);
        dispatcher.processPending();
        EXPECT_EQ(codec.decodes, 0) << waitForTheRequest;
    }
}

TEST(TkdImageDownload, ImagesWithoutDownloadsOfTheirOwnUseTheProgramsOrFetchNothing) {
    TkdImage alone;
    // With no downloads of its own and none for the program, the URL is stored but nothing is
    // fetched.
    alone.setURL("http://pictures/a.png");
    EXPECT_FALSE(alone.isDownloading());
    EXPECT_EQ(alone.URL(), "http://pictures/a.png");

    DownloadFixture f;
    uKDImage::SetProgramDownloads(&f.downloads);
    TkdImage img;
    img.setImageCodec(&f.codec);
    img.setURL("http://pictures/b.png");
    // Cleared before the reply, yet the fetch still completes: the image took the program's
    // downloads when setURL ran.
    uKDImage::SetProgramDownloads(nullptr);
    f.web.release("http://pictures/b.png", "12,12");
    ASSERT_TRUE(f.finish(img));
    EXPECT_EQ(img.bitmap().width(), 12);
}
