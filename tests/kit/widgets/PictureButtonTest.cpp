#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/ui/Pictures.h"
#include "kit/widgets/SpeedButton.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// What a button's paint draws besides its face: its pictures' identities and its texts.
struct Content {
    std::vector<const kit::Bitmap*> bitmaps;
    std::vector<std::string> texts;
};

Content PaintedContent(kit::Control& button) {
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    button.paintTree(canvas);
    Content content;
    for (const kit::DrawCall& call : canvas.calls()) {
        if (call.op == kit::DrawOp::DrawBitmap)
            content.bitmaps.push_back(call.bitmap);
        if (call.op == kit::DrawOp::FillText)
            content.texts.push_back(call.text);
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
