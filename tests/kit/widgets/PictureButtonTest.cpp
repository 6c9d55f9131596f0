#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/ui/Pictures.h"
#include "kit/widgets/SpeedButton.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// What a button's paint draws besides its face: its pictures' identities and places, and its
// texts and their boxes.
struct Content {
    std::vector<const kit::Bitmap*> bitmaps;
    std::vector<kit::RectF> bitmapPlaces;
    std::vector<std::string> texts;
    std::vector<kit::RectF> textBoxes;
    std::vector<kit::TextAlign> textAligns;
};

Content PaintedContent(kit::Control& button) {
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    button.paintTree(canvas);
    Content content;
    for (const kit::DrawCall& call : canvas.calls()) {
        if (call.op == kit::DrawOp::DrawBitmap) {
            content.bitmaps.push_back(call.bitmap);
            content.bitmapPlaces.push_back(call.rect);
        }
        if (call.op == kit::DrawOp::FillText) {
            content.texts.push_back(call.text);
            content.textBoxes.push_back(call.rect);
            content.textAligns.push_back(call.textSettings.horzAlign);
        }
    }
    return content;
}

TEST(PictureButtonTest, ShowsTheProgramsPictureAloneOrItsTextWithoutOne) {
    kit::Pictures& pictures = kit::Pictures::shared();
    const auto close = std::make_shared<const kit::Bitmap>(16, 16);
    pictures.add("CLOSE", close); // as Windows names resources

    kit::SpeedButton button;
    button.setBounds({0, 0, 28, 28});
    button.setPictureOrText("close", "x");
    Content content = PaintedContent(button);
    EXPECT_EQ(content.bitmaps, std::vector<const kit::Bitmap*>{close.get()});
    EXPECT_TRUE(content.texts.empty());

    button.setPictureOrText("no such picture", "?");
    content = PaintedContent(button);
    EXPECT_TRUE(content.bitmaps.empty());
    EXPECT_EQ(content.texts, std::vector<std::string>{"?"});
}

// A tool button: the picture left of its text, the two centred as one; the text alone, centred,
// where the program has no picture of that name.
TEST(PictureButtonTest, AnIconAndTextButtonCentresBothTogetherOrShowsItsTextAlone) {
    const auto save = std::make_shared<const kit::Bitmap>(16, 16);
    kit::Pictures::shared().add("save", save);
    kit::Button button;
    button.setBounds({0, 0, 120, 28});
    button.setPictureAndText("save", "Save");
    Content content = PaintedContent(button);
    ASSERT_EQ(content.bitmaps, std::vector<const kit::Bitmap*>{save.get()});
    ASSERT_EQ(content.texts, std::vector<std::string>{"Save"});
    const kit::RectF picture = content.bitmapPlaces[0];
    const kit::RectF text = content.textBoxes[0];
    EXPECT_EQ(content.textAligns[0], kit::TextAlign::Leading);
    EXPECT_GT(text.left, picture.right);
    const float textWidth = kit::FakeTextMetrics().lineWidth(button.textSettings().font, "Save");
    EXPECT_NEAR(picture.left, button.width() - (text.left + textWidth), 0.01f); // as much space either side
    EXPECT_FLOAT_EQ(picture.top, (28 - 16) / 2.0f);

    button.setPictureAndText("no such picture", "Save");
    content = PaintedContent(button);
    EXPECT_TRUE(content.bitmaps.empty());
    ASSERT_EQ(content.texts, std::vector<std::string>{"Save"});
    EXPECT_EQ(content.textBoxes[0], button.localRect());
    EXPECT_EQ(content.textAligns[0], kit::TextAlign::Center);
}

TEST(PictureButtonTest, APictureAddedAgainUnderItsNameReplacesTheFirst) {
    kit::Pictures pictures;
    const auto first = std::make_shared<const kit::Bitmap>(16, 16);
    const auto second = std::make_shared<const kit::Bitmap>(24, 24);
    pictures.add("home", first);
    pictures.add("Home", second);
    EXPECT_EQ(pictures.find("HOME"), second);
    EXPECT_EQ(pictures.find("hom"), nullptr);
}

} // namespace
