#include "tests/kit/win/NativeForm.h"
#include "kit/ui/TextEntry.h"
#include "kit/widgets/Memo.h"
#include "kit/win32/EditView.h"
#include "kit/win32/GdiFonts.h"
#include "base/win/DibSurface.h"
#include "base/win/WideText.h"

#include <commctrl.h>
#include <imm.h>
#include <uxtheme.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using kit::TextEntry;
using kit::win32::EditView;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr kit::RectF kEntryBounds{10, 20, 110, 42};

// Pixels between the edit window's top and its first line of text, and between that line's
// bottom and the window's bottom.
struct LineGaps {
    int above = 0;
    int below = 0;
};

LineGaps lineGaps(HWND edit) {
    TEXTMETRICW metrics{};
    const HDC dc = GetDC(edit);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(edit, dc);
    RECT window{};
    GetWindowRect(edit, &window);
    POINT first{0, static_cast<short>(HIWORD(SendMessageW(edit, EM_POSFROMCHAR, 0, 0)))};
    ClientToScreen(edit, &first);
    return {first.y - window.top, window.bottom - (first.y + metrics.tmHeight)};
}

class EditViewTest : public testing::Test, public nativetest::NativeForm {
public:
    EditViewTest() {
        viewport.setBounds({0, 0, 300, 200});
        viewport.setClipChildren(true);
        form.root().attach(viewport);
        entry.setBounds(kEntryBounds);
        viewport.attach(entry);
        entry.onChange = [this](kit::Control&) { events.push_back("change " + entry.text()); };
        entry.onChangeTracking = [this](kit::Control&) { events.push_back("tracking " + entry.text()); };
        place();
    }

    void type(const std::wstring& keys) {
        for (wchar_t ch : keys)
            SendMessageW(edit, WM_CHAR, ch, 1);
    }

    kit::Control viewport;
    TextEntry entry;
    HWND edit = EditView::attach(form, entry).handle();
    std::vector<std::string> events;
};

TEST_F(EditViewTest, TypingIsTrackedAndLeavingTheEditCommitsIt) {
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(entry.setFocus());
    EXPECT_EQ(GetFocus(), edit);
    type(L"h\u00e9");
    EXPECT_EQ(entry.text(), "h\xc3\xa9");
    EXPECT_THAT(events, ElementsAre("tracking h", "tracking h\xc3\xa9"));
    events.clear();

    SetFocus(window()); // the keyboard goes back to the form's window
    EXPECT_THAT(events, ElementsAre("change h\xc3\xa9"));
    EXPECT_EQ(form.focused(), nullptr);
}

TEST_F(EditViewTest, EnterCommitsASingleLineAndReachesTheForm) {
    std::vector<int> formKeys;
    form.onKeyDown = [&](kit::Form&, kit::KeyEvent& e) { formKeys.push_back(e.key); };
    SetFocus(edit); // a click into the edit: the form's focus follows
    EXPECT_TRUE(entry.isFocused());
    type(L"go");
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    type(L"\r");
    EXPECT_EQ(entry.text(), "go");
    EXPECT_THAT(events, ElementsAre("tracking g", "tracking go", "change go"));
    EXPECT_THAT(formKeys, ElementsAre(VK_RETURN));
}

// The platform sends the character TranslateMessage made whatever the form did with the key.
TEST_F(EditViewTest, EnterIsAMemosNewLineAndASingleLineClicksTheDefaultButton) {
    kit::Control& ok = form.root().add(std::make_unique<kit::Control>());
    ok.setBounds({300, 250, 380, 280});
    int clicks = 0;
    ok.onClick = [&](kit::Control&) { ++clicks; };
    form.setDefaultControl(&ok);
    auto pressEnter = [](HWND window) {
        SendMessageW(window, WM_KEYDOWN, VK_RETURN, 1);
        SendMessageW(window, WM_CHAR, L'\r', 1);
    };

    kit::Memo& memo = form.root().add(std::make_unique<kit::Memo>());
    memo.setBounds({10, 60, 210, 160});
    const HWND memoEdit = EditView::attach(form, memo).handle();
    place();
    SetFocus(memoEdit);
    ASSERT_TRUE(memo.isFocused());
    SendMessageW(memoEdit, WM_CHAR, L'a', 1);
    pressEnter(memoEdit);
    SendMessageW(memoEdit, WM_CHAR, L'b', 1);
    EXPECT_EQ(memo.text(), "a\r\nb");
    EXPECT_EQ(clicks, 0);

    memo.setWantsReturn(false);
    pressEnter(memoEdit);
    EXPECT_EQ(memo.text(), "a\r\nb");
    EXPECT_EQ(clicks, 1);

    SetFocus(edit);
    type(L"go");
    pressEnter(edit);
    EXPECT_EQ(entry.text(), "go");
    EXPECT_EQ(clicks, 2);
    EXPECT_THAT(events, ElementsAre("tracking g", "tracking go", "change go"));
}

TEST_F(EditViewTest, ReadOnlyRefusesTypingAndCodeStillSetsTheText) {
    entry.setText("fixed", kit::Notify::No);
    entry.setReadOnly(true);
    SetFocus(edit);
    type(L"xyz");
    EXPECT_EQ(entry.text(), "fixed");
    EXPECT_THAT(events, IsEmpty());
    wchar_t shown[32] = {};
    GetWindowTextW(edit, shown, 32);
    EXPECT_STREQ(shown, L"fixed");
}

TEST_F(EditViewTest, CueTextAndInputMethodReachTheEdit) {
    entry.setCueText("Search themes");
    wchar_t cue[64] = {};
    ASSERT_TRUE(SendMessageW(edit, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(cue), 64))
        << "no cue banner: the version 6 common controls are missing";
    EXPECT_STREQ(cue, L"Search themes");

    entry.setInputMethodEnabled(false); // number entry
    HIMC context = ImmGetContext(edit);
    EXPECT_EQ(context, nullptr);
    ImmReleaseContext(edit, context);
    entry.setInputMethodEnabled(true);
    context = ImmGetContext(edit);
    EXPECT_NE(context, nullptr);
    ImmReleaseContext(edit, context);
}

TEST_F(EditViewTest, TheEditFollowsItsControlsPlaceVisibilityAndState) {
    EXPECT_TRUE(IsWindowVisible(edit));
    EXPECT_EQ(childRect(edit), (kit::Rect{10, 20, 110, 42}));
    entry.setBounds({40, 60, 200, 90});
    place();
    EXPECT_EQ(childRect(edit), (kit::Rect{40, 60, 200, 90}));

    viewport.setEnabled(false);
    place();
    EXPECT_FALSE(IsWindowEnabled(edit));
    viewport.setEnabled(true);
    entry.setVisible(false);
    place();
    EXPECT_FALSE(IsWindowVisible(edit));
    entry.setVisible(true);
    place();
    EXPECT_TRUE(IsWindowVisible(edit));
}

// The edit window fills the control's box (its border is the box's), and a single line sits in
// the middle of it whatever the heights; a memo's lines start at the top.
TEST_F(EditViewTest, ASingleLineSitsInTheMiddleOfItsBox) {
    struct Case {
        float height;
        float fontSize;
    };
    for (const Case c : {Case{22, 12}, Case{30, 12}, Case{40, 9}, Case{31, 16}}) {
        entry.setBounds({10, 20, 210, 20 + c.height});
        entry.setFont({"Segoe UI", c.fontSize, {}});
        entry.setText("Middle", kit::Notify::No);
        place();
        EXPECT_EQ(childRect(edit), (kit::Rect{10, 20, 210, 20 + static_cast<int>(c.height)}));
        const LineGaps gaps = lineGaps(edit);
        EXPECT_LE(std::abs(gaps.above - gaps.below), 1)
            << "height " << c.height << ", font " << c.fontSize << ": " << gaps.above << " above, " << gaps.below
            << " below";
    }

    kit::Memo& memo = form.root().add(std::make_unique<kit::Memo>());
    memo.setBounds({10, 60, 210, 160});
    memo.setText("top", kit::Notify::No);
    const HWND memoEdit = EditView::attach(form, memo).handle();
    place();
    EXPECT_LE(lineGaps(memoEdit).above, 4);
}

// Above and below the line, inside the border, the edit looks as its text area does, also after
// its background changes, themed or not, and a click there reaches the edit's text.
TEST_F(EditViewTest, TheSpaceAroundASingleLinePaintsAndClicksAsItsLine) {
    // What the form's window answers the edit for its background, as the screen shows it (0xRRGGBB).
    const auto screenColour = [](int sysColour) {
        const COLORREF c = GetSysColor(sysColour);
        return static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
    };
    ASSERT_NE(screenColour(COLOR_WINDOW), screenColour(COLOR_3DFACE));
    for (const bool themed : {true, false}) {
        SCOPED_TRACE(themed ? "themed" : "unthemed");
        TextEntry& tall = form.root().add(std::make_unique<TextEntry>());
        tall.setBounds({10, 60, 210, 100});
        const HWND tallEdit = EditView::attach(form, tall).handle();
        if (!themed) // the system's look without visual styles: the edit draws only its edge
            SetWindowTheme(tallEdit, L" ", L" ");
        place();
        RECT box{};
        GetWindowRect(tallEdit, &box);
        const POINT band{box.left + 100, box.top + 4}; // screen pixels, inside the border
        const POINT blank{box.left + 150, (box.top + box.bottom) / 2};
        EXPECT_EQ(SendMessageW(tallEdit, WM_NCHITTEST, 0, MAKELPARAM(band.x, band.y)), HTCLIENT);

        Win::DibSurface shot(box.right - box.left, box.bottom - box.top);
        const auto shows = [&](POINT p, std::uint32_t colour) {
            return nativetest::eventually([&] { // the screen catches up as messages are pumped
                return shot.captureScreen(box.left, box.top) &&
                       (shot.pixel(p.x - box.left, p.y - box.top) & 0xFFFFFF) == colour;
            });
        };
        ASSERT_TRUE(shows(blank, screenColour(COLOR_WINDOW)));
        EXPECT_TRUE(shows(band, screenColour(COLOR_WINDOW)));
        tall.setReadOnly(true);
        ASSERT_TRUE(shows(blank, screenColour(COLOR_3DFACE)));
        EXPECT_TRUE(shows(band, screenColour(COLOR_3DFACE)));
        tall.setReadOnly(false);
        ASSERT_TRUE(shows(blank, screenColour(COLOR_WINDOW)));
        EXPECT_TRUE(shows(band, screenColour(COLOR_WINDOW)));
        tall.setEnabled(false);
        place();
        ASSERT_TRUE(shows(blank, screenColour(COLOR_3DFACE)));
        EXPECT_TRUE(shows(band, screenColour(COLOR_3DFACE)));
        form.root().remove(tall);
    }
}

// The viewport clips like a scroll box: an edit cut by its edge shows only the part in view.
TEST_F(EditViewTest, AnEditScrolledPartlyOutIsCutAndWhollyOutIsHidden) {
    entry.setBounds({10, 190, 110, 212}); // 10 of its 22 dips are in view
    place();
    ASSERT_TRUE(IsWindowVisible(edit));
    RECT region{};
    ASSERT_EQ(GetWindowRgnBox(edit, &region), SIMPLEREGION);
    EXPECT_EQ((kit::Rect{region.left, region.top, region.right, region.bottom}), (kit::Rect{0, 0, 100, 10}));

    entry.setBounds({10, 205, 110, 227});
    place();
    EXPECT_FALSE(IsWindowVisible(edit));

    entry.setBounds(kEntryBounds);
    place();
    EXPECT_TRUE(IsWindowVisible(edit));
    EXPECT_EQ(GetWindowRgnBox(edit, &region), ERROR) << "whole again: no region";
}

TEST_F(EditViewTest, ChangingToWrappedLinesKeepsTextSelectionAndKeyboard) {
    entry.setText("one two", kit::Notify::No);
    SetFocus(edit);
    entry.setSelection({4, 3});
    entry.setLines(kit::TextLines::MultiWrapped);
    const HWND memo = static_cast<EditView*>(entry.view())->handle();
    const auto style = GetWindowLongPtrW(memo, GWL_STYLE);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_FALSE(style & ES_AUTOHSCROLL) << "wrapped lines do not scroll sideways";
    EXPECT_EQ(GetFocus(), memo);
    EXPECT_EQ(childRect(memo), (kit::Rect{10, 20, 110, 42}));
    EXPECT_EQ(entry.selection(), (kit::TextSelection{4, 3}));
    SendMessageW(memo, WM_CHAR, L'!', 1);
    EXPECT_THAT(events, ElementsAre("tracking one !"));
}

// The edit has its size before it gets its text and selection, also while it is hidden (its form
// not shown yet): a text selected to its end in an edit still empty would stay scrolled out.
TEST_F(EditViewTest, ATextSelectedBeforeTheEditShowsFromItsStart) {
    for (const bool shown : {true, false}) {
        TextEntry& chosen = form.root().add(std::make_unique<TextEntry>());
        chosen.setBounds(kEntryBounds);
        chosen.setVisible(shown);
        chosen.setText("Segoe UI", kit::Notify::No);
        chosen.selectAll();
        const HWND chosenEdit = EditView::attach(form, chosen).handle();
        chosen.setVisible(true);
        place();
        const LRESULT first = SendMessageW(chosenEdit, EM_POSFROMCHAR, 0, 0);
        EXPECT_GE(static_cast<short>(LOWORD(first)), 0) << "the first character is scrolled out; shown: " << shown;
        EXPECT_EQ(chosen.selection(), (kit::TextSelection{0, 8}));
    }
}

// Which of a memo's scroll bars show, and whether each shown one can scroll (has a thumb).
struct Bars {
    bool vertical = false;
    bool horizontal = false;
    friend bool operator==(const Bars&, const Bars&) = default;
};

std::ostream& operator<<(std::ostream& out, const Bars& bars) {
    return out << "{vertical " << bars.vertical << ", horizontal " << bars.horizontal << "}";
}

Bars shownBars(HWND memo) {
    const auto style = GetWindowLongPtrW(memo, GWL_STYLE);
    return {(style & WS_VSCROLL) != 0, (style & WS_HSCROLL) != 0};
}

bool canScroll(HWND memo, int bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    return GetScrollInfo(memo, bar, &info) && info.nPage > 0 &&
           info.nMax - info.nMin + 1 > static_cast<int>(info.nPage);
}

// A memo shows a bar only while its text overflows that way, never one without a thumb: an
// empty memo none, many lines the vertical one, a long line (unwrapped) the horizontal one.
TEST_F(EditViewTest, AMemoShowsAScrollBarOnlyWhileItsTextOverflows) {
    const std::string manyLines = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10";
    const std::string longLine(20, 'w'); // wider than the memo, two lines when wrapped
    struct Case {
        kit::TextLines lines;
        std::string text;
        Bars bars;
    };
    const Case cases[] = {
        {kit::TextLines::Multi, "", {false, false}},
        {kit::TextLines::Multi, "two\r\nlines", {false, false}},
        {kit::TextLines::Multi, manyLines, {true, false}},
        {kit::TextLines::Multi, longLine, {false, true}},
        {kit::TextLines::Multi, manyLines + longLine, {true, true}},
        {kit::TextLines::MultiWrapped, "", {false, false}},
        {kit::TextLines::MultiWrapped, longLine, {false, false}},
        {kit::TextLines::MultiWrapped, manyLines, {true, false}},
    };
    entry.setBounds({10, 20, 160, 100});
    for (const Case& c : cases) {
        entry.setLines(c.lines);
        const HWND memo = static_cast<EditView*>(entry.view())->handle();
        entry.setText(c.text, kit::Notify::No);
        place();
        EXPECT_EQ(shownBars(memo), c.bars) << c.text;
        EXPECT_EQ(canScroll(memo, SB_VERT), c.bars.vertical) << c.text;
        EXPECT_EQ(canScroll(memo, SB_HORZ), c.bars.horizontal) << c.text;
    }

    // Typed past the bottom the bar comes; emptied it goes again.
    entry.setLines(kit::TextLines::MultiWrapped);
    const HWND memo = static_cast<EditView*>(entry.view())->handle();
    entry.setText("", kit::Notify::No);
    SetFocus(memo);
    for (int line = 0; line < 10; ++line) {
        SendMessageW(memo, WM_CHAR, L'x', 1);
        SendMessageW(memo, WM_CHAR, L'\r', 1);
    }
    EXPECT_EQ(shownBars(memo), (Bars{true, false}));
    EXPECT_TRUE(canScroll(memo, SB_VERT));
    SendMessageW(memo, EM_SETSEL, 0, -1);
    SendMessageW(memo, WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(entry.text(), "");
    EXPECT_EQ(shownBars(memo), (Bars{false, false}));
}

// Where an entry that paints itself until focused draws its text, and where its edit puts the
// same text once it has the focus: the same place, so the text does not jump when the edit shows.
TEST_F(EditViewTest, AnEntryPaintedUntilFocusedShowsItsTextInTheSamePlaceInItsEdit) {
    for (const kit::TextLines lines : {kit::TextLines::Single, kit::TextLines::MultiWrapped}) {
        TextEntry& painted = form.root().add(std::make_unique<TextEntry>());
        painted.setBounds({10, 60, 160, 120});
        painted.setLines(lines);
        painted.setViewOnDemand(true);
        painted.setText("hello", kit::Notify::No);
        auto& view = EditView::attach(form, painted);
        place();
        kit::FakeTextMetrics metrics;
        kit::RecordingCanvas canvas(metrics);
        painted.paintTree(canvas);
        std::optional<kit::RectF> textBox;
        for (const kit::DrawCall& call : canvas.calls())
            if (call.op == kit::DrawOp::FillText && call.text == "hello")
                textBox = call.rect;
        ASSERT_TRUE(textBox);

        ASSERT_TRUE(painted.setFocus());
        place();
        ASSERT_NE(view.handle(), nullptr);
        RECT window{};
        GetWindowRect(view.handle(), &window);
        const LRESULT first = SendMessageW(view.handle(), EM_POSFROMCHAR, 0, 0);
        POINT start{static_cast<short>(LOWORD(first)), static_cast<short>(HIWORD(first))};
        ClientToScreen(view.handle(), &start);
        EXPECT_EQ(start.x - window.left, textBox->left) << "lines " << static_cast<int>(lines);
        if (lines != kit::TextLines::Single) { // a single line is centred, both ways
            EXPECT_EQ(start.y - window.top, textBox->top) << "lines " << static_cast<int>(lines);
        }
        form.root().remove(painted);
    }
}

// The face GDI draws with for a font handle.
std::wstring faceOf(HFONT font) {
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return face;
}

// The text inside an edit is drawn as the kit's labels are: a family the system lacks stands in
// with the kit's own choice, not GDI's, and in grey anti-aliasing.
TEST_F(EditViewTest, AnEditsTextHasTheFaceAndSmoothingOfTheKitsText) {
    kit::win32::GdiFonts kitFonts;
    for (const char* family : {"Segoe UI", "No Such Family", "DejaVu Sans"}) {
        entry.setFont(kit::Font{family, 12, {}});
        place();
        const auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        kit::win32::GdiFont* kitFont = kitFonts.font(kit::Font{family, 12, {}}, 12);
        ASSERT_NE(kitFont, nullptr);
        EXPECT_EQ(Win::fromWide(faceOf(font)), Win::fromWide(faceOf(static_cast<HFONT>(kitFont->handle.get()))))
            << family;
        LOGFONTW logical{};
        GetObjectW(font, sizeof logical, &logical);
        EXPECT_EQ(logical.lfQuality, ANTIALIASED_QUALITY) << family;
    }
}

TEST_F(EditViewTest, FreeingTheEntryTakesItsEditAway) {
    auto owned = std::make_unique<TextEntry>();
    owned->setBounds(kEntryBounds);
    TextEntry& doomed = form.root().add(std::move(owned));
    const HWND doomedEdit = EditView::attach(form, doomed).handle();
    SetFocus(doomedEdit);
    doomed.onChangeTracking = [this](kit::Control& c) { form.root().remove(c); };
    SendMessageW(doomedEdit, WM_CHAR, L'x', 1);
    EXPECT_FALSE(IsWindow(doomedEdit));
    place();
}

} // namespace
