// The Steam client's start-up, absence and shutdown against the wrapper stand-in.
#include "tests/shared/win/FakeSteamFixture.h"

namespace {

using FakeSteamFixture::Json;
using FakeSteamFixture::kAppId;
using FakeSteamFixture::RunningWorld;

class KSteamStart : public FakeSteamFixture::SteamTest {};

// The wrapper starts on a worker thread, the report comes on the main thread, and a second
// SteamInit while the first runs starts nothing more.
TEST_F(KSteamStart, StartsOnAWorkerAndReportsOnTheMainThread) {
    placeLibrary();
    Json world = RunningWorld();
    world["initDelayMs"] = 300;
    world["warnings"] = {{{"severity", 1}, {"text", "quota low"}}, {{"severity", 0}, {"text", "hello"}}};
    writeWorld(world);

    int reports = 0;
    bool onMainThread = false;
    KSteam::Unit().OnSteamInited = [&] {
        ++reports;
        onMainThread = m_dispatcher.isMainThread();
    };
    KSteam::SteamInit(m_dispatcher);
    KSteam::SteamInit(m_dispatcher);
    EXPECT_FALSE(KSteam::Unit().IsSteamInited);
    ASSERT_TRUE(m_dispatcher.yieldUntil([&] { return reports > 0; }, FakeSteamFixture::kWaitMs));
    m_dispatcher.waitPumping(100);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_TRUE(KSteam::Unit().IsSteamInited);
    EXPECT_EQ(KSteam::Unit().SteamAppID, kAppId);

    const auto inits = logged("call", "System_InitWrapper");
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_NE(inits[0]["tid"], GetCurrentThreadId());
    const auto registered = logged("call", "System_RegisterCallbacks");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0]["args"]["set"].size(), 8u);
    EXPECT_EQ(registered[0]["tid"], inits[0]["tid"]);
    EXPECT_EQ(logged("call", "SteamFriends_GetPersonaName").size(), 1u);
    EXPECT_EQ(logged("call", "SteamUtils_SetWarningMessageHook")[0]["args"]["set"], true);

    // Once started, SteamInit reports at once, without a second start-up.
    KSteam::SteamInit(m_dispatcher);
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(logged("call", "System_InitWrapper").size(), 1u);

    // The pump runs on the main thread and hands over the wrapper's warnings there.
    pump();
    const auto warnings = logged("callback", "warning");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0]["args"]["text"], "quota low");
    EXPECT_EQ(warnings[0]["tid"], GetCurrentThreadId());
    for (const Json& call : logged("call", "System_RunCallbacks"))
        EXPECT_EQ(call["tid"], GetCurrentThreadId());
}

// Without Steam the start-up reports on the main thread with IsSteamInited false, and every
// other call does nothing; nothing reaches a library that lacks an export.
TEST_F(KSteamStart, WithoutSteamNothingIsCalled) {
    Json notRunning = RunningWorld();
    notRunning["steamRunning"] = false;
    const struct {
        const char* what;
        const wchar_t* library; // null: none in the folder
        Json world;             // null: no world file
        std::size_t initCalls;
    } cases[] = {
        {"no library", nullptr, RunningWorld(), 0},
        {"a library without one export", FakeSteamFixture::kPartialLibrary, RunningWorld(), 0},
        {"Steam not running", FakeSteamFixture::kFullLibrary, notRunning, 1},
        {"no world file", FakeSteamFixture::kFullLibrary, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileW(Win::toWide(path("libSteamWrapper.dll")).c_str());
        DeleteFileW(Win::toWide(path("fake_steam_world.json")).c_str());
        FileIO::RemoveTree(path("fixture-log"));
        if (c.library)
            placeLibrary(c.library);
        if (!c.world.is_null())
            writeWorld(c.world);

        bool queried = false;
        ASSERT_TRUE(init());
        EXPECT_FALSE(KSteam::Unit().IsSteamInited);
        pump();
        KSteam::SteamQueryAll("", "LiveWallpaper", 1, [&](const KSteamData::QueryPage&) { queried = true; });
        KSteam::DownWorkshopItem(5000000001);
        KSteam::RemoveWorkshopItem(5000000001);
        std::vector<std::string> ids{"kept"};
        KSteam::GetSubscribedItemIdSl(&ids);
        EXPECT_EQ(ids, std::vector<std::string>{"kept"});
        EXPECT_EQ(KSteam::GetSubscribedItems().dump(), "[]");
        pump();
        EXPECT_FALSE(queried);
        EXPECT_EQ(logged("call").size(), c.initCalls);
        KSteam::SteamShutdown();
    }
}

// A failed start is tried again by the next SteamInit, which then succeeds.
TEST_F(KSteamStart, AFailedStartIsRetried) {
    placeLibrary();
    Json world = RunningWorld();
    world["steamRunning"] = false;
    writeWorld(world);
    ASSERT_TRUE(init());
    EXPECT_FALSE(KSteam::Unit().IsSteamInited);

    writeWorld(RunningWorld());
    ASSERT_TRUE(init());
    EXPECT_TRUE(KSteam::Unit().IsSteamInited);
    EXPECT_EQ(logged("call", "System_InitWrapper").size(), 2u);
}

TEST_F(KSteamStart, ShutdownStopsTheWrapperOnce) {
    ASSERT_NO_FATAL_FAILURE(start(RunningWorld()));
    bool queried = false;
    KSteam::SteamQueryAll("", "", 1, [&](const KSteamData::QueryPage&) { queried = true; });
    KSteam::SteamShutdown();
    EXPECT_FALSE(KSteam::Unit().IsSteamInited);
    KSteam::SteamShutdown();
    pump();
    KSteam::DownWorkshopItem(5000000001);
    EXPECT_FALSE(queried);
    EXPECT_EQ(logged("call", "System_ShutdownWrapper").size(), 1u);
    EXPECT_TRUE(logged("after_shutdown").empty());
}

// A shutdown while the start-up still runs waits for it and stops the wrapper it started; the
// start-up then reports nothing.
TEST_F(KSteamStart, ShutdownDuringTheStartUpStopsWhatItStarted) {
    placeLibrary();
    Json world = RunningWorld();
    world["initDelayMs"] = 300;
    writeWorld(world);
    bool reported = false;
    KSteam::Unit().OnSteamInited = [&] { reported = true; };
    KSteam::SteamInit(m_dispatcher);
    KSteam::SteamShutdown();
    m_dispatcher.waitPumping(200);
    EXPECT_FALSE(reported);
    EXPECT_FALSE(KSteam::Unit().IsSteamInited);
    EXPECT_EQ(logged("call", "System_ShutdownWrapper").size(), 1u);
}

// A handler may shut Steam down; the library stays loaded until the pump has returned.
TEST_F(KSteamStart, AHandlerMayShutSteamDown) {
    ASSERT_NO_FATAL_FAILURE(start(RunningWorld()));
    KSteam::Unit().OnSubscribedWorkshopItem = [](std::uint64_t) { KSteam::SteamShutdown(); };
    KSteam::DownWorkshopItem(5000000001);
    pump(3);
    EXPECT_FALSE(KSteam::Unit().IsSteamInited);
    EXPECT_TRUE(logged("callback", "OnItemInstalled").empty());
}

} // namespace
