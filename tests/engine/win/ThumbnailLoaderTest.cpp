/*
 * Tests the thumbnail loader against real files in a temporary folder. Each test writes JPEG or
 * PNG pictures into theme folders or the cache and asks the loader for a thumbnail through a
 * callback. It then pumps the message dispatcher until the callback has run. The checks cover the
 * delivered size, which source was used, what was stored beside the picture, and that destroying
 * the loader drops queued work. The fixture's members are built in declaration order: the GDI+
 * session comes up before the codec, and the dispatcher is created on the performance clock.
 */
#include "workshop/win/ThumbnailLoader.h"

#include "tests/shared/FlatPng.h"
#include "workshop/AssetItems.h"
#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "kit/win32/GdiplusCodec.h"
#include "kit/win32/MessageDispatcher.h"
#include "kit/win32/PerformanceClock.h"
#include "base/win/GdiplusSession.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

using Lumivo::ThumbnailLoader;
using ThemeItems::TItemInfo;

class ThumbnailLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs without GDI+ or a
        // dispatcher.
        ASSERT_TRUE(m_session.started());
        ASSERT_TRUE(m_dispatcher);
    }

    // A JPEG of one colour.
    void WritePicture(const std::string& file, int width, int height, kit::AlphaColor colour = 0xFF3080C0) {
        kit::Bitmap bitmap(width, height);
        bitmap.clear(colour);
        // An ASSERT in a void helper returns only from the helper; the calling test goes on and
        // fails later on the missing file.
        const auto encoded = m_codec.encode(bitmap, kit::ImageFormat::Jpeg, 90);
        ASSERT_TRUE(encoded.bytes);
        ASSERT_TRUE(FileIO::WriteBytesAtomic(
            file, {reinterpret_cast<const char*>(encoded.bytes->data()), encoded.bytes->size()}));
    }
    // Yields nullopt for a missing or undecodable file, which the tests use to inspect what the
    // loader stored.
    std::optional<kit::Bitmap> Decode(const std::string& file) const {
        return m_codec.decodeFile(file).bitmap;
    }

    TItemInfo Theme(const std::string& name) const {
        TItemInfo item;
        item.name = name;
        // The path ends in a delimiter, so callers append names such as preview.jpg directly; the
        // folder is created here before anything is written into it.
        item.folderPath = FileIO::WithTrailingDelimiter(m_temp / "Themes" + "\\" + name);
        EXPECT_TRUE(FileIO::CreateDirectoryTree(item.folderPath));
        return item;
    }

    // The result of one request, once the main thread got it.
    struct Result {
        std::optional<kit::Bitmap> bitmap;
        std::thread::id thread;
    };
    Result LoadAndWait(ThumbnailLoader& loader, const TItemInfo& item) {
        Result result;
        // Recording the calling thread's id lets a test check that delivery happens on the thread
        // that pumps the dispatcher, not on a worker.
        loader.Load(item, [&](kit::Bitmap bitmap) {
            result.bitmap = std::move(bitmap);
            result.thread = std::this_thread::get_id();
        });
        // Pumps messages for up to 10000 ms; on timeout the bitmap stays empty and the caller's
        // ASSERT_TRUE stops the test.
        EXPECT_TRUE(m_dispatcher->yieldUntil([&] { return result.bitmap.has_value(); }, 10000));
        return result;
    }

    Win::GdiplusSession m_session;
    kit::win32::GdiplusCodec m_codec;
    kit::win32::PerformanceClock m_clock;
    std::unique_ptr<kit::win32::MessageDispatcher> m_dispatcher =
        kit::win32::MessageDispatcher::create(m_clock);
    TempFolder m_temp;
    // Every loader gets this cache root; Workshop tests place previews at
    // Cache/Images/<steamID>.jpg and expect thumbnails in Cache/Images/thumb.
    const std::string m_cache = m_temp / "Cache";
};

TEST_F(ThumbnailLoaderTest, TheThumbnailIsMadeOnceBesideThePictureAndDecodedForTheMainThread) {
    ThumbnailLoader loader(*m_dispatcher, m_cache);
    const TItemInfo item = Theme("Sea");
    WritePicture(item.folderPath + "preview.jpg", 600, 400);

    const Result result = LoadAndWait(loader, item);
    ASSERT_TRUE(result.bitmap);
    EXPECT_EQ(result.thread, std::this_thread::get_id());
    // A 600x400 preview scaled to width 300 keeps its aspect: 400 * 300 / 600 = 200.
    EXPECT_EQ(result.bitmap->width(), 300);
    EXPECT_EQ(result.bitmap->height(), 200);
    const auto stored = Decode(item.folderPath + "preview_thumb.jpg");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->width(), 300);
    EXPECT_EQ(stored->height(), 200);
}

TEST_F(ThumbnailLoaderTest, AnExistingThumbnailIsUsedAsItIs) {
    ThumbnailLoader loader(*m_dispatcher, m_cache);
    const TItemInfo item = Theme("Sky");
    WritePicture(item.folderPath + "preview.jpg", 600, 400);
    WritePicture(item.folderPath + "preview_thumb.jpg", 120, 80);
    const auto before = FileIO::ReadBytes(item.folderPath + "preview_thumb.jpg");

    const Result result = LoadAndWait(loader, item);
    ASSERT_TRUE(result.bitmap);
    // The existing 120x80 thumbnail is delivered unscaled, and its bytes are compared to show it
    // was not rewritten.
    EXPECT_EQ(result.bitmap->width(), 120);
    EXPECT_EQ(result.bitmap->height(), 80);
    EXPECT_EQ(FileIO::ReadBytes(item.folderPath + "preview_thumb.jpg"), before);
}

TEST_F(ThumbnailLoaderTest, AWorkshopEntryFallsBackToThePreviewCache) {
    ThumbnailLoader loader(*m_dispatcher, m_cache);
    TItemInfo item;
    item.name = "Rain";
    item.isSteam = true;
    item.isDownloading = true;
    item.steamID = "4711";
    // The item has no folder path, so only the cache can serve it: 900x300 at width 300 gives
    // 300x100.
    WritePicture(m_temp / "Cache/Images/4711.jpg", 900, 300);

    const Result result = LoadAndWait(loader, item);
    ASSERT_TRUE(result.bitmap);
    EXPECT_EQ(result.bitmap->width(), 300);
    EXPECT_EQ(result.bitmap->height(), 100);
    EXPECT_TRUE(FileIO::FileExists(m_temp / "Cache/Images/thumb/4711.jpg"));
}

TEST_F(ThumbnailLoaderTest, WithoutPicturesTheAnswerIsAnEmptyBitmapInTurn) {
    ThumbnailLoader loader(*m_dispatcher, m_cache);
    const TItemInfo bare = Theme("Bare");
    FileIO::WriteBytesAtomic(bare.folderPath + "preview.jpg", "not a picture");
    const TItemInfo sea = Theme("Sea");
    WritePicture(sea.folderPath + "preview.jpg", 600, 400);

    std::vector<std::pair<std::string, int>> answers;
    // Bare is requested twice around Sea; answers are expected in request order, with width 0 for
    // the undecodable preview.
    for (const TItemInfo* item : {&bare, &sea, &bare})
        loader.Load(*item, [&, name = item->name](kit::Bitmap bitmap) {
            answers.emplace_back(name, bitmap.width());
        });
    EXPECT_TRUE(m_dispatcher->yieldUntil([&] { return answers.size() == 3; }, 10000));
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, int>>{{"Bare", 0}, {"Sea", 300}, {"Bare", 0}}));
    EXPECT_FALSE(FileIO::FileExists(bare.folderPath + "preview_thumb.jpg"));
}

// A picture too big to decode shows as a broken one: no thumbnail, and none is stored.
TEST_F(ThumbnailLoaderTest, ThumbnailsComeAtTheirWidthAndPicturesBeyondTheBudgetGiveNone) {
    ThumbnailLoader loader(*m_dispatcher, m_cache);
    // A 20000x20000 picture exceeds what the loader will decode, whether it is named as the
    // thumbnail or as the preview.
    const std::string huge = FlatPng::White(20000, 20000);
    const TItemInfo hugeThumb = Theme("HugeThumb");
    ASSERT_TRUE(FileIO::WriteBytesAtomic(hugeThumb.folderPath + "preview_thumb.jpg", huge));
    const TItemInfo hugePicture = Theme("HugePicture");
    ASSERT_TRUE(FileIO::WriteBytesAtomic(hugePicture.folderPath + "preview.jpg", huge));
    const TItemInfo wideThumb = Theme("WideThumb");
    WritePicture(wideThumb.folderPath + "preview_thumb.jpg", 1800, 1200);

    const struct {
        const TItemInfo& item;
        int width;
        int height;
    } cases[] = {{hugeThumb, 0, 0}, {hugePicture, 0, 0}, {wideThumb, 300, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.name);
        const Result result = LoadAndWait(loader, c.item);
        ASSERT_TRUE(result.bitmap);
        EXPECT_EQ(result.bitmap->width(), c.width);
        EXPECT_EQ(result.bitmap->height(), c.height);
    }
    EXPECT_FALSE(FileIO::FileExists(hugePicture.folderPath + "preview_thumb.jpg"));
}

// The asset library's rule through the same loader: its thumbnails are made narrower, a 2dvfx
// asset's own thumbnail is used as it is, and a Workshop asset's cached thumbnail wins.
TEST_F(ThumbnailLoaderTest, AssetThumbnailsAreMadeAtTheirWidthAndTheWorkshopCacheWins) {
    ThumbnailLoader loader(*m_dispatcher, m_cache);
    TItemInfo snow = Theme("Snow");
    WritePicture(snow.folderPath + "preview.jpg", 600, 400);
    TItemInfo vfx = Theme("Vfx");
    WritePicture(vfx.folderPath + "2dvfx_preview_thumb.jpg", 160, 90);
    TItemInfo rain = Theme("Rain");
    rain.isSteam = true;
    rain.steamID = "4711";
    WritePicture(rain.folderPath + "preview_thumb.jpg", 120, 80);
    WritePicture(m_temp / "Cache/Images/4711.jpg", 900, 300);

    const struct {
        const TItemInfo& item;
        int width;
    } cases[] = {{snow, 200}, {vfx, 160}, {rain, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.name);
        std::optional<kit::Bitmap> bitmap;
        // This overload takes the candidate list that AssetItems builds instead of a single item,
        // so the candidate order decides which source wins.
        loader.Load(AssetItems::ThumbnailCandidates(c.item, m_cache),
                    [&](kit::Bitmap made) { bitmap = std::move(made); });
        ASSERT_TRUE(m_dispatcher->yieldUntil([&] { return bitmap.has_value(); }, 10000));
        EXPECT_EQ(bitmap->width(), c.width);
    }
    const auto stored = Decode(snow.folderPath + "preview_thumb.jpg");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->width(), 200);
    EXPECT_FALSE(FileIO::FileExists(vfx.folderPath + "preview_thumb.jpg"));
    EXPECT_TRUE(FileIO::FileExists(m_temp / "Cache/Images/thumb/4711.jpg"));
}

// A list rebuilt while its first thumbnails are made asks for them again.
TEST_F(ThumbnailLoaderTest, RequestsForOneItemAtOnceAllGetItsThumbnail) {
    ThumbnailLoader loader(*m_dispatcher, m_cache);
    const TItemInfo item = Theme("Twice");
    WritePicture(item.folderPath + "preview.jpg", 1200, 800);

    std::vector<int> widths;
    for (int i = 0; i < 8; ++i)
        loader.Load(item, [&](kit::Bitmap bitmap) { widths.push_back(bitmap.width()); });
    EXPECT_TRUE(m_dispatcher->yieldUntil([&] { return widths.size() == 8; }, 10000));
    EXPECT_EQ(widths, std::vector<int>(8, 300));
}

TEST_F(ThumbnailLoaderTest, DestructionDropsWhatIsPendingAndCallsNothingLater) {
    WritePicture(m_temp / "picture.jpg", 1920, 1080);
    const auto picture = FileIO::ReadBytes(m_temp / "picture.jpg");
    ASSERT_TRUE(picture);
    std::vector<TItemInfo> items;
    for (int i = 0; i < 100; ++i) {
        items.push_back(Theme(std::string("T").append(std::to_string(i))));
        ASSERT_TRUE(FileIO::WriteBytesAtomic(items.back().folderPath + "preview.jpg", *picture));
    }

    int calls = 0;
    auto loader = std::make_unique<ThumbnailLoader>(*m_dispatcher, m_cache);
    for (const TItemInfo& item : items)
        loader->Load(item, [&](kit::Bitmap) { ++calls; });
    // The sleep gives the worker time to start, so reset() meets work already in progress and must
    // still return within one second.
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the worker is busy by now
    const auto start = std::chrono::steady_clock::now();
    loader.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    // Any callback already posted would run during this pumping, so a count of zero shows that
    // nothing queued survives destruction.
    m_dispatcher->waitPumping(300);
    EXPECT_EQ(calls, 0);
    int made = 0;
    for (const TItemInfo& item : items)
        made += FileIO::FileExists(item.folderPath + "preview_thumb.jpg") ? 1 : 0;
    // Fewer than 50 of the 100 thumbnails stored shows that the pending requests were dropped
    // instead of served.
    EXPECT_LT(made, 50) << "pending requests were served";
}

} // namespace
