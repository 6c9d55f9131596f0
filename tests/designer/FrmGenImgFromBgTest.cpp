// The mask painter's window, headless: the brush bar and the mouse on the picture, Apply's file
// and report, and an earlier result loaded back.
#include "designer/FrmGenImgFromBg.h"
#include "designer/MaskPaintView.h"
#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"
#include "kit/ui/FakeDialogs.h"
#include "kit/ui/HeadlessWindow.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Label.h"
#include "shared/FileIO.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pictures as "W,H:" and one alpha byte a pixel, opaque grey where the alpha is full: enough to
// see what Apply wrote and to load it back.
struct AlphaCodec : kit::ImageCodec {
    // Reads the width and the height before the colon, then takes one alpha byte for each pixel in
    // row order. Pixels with no byte left are fully opaque, so the fixture's header-only
    // "200,100:" decodes to 20000 opaque pixels.
    kit::DecodedImage decode(std::span<const std::uint8_t> bytes) const override {
        const std::string text(bytes.begin(), bytes.end());
        const std::size_t comma = text.find(',');
        const std::size_t colon = text.find(':');
        // Text without both separators is refused with a message and no bitmap.
        if (comma == std::string::npos || colon == std::string::npos)
            return {std::nullopt, "not a picture"};
        // stoi stops at the first non-digit, so the height is read from "100:" as 100 without
        // cutting off the colon.
        kit::Bitmap bitmap(std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1)));
        const std::string alphas = text.substr(colon + 1);
        for (std::size_t i = 0; i < bitmap.pixels().size(); ++i) {
            const std::uint32_t a = i < alphas.size() ? static_cast<std::uint8_t>(alphas[i]) : 255u;
            // Premultiplied grey: alpha goes in the top byte and each colour is half of it, so a =
            // 255 gives 0xFF7F7F7F and a = 0 gives 0.
            bitmap.pixels()[i] = (a << 24) | (a / 2 << 16) | (a / 2 << 8) | a / 2;
        }
        return {std::move(bitmap), {}};
    }
    // Ignores the format and the quality. It writes the same header and then the top (alpha) byte
    // of each pixel, so pixel (x, y) of a 200 x 100 picture sits at byte 8 + y * 200 + x, after
    // the 8 characters of "200,100:".
    kit::EncodedImage encode(const kit::Bitmap& bitmap, kit::ImageFormat, int) const override {
        std::string text = std::to_string(bitmap.width()) + "," + std::to_string(bitmap.height()) + ":";
        for (const kit::PremulColor p : bitmap.pixels())
            text += static_cast<char>(p >> 24);
        return {std::vector<std::uint8_t>(text.begin(), text.end()), {}};
    }
    // Refuses no input, so every file reaches decode.
    std::optional<std::string> refusedStart(std::span<const std::uint8_t>) const override { return std::nullopt; }
};

// Owns everything the form is built on: manual time, headless windows, fake dialogs and the alpha
// codec. frm is declared after these, so it is destroyed before the services it was given.
struct Painter {
    explicit Painter(const std::string& background, const std::string& save = {}) {
        // The window is sized and the paths and callback are set before FormShow, so the first
        // showing already lays out at scale 1 and knows where an earlier result would be.
        frm = std::make_unique<Tessary::TfrmGenImgFromBg>(services, dialogs, codec, timers, background);
        kit::HeadlessWindow::of(frm->form()).moveTo({0, 0, 236, 136}); // a picture of 200 x 100 at scale 1
        frm->bmpSaveFilePath = save;
        frm->fileName = "cut.png";
        // The form passes y before x. The report writes x,y, so "16,26" means x 16, y 26.
        frm->OnGenratedFile = [this](const std::string& name, const std::string& path, int y, int x) {
            reports.push_back(name + " " + path + " " + std::to_string(x) + "," + std::to_string(y));
        };
        frm->FormShow();
    }
    kit::HeadlessWindow& window() { return kit::HeadlessWindow::of(frm->form()); }
    kit::Button& button(std::string_view name) {
        return static_cast<kit::Button&>(*frm->form().root().findDescendant(name));
    }
    // A point of the picture (pixels) in form coordinates.
    kit::PointF at(float x, float y) {
        // The picture area starts below a 36-pixel bar. With scale 1 its 236 x 100 leaves 18
        // pixels on each side of the 200-pixel picture, so at(20.5, 30.5) is (38.5, 66.5).
        const kit::Rect view = kit::Rect{0, 36, 236, 136};
        const float scale = frm->view().FitScale();
        return {view.left + (view.width() - 200 * scale) / 2 + x * scale,
                view.top + (view.height() - 100 * scale) / 2 + y * scale};
    }

    // The timers and the dispatcher run only when the clock is advanced by hand, so a test decides
    // when a coalesced stroke fires.
    kit::ManualClock clock{1000};
    kit::ManualTimerService timers{clock};
    kit::ManualDispatcher dispatcher{timers};
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, clock, dispatcher, {}};
    kit::FakeDialogs dialogs;
    AlphaCodec codec;
    std::unique_ptr<Tessary::TfrmGenImgFromBg> frm;
    std::vector<std::string> reports;
};

class FrmGenImgFromBg : public ::testing::Test {
protected:
    // Gives every test a 200 x 100 background that is opaque throughout.
    void SetUp() override { ASSERT_TRUE(FileIO::WriteBytesAtomic(background, "200,100:")); }
    TempFolder temp;
    // Declared after temp, so the folder exists before these paths are built from it.
    const std::string background = temp / "background.png";
    const std::string cut = temp / "cut.png";
};

TEST_F(FrmGenImgFromBg, WithoutBackgroundApplyIsOffAndSaysWhy) {
    Painter painter(temp / "missing.jpg", cut);
    EXPECT_FALSE(painter.button("btApply").isEnabled());
    EXPECT_FALSE(painter.button("btDone").isEnabled());
    EXPECT_TRUE(painter.frm->form().root().findDescendant("lbNoBackground")->isVisible());
    // With no background, Apply fails before writing a file or calling the report.
    EXPECT_FALSE(painter.frm->Apply());
    EXPECT_FALSE(FileIO::FileExists(cut));
    EXPECT_TRUE(painter.reports.empty());
}

// A drag strokes at the press, then at most once per 10 ms at the latest point; Apply writes the
// kept part and reports the top-left of its kept pixels.
TEST_F(FrmGenImgFromBg, ADragAppliedWritesAndReportsTheKeptPart) {
    Painter painter(background, cut);
    ASSERT_TRUE(painter.frm->painting().hasBackground());
    painter.frm->SetPenSize(5);
    // The press strokes at once, and the two moves within one interval leave only the latest point
    // pending.
    painter.window().press(painter.at(20.5f, 30.5f));
    painter.window().move(painter.at(40.5f, 30.5f), kit::ShiftState{kit::ShiftKey::Left});
    painter.window().move(painter.at(60.5f, 30.5f), kit::ShiftState{kit::ShiftKey::Left});
    // Firing the interval strokes at (60, 30). The point (40, 30) was replaced before it was
    // drawn.
    painter.timers.advance(Tessary::MaskPaintView::kStrokeIntervalMs);
    painter.window().release(painter.at(60.5f, 30.5f));
    // Painted pixels drop to mask alpha 0 and unpainted ones stay at 255.
    EXPECT_EQ(painter.frm->painting().maskAlpha(20, 30), 0);
    EXPECT_EQ(painter.frm->painting().maskAlpha(40, 30), 255); // coalesced away
    EXPECT_EQ(painter.frm->painting().maskAlpha(60, 30), 0);

    EXPECT_TRUE(painter.frm->Apply());
    ASSERT_EQ(painter.reports.size(), 1u);
    EXPECT_EQ(painter.reports[0], "cut.png " + cut + " 16,26"); // 5 around x 20, y 30, whole distance under 5
    const std::optional<std::string> written = FileIO::ReadBytes(cut);
    ASSERT_TRUE(written);
    // The written alpha is the mask turned over: the painted pixel comes out opaque and the
    // unpainted one transparent.
    EXPECT_EQ(static_cast<std::uint8_t>((*written)[8 + 30 * 200 + 20]), 255);
    EXPECT_EQ(static_cast<std::uint8_t>((*written)[8 + 30 * 200 + 40]), 0);

    // A second painter on the same save path reads the cut back into the mask, and the opaque
    // pixels become painted again.
    Painter reopened(background, cut);
    EXPECT_EQ(reopened.frm->painting().maskAlpha(20, 30), 0);
    EXPECT_EQ(reopened.frm->painting().maskAlpha(40, 30), 255);
}

TEST_F(FrmGenImgFromBg, PenSizeFollowsPresetsWheelAndLimits) {
    Painter painter(background);
    // Without SetPenSize the pen starts at 100.
    EXPECT_EQ(painter.frm->penSize(), 100);
    const kit::RectF preset = painter.button("btSize25").absoluteRect();
    painter.window().click({(preset.left + preset.right) / 2, (preset.top + preset.bottom) / 2});
    EXPECT_EQ(painter.frm->penSize(), 25);
    // A plain wheel notch of 120 adds 2 (25 to 27). With Ctrl, a notch of -120 takes away 5 (27 to
    // 22).
    painter.window().wheel(painter.at(100, 50), 120);
    EXPECT_EQ(painter.frm->penSize(), 27);
    painter.window().wheel(painter.at(100, 50), -120, kit::ShiftState{kit::ShiftKey::Ctrl});
    EXPECT_EQ(painter.frm->penSize(), 22);
    // Sizes are clamped to the range 1 to 1000.
    painter.frm->SetPenSize(5000);
    EXPECT_EQ(painter.frm->penSize(), 1000);
    painter.frm->SetPenSize(0);
    EXPECT_EQ(painter.frm->penSize(), 1);
}

TEST_F(FrmGenImgFromBg, KeysUndoAndRedoAndClearAsksFirst) {
    Painter painter(background);
    painter.frm->SetPenSize(5);
    // One click paints a single dab and makes undo available.
    painter.window().click(painter.at(50.5f, 50.5f));
    EXPECT_TRUE(painter.button("btUndo").isEnabled());
    painter.window().keyDown('Z', kit::ShiftState{kit::ShiftKey::Ctrl});
    EXPECT_EQ(painter.frm->painting().maskAlpha(50, 50), 255);
    EXPECT_FALSE(painter.button("btUndo").isEnabled());
    painter.window().keyDown('R', kit::ShiftState{kit::ShiftKey::Ctrl});
    EXPECT_EQ(painter.frm->painting().maskAlpha(50, 50), 0);

    // The fake dialogs answer in order, so the first Clear is cancelled and leaves the paint, and
    // the second goes ahead.
    painter.dialogs.messageAnswers = {kit::ModalResult::Cancel, kit::ModalResult::OK};
    painter.frm->Clear();
    EXPECT_EQ(painter.frm->painting().maskAlpha(50, 50), 0);
    painter.frm->Clear();
    EXPECT_EQ(painter.frm->painting().maskAlpha(50, 50), 255);
    ASSERT_EQ(painter.dialogs.messages.size(), 2u);
    EXPECT_EQ(painter.dialogs.messages[0].text, "Clear All?");
}

} // namespace
