// The dock in the scene host program, run as people run it: it shows the icons of its icon file
// (the picture is kept in test-output/scene-dock.png for people to look at), and a shortcut
// dragged from the shell onto it, dropped through the host's drop target, becomes an icon that is
// written to that file with the link's own target, arguments, folder and show command.
#include <windows.h>

#include "base/win/GdiplusSession.h"
#include "base/win/WideText.h"
#include "kit/win32/GdiplusCodec.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "shared/TextCase.h"
#include "tests/scene/win/SceneHostRun.h"
#include "tests/shared/win/ShellDrag.h"
#include "tests/shared/TempFolder.h"

#include <shobjidl.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace scenetest;
using shelldrag::DragResult;
using shelldrag::dragFilesTo;
using Microsoft::WRL::ComPtr;

// The icon file's items once it holds that many, within a few seconds; what it holds otherwise.
KJson::Json waitForItems(const std::string& file, std::size_t count) {
    KJson::Json items;
    for (int i = 0; i < 200; ++i) {
        items = KJson::Document::load(file).tree();
        if (items.is_array() && items.size() >= count)
            break;
        Sleep(50);
    }
    return items;
}

void saveLink(const std::string& linkFile, const std::string& target, const std::string& folder) {
    ComPtr<IShellLinkW> link;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link)));
    link->SetPath(Win::toWide(target).c_str());
    link->SetArguments(L"-fast");
    link->SetWorkingDirectory(Win::toWide(folder).c_str());
    link->SetShowCmd(SW_SHOWMAXIMIZED);
    ComPtr<IPersistFile> file;
    ASSERT_HRESULT_SUCCEEDED(link.As(&file));
    ASSERT_HRESULT_SUCCEEDED(file->Save(Win::toWide(linkFile).c_str(), TRUE));
}

// The show command the shell reads from the link (this Wine keeps none of its own: normal).
int linkShowCmd(const std::string& linkFile) {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    int showCmd = 0;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))) ||
        FAILED(link.As(&file)) || FAILED(file->Load(Win::toWide(linkFile).c_str(), STGM_READ)) ||
        FAILED(link->GetShowCmd(&showCmd)))
        return -1;
    return showCmd;
}

struct ComApartment {
    ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { CoUninitialize(); }
};

TEST(DockHostTest, TheDockShowsTheIconsOfItsFile) {
    const Win::GdiplusSession gdiplus;
    const std::string scene = fullPath(L"fixtures\\scenehost\\desktop\\dock.json");
    ASSERT_TRUE(FileIO::FileExists(scene)) << scene;

    TempFolder folder;
    const ShownScene shown = showScene(scene, L"scene-dock.png", folder / "output.txt");
    ASSERT_TRUE(shown.picture) << shown.failure;
    const kit::Bitmap& picture = *shown.picture;
    // The bar from 20,16: five icons of 64 from 40,26 on, 69 apart, each the shell's picture of
    // its target over the bar.
    const kit::AlphaColor bar = picture.straightPixel(200, 20);
    ASSERT_NE(bar, kit::MakeColor(18, 22, 34)) << "the bar shows over the scene";
    for (int i = 0; i < 5; ++i) {
        const float left = 40.0f + 69.0f * i;
        EXPECT_GT(pixelsOtherThan(picture, {left, 26, left + 64, 90}, bar), 400) << "icon " << i;
    }
}

TEST(DockHostTest, AShortcutDroppedOnTheDockBecomesAnIconOfItsFile) {
    const ComApartment com;
    TempFolder folder;
    const std::string iconFile = folder / "icons.json";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(iconFile, R"([
      {"name": "Notepad", "path": "C:\\windows\\notepad.exe", "kept": "as it was"},
      {"name": "Prompt", "path": "C:\\windows\\system32\\cmd.exe", "ShowCmd": 1}])"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "scene.json", R"({
      "width": 300, "height": 120, "background": "18,22,34,255",
      "children": [ { "type": "Dock", "name": "dock", "infoFilePath": "icons.json" } ] })"));
    const std::string work = folder / "Game Folder";
    ASSERT_TRUE(FileIO::CreateDirectoryTree(work));
    const std::string link = folder / "Game.lnk";
    saveLink(link, "C:\\windows\\notepad.exe", work);

    std::optional<HostRun> run = startHost(quotedArg(folder / "scene.json"), folder / "output.txt");
    ASSERT_TRUE(run);
    const HWND window = waitForWindow(run->id);
    ASSERT_NE(window, nullptr) << "the scene host's window did not show";
    // The right end of the bar of two icons (173 wide): the shortcut is appended.
    POINT drop{160, 40};
    ClientToScreen(window, &drop);
    const DragResult dragged = dragFilesTo({Win::toWide(link)}, drop, 30000,
                                           [&] { TerminateProcess(run->process.get(), 1); });
    EXPECT_EQ(dragged.hr, DRAGDROP_S_DROP);
    EXPECT_EQ(dragged.effect, static_cast<DWORD>(DROPEFFECT_LINK));

    const KJson::Json items = waitForItems(iconFile, 3);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(waitForExit(*run), 0u) << FileIO::ReadBytes(folder / "output.txt").value_or("");
    ASSERT_TRUE(items.is_array() && items.size() == 3) << items.dump();
    EXPECT_EQ(items[0], KJson::Json::parse(R"({"name": "Notepad", "path": "C:\\windows\\notepad.exe",
                                                "kept": "as it was", "ShowCmd": 1})"));
    const KJson::Json& added = items[2];
    EXPECT_TRUE(KJson::getJs(added, "name", "").starts_with("Game")) << added.dump();
    EXPECT_EQ(TextCase::AsciiLower(KJson::getJs(added, "path", "")), "c:\\windows\\notepad.exe");
    EXPECT_EQ(KJson::getJs(added, "arguments", ""), "-fast");
    EXPECT_EQ(KJson::getJs(added, "workingDirectory", ""), work);
    EXPECT_EQ(KJson::getJs(added, "ShowCmd", 0), linkShowCmd(link));
    EXPECT_FALSE(FileIO::PathExists(iconFile + ".bad"));
}

} // namespace
