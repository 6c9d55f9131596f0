// The preferences and about windows made on the real Windows backend, as the engine makes them:
// their pictures stay in test-output/preferences.png and test-output/about.png for people to
// look at.
#include "tests/engine/win/ManagerWindowFixture.h"
#include "shared/FileIO.h"
#include "engine/FrmAboutFmx.h"
#include "engine/FrmPreferences.h"
#include "shared/KLang.h"
#include "engine/win/PreferencesHostWin.h"
#include "shared/uCfg.h"
#include "shared/uKdSimpleImage.h"
#include "base/win/WideText.h"

#include "kit/win32/NativeViews.h"

namespace {

using namespace Lumivo;

// The programs' icon picture as the staged program folder holds it for the about window's logo,
// made at build time below the build folder.
constexpr char kProgramIconPicture[] = "pictures\\icon-256.png";

class PreferencesPicture : public ManagerWindowTest {
protected:
    void SetUp() override { uKdSimpleImage::SetProgramImageCodec(&codec); }
    void TearDown() override { uKdSimpleImage::SetProgramImageCodec(nullptr); }

    // From the screen: the memo is a window of its own over the form.
    bool SaveForm(kit::Form& form, const char* file) {
        auto& window = kit::win32::FormWindow::of(form);
        window.centreOnScreen();
        form.show();
        dispatcher.waitPumping(500);
        window.paintNow();
        const kit::Rect client = form.clientRect();
        Win::DibSurface shot(client.width(), client.height());
        if (!shot.captureScreen(client.left, client.top))
            return false;
        std::filesystem::create_directories("test-output");
        return shot.savePng(std::string("test-output/") + file);
    }

    PreferencesHostWin host{{[](int) {}, [](bool) {}, [] {}}};
};

TEST_F(PreferencesPicture, ThePreferencesWindowWithTwoLanguages) {
    const std::string savedLangPath = KLang::LangPath;
    const std::string savedLangName = KLang::LangName;
    KLang::LangPath = root.path() + "\\";
    FileIO::WriteBytesAtomic(KLang::LangPath + "en.txt", "[Lang]\r\nLangName=English\r\n");
    FileIO::WriteBytesAtomic(KLang::LangPath + "de.txt", "[Lang]\r\nLangName=Deutsch\r\n");
    KLang::LangName = "en";
    TFrmPreferences prefs(services, host);
    EXPECT_TRUE(SaveForm(prefs.form(), "preferences.png"));
    KLang::LangPath = savedLangPath;
    KLang::LangName = savedLangName;
}

TEST_F(PreferencesPicture, TheAboutWindowWithItsLogo) {
    const std::string savedImages = uCfg::ResImagePath;
    uCfg::ResImagePath = root.path() + "\\";
    ASSERT_TRUE(CopyFileW(Win::toWide(kProgramIconPicture).c_str(),
                          Win::toWide(uCfg::ResImagePath + "logo.png").c_str(), FALSE));
    TFrmAboutFmx about(services, host);
    kit::win32::attachNativeViews(about.form());
    EXPECT_TRUE(SaveForm(about.form(), "about.png"));
    uCfg::ResImagePath = savedImages;
}

} // namespace
