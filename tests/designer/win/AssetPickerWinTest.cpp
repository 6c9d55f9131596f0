// The designer's asset pickers on the real Windows backend, their own hosts and the loopback
// gallery: one window per kind, owned by the designer's window and shown again later; a gallery
// package lands in the assets folder and is listed, one with an entry leading out of it writes
// nothing; and the picker's picture, test-output/asset-manager.png, for people to look at.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/DibSurface.h"
#include "designer/win/AssetPickersWin.h"
#include "kit/ui/WebView.h"
#include "kit/widgets/ListBox.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/Program.h"
#include "shared/FileIO.h"
#include "shared/KPath.h"
#include "shared/uCfg.h"
#include "shared/uKdSimpleImage.h"
#include "tests/shared/TempFolder.h"
#include "tests/shared/win/FakeServices.h"
#include "workshop/FrmBatchUploadQuorvel.h"
#include "workshop/tabs/DownloadCard.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Upper bound for each yieldUntil below, because listing and downloading finish only while
// messages are pumped.
constexpr int kWaitMs = 15000;

// Builds the path from the UTF-8 bytes, so non-ASCII names are not read in the narrow code page.
fs::path PathOf(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// Every file below a folder.
Lines FilesBelow(const std::string& folder) {
    Lines files;
    // A missing folder yields an empty list, because recursive_directory_iterator would throw on
    // it.
    if (!FileIO::DirectoryExists(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(PathOf(folder)))
        if (entry.is_regular_file()) {
            const std::u8string path = entry.path().u8string();
            files.emplace_back(path.begin(), path.end());
        }
    // Sorted, so comparisons do not depend on the order of enumeration.
    std::sort(files.begin(), files.end());
    return files;
}

class AssetPickerWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // uCfg::AssetsPath is global: it is saved here, pointed into the temporary folder, and
        // restored in TearDown, so other tests see the value they started with.
        savedAssetsPath = uCfg::AssetsPath;
        uCfg::AssetsPath = root.path() + "\\Assets\\";
        ASSERT_TRUE(FileIO::CreateDirectoryTree(uCfg::AssetsPath));
        // A plain STATIC window plays the designer's window; the tests expect it as the owner of
        // every picker and upload window.
        main = CreateWindowExW(0, L"STATIC", L"designer", WS_OVERLAPPEDWINDOW, 100, 100, 800, 600, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_TRUE(main);
        // The pick callback records each kind and folder in picks and always accepts.
        pickers = std::make_unique<DesignerWin::AssetPickersWin>(DesignerWin::AssetPickersDesigner{
            program->services(), program->timers(), program->dialogs(), FakeServices::SiteOrClosed("service"),
            root.path() + "\\", root.path() + "\\designer.ini",
            [this](const std::string& kind, const std::string& folder) {
                picks.push_back(kind + " " + folder);
                return true;
            },
            [] {}, [] {}});
    }
    void TearDown() override {
        // The pickers go first, so their windows are destroyed while their owner window still
        // exists.
        pickers.reset();
        DestroyWindow(main);
        uCfg::AssetsPath = savedAssetsPath;
    }

    Tessary::TFrmManageAssets& Open(const std::string& kind) {
        // Opens, or shows again, the picker for a kind with main as its owner, then fetches that
        // picker's object through picker(kind).
        pickers->OpenAssetPicker({kind, reinterpret_cast<kit::NativeHandle>(main)});
        Tessary::TFrmManageAssets* picker = pickers->picker(kind);
        EXPECT_TRUE(picker);
        return *picker;
    }
    void AddAsset(const std::string& name, const std::string& kind) {
        // Each asset is a folder named after it holding item.json with its kind and name. The
        // first test shows that the particle picker lists Rain but not the mouseDown asset Ripple.
        EXPECT_TRUE(FileIO::WriteBytesAtomic(uCfg::AssetsPath + name + "\\item.json",
                                             R"({"kind":")" + kind + R"(","name":")" + name + R"("})"));
    }
    template <class T = kit::Control> T& Find(Tessary::TFrmManageAssets& picker, std::string_view name) {
        // Looks the control up by name anywhere in the form's tree. The cast is on a reference, so
        // a control of another type throws std::bad_cast.
        kit::Control* found = picker.form().root().findDescendant(name);
        EXPECT_TRUE(found) << name;
        return dynamic_cast<T&>(*found);
    }
    static HWND WindowOf(Tessary::TFrmManageAssets& picker) {
        return kit::win32::FormWindow::of(picker.form()).hwnd();
    }

    // program is declared first, so it is built before the members that use it and destroyed after
    // them; dispatcher refers into it.
    const std::unique_ptr<kit::win32::Program> program = kit::win32::Program::create(kit::win32::Ole::Off);
    kit::win32::MessageDispatcher& dispatcher = program->dispatcher();
    TempFolder root;
    std::string savedAssetsPath;
    HWND main = nullptr;
    Lines picks;
    std::unique_ptr<DesignerWin::AssetPickersWin> pickers;
};

TEST_F(AssetPickerWinTest, EachKindHasOnePickerOwnedByTheDesignersWindowAndShownAgainLater) {
    AddAsset("Rain", "particle");
    AddAsset("Ripple", "mouseDown");
    Tessary::TFrmManageAssets& particles = Open("particle");
    // Items arrive asynchronously, so the test pumps messages until Rain is listed.
    ASSERT_TRUE(dispatcher.yieldUntil([&] { return particles.items().size() == 1; }, kWaitMs));
    EXPECT_TRUE(IsWindowVisible(WindowOf(particles)));
    EXPECT_EQ(GetWindow(WindowOf(particles), GW_OWNER), main);
    wchar_t caption[64] = {};
    GetWindowTextW(WindowOf(particles), caption, 64);
    // The caption is "Manage " followed by the kind with a capital first letter.
    EXPECT_STREQ(caption, L"Manage Particle");

    Tessary::TFrmManageAssets& mouseDown = Open("mouseDown");
    // Each kind gets its own window.
    EXPECT_NE(&mouseDown, &particles);
    ASSERT_TRUE(dispatcher.yieldUntil([&] { return mouseDown.items().size() == 1; }, kWaitMs));
    EXPECT_EQ(mouseDown.items()[0].name, "Ripple");

    // Closing only hides the picker, so opening the same kind again returns the same object and
    // shows it.
    particles.form().close();
    EXPECT_FALSE(IsWindowVisible(WindowOf(particles)));
    EXPECT_EQ(&Open("particle"), &particles) << "the same window again";
    EXPECT_TRUE(IsWindowVisible(WindowOf(particles)));
}

// The Online tab of the "particle" picker: the gallery's particle package lands in a folder named
// after it and is listed; a package with an entry leading out of its folder writes nothing at all.
TEST_F(AssetPickerWinTest, GalleryPackagesLandInTheAssetsFolderAndAnUnsafeOneWritesNothing) {
    // The loopback services write a ports file; without it the gallery URLs cannot be resolved.
    // Reset clears their state between tests.
    ASSERT_FALSE(FakeServices::PortsFile().empty()) << "runs inside the loopback web services";
    ASSERT_TRUE(FakeServices::Reset());
    Tessary::TFrmManageAssets& particles = Open("particle");
    auto& downloads = Find<kit::ListBox>(particles, "lboxDown");
    auto& browser = Find<kit::WebView>(particles, "wb");
    // Done when the single download card exists and has stopped running, whether it succeeded or
    // failed.
    const auto finished = [&] {
        return downloads.count() == 1 && !static_cast<Lumivo::DownloadCard*>(downloads.item(0))->isRunning();
    };

    // Evil.zip holds an entry leading out of its folder. The package must fail as a whole: nothing
    // may appear under Assets, beside it, or in the temporary root.
    ASSERT_TRUE(browser.viewBeforeFileDownload(FakeServices::Url("service", "/download/files/Evil.zip")));
    ASSERT_TRUE(dispatcher.yieldUntil(finished, kWaitMs));
    EXPECT_EQ(static_cast<Lumivo::DownloadCard*>(downloads.item(0))->stateText(), "UnCompress package failed.");
    EXPECT_EQ(FilesBelow(uCfg::AssetsPath), Lines{});
    EXPECT_FALSE(FileIO::FileExists(root.path() + "\\evil.txt"));
    EXPECT_FALSE(FileIO::FileExists(root.path() + "\\Assets\\evil.txt"));

    // The package unpacks into a folder named after the zip without its extension, while the
    // listed name comes from its item.json.
    ASSERT_TRUE(browser.viewBeforeFileDownload(FakeServices::Url("service", "/download/files/Rain_Particle.zip")));
    ASSERT_TRUE(dispatcher.yieldUntil([&] { return particles.items().size() == 1; }, kWaitMs));
    EXPECT_EQ(particles.items()[0].folderPath, uCfg::AssetsPath + "Rain_Particle\\");
    EXPECT_EQ(particles.items()[0].name, "Rain");
}

// Ctrl+Alt+F9 in the Installed list fills the picker's upload window with the selected asset, for
// the kind's category, centred on the designer's window that owns it; later requests, even for
// every asset, only bring it to front.
TEST_F(AssetPickerWinTest, TheUploadWindowIsFilledOnceAndLaterOnlyShown) {
    AddAsset("Rain", "particle");
    AddAsset("Snow", "particle");
    Tessary::TFrmManageAssets& particles = Open("particle");
    ASSERT_TRUE(dispatcher.yieldUntil([&] { return particles.items().size() == 2; }, kWaitMs));
    auto& list = Find<kit::ListBox>(particles, "lbox");
    // Sends F9 with the given modifiers straight to the list's key handler, and each press must be
    // handled.
    const auto press = [&](kit::ShiftState shift) {
        kit::KeyEvent key{.key = VK_F9, .shift = shift};
        list.onKeyDown(list, key);
        EXPECT_TRUE(key.handled);
    };
    // Selects Rain by its index, so the upload is filled with that one asset.
    for (const kit::ListBoxItem* item : list.items())
        if (item->text() == "Rain")
            list.setItemIndex(item->itemIndex());
    // The upload window belongs to the particle host, and the first Ctrl+Alt+F9 fills it.
    press({kit::ShiftKey::Ctrl, kit::ShiftKey::Alt});
    Lumivo::TFrmBatchUploadQuorvel& upload = pickers->host("particle")->galleryUpload().window();
    const HWND window = kit::win32::FormWindow::of(upload.form()).hwnd();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetWindow(window, GW_OWNER), main);
    EXPECT_EQ(upload.Tid, "14");
    EXPECT_FALSE(upload.isAssetTheme);
    ASSERT_EQ(upload.rows().size(), 1u);
    EXPECT_EQ(upload.rows()[0]->text(), "Rain");

    upload.form().close();
    // Adding Shift asks for every asset, but since the window is already filled it is only shown
    // again, and its rows stay as they were.
    press({kit::ShiftKey::Ctrl, kit::ShiftKey::Alt, kit::ShiftKey::Shift});
    EXPECT_TRUE(IsWindowVisible(window));
    ASSERT_EQ(upload.rows().size(), 1u) << "not filled again";
    EXPECT_EQ(upload.rows()[0]->text(), "Rain");
}

// Writes a preview of two colours blended from left to right as the asset's preview.jpg.
void WritePreview(const kit::win32::GdiplusCodec& codec, const std::string& file, kit::AlphaColor from,
                  kit::AlphaColor to) {
    constexpr int kSize = 320;
    kit::Bitmap picture(kSize, kSize);
    // Extracts the byte at the given bit shift.
    const auto channel = [](kit::AlphaColor c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const auto mix = [&](int shift) {
                // Linear blend across x, with from at x = 0. For a channel going from 120 to 230,
                // x = 160 gives (120 * 160 + 230 * 160) / 320 = 175.
                return static_cast<std::uint8_t>((channel(from, shift) * (kSize - x) + channel(to, shift) * x) / kSize);
            };
            picture.setStraightPixel(x, y, kit::MakeColor(mix(16), mix(8), mix(0)));
        }
    // JPEG at quality 90. bytes is empty when encoding fails, and error then says why.
    const kit::EncodedImage jpeg = codec.encode(picture, kit::ImageFormat::Jpeg, 90);
    ASSERT_TRUE(jpeg.bytes) << jpeg.error;
    FileIO::WriteBytesAtomic(file, std::string(jpeg.bytes->begin(), jpeg.bytes->end()));
}

// A few particle assets with previews and one without, as a person sees the picker.
TEST_F(AssetPickerWinTest, ThePickersPicture) {
    // The program codec is set globally so thumbnails can decode, and it is cleared at the end of
    // the test.
    uKdSimpleImage::SetProgramImageCodec(&program->codec());
    const struct {
        const char* name;
        kit::AlphaColor from, to;
    } assets[] = {{"Autumn Leaves", kit::MakeColor(120, 40, 20), kit::MakeColor(230, 150, 40)},
                  {"Fireflies", kit::MakeColor(10, 20, 40), kit::MakeColor(200, 220, 60)},
                  {"Rain", kit::MakeColor(30, 40, 60), kit::MakeColor(120, 150, 190)},
                  {"Snow", kit::MakeColor(150, 170, 200), kit::MakeColor(250, 250, 255)},
                  {"Without Preview", 0, 0}};
    for (const auto& asset : assets) {
        AddAsset(asset.name, "particle");
        // The asset whose colour is 0 gets no preview.jpg.
        if (asset.from)
            WritePreview(program->codec(), uCfg::AssetsPath + asset.name + "\\preview.jpg", asset.from, asset.to);
    }
    Tessary::TFrmManageAssets& particles = Open("particle");
    ASSERT_TRUE(dispatcher.yieldUntil([&] { return particles.items().size() == 5; }, kWaitMs));
    // A fixed wait, because no signal is waited on for the thumbnails.
    dispatcher.waitPumping(1500); // the thumbnails
    auto& window = kit::win32::FormWindow::of(particles.form());
    window.centreOnScreen(); // all of it on the screen, whatever the stand-in owner's place
    dispatcher.waitPumping(300);
    // Paints at once so that the screen holds the current picture before the capture.
    window.paintNow();
    const kit::Rect client = particles.form().clientRect();
    Win::DibSurface shot(client.width(), client.height());
    // Captures screen pixels, so the window must be painted and fully on screen.
    ASSERT_TRUE(shot.captureScreen(client.left, client.top));
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(shot.savePng("test-output/asset-manager.png"));
    uKdSimpleImage::SetProgramImageCodec(nullptr);
}

} // namespace
