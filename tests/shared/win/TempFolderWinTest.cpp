// The tests' temporary folder under Wine: its removal ends also while a stand-in program still
// holds one of its files open, as a helper writing its log does when a test ends.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"
#include "tests/shared/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

TEST(TempFolderWinTest, RemovalEndsWhileAFileInsideIsHeldOpenAndAgainTakesWhatWasLeft) {
    auto folder = std::make_shared<TempFolder>();
    const std::filesystem::path path = Win::toWide(folder->path());
    std::filesystem::create_directories(path / L"fixture-log");
    // Opened as the stand-ins open their logs: shared for reading, writing and deletion.
    Win::UniqueFile held(CreateFileW((path / L"fixture-log" / L"Helper.1.jsonl").c_str(), FILE_APPEND_DATA,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);

    // A removal that never returns keeps its thread: the test fails rather than hangs.
    auto removed = std::make_shared<std::promise<void>>();
    std::future<void> done = removed->get_future();
    std::thread([folder = std::move(folder), removed]() mutable {
        folder.reset();
        removed->set_value();
    }).detach();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the removal goes round while the file is open";

    held.reset();
    TempFolder::RemoveTree(path);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
