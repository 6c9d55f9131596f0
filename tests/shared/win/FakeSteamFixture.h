// Test fixture around the Steam wrapper stand-in: a temporary program folder holding a copy of
// libSteamWrapper.dll and its world file, the Steam client pointed at that folder, a dispatcher
// for the start-up's report, and the stand-in's log. The client is shut down and reset after each
// test, which unloads the library so the folder can go.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "tests/shared/win/RecorderFixture.h"
#include "kit/time/ManualDispatcher.h"
#include "shared/win/KSteam.h"
#include "base/win/WideText.h"

#include <gtest/gtest.h>

namespace FakeSteamFixture {

using Json = nlohmann::json;

inline constexpr std::uint32_t kAppId = 900123;
inline constexpr int kWaitMs = 10000;

// A build of the stand-in; test programs run with the build folder as their current directory.
inline std::string BuiltLibrary(const wchar_t* relative) {
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(relative, MAX_PATH, full, nullptr);
    return Win::fromWide(full);
}
inline const wchar_t* kFullLibrary = L"fixtures\\fakesteam\\libSteamWrapper.dll";
inline const wchar_t* kPartialLibrary = L"fixtures\\fakesteam-partial\\libSteamWrapper.dll";

// A world where Steam runs, with no items.
inline Json RunningWorld() {
    return Json{
        {"steamRunning", true}, {"appId", kAppId}, {"personaName", "Tester"}, {"items", Json::array()}};
}

class SteamTest : public testing::Test {
protected:
    SteamTest() { KSteam::Unit().libraryFolder = m_folder.path(); }
    ~SteamTest() override {
        KSteam::SteamShutdown();
        KSteam::Unit() = {};
    }

    std::string folder() const { return m_folder.path(); }
    std::string path(std::string_view relative) const { return m_folder / relative; }

    void placeLibrary(const wchar_t* built = kFullLibrary) {
        ASSERT_TRUE(CopyFileW(Win::toWide(BuiltLibrary(built)).c_str(),
                              Win::toWide(path("libSteamWrapper.dll")).c_str(), FALSE));
    }
    void writeWorld(const Json& world) {
        ASSERT_TRUE(FileIO::WriteBytesAtomic(path("fake_steam_world.json"), world.dump()));
    }
    // The library and the world in place, and a start-up that reported success.
    void start(const Json& world) {
        placeLibrary();
        writeWorld(world);
        ASSERT_TRUE(init());
        ASSERT_TRUE(KSteam::Unit().IsSteamInited);
    }
    // SteamInit, then the dispatcher pumped until OnSteamInited ran; false when it did not.
    bool init() {
        bool reported = false;
        KSteam::Unit().OnSteamInited = [&] { reported = true; };
        KSteam::SteamInit(m_dispatcher);
        const bool done = m_dispatcher.yieldUntil([&] { return reported; }, kWaitMs);
        KSteam::Unit().OnSteamInited = nullptr;
        return done;
    }
    void pump(int times = 1) {
        for (int i = 0; i < times; ++i)
            KSteam::SteamUpdateCallbacks();
    }

    // The stand-in's log lines of one event; for "call" and "callback" only those of one function.
    std::vector<Json> logged(std::string_view ev, std::string_view name = "") const {
        std::vector<Json> lines;
        for (Json& line : RecorderFixture::ReadLogFolder(path("fixture-log")))
            if (line.value("ev", "") == ev &&
                (name.empty() || line.value("fn", "") == name || line.value("cb", "") == name))
                lines.push_back(std::move(line));
        return lines;
    }

    kit::ManualDispatcher m_dispatcher;

private:
    TempFolder m_folder;
};

} // namespace FakeSteamFixture
