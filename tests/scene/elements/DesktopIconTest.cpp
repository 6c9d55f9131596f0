// The desktop icon on a headless form over the manual scene runtime: where its title goes, where
// its picture comes from, its hover fades and press, its commands and its stored settings.
#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/ui/HeadlessWindow.h"
#include "scene/elements/uKDImage.h"
#include "scene/elements/uKdDesktopIcon.h"
#include "scene/elements/uKdText.h"
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneFile.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "scene/runtime/ShellPictures.h"
#include "shared/FileIO.h"
#include "shared/KConfigIni.h"
#include "shared/KPath.h"
#include "tests/kit/gfx/FakeCodec.h"
#include "tests/scene/elements/FakeSceneHost.h"
#include "tests/scene/sources/FakeSystem.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using kit::RectF;
using kit::TextAlign;
using uKdDesktopIcon::TKdDesktopIcon;

// The title's colour when the mouse is not over the icon. It matches the "255,255,255,255" text
// that titleFontColor reports, and a hover tint fades back to it.
constexpr kit::AlphaColor kWhite = 0xFFFFFFFF;
// The colour that the hover text "255,0,0,255" reaches once a hover fade has run to its end.
constexpr kit::AlphaColor kRed = kit::MakeColor(255, 0, 0);

// Answers for the paths it knows, with a picture as wide as the size asked for; records each ask.
class FakeShell final : public scene::ShellPictures {
public:
    // Each ask is recorded before the path is looked up, so an ask the shell cannot answer still
    // shows in asks. A known path gets a square picture of the size asked for, which is why the
    // tests compare the shown width with kShellPictureSize.
    std::optional<kit::Bitmap> Picture(std::string_view path, int size,
                                       scene::ShellPictureKind kind) const override {
        asks.push_back(std::string(path) + (kind == scene::ShellPictureKind::Icon ? " icon" : " thumbnail"));
        if (!known.contains(std::string(path)))
            return std::nullopt;
        return kit::Bitmap(size, size);
    }
    // These are the paths the shell answers for. When the set is empty, the shell answers nothing.
    std::set<std::string> known;
    // This is mutable because Picture is const. Tests clear it just before the step whose asks
    // they check.
    mutable std::vector<std::string> asks;
};

// An icon on a headless form, a theme folder for its files, and the shell and system of a test.
struct IconFixture : ::testing::Test {
    // File paths are built as theme + name (see Write), so the theme folder's path ends where a
    // name can follow directly.
    TempFolder folder;
    std::string theme = folder / "";
    scenetest::FakeSceneHost host{theme};
    kit::FakeCodec codec;
    // The runtime's clock moves only when a test calls rt.advance. The hover tests step through
    // fade durations this way.
    scene::ManualSceneRuntime rt{1000};
    kit::HeadlessWindowFactory windows;
    // The form takes its clock and dispatcher from rt, so the icon's fades run on the manual
    // clock.
    kit::FormServices forms{windows, rt.clock, rt.dispatcher, {}};
    kit::Form form{forms};
    kit::HeadlessWindow& window = kit::HeadlessWindow::of(form);
    FakeShell shell;
    // The command tests read the action calls this records from system.actions.calls.
    FakeSystem system{rt.runtime()};
    // The form root owns every icon. This pointer only names the one made in the constructor.
    TKdDesktopIcon* icon = nullptr;

    // The shell is set on the runtime before the icon is made, so any picture lookup sees the
    // fake. With the window at 400×300 and the icon at (100, 100) sized 64×64, the point (130,
    // 130) is inside the icon and (10, 10) is outside it.
    IconFixture() {
        rt.runtime().shellPictures = &shell;
        window.moveTo({0, 0, 400, 300});
        icon = &NewIcon();
    }
    // Each call adds another icon to the same form, at the same place. The codec on its bitmap
    // reads the "w,h" text that tests write as image content: a file holding "16,16" shows 16
    // wide.
    TKdDesktopIcon& NewIcon() {
        auto& made = form.root().add(std::make_unique<TKdDesktopIcon>(rt.runtime(), &host));
        made.Bitmap().setImageCodec(&codec);
        made.setBounds(100, 100, 64, 64);
        return made;
    }
    // A failed write is only flagged, and the path is returned all the same.
    std::string Write(const std::string& name, std::string_view content) {
        const std::string path = theme + name;
        EXPECT_TRUE(FileIO::WriteBytesAtomic(path, content));
        return path;
    }
    uKdText::TkdText& Title() { return icon->Txt(); }
};

// ---- the title's place

struct PlaceCase {
    // Each row gives the element size, the position code 0 to 4, the title size and offset, and
    // the expected title box (left, top, right, bottom) with its two alignments.
    const char* what;
    kit::SizeF element;
    int position;
    kit::SizeF title;
    kit::PointF offset;
    RectF box;
    TextAlign horz;
    TextAlign vert;
};

TEST_F(IconFixture, TheTitleSitsAtEachPositionWithItsAlignment) {
    using A = TextAlign;
    // Worked from the first row: the title is centred under the 64-wide element, so left = (64 −
    // 100) / 2 = −18 and top = 64 + 5 = 69. In "left, wide", left = −80 − 4 = −84 and top = (48 −
    // 20) / 2 + 2 = 16, so the offset pushes away from the element. Custom places the title at the
    // offset itself. Only custom keeps the alignments set on the icon (2 as Trailing, 0 as
    // Center); each side picks its own.
    const PlaceCase cases[] = {
        {"below", {64, 64}, 0, {100, 40}, {0, 5}, {-18, 69, 82, 109}, A::Center, A::Leading},
        {"above", {64, 64}, 1, {100, 40}, {0, 5}, {-18, -45, 82, -5}, A::Center, A::Trailing},
        {"left", {64, 64}, 2, {100, 40}, {0, 5}, {-100, 17, 0, 57}, A::Trailing, A::Center},
        {"right", {64, 64}, 3, {100, 40}, {0, 5}, {64, 17, 164, 57}, A::Leading, A::Center},
        {"custom", {64, 64}, 4, {100, 40}, {0, 5}, {0, 5, 100, 45}, A::Trailing, A::Center},
        {"below, wide", {96, 48}, 0, {80, 20}, {4, 2}, {12, 50, 92, 70}, A::Center, A::Leading},
        {"above, wide", {96, 48}, 1, {80, 20}, {4, 2}, {12, -22, 92, -2}, A::Center, A::Trailing},
        {"left, wide", {96, 48}, 2, {80, 20}, {4, 2}, {-84, 16, -4, 36}, A::Trailing, A::Center},
        {"right, wide", {96, 48}, 3, {80, 20}, {4, 2}, {100, 16, 180, 36}, A::Leading, A::Center},
        {"custom, wide", {96, 48}, 4, {80, 20}, {4, 2}, {4, 2, 84, 22}, A::Trailing, A::Center},
    };
    for (const PlaceCase& c : cases) {
        TKdDesktopIcon& one = NewIcon();
        one.SetTitleHorzAlign(2);
        one.SetTitleVertAlign(0);
        one.SetTitlePosition(c.position);
        one.SetTitleWidth(c.title.width);
        one.SetTitleHeight(c.title.height);
        one.SetTitleOffsetX(c.offset.x);
        one.SetTitleOffsetY(c.offset.y);
        one.setSize(c.element); // a resize lays the title out again
        EXPECT_EQ(one.Txt().boundsRect(), c.box) << c.what;
        EXPECT_EQ(one.Txt().settings().horzAlign, c.horz) << c.what;
        EXPECT_EQ(one.Txt().settings().vertAlign, c.vert) << c.what;
        EXPECT_TRUE(one.Txt().isVisible()) << c.what;
        EXPECT_TRUE(one.Bitmap().isVisible()) << c.what;
        // The picture fills the whole element, whatever the title does.
        EXPECT_EQ(one.Bitmap().boundsRect(), (RectF{0, 0, c.element.width, c.element.height})) << c.what;
    }
}

TEST_F(IconFixture, AnUnknownPositionLeavesTheTitleWhereItWas) {
    // With nothing else set, this right-hand box is {64, 17, 164, 57}.
    icon->SetTitlePosition(3);
    const RectF right = Title().boundsRect();
    // Code 9 is stored and read back, but the layout keeps the last known position's box.
    icon->SetTitlePosition(9);
    EXPECT_EQ(Title().boundsRect(), right);
    EXPECT_EQ(icon->TitlePosition(), 9);
}

TEST_F(IconFixture, WithoutThePictureTheTitleFillsTheIconAndThePositionIsKept) {
    // SaveConfig writes into this file. It stays open until Closeconfig below.
    KConfigIni::Initconfig(folder / "config.ini");
    icon->setName("notes");
    icon->SetTitlePosition(3);
    // Alignment codes 1 and 2 show as Leading and Trailing. While the picture is hidden they are
    // used as set, not chosen by side.
    icon->SetTitleHorzAlign(1);
    icon->SetTitleVertAlign(2);
    icon->SetIsShowIcon(false);
    EXPECT_EQ(icon->TitlePosition(), 3);
    EXPECT_FALSE(icon->Bitmap().isVisible());
    EXPECT_TRUE(Title().isVisible());
    EXPECT_EQ(Title().align(), kit::Align::Contents);
    EXPECT_EQ(Title().boundsRect(), (RectF{0, 0, 64, 64}));
    EXPECT_EQ(Title().settings().horzAlign, TextAlign::Leading);
    EXPECT_EQ(Title().settings().vertAlign, TextAlign::Trailing);

    // The stored position is still 3, even though the title now fills the icon.
    icon->SaveConfig();
    EXPECT_NE(KConfigIni::getConfigSec("notes").find("titlePosition=3\r\n"), std::string::npos);
    KConfigIni::Closeconfig();

    icon->SetIsShowIcon(true);
    EXPECT_EQ(Title().align(), kit::Align::None);
    // This box equals the table's right row for a 64×64 element. A fresh icon's title therefore
    // lays out as 100×40 with offset (0, 5).
    EXPECT_EQ(Title().boundsRect(), (RectF{64, 17, 164, 57})) << "back on the right";
}

TEST_F(IconFixture, TheTitleShowsInEditModeOnlyWhenItHidesItself) {
    // An auto-hidden title is hidden outside edit mode.
    icon->SetAutoHideTitle(true);
    EXPECT_FALSE(Title().isVisible());
    icon->setEditMode(true);
    // The layout is redone explicitly here before visibility is checked.
    icon->DoUpdateAlign();
    EXPECT_TRUE(Title().isVisible());
    // Turning the title off wins over edit mode.
    icon->SetIsShowTitle(false);
    EXPECT_FALSE(Title().isVisible());
}

// ---- the picture

struct ChainCase {
    // The flags say which of the three sources exist and whether the shell answers. shown names
    // the source expected to be on screen, and shellAsked says whether SetIcon should make the
    // shell look up the target.
    const char* what;
    bool iconFile;
    bool target; // the target exists
    bool shellAnswers;
    bool defaultFile;
    const char* shown; // "icon", "shell", "default" or "none"
    bool shellAsked;
};

// Rows 4 and 6 show the shell is consulted only for a target that exists. A missing target skips
// straight to the default file, and a silent shell with no default leaves a zero-width picture.
TEST_F(IconFixture, ThePictureComesFromTheFirstOfIconTargetAndDefault) {
    const ChainCase cases[] = {
        {"every one there", true, true, true, true, "icon", false},
        {"no icon file", false, true, true, true, "shell", true},
        {"no shell picture", false, true, false, true, "default", true},
        {"no target", false, false, true, true, "default", false},
        {"nothing", false, false, false, false, "none", false},
        {"only the target, shell silent", false, true, false, false, "none", true},
    };
    int n = 0;
    for (const ChainCase& c : cases) {
        // One folder serves every row, so a numbered prefix keeps one row's files from answering
        // for another.
        const std::string prefix = std::to_string(++n);
        const std::string iconFile = theme + prefix + "icon.png";
        const std::string target = theme + prefix + "notes.txt";
        const std::string defaultFile = theme + prefix + "default.png";
        if (c.iconFile)
            Write(prefix + "icon.png", "16,16");
        if (c.target)
            Write(prefix + "notes.txt", "text");
        if (c.defaultFile)
            Write(prefix + "default.png", "24,24");
        shell.known = c.shellAnswers ? std::set<std::string>{target} : std::set<std::string>{};

        TKdDesktopIcon& one = NewIcon();
        one.SetDefaultIcon(defaultFile);
        one.SetPath(target);
        // Asks made while the default and path are set are dropped. Only those caused by SetIcon
        // are compared.
        shell.asks.clear();
        one.SetIcon(iconFile);
        const std::string shown = c.shown;
        const int width = one.Bitmap().bitmap().width();
        if (shown == "icon") {
            EXPECT_EQ(one.Bitmap().Src(), iconFile) << c.what;
            EXPECT_EQ(width, 16) << c.what;
        } else if (shown == "shell") {
            // A picture from the shell has no file behind it, so Src stays empty.
            EXPECT_EQ(one.Bitmap().Src(), "") << c.what;
            EXPECT_EQ(width, TKdDesktopIcon::kShellPictureSize) << c.what;
        } else if (shown == "default") {
            EXPECT_EQ(one.Bitmap().Src(), defaultFile) << c.what;
            EXPECT_EQ(width, 24) << c.what;
        } else {
            EXPECT_EQ(one.Bitmap().Src(), "") << c.what;
            EXPECT_EQ(width, 0) << c.what;
        }
        // Once Icon is set, the shell is asked only when no icon file answers.
        EXPECT_EQ(shell.asks,
                  c.shellAsked ? std::vector<std::string>{target + " icon"} : std::vector<std::string>{})
            << c.what;
    }
}

TEST_F(IconFixture, AnIconFileChosenAgainAfterTheShellsPictureShowsAgain) {
    const std::string file = Write("notes.png", "16,16");
    const std::string target = Write("notes.txt", "text");
    shell.known = {target};
    icon->SetPath(target);
    // The relative name resolves inside the theme folder, so Src later reports the full path that
    // Write returned.
    icon->SetIcon("notes.png");
    ASSERT_EQ(icon->Bitmap().bitmap().width(), 16);
    // With the file missing, the chain falls back to the shell's picture of the target.
    icon->SetIcon("missing.png");
    ASSERT_EQ(icon->Bitmap().bitmap().width(), TKdDesktopIcon::kShellPictureSize);
    // Choosing the earlier file again must reload it rather than keep the shell's picture.
    icon->SetIcon("notes.png");
    EXPECT_EQ(icon->Bitmap().Src(), file);
    EXPECT_EQ(icon->Bitmap().bitmap().width(), 16);
}

TEST_F(IconFixture, APreviewAsksForTheThumbnailAndAHiddenPictureShowsNothing) {
    const std::string target = Write("photo.jpg", "x");
    shell.known = {target};
    // Preview is turned on before the target is set, so the target's lookup asks for the thumbnail
    // kind.
    icon->SetIsDisplayPreview(true);
    icon->SetPath(target);
    ASSERT_FALSE(shell.asks.empty());
    EXPECT_EQ(shell.asks.back(), target + " thumbnail");
    icon->SetIsShowIcon(false);
    EXPECT_EQ(icon->Bitmap().bitmap().width(), 0);
    EXPECT_EQ(icon->Icon(), "") << "a blank Icon stays blank";
    // A name of spaces only is treated as blank.
    icon->SetIcon(" ");
    EXPECT_EQ(icon->Icon(), "");
}

// ---- hovering and pressing

TEST_F(IconFixture, HoveringFadesAHiddenTitleInAndOut) {
    // The fade-in runs 0.3 s up to the title opacity set here, and the fade-out runs 0.2 s down to
    // 0. At 150 ms in, about half of 0.8 is expected.
    icon->SetAutoHideTitle(true);
    icon->SetTitleOpacity(0.8f);
    ASSERT_FALSE(Title().isVisible());
    // Entering the icon makes the title visible at opacity 0 before any time passes.
    window.move({130, 130});
    EXPECT_TRUE(Title().isVisible());
    EXPECT_FLOAT_EQ(Title().opacity(), 0);
    rt.advance(150);
    EXPECT_NEAR(Title().opacity(), 0.4f, 0.06f) << "halfway through 0.3 s";
    // 350 ms have now passed, more than the 300 ms fade, so it has ended exactly at 0.8.
    rt.advance(200);
    EXPECT_FLOAT_EQ(Title().opacity(), 0.8f);

    // Leaving starts the 0.2 s fade-out. After 100 ms, half of 0.8 is about 0.4.
    window.move({10, 10});
    rt.advance(100);
    EXPECT_NEAR(Title().opacity(), 0.4f, 0.08f) << "halfway through 0.2 s";
    rt.advance(150);
    EXPECT_FLOAT_EQ(Title().opacity(), 0);
}

TEST_F(IconFixture, HoveringTintsTheTitleAndLeavingTakesTheTintBack) {
    // The hover colour is shown only while hovering. The stored titleFontColor text is left as it
    // was.
    icon->SettitleHoverFontColor("255,0,0,255");
    window.move({130, 130});
    rt.advance(150);
    // After 150 ms of a 0.3 s fade, the colour lies between white and red.
    const kit::AlphaColor halfway = Title().color();
    EXPECT_NE(halfway, kWhite);
    EXPECT_NE(halfway, kRed);
    rt.advance(200);
    EXPECT_EQ(Title().color(), kRed);
    EXPECT_EQ(icon->titleFontColor(), "255,255,255,255") << "the colour outside hovering stays";

    window.move({10, 10});
    // 250 ms covers the 0.2 s fade back, so the colour ends at white.
    rt.advance(250);
    EXPECT_EQ(Title().color(), kWhite);
}

TEST_F(IconFixture, NoHoverLookInEditModeOrForATitleTurnedOff) {
    icon->SettitleHoverFontColor("255,0,0,255");
    // In edit mode, even 400 ms over the icon brings no tint.
    icon->setEditMode(true);
    window.move({130, 130});
    rt.advance(400);
    EXPECT_EQ(Title().color(), kWhite);
    window.move({10, 10});

    icon->setEditMode(false);
    icon->SetAutoHideTitle(true);
    // Turning the title off outweighs the reveal an auto-hidden title would get from hovering.
    icon->SetIsShowTitle(false);
    window.move({130, 130});
    rt.advance(400);
    EXPECT_FALSE(Title().isVisible());
}

TEST_F(IconFixture, APressDimsTheIconUntilReleasedOrTheMouseIsLost) {
    icon->setOpacity(0.8f);
    // The pressed opacity multiplies the icon's own: 0.8 × 0.5 = 0.4.
    icon->SetOpacityMouseDown(0.5f);
    window.press({130, 130});
    EXPECT_FLOAT_EQ(icon->opacity(), 0.4f);
    window.release({130, 130});
    EXPECT_FLOAT_EQ(icon->opacity(), 0.8f);

    window.press({130, 130});
    // Losing capture mid-press restores the opacity just as a release does.
    window.loseCapture();
    EXPECT_FLOAT_EQ(icon->opacity(), 0.8f);

    // Only a left press dims the icon. The right release follows, so no press is left open before
    // edit mode.
    window.press({130, 130}, kit::MouseButton::Right);
    EXPECT_FLOAT_EQ(icon->opacity(), 0.8f);
    window.release({130, 130}, kit::MouseButton::Right);
    icon->setEditMode(true);
    window.press({130, 130});
    EXPECT_FLOAT_EQ(icon->opacity(), 0.8f);
}

TEST_F(IconFixture, InEditModeAFrameIsDrawnAroundTheTitleButNotIntoABitmap) {
    // Counts the rectangle draws in one paint of the icon's tree. Outside edit mode the title and
    // picture draw none, so any rectangle is the edit frame.
    const auto frames = [this](bool offscreen) {
        kit::FakeTextMetrics metrics;
        kit::RecordingCanvas canvas(metrics);
        canvas.setPaintingOffscreen(offscreen);
        icon->paintTree(canvas);
        int count = 0;
        for (const kit::DrawCall& call : canvas.calls())
            count += call.op == kit::DrawOp::DrawRect ? 1 : 0;
        return count;
    };
    EXPECT_EQ(frames(false), 0);
    icon->setEditMode(true);
    EXPECT_EQ(frames(false), 1);
    EXPECT_EQ(frames(true), 0);
}

// ---- commands

TEST_F(IconFixture, OpenStartsTheTargetThroughTheSystemActions) {
    // The recorded call joins the target, parameter, folder and show code with "|". The command
    // name is matched after trimming spaces, and both " open " and "Open" are accepted.
    icon->SetPath("C:\\Tools\\notes.exe");
    icon->SetParam("todo.txt");
    icon->SetDirectory("C:\\Tools");
    icon->SetShowcmd(3);
    EXPECT_TRUE(icon->Cmd(" open "));
    EXPECT_EQ(system.actions.calls,
              (std::vector<std::string>{"open C:\\Tools\\notes.exe|todo.txt|C:\\Tools|3"}));
    // An unknown command returns false and records nothing.
    EXPECT_FALSE(icon->Cmd("Close"));
    EXPECT_EQ(system.actions.calls.size(), 1u);
}

TEST_F(IconFixture, WithoutATargetOpenAndShowSettingOpenNothingWhereNoWindowMayOpen) {
    // A path of spaces counts as no target. Open still returns true but starts nothing, and
    // ShowSetting returns false.
    icon->SetPath("  ");
    EXPECT_TRUE(icon->Cmd("Open"));
    EXPECT_FALSE(icon->Cmd("ShowSetting"));
    EXPECT_TRUE(system.actions.calls.empty());
    EXPECT_EQ(icon->FrmSetting(), nullptr) << "the runtime offers no setting windows";
}

// ---- settings

// An icon without a host: its paths are the theme's own Windows path texts.
TEST_F(IconFixture, SavingWritesWhatDiffersFromTheDefaultsAndTheAlwaysWrittenKeys) {
    // A section is written only for a named icon outside edit mode. Five keys are always written;
    // every other key appears only when it differs from its default, in the order shown.
    KConfigIni::Initconfig(folder / "config.ini");
    // This icon is not added to any form.
    TKdDesktopIcon saved{rt.runtime()};
    saved.SaveConfig();
    EXPECT_EQ(KConfigIni::getConfigSec("icon1"), "") << "no name, no section";
    saved.setName("icon1");
    saved.setEditMode(true);
    saved.SaveConfig();
    EXPECT_EQ(KConfigIni::getConfigSec("icon1"), "") << "nothing in edit mode";
    saved.setEditMode(false);

    saved.SaveConfig();
    EXPECT_EQ(KConfigIni::getConfigSec("icon1"),
              "isShowIcon=1\r\nisShowTitle=1\r\nautoHideTitle=0\r\ntitleFontFamily=Segoe UI\r\n"
              "titleFontColor=255,255,255,255\r\n");

    // The stored Icon is relative to curRootPath: "C:\Themes\Blue\Icons\notes.png" becomes
    // "Icons\notes.png". The path is cleared afterwards because it is shared by everything that
    // reads it.
    KPath::curRootPath = "C:\\Themes\\Blue\\"; // the stored icon is relative to the theme's folder
    saved.SetTitle("Notes");
    saved.SetIcon("C:\\Themes\\Blue\\Icons\\notes.png");
    saved.SetShowcmd(3);
    saved.SetTitlePosition(2);
    saved.SetTitleWidth(80.5f);
    saved.SettitleFontStyle("bold,underline");
    // In "#AARRGGBB" form, FF is the alpha and 10, 20, 30 in hex are stored as 16, 32, 48.
    saved.SettitleFontColor("#FF102030");
    saved.SaveConfig();
    KPath::curRootPath.clear();
    EXPECT_EQ(KConfigIni::getConfigSec("icon1"),
              "isShowIcon=1\r\nisShowTitle=1\r\nautoHideTitle=0\r\ntitleFontFamily=Segoe UI\r\n"
              "titleFontColor=16,32,48,255\r\nTitle=Notes\r\nIcon=Icons\\notes.png\r\nShowcmd=3\r\n"
              "titlePosition=2\r\ntitleWidth=80.5\r\ntitleFontStyle=bold,underline\r\n");
    EXPECT_TRUE(FileIO::FileExists(folder / "config.ini"));

    // Showcmd 1 is the default, so saving again drops the key that was written before.
    saved.SetShowcmd(1);
    saved.SaveConfig();
    EXPECT_EQ(KConfigIni::getConfigSec("icon1").find("Showcmd"), std::string::npos) << "back at its default";
    KConfigIni::Closeconfig();
}

TEST_F(IconFixture, ColourTextsThatNameNoColourChangeNothingOrGiveWhite) {
    icon->SettitleFontColor("10,20,30,255");
    // Unreadable text for the title colour leaves the previous colour, both as text and on the
    // title.
    icon->SettitleFontColor("not a colour");
    EXPECT_EQ(icon->titleFontColor(), "10,20,30,255");
    EXPECT_EQ(Title().color(), kit::MakeColor(10, 20, 30));
    icon->SettitleHoverFontColor("0,0,255,255");
    // For the hover colour, unreadable text gives white instead of keeping blue.
    icon->SettitleHoverFontColor("not a colour");
    EXPECT_EQ(icon->titleHoverFontColor(), "255,255,255,255");
}

TEST(DesktopIconScene, ASceneFileMakesTheIconAndSetsItsPropertiesByName) {
    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types);
    // Keys name properties, and "Txt.Trimming" reaches into the title element. With the element
    // 64×64 and TitleWidth 90, the right-hand title spans 64 to 154.
    const SceneFile::LoadResult loaded =
        SceneFile::LoadText(container, types, R"({"width": 200, "height": 120,
        "children": [{"type": "DesktopIcon", "name": "notes", "x": 20, "y": 10, "Title": "Notes",
          "Path": "C:\\Tools\\notes.exe", "TitlePosition": 3, "TitleWidth": 90, "titleFontColor": "255,200,0,255",
          "titleFontSize": 14, "titleFontStyle": "italic", "AutoHideTitle": true, "Txt.Trimming": 0}]})");
    ASSERT_TRUE(loaded) << loaded.error;
    auto* icon = dynamic_cast<TKdDesktopIcon*>(container.GetDSbyName("notes"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Title(), "Notes");
    EXPECT_EQ(icon->Path(), "C:\\Tools\\notes.exe");
    EXPECT_EQ(icon->Txt().boundsRect(), (RectF{64, 17, 154, 57}));
    EXPECT_EQ(icon->Txt().color(), kit::MakeColor(255, 200, 0));
    EXPECT_FLOAT_EQ(icon->titleFontSize(), 14);
    EXPECT_EQ(icon->titleFontStyle(), "italic");
    // AutoHideTitle hides the title once loading is done.
    EXPECT_FALSE(icon->Txt().isVisible());
    EXPECT_EQ(icon->Txt().settings().trimming, kit::TextTrimming::None);
}

} // namespace
