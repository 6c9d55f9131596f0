// The manager's host over the Steam client and the wrapper stand-in, in this process: Steam's
// events and query answers reach the manager only while the host is there and, for answers, only
// while the window that asked is still open; ids the manager passes as texts; the two cache folders
// and the Installed list's Workshop pictures.
#include "tests/shared/win/FakeSteamFixture.h"
#include "workshop/win/GalleryUploadWindow.h"
#include "engine/manager/win/ManagerHostWin.h"
#include "engine/win/ThemePlayer.h"
#include "kit/time/ManualClock.h"
#include "kit/ui/FakeDialogs.h"
#include "kit/ui/HeadlessWindow.h"
#include "kit/win32/GdiplusCodec.h"
#include "shared/FileIO.h"
#include "shared/uCfg.h"
#include "base/win/GdiplusSession.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using FakeSteamFixture::Json;
using FakeSteamFixture::kAppId;
using Lumivo::ManagerHost;
using Lumivo::ManagerHostWin;

// Above 32 bits on purpose, so that the id check on the subscribed item shows the text id is not
// cut to a 32-bit number.
constexpr std::uint64_t kFirstId = 5000000001;

// Adds two Workshop items, kFirstId and the id after it, both tagged LiveWallpaper, to the
// fixture's running world.
Json WorldOfTwo() {
    Json world = FakeSteamFixture::RunningWorld();
    for (std::uint64_t id : {kFirstId, kFirstId + 1})
        world["items"].push_back(
            {{"id", id}, {"title", "Item " + std::to_string(id)}, {"tags", "LiveWallpaper"}});
    return world;
}

class ManagerHostSteam : public FakeSteamFixture::SteamTest {
protected:
    ManagerHostSteam() { placeLibrary(); }

    // A host whose events count into `counts`; its start-up is waited for.
    std::unique_ptr<ManagerHostWin> startHost() {
        // The engine runs each command at once on the calling thread, so the host's work needs no
        // separate queue; every host in this file shares m_upload and m_stoppedDownloads.
        auto host = std::make_unique<ManagerHostWin>(
            ManagerHostWin::Engine{m_player, [](std::function<void()> command) { command(); }, {}, {}, m_upload, m_stoppedDownloads},
            m_services, m_dialogs);
        // The first callback only marks start-up as done; it arrives through the dispatcher, so
        // the wait below pumps until it comes or kWaitMs runs out.
        bool inited = false;
        host->InitSteam({[&inited] { inited = true; }, [this] { ++subscribed; }, [this] { ++unsubscribed; },
                         [this] { ++installed; }});
        EXPECT_TRUE(m_dispatcher.yieldUntil([&] { return inited; }, FakeSteamFixture::kWaitMs));
        return host;
    }

    Lumivo::ThemePlayer m_player{nullptr, {}};
    // Never shown here.
    kit::ManualClock m_clock{0};
    kit::HeadlessWindowFactory m_windows;
    kit::FormServices m_services{m_windows, m_clock, m_dispatcher, {}};
    kit::FakeDialogs m_dialogs;
    // Built with an empty site and folder; the hosts here only need it to exist.
    Lumivo::GalleryUploadWindow m_upload{m_services, "", ""};
    Win::StoppedDownloads m_stoppedDownloads;
    // Bumped by the host's Steam callbacks and read after the test pumps.
    int subscribed = 0;
    int unsubscribed = 0;
    int installed = 0;
};

TEST_F(ManagerHostSteam, EventsReachTheManagerWhileTheHostLivesAndTheInstalledItemIsListed) {
    writeWorld(WorldOfTwo());
    auto host = startHost();
    ASSERT_TRUE(host->IsSteamInited());

    host->Subscribe(std::to_string(kFirstId));
    // Two pumps, so the subscription and the installed event both arrive before the counts are
    // checked.
    pump(2);
    EXPECT_EQ(subscribed, 1);
    EXPECT_EQ(installed, 1);
    const auto items = host->SubscribedItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, std::to_string(kFirstId)) << "the id survives beyond 32 bits";
    EXPECT_EQ(items[0].state, "installed");
    EXPECT_FALSE(items[0].path.empty());
    EXPECT_EQ(host->SubscribedItemIds(), std::vector<std::string>{std::to_string(kFirstId)});

    host->Unsubscribe(std::to_string(kFirstId));
    pump();
    EXPECT_EQ(unsubscribed, 1);

    // With the host gone, the other item's download would have raised events; the unchanged counts
    // show they are not delivered.
    host.reset();
    KSteam::DownWorkshopItem(kFirstId + 1);
    pump(2);
    EXPECT_EQ(subscribed, 1) << "a host that is gone hears nothing";
    EXPECT_EQ(installed, 1);
}

TEST_F(ManagerHostSteam, AnAnswerAfterTheWindowClosedIsDroppedAndALaterQueryIsAnswered) {
    writeWorld(WorldOfTwo());
    auto host = startHost();
    std::vector<int> answered;
    const auto ask = [&](int page) {
        host->QueryWorkshopPage(
            {"", "LiveWallpaper", page, false},
            [&answered](const KSteamData::QueryPage& result) { answered.push_back(result.page); });
    };

    ask(1);
    // Closing the window before the answer is pumped drops the answer, but its query handle is
    // still released exactly once.
    host->windowClosed();
    pump();
    EXPECT_TRUE(answered.empty());
    EXPECT_EQ(logged("call", "SteamUGC_ReleaseQueryUGCRequest").size(), 1u)
        << "the dropped query is released";

    // A query made after the close is answered normally; the count of 2 covers both items in the
    // world.
    ask(2);
    pump();
    EXPECT_EQ(answered, std::vector<int>{2});
    EXPECT_EQ(host->WorkshopItemAllCount(), 2);
}

TEST_F(ManagerHostSteam, OnlyWellFormedNonZeroIdsGoToSteam) {
    writeWorld(WorldOfTwo());
    auto host = startHost();
    // Empty, blank, zero, non-digit, trailing-garbage and negative ids are all rejected before
    // Steam is called, as is an empty id to Unsubscribe.
    for (const char* id : {"", "   ", "0", "abc", "5000000001x", "-1"})
        host->Subscribe(id);
    host->Unsubscribe("");
    EXPECT_TRUE(logged("call", "SteamUGC_SubscribeItem").empty());
    EXPECT_TRUE(logged("call", "SteamUGC_UnsubscribeItem").empty());

    // Surrounding blanks are trimmed, and the id reaches Steam as the 64-bit number kFirstId + 1.
    host->Subscribe(" 5000000002 ");
    const auto calls = logged("call", "SteamUGC_SubscribeItem");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["args"]["id"], kFirstId + 1);
}

// The page files follow steam_appid.txt, the lookups Steam's own id; each is blank while unknown.
TEST_F(ManagerHostSteam, TheCacheFoldersTakeTheAppIdFileOrTheWrappersId) {
    // A global, so it is put back at the end; "77\r\n" checks that the line ending is trimmed.
    const std::string savedAppId = uCfg::G_SteamAppID;
    uCfg::G_SteamAppID = "77\r\n";
    writeWorld(WorldOfTwo());
    // Never given InitSteam, so Steam's own id is unknown and the folder is blank.
    ManagerHostWin idle({m_player, {}, {}, {}, m_upload, m_stoppedDownloads}, m_services, m_dialogs);
    EXPECT_EQ(idle.WorkshopCacheFolder(ManagerHost::WorkshopAppId::Wrapper), "")
        << "before Steam reported its id";

    auto host = startHost();
    const std::string wrapper = host->WorkshopCacheFolder(ManagerHost::WorkshopAppId::Wrapper);
    const std::string appIdFile = host->WorkshopCacheFolder(ManagerHost::WorkshopAppId::AppIdFile);
    EXPECT_TRUE(wrapper.ends_with("SteamWorkshopPreviewCache\\" + std::to_string(kAppId) + "\\")) << wrapper;
    EXPECT_TRUE(appIdFile.ends_with("SteamWorkshopPreviewCache\\77\\")) << appIdFile;
    // Blank after trimming counts as unknown, so the folder is blank.
    uCfg::G_SteamAppID = " ";
    EXPECT_EQ(host->WorkshopCacheFolder(ManagerHost::WorkshopAppId::AppIdFile), "");
    uCfg::G_SteamAppID = savedAppId;
}

// An installed Workshop item without a preview of its own shows the helper's, from the cache folder
// of Steam's id, once Steam runs.
TEST_F(ManagerHostSteam, TheInstalledListTakesWorkshopPicturesFromTheWrappersCacheOnceSteamRuns) {
    // The session stays open for the whole test, since the codec encodes the JPEG and the host
    // decodes it.
    const Win::GdiplusSession gdiplus;
    const kit::win32::GdiplusCodec codec;
    writeWorld(WorldOfTwo());
    ThemeItems::TItemInfo item;
    item.isSteam = true;
    item.steamID = std::to_string(kFirstId);
    // Waits for the host's callback; an empty bitmap stands for no picture, and a callback that
    // never comes fails the expectation.
    const auto thumbnail = [&](ManagerHostWin& host) {
        std::optional<kit::Bitmap> result;
        host.LoadThumbnail(item, [&](kit::Bitmap bitmap) { result = std::move(bitmap); });
        EXPECT_TRUE(m_dispatcher.yieldUntil([&] { return result.has_value(); }, FakeSteamFixture::kWaitMs));
        return result.value_or(kit::Bitmap());
    };

    // Made alongside a started host, to show that the cache comes from the host's own Steam start
    // and not from another host.
    ManagerHostWin idle({m_player, {}, {}, {}, m_upload, m_stoppedDownloads}, m_services, m_dialogs);
    auto host = startHost();
    const std::string cache = host->WorkshopCacheFolder(ManagerHost::WorkshopAppId::Wrapper);
    // A 640 by 360 picture saved where Steam's cache keeps the item's preview; the host is
    // expected to return a 300-pixel-wide thumbnail and write it under Images\thumb.
    kit::Bitmap preview(640, 360);
    preview.clear(0xFF3080C0);
    const auto jpeg = codec.encode(preview, kit::ImageFormat::Jpeg, 90);
    ASSERT_TRUE(jpeg.bytes);
    ASSERT_TRUE(FileIO::CreateDirectoryTree(cache + "Images"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(cache + "Images\\" + item.steamID + ".jpg",
                                         std::string(jpeg.bytes->begin(), jpeg.bytes->end())));

    EXPECT_TRUE(thumbnail(idle).isEmpty()) << "a host that never started Steam knows no cache";
    EXPECT_EQ(thumbnail(*host).width(), 300);
    EXPECT_TRUE(FileIO::FileExists(cache + "Images\\thumb\\" + item.steamID + ".jpg"));
    // Removed so that the picture does not carry over into other tests using the same app id.
    FileIO::RemoveTree(cache);
}

} // namespace
