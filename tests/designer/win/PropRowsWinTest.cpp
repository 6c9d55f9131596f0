// An instance panel with a row of every kind on a real window: typing into a row's edit writes
// and sends its value, and "Remove" chosen in the row's real pop-up menu takes the row and its
// descriptor out once the menu has closed. Its picture stays in test-output/designer-props.png
// for people to look at.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/DibSurface.h"
#include "designer/props/FmAssetItem.h"
#include "designer/props/win/PropShellWin.h"
#include "kit/widgets/Layout.h"
#include "kit/win32/EditView.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/NativeViews.h"
#include "kit/win32/Program.h"
#include "shared/FileIO.h"
#include "tests/kit/win/MenuReading.h"
#include "tests/shared/TempFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Json = KJson::Json;

// Keeps every text the panels send, in order, so a test can compare the whole sequence of sends.
struct RecordingSink : Tessary::PropCommandSink {
    std::vector<std::string> texts;
    void SendCmdToDesignCore(std::string text) override { texts.push_back(std::move(text)); }
};

// Two instances side by side, so every kind fits on the screen.
const char kEveryKind[] = R"([
  {"name":"-","kind":"-","title":"Emitter"},
  {"name":"label","kind":"string","title":"Label","value":"Snow"},
  {"name":"mode","kind":"combobox","title":"Mode","items":"Drift,Fall,Swirl","value":"Fall"},
  {"name":"position","kind":"vector3","title":"Position","value":"0,120.5,-3"},
  {"name":"direction","kind":"vector2","title":"Direction","value":"(Vector2)1,-1"},
  {"name":"speed","kind":"number","title":"Speed","value":"2.5","rang":"0,10"},
  {"name":"opacity","kind":"percent","title":"Opacity","rang":"0,1","decimalDigits":"2","value":"0.75"}
])";
// The second panel ("Rain") gets these rows, so all of the row kinds are on the screen at once.
const char kEveryOtherKind[] = R"([
  {"name":"tint","kind":"color","title":"Tint","value":"120,180,255,255"},
  {"name":"loop","kind":"checkbox","title":"Loop","value":"True"},
  {"name":"glow","kind":"checkboxLine","title":"Glow","value":"False"},
  {"name":"mask","kind":"image_from_bg","title":"Mask"},
  {"name":"life","kind":"MinMax","title":"Life","value":"1.5,4"},
  {"name":"spread","kind":"xyz","title":"Spread","value":"10,10,0"},
  {"name":"burst","kind":"button","title":"Burst","buttonText":"Fire","value":"1"}
])";

// Chooses the first item of the menu that opens within 200 ms; closes a menu still open after
// three seconds, so a failing test ends.
bool g_menuSeen = false;
// Both timers fire through the thread's message loop, which keeps running while the menu's modal
// loop does. g_menuSeen is a global because a lambda without captures can serve as a TIMERPROC. It
// is reset on each call.
void ChooseFirstItemOfTheNextMenu(HWND owner) {
    g_menuSeen = false;
    SetTimer(owner, 71, 200, [](HWND window, UINT, UINT_PTR id, DWORD) {
        KillTimer(window, id);
        // The last shown menu window is taken as the one just opened.
        if (const std::vector<HWND> menus = menutest::ShownMenuWindows(); !menus.empty()) {
            const HWND menu = menus.back();
            g_menuSeen = true;
            // Down highlights the first item and Return chooses it. Posting instead of sending
            // lets the menu's own loop handle the two keys in order.
            PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
            PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
        }
    });
    // After three seconds EndMenu closes a menu that was never chosen, so the test cannot hang
    // inside it.
    SetTimer(owner, 72, 3000, [](HWND window, UINT, UINT_PTR id, DWORD) {
        KillTimer(window, id);
        EndMenu();
    });
}

class PropRowsWin : public testing::Test {
protected:
    // The columns are 410 wide with a 10 margin between them, 830 in all, which fits the form's
    // 840.
    PropRowsWin() {
        instance = {{"name", "Snow"},
                    {"kind", "particle"},
                    {"path", "Res\\snow\\"},
                    {"properties", Json::parse(kEveryKind)}};
        // The instance's path "Res\\snow\\" is made real under the project folder before the
        // panels are built.
        FileIO::CreateDirectoryTree(project + "Res\\snow");
        other = {{"name", "Rain"}, {"kind", "particle"}, {"properties", Json::parse(kEveryOtherKind)}};
        form.setBounds({0, 0, 840, 700});
        form.setFill(kit::MakeColor(240, 240, 240));
        // Each panel sizes its own height, at the top of a column.
        auto& left = form.root().addPlaced<kit::Layout>({.align = kit::Align::Left, .size = {410, 0}});
        auto& right = form.root().addPlaced<kit::Layout>(
            {.align = kit::Align::Left, .size = {410, 0}, .margins = {10, 0, 0, 0}});
        // Each panel reads its instance through a getter returning a pointer to a fixture member,
        // so a panel's edits land in the very Json the tests check.
        panel = &left.addPlaced<Tessary::TFmAssetItem>({.name = "fmParticle1", .align = kit::Align::Top},
                                                       services, project, "particle1",
                                                       [this] { return &instance; });
        right.addPlaced<Tessary::TFmAssetItem>({.name = "fmParticle2", .align = kit::Align::Top}, services,
                                               project, "particle2", [this] { return &other; });
        kit::win32::attachNativeViews(form);
        kit::win32::FormWindow::of(form).centreOnScreen();
        form.show();
        // Pumping for 300 ms lets the window be created and laid out before any test clicks into
        // it.
        program->dispatcher().waitPumping(300);
    }
    ~PropRowsWin() override { form.hide(); }

    HWND window() { return kit::win32::FormWindow::of(form).hwnd(); }
    // Gives null while the entry has no native view yet; the typing test relies on that before its
    // first click.
    HWND EditOf(kit::Control& row, std::string_view name) {
        auto* entry = static_cast<kit::TextEntry*>(row.findDescendant(name));
        return entry && entry->view() ? static_cast<kit::win32::EditView*>(entry->view())->handle() : nullptr;
    }
    Tessary::TFmOptionItemBase& Row(std::string_view name) { return *panel->FindRow(name); }
    // Maps a control-local point to form coordinates, then to device pixels by the form's scale.
    // At scale 1.5, an absolute point (100, 40) becomes (150, 60).
    LPARAM PointOf(const kit::Control& control, kit::PointF local) {
        const kit::PointF at = control.localToAbsolute(local);
        return MAKELPARAM(static_cast<int>(at.x * form.scale()), static_cast<int>(at.y * form.scale()));
    }
    // The down and up messages are sent synchronously at (10, 10) inside the control. The pump
    // afterwards runs any work they posted.
    void Click(const kit::Control& control) {
        const LPARAM point = PointOf(control, {10, 10});
        SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(window(), WM_LBUTTONUP, 0, point);
        program->dispatcher().waitPumping(100);
    }

    // Members are built in declaration order, and form, shell and services all use program, so
    // program has to come first.
    std::unique_ptr<kit::win32::Program> program = kit::win32::Program::create(kit::win32::Ole::Off);
    TempFolder root;
    const std::string project = root.path() + "\\Themes\\Blue\\";
    Json instance;
    Json other;
    RecordingSink sink;
    kit::Form form{program->services()};
    Tessary::PropShellWin shell{form, {program->dialogs(), program->codec(), program->timers()}};
    Tessary::PropServices services{
        sink, shell, program->dialogs(), &program->codec(), program->timers(), program->dispatcher(), [] {
            return Tessary::BackgroundState{};
        }};
    Tessary::TFmAssetItem* panel = nullptr;
};

TEST_F(PropRowsWin, TypingIntoARowsEditWritesAndSendsEachKeystroke) {
    // The rows paint their entries; the platform's edit comes with the click into one.
    EXPECT_EQ(EditOf(Row("label"), "edValue"), nullptr);
    Click(*Row("label").findDescendant("edValue"));
    HWND edit = EditOf(Row("label"), "edValue");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(IsWindowVisible(edit));
    EXPECT_EQ(GetFocus(), edit);
    SendMessageW(edit, EM_SETSEL, 4, 4);
    for (const wchar_t ch : std::wstring(L"y!"))
        SendMessageW(edit, WM_CHAR, ch, 1);
    EXPECT_EQ(instance["properties"][1]["value"], "Snowy!");
    EXPECT_EQ(sink.texts, (std::vector<std::string>{"particle1.label:Snowy", "particle1.label:Snowy!"}));

    // The next entry clicked takes the keyboard; the first one's window hides, its row paints it.
    Click(*Row("speed").findDescendant("nbValue"));
    HWND speed = EditOf(Row("speed"), "nbValue");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(GetFocus(), speed);
    // The first edit's window is hidden once the speed entry takes the keyboard.
    EXPECT_FALSE(IsWindowVisible(edit));
}

// The timers are armed before the right click, so they fire inside the pop-up menu's modal loop.
// g_menuSeen is checked right after the button-up, which holds only if the menu opened and closed
// while that message was handled.
TEST_F(PropRowsWin, RemoveFromTheRowsPopupMenuTakesItOutAfterTheMenuCloses) {
    kit::Control& speed = Row("speed");
    const float before = panel->height();
    const LPARAM point = PointOf(speed, {20, 10}); // on its title
    ChooseFirstItemOfTheNextMenu(window());
    SendMessageW(window(), WM_RBUTTONDOWN, MK_RBUTTON, point);
    SendMessageW(window(), WM_RBUTTONUP, 0, point);
    EXPECT_TRUE(g_menuSeen);
    // The row is taken out only after the menu has closed, so the pump has to run before the
    // checks.
    program->dispatcher().waitPumping(100);

    EXPECT_EQ(panel->FindRow("speed"), nullptr);
    // One row fewer in the panel means one descriptor fewer in the instance's properties.
    EXPECT_EQ(instance["properties"].size(), Json::parse(kEveryKind).size() - 1);
    // The panel sizes its own height, so removing the row shrinks it by that row's 30.
    EXPECT_FLOAT_EQ(panel->height(), before - 30);
}

TEST_F(PropRowsWin, PictureOfEveryRowKind) {
    auto& window = kit::win32::FormWindow::of(form);
    // Painting and pumping first ensure that the captured pixels show both panels fully drawn.
    window.paintNow();
    program->dispatcher().waitPumping(200);
    const kit::Rect client = form.clientRect();
    Win::DibSurface shot(client.width(), client.height());
    ASSERT_TRUE(shot.captureScreen(client.left, client.top));
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(shot.savePng("test-output/designer-props.png"));
}

} // namespace
