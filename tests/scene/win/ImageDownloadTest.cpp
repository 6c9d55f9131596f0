// The image element's URL pictures over real HTTP and the platform's decoder, from a loopback
// server.
#include "scene/elements/UrlDownloads.h"
#include "scene/elements/uKDImage.h"
#include "scene/win/HttpFetch.h"

#include "base/win/GdiplusSession.h"
#include "tests/shared/FlatPng.h"
#include "tests/shared/win/FakeServices.h"
#include "tests/shared/win/LoopbackHttpServer.h"

#include "kit/time/ManualDispatcher.h"
#include "kit/win32/GdiplusCodec.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace {

// Builds a reply whose body is a white PNG of the given size. delayMs holds the reply back.
// announcedLength, when set, lets the server claim a length other than the body's: /cut.png claims
// 100000 bytes for an 8 x 8 picture, so its transfer ends short.
LoopbackReply picture(int width, int height, int delayMs = 0, std::optional<std::size_t> announcedLength = {}) {
    LoopbackReply reply;
    reply.body = FlatPng::White(width, height);
    reply.delayMs = delayMs;
    reply.announcedLength = announcedLength;
    return reply;
}

// The members are built in declaration order. The GDI+ session therefore starts before the codec
// and ends after it. downloads comes after dispatcher, which it takes, so the dispatcher is built
// first and outlives it.
struct HttpImageFixture {
    Win::GdiplusSession gdiplus;
    kit::win32::GdiplusCodec codec;
    LoopbackHttpServer server;
    kit::ManualDispatcher dispatcher;
    UrlDownloads::TUrlDownloads downloads{dispatcher, HttpFetch::MakeFetcher};

    // Each image decodes through the fixture's codec and fetches through the fixture's downloads;
    // a test can still hand it other downloads.
    std::unique_ptr<uKDImage::TkdImage> image() {
        auto img = std::make_unique<uKDImage::TkdImage>();
        img->setImageCodec(&codec);
        img->setDownloads(&downloads);
        return img;
    }
    bool finish(const uKDImage::TkdImage& img) {
        // Pumps the dispatcher until the image stops downloading, giving up after 20000. The
        // result is false only when that limit ran out first.
        return dispatcher.yieldUntil([&] { return !img.isDownloading(); }, 20000);
    }
};

} // namespace

TEST(TkdImageHttp, DownloadsAndDecodesThePicture) {
    HttpImageFixture f;
    f.server.reply("/a.png", picture(64, 48));
    auto img = f.image();
    img->setAutoSize(true);
    img->setURL(f.server.url("/a.png"));
    ASSERT_TRUE(f.finish(*img));
    EXPECT_EQ(img->bitmap().width(), 64);
    EXPECT_EQ(img->bitmap().height(), 48);
    // With autosize on, the element's size follows the decoded bitmap, here 64 x 48.
    EXPECT_EQ(img->size(), (kit::SizeF{64, 48}));
}

TEST(TkdImageHttp, AnErrorReplyOrABrokenTransferKeepsThePicture) {
    HttpImageFixture f;
    // /missing.png gets no reply registered. /cut.png promises more bytes than it sends. Each
    // image starts from a 7 x 7 bitmap, so a width of 7 afterwards means the failed download
    // changed nothing.
    f.server.reply("/cut.png", picture(8, 8, 0, 100000));
    for (const char* path : {"/missing.png", "/cut.png"}) {
        auto img = f.image();
        img->setBitmap(kit::Bitmap(7, 7));
        img->setURL(f.server.url(path));
        ASSERT_TRUE(f.finish(*img)) << path;
        EXPECT_EQ(img->bitmap().width(), 7) << path;
    }
}

TEST(TkdImageHttp, EndingTheDownloadsCutsASlowReplyShort) {
    HttpImageFixture f;
    f.server.reply("/slow.png", picture(8, 8, 60000));
    // These downloads are separate from the fixture's, so they can be destroyed while a request is
    // still in flight.
    auto downloads = std::make_unique<UrlDownloads::TUrlDownloads>(f.dispatcher, HttpFetch::MakeFetcher);
    auto img = f.image();
    img->setDownloads(downloads.get());
    img->setURL(f.server.url("/slow.png"));
    const auto started = std::chrono::steady_clock::now();
    f.dispatcher.waitPumping(200); // the request is on its way
    // Destroying the downloads while the server still holds its reply back for 60000 must return
    // well within the 10 s checked next.
    downloads.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // Runs whatever the cut left queued; the image must still have no picture.
    f.dispatcher.processPending();
    EXPECT_TRUE(img->bitmap().isEmpty());
}

TEST(TkdImageHttp, AFetcherStoppedBeforeItsRequestSendsNothing) {
    HttpImageFixture f;
    f.server.reply("/slow.png", picture(8, 8, 60000));
    const auto fetcher = HttpFetch::MakeFetcher();
    fetcher->stop();
    const auto started = std::chrono::steady_clock::now();
    // A fetcher stopped before fetching returns false at once, and the server records no request.
    EXPECT_FALSE(fetcher->fetch(f.server.url("/slow.png")));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(f.server.requests().empty());
}

// A picture longer than a download may be, or slower than it may take, is refused and the image
// keeps what it showed; the deadline ends a transfer whose every step is in time.
TEST(TkdImageHttp, APictureBeyondItsLimitsIsRefused) {
    // The fake services must already be running, listed in their ports file.
    ASSERT_FALSE(FakeServices::PortsFile().empty()) << "run under fixtures/services/fake_services.py";
    ASSERT_TRUE(FakeServices::Reset());
    HttpImageFixture f;
    // The announced case asks for one byte more than 64 * 1024, the first limit.
    UrlDownloads::TUrlDownloads downloads{f.dispatcher, HttpFetch::FetchersWithin({64 * 1024, 1500})};
    const std::string path = "/static/pic.png"; // 4 x 4 pixels, unless a reply says otherwise
    const struct {
        const char* name;
        FakeServices::Json reply;
        int width;
    } cases[] = {
        {"within the limits", FakeServices::Json::object(), 4},
        {"announced longer", {{"size", 64 * 1024 + 1}}, 7},
        {"without end", {{"endless", true}}, 7},
        {"trickled", {{"trickle", {{"part", "body"}, {"every", 200}}}}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FakeServices::AddRule("service", path, {c.reply}));
        auto img = f.image();
        img->setDownloads(&downloads);
        img->setBitmap(kit::Bitmap(7, 7));
        const auto started = std::chrono::steady_clock::now();
        img->setURL(FakeServices::Url("service", path));
        // Every refusal must also end within the download timeout checked below.
        ASSERT_TRUE(f.finish(*img));
        EXPECT_LT(std::chrono::steady_clock::now() - started,
                  std::chrono::milliseconds(Win::DownFile::kTimeoutMs));
        // Width 4 is the accepted picture. Width 7 is the bitmap kept after a refusal.
        EXPECT_EQ(img->bitmap().width(), c.width);
    }
}
