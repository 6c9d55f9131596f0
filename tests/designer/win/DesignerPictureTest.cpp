// The designer's main window made on the real Windows backend with a project open, its buttons'
// glyphs loaded as the program loads them: its pictures stay in test-output/ for people to look
// at, designer.png with the information tab and designer-effect.png with an effect instance's
// property rows. The renderer is not started here, so the design area is empty.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/DibSurface.h"
#include "designer/DesignerGlyphs.h"
#include "designer/EffectInstances.h"
#include "designer/FrmTessary.h"
#include "designer/props/win/PropShellWin.h"
#include "designer/win/EffectActionsWin.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Expander.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/NativeViews.h"
#include "kit/win32/Program.h"
#include "kit/win32/ResourcePictures.h"
#include "shared/FileIO.h"
#include "tests/designer/DesignerStubs.h"
#include "tests/shared/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace {

using DesignerStubs::NoActions;
using DesignerStubs::NoRenderer;

// A name the code asks for that the build did not make would leave its button without its picture.
TEST(DesignerPicture, EveryGlyphTheDesignerNamesIsAPictureOfSixteenPixels) {
    // Uses its own Pictures rather than the shared one, so this check does not depend on other
    // tests.
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    kit::Pictures pictures;
    kit::win32::addResourcePictures(pictures, program->codec());
    // Each name listed in Glyph::kAll must be present and exactly 16 by 16.
    for (std::string_view name : Tessary::Glyph::kAll) {
        const kit::SharedBitmap picture = pictures.find(name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->width(), 16) << name;
        EXPECT_EQ(picture->height(), 16) << name;
    }
}

TEST(DesignerPicture, TheMainWindowWithAProjectOpen) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    // The shared registry is where the form's buttons look up their glyphs.
    kit::win32::addResourcePictures(kit::Pictures::shared(), program->codec());
    TempFolder root;
    const std::string project = root.path() + "\\Themes\\Blue Sea\\";
    // theme.json fills the information tab, whose name becomes the window's title checked below.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(
        project + "theme.json",
        R"({"information":{"name":"Blue Sea","author":"Ann","ver":"1.2","genre":"Landscape","tag":"sea, calm",)"
        R"("description":"Waves at dusk."},"background":{"kind":"Image","src":"sea.jpg"}})"));

    NoRenderer renderer;
    NoActions actions;
    // The renderer and actions come from DesignerStubs, so nothing is drawn in the design area.
    Tessary::TFrmTessary frm(program->services(), program->dialogs(), renderer, actions,
                             {root.path() + "\\Themes", ""});
    // Native views are attached before sizing and showing, so the child controls exist when the
    // form is laid out.
    kit::win32::attachNativeViews(frm.form());
    auto& window = kit::win32::FormWindow::of(frm.form());
    // A fixed size, centred, keeps the whole client area on screen for the capture.
    frm.form().setBounds({0, 0, 1100, 640});
    window.centreOnScreen();
    frm.LoadTheme(project);
    frm.form().show();
    // Pumps for 500 ms so that layout and paint messages are handled before capturing.
    program->dispatcher().waitPumping(500);
    window.paintNow();
    EXPECT_EQ(frm.ThemeTitle(), "Blue Sea");

    const kit::Rect client = frm.form().clientRect();
    Win::DibSurface shot(client.width(), client.height());
    ASSERT_TRUE(shot.captureScreen(client.left, client.top));
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(shot.savePng("test-output/designer.png"));
}

// A particle instance of several row kinds, its page shown.
TEST(DesignerPicture, AnEffectsPropertyRows) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    kit::win32::addResourcePictures(kit::Pictures::shared(), program->codec());
    TempFolder root;
    const std::string project = root.path() + "\\Themes\\Blue Sea\\";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "theme.json", R"({"information":{"name":"Blue Sea"}})"));
    // The snow asset has one property of each row kind: number, percent, colour, vector3, MinMax
    // and checkbox.
    const std::string snow = root.path() + "\\Assets\\snow\\";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(
        snow + "item.json",
        R"({"name":"Snow","src":"snow.png","properties":[)"
        R"({"name":"count","title":"Count","kind":"number","type":"Integer","rang":"1,2000","value":"400"},)"
        R"({"name":"speed","title":"Speed","kind":"percent","rang":"0,1","decimalDigits":"2","value":"0.35"},)"
        R"({"name":"tint","title":"Colour","kind":"color","value":"230,240,255,255"},)"
        R"({"name":"wind","title":"Wind","kind":"vector3","value":"0.5,-1,0"},)"
        R"({"name":"size","title":"Size","kind":"MinMax","value":"2,6"},)"
        R"({"name":"loop","title":"Loop","kind":"checkbox","value":"True"}]})"));
    // snow.png is deliberately not a picture; the instance is still expected to be added and its
    // panel shown.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(snow + "snow.png", "not a picture"));

    NoRenderer renderer;
    NoActions actions;
    Tessary::TessarySetting setting{root.path() + "\\Themes", "", &program->codec()};
    // The effects page builds its property shell, timers and actions from these, so its rows use
    // the Windows backend.
    setting.effects.makePropShell = [&program](kit::Form& form) {
        return std::make_unique<Tessary::PropShellWin>(
            form, Tessary::MaskPainterServices{program->dialogs(), program->codec(), program->timers()});
    };
    setting.effects.timers = &program->timers();
    DesignerWin::EffectActionsWin effectActions(program->services(), program->dialogs(), "",
                                                root.path() + "\\");
    setting.effects.actions = &effectActions;
    Tessary::TFrmTessary frm(program->services(), program->dialogs(), renderer, actions, setting);
    kit::win32::attachNativeViews(frm.form());
    auto& window = kit::win32::FormWindow::of(frm.form());
    frm.form().setBounds({0, 0, 1100, 700});
    window.centreOnScreen();
    frm.LoadTheme(project);
    // The first particle instance becomes "particle1", the name its panel is looked up by below.
    ASSERT_EQ(frm.effects().addAsset("particle", snow), Tessary::AddResult::Added);
    // Selecting Particles shows the page that holds the instance's panel.
    frm.SelectItem(Tessary::ThemeItem::Particles);
    frm.form().show();
    program->dispatcher().waitPumping(500);
    window.paintNow();
    ASSERT_NE(frm.effects().panel(ThemeProject::EffectGroup::Particles, "particle1"), nullptr);

    const kit::Rect client = frm.form().clientRect();
    Win::DibSurface shot(client.width(), client.height());
    ASSERT_TRUE(shot.captureScreen(client.left, client.top));
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(shot.savePng("test-output/designer-effect.png"));

    // The visibility button shows its state as a glyph alone, and still switches both ways.
    kit::Expander& panel = *frm.effects().panel(ThemeProject::EffectGroup::Particles, "particle1");
    // The static_cast takes btEnabled to be a Button.
    auto& visibility = *static_cast<kit::Button*>(panel.headerSlot().findChild("btEnabled"));
    EXPECT_TRUE(visibility.text().empty());
    // The instance starts enabled, so the first activation disables its content and shows the
    // hidden glyph, and the second enables it again with the visible glyph.
    for (const bool enabled : {false, true}) {
        visibility.activate();
        EXPECT_EQ(panel.content().isEnabled(), enabled);
        EXPECT_EQ(visibility.image(), kit::Pictures::shared().find(enabled ? Tessary::Glyph::kVisible
                                                                            : Tessary::Glyph::kHidden));
    }
}

} // namespace
