// The kit's gallery program: started as people start it, it saves its window's picture, which
// stays in test-output/kit-gallery.png for people to look at.
#include <windows.h>

#include "shared/FileIO.h"
#include "kit/win32/GdiplusCodec.h"
#include "base/win/GdiplusSession.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// The gallery shows its window, waits a moment for it to settle and saves: seconds, not a minute.
constexpr DWORD kRunTimeoutMs = 60000;

std::string fullPath(const wchar_t* relative) {
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(relative, MAX_PATH, full, nullptr);
    return Win::fromWide(full);
}

// Runs the gallery with --snapshot=out; its exit code, or nothing when it had to be stopped.
std::optional<DWORD> runGallery(const std::string& out) {
    std::wstring command = L"\"" + Win::toWide(fullPath(L"fixtures\\gallery\\Gallery.exe")) + L"\" \"--snapshot=" +
                           Win::toWide(out) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return std::nullopt;
    const Win::UniqueKernelHandle process(info.hProcess);
    const Win::UniqueKernelHandle thread(info.hThread);
    if (WaitForSingleObject(process.get(), kRunTimeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        WaitForSingleObject(process.get(), 5000);
        return std::nullopt;
    }
    DWORD exitCode = 1;
    GetExitCodeProcess(process.get(), &exitCode);
    return exitCode;
}

TEST(GalleryPictureTest, TheGallerySavesThePictureOfItsWholeWindow) {
    std::filesystem::create_directories("test-output");
    const std::string out = fullPath(L"test-output\\kit-gallery.png");
    DeleteFileW(Win::toWide(out).c_str());
    const std::optional<DWORD> exitCode = runGallery(out);
    ASSERT_TRUE(exitCode) << "the gallery did not start, or did not end within " << kRunTimeoutMs << " ms";
    ASSERT_EQ(*exitCode, 0u);

    const auto bytes = FileIO::ReadBytes(out);
    ASSERT_TRUE(bytes) << out << " was not written";
    const Win::GdiplusSession gdiplus;
    const kit::DecodedImage picture = kit::win32::GdiplusCodec().decode(
        {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    ASSERT_TRUE(picture.bitmap) << picture.error;
    EXPECT_EQ(picture.bitmap->width(), kWidth);
    EXPECT_EQ(picture.bitmap->height(), kHeight);

    // Widgets of many colours over the background: many distinct colours, none covering nearly all.
    std::map<kit::PremulColor, int> counts;
    for (const kit::PremulColor pixel : picture.bitmap->pixels())
        ++counts[pixel];
    const auto commonest = std::max_element(counts.begin(), counts.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_GT(counts.size(), 1000u);
    EXPECT_LT(commonest->second, kWidth * kHeight * 3 / 4);
}

} // namespace
