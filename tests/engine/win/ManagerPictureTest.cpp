// The theme manager made on the real Windows backend, as the engine makes it, over a themes
// folder with preview pictures: its window's picture stays in test-output/manager.png (and, on
// the display of two monitors, with the monitors drawer open in test-output/manager-monitors.png)
// for people to look at.
#include "tests/engine/win/ManagerWindowFixture.h"
#include "shared/FileIO.h"
#include "shared/uCfg.h"
#include "shared/uKdSimpleImage.h"
#include "shared/win/KMonitor.h"

namespace {

using namespace Lumivo;

// A preview of two colours blended from left to right, with a light band, as a JPEG.
void WritePreview(const kit::win32::GdiplusCodec& codec, const std::string& file, kit::AlphaColor from,
                  kit::AlphaColor to) {
    constexpr int kWidth = 640;
    constexpr int kHeight = 360;
    kit::Bitmap picture(kWidth, kHeight);
    const auto channel = [](kit::AlphaColor c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int band = std::abs(y - kHeight / 2 - (x - kWidth / 2) / 4) < 24 ? 40 : 0;
            const auto mix = [&](int shift) {
                return std::min(255, (channel(from, shift) * (kWidth - x) + channel(to, shift) * x) / kWidth + band);
            };
            picture.setStraightPixel(x, y, kit::MakeColor(static_cast<std::uint8_t>(mix(16)),
                                                          static_cast<std::uint8_t>(mix(8)),
                                                          static_cast<std::uint8_t>(mix(0))));
        }
    const kit::EncodedImage jpeg = codec.encode(picture, kit::ImageFormat::Jpeg, 90);
    ASSERT_TRUE(jpeg.bytes) << jpeg.error;
    FileIO::WriteBytesAtomic(file, std::string(jpeg.bytes->begin(), jpeg.bytes->end()));
}

void AddTheme(const kit::win32::GdiplusCodec& codec, const std::string& themes, const std::string& name,
              kit::AlphaColor from, kit::AlphaColor to) {
    const std::string folder = themes + name + "\\";
    FileIO::WriteBytesAtomic(folder + "theme.json", R"({"information":{"name":")" + name + R"("}})");
    if (from)
        WritePreview(codec, folder + "preview.jpg", from, to);
}

class ManagerPicture : public ManagerWindowTest {
protected:
    void SetUp() override {
        uKdSimpleImage::SetProgramImageCodec(&codec);
        savedThemesPath = uCfg::ThemesPath;
        uCfg::ThemesPath = root.path() + "\\Themes\\";
        uCfg::MultiMonitorMode = 0;
        AddTheme(codec, uCfg::ThemesPath, "Northern Lights", kit::MakeColor(20, 60, 90), kit::MakeColor(40, 200, 140));
        AddTheme(codec, uCfg::ThemesPath, "Desert Dunes", kit::MakeColor(190, 120, 60), kit::MakeColor(240, 210, 150));
        AddTheme(codec, uCfg::ThemesPath, "Deep Sea", kit::MakeColor(10, 30, 80), kit::MakeColor(30, 120, 200));
        AddTheme(codec, uCfg::ThemesPath, "Autumn Forest", kit::MakeColor(120, 40, 20), kit::MakeColor(230, 150, 40));
        AddTheme(codec, uCfg::ThemesPath, "Night City", kit::MakeColor(30, 20, 60), kit::MakeColor(200, 60, 160));
        AddTheme(codec, uCfg::ThemesPath, "Without Preview", 0, 0);
        uCfg::MonitorThemeArray[0].path = uCfg::ThemesPath + "Deep Sea\\";
        uCfg::MonitorThemeArray[0].title = "Deep Sea";
        uCfg::MonitorThemeArray[1].path = uCfg::ThemesPath + "Night City\\";
        uCfg::MonitorThemeArray[1].title = "Night City";
    }
    void TearDown() override {
        uKdSimpleImage::SetProgramImageCodec(nullptr);
        uCfg::ThemesPath = savedThemesPath;
        uCfg::MonitorThemeArray = {};
    }

    // Opens the manager as the engine does and gives its scan, thumbnails and slides time.
    void openAndSettle(ManagerWindow& manager) {
        manager.open(ManagerTab::Installed);
        dispatcher.waitPumping(1500);
    }

    std::string savedThemesPath;
};

TEST_F(ManagerPicture, TheInstalledListWithItsPreviews) {
    ManagerWindow manager(kit, engine());
    openAndSettle(manager);
    EXPECT_EQ(manager.manager().items().size(), 6u);
    EXPECT_TRUE(SavePicture(manager, "manager.png"));
}

using MultiMonitorManagerPicture = ManagerPicture;

TEST_F(MultiMonitorManagerPicture, TheMonitorsDrawerOpenOverTheList) {
    if (Win::KMonitor::MonitorCount() < 2)
        GTEST_SKIP() << "the display has one monitor";
    ManagerWindow manager(kit, engine());
    openAndSettle(manager);
    EXPECT_TRUE(SavePicture(manager, "manager-monitors.png"));
}

} // namespace
