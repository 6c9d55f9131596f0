#include "scene/elements/uKDImage.h"

#include "shared/FileIO.h"
#include "shared/KRtti.h"
#include "tests/kit/gfx/FakeCodec.h"
#include "tests/scene/elements/FakeSceneHost.h"
#include "tests/shared/TempFolder.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/ui/Effect.h"
#include "tests/kit/ui/FormFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kit::DrawCall;
using kit::DrawOp;
using uKDImage::TKdButton;

namespace {

// A button on a panel at half opacity, on a headless form; pictures in a theme folder.
struct ButtonFixture : uitest::FormFixture {
    TempFolder folder;
    std::string theme = folder / "";
    scenetest::FakeSceneHost host{theme};
    kit::FakeCodec codec;
    kit::Control& panel = addControl("panel", {0, 0, 200, 200});
    TKdButton& button = panel.add(std::make_unique<TKdButton>(&host));

    ButtonFixture() {
        panel.setOpacity(0.5f);
        button.setBounds(50, 50, 150, 150);
        button.setImageCodec(&codec);
        write("normal.png", "10,10");
        write("hover.png", "20,20");
        write("press.png", "30,30");
        button.SetSrc("normal.png");
    }
    void write(const std::string& name, std::string_view content) {
        ASSERT_TRUE(FileIO::WriteBytesAtomic(theme + name, content));
    }
    // The pictures drawn, as their widths, and the opacity of the first.
    struct Look {
        std::vector<float> widths;
        float opacity = 0;
    };
    Look look() {
        kit::FakeTextMetrics metrics;
        kit::RecordingCanvas canvas(metrics);
        panel.paintTree(canvas);
        Look l;
        for (const DrawCall& call : canvas.calls())
            if (call.op == DrawOp::DrawBitmap) {
                if (l.widths.empty())
                    l.opacity = call.opacity;
                l.widths.push_back(call.source.width());
            }
        return l;
    }
};

} // namespace

TEST(TKdButton, ShowsTheStatePicturesAndOpacities) {
    ButtonFixture f;
    ASSERT_TRUE(KRtti::KSetPropValue(&f.button, "hoverSrc", std::string("hover.png")));
    ASSERT_TRUE(KRtti::KSetPropValue(&f.button, "pressDownSrc", std::string("press.png")));
    ASSERT_TRUE(KRtti::KSetPropValue(&f.button, "HoverOpacity", std::string("0.8")));
    ASSERT_TRUE(KRtti::KSetPropValue(&f.button, "PressDownOpacity", std::string("0.6")));
    f.button.setOpacity(0.4f);
    const struct {
        const char* what;
        void (*act)(ButtonFixture&);
        float width;
        float opacity; // the panel's half times the state's
    } steps[] = {
        {"normal", [](ButtonFixture&) {}, 10, 0.2f},
        {"hovered", [](ButtonFixture& f) { f.window.move({100, 100}); }, 20, 0.4f},
        {"pressed", [](ButtonFixture& f) { f.window.press({100, 100}); }, 30, 0.3f},
        {"released", [](ButtonFixture& f) { f.window.release({100, 100}); }, 20, 0.4f},
        {"left", [](ButtonFixture& f) { f.window.move({10, 10}); }, 10, 0.2f},
    };
    for (const auto& s : steps) {
        s.act(f);
        const ButtonFixture::Look look = f.look();
        ASSERT_EQ(look.widths.size(), 1u) << s.what;
        EXPECT_EQ(look.widths[0], s.width) << s.what;
        EXPECT_FLOAT_EQ(look.opacity, s.opacity) << s.what;
    }
    EXPECT_EQ(f.codec.decodes, 3); // each picture once, kept
}

TEST(TKdButton, AStateOpacityEqualToOpacityChangesNothing) {
    ButtonFixture f;
    f.button.setHoverOpacity(1); // equal to Opacity: no change of look
    f.window.move({100, 100});
    EXPECT_FLOAT_EQ(f.look().opacity, 0.5f);
    f.button.setHoverOpacity(0.5f);
    EXPECT_FLOAT_EQ(f.look().opacity, 0.25f);
}

namespace {

// Leaves the offscreen picture as it is: the button is then drawn through an effects pass.
class PlainEffect final : public kit::Effect {
public:
    void process(kit::Bitmap&, const kit::RectF&) override {}
};

} // namespace

// A state opacity lifts what Opacity holds down: a button at Opacity 0 is still found by the
// mouse and appears while hovered or pressed, and one drawn through an effect (offscreen, then
// blended) shows the state's opacity, not its own.
TEST(TKdButton, StateOpacitiesShowAboveOpacity) {
    const struct {
        const char* what;
        float opacity, hover, press;
        bool effect;
        float normal, hovered, pressed; // the first picture's opacity; 0: nothing drawn
    } cases[] = {
        {"appears on hover", 0, 1, 1, false, 0, 0.5f, 0.5f},
        {"appears on press", 0, 0, 0.6f, false, 0, 0, 0.3f},
        {"appears on hover, effect", 0, 1, 1, true, 0, 0.5f, 0.5f},
        {"brighter on hover, effect", 0.8f, 1, 0.6f, true, 0.4f, 0.5f, 0.3f},
    };
    for (const auto& c : cases) {
        ButtonFixture f;
        f.button.setOpacity(c.opacity);
        f.button.setHoverOpacity(c.hover);
        f.button.setPressDownOpacity(c.press);
        if (c.effect)
            f.button.addEffect(std::make_unique<PlainEffect>());
        const auto shows = [&](float expected, const char* state) {
            const ButtonFixture::Look look = f.look();
            if (expected == 0) {
                EXPECT_TRUE(look.widths.empty()) << c.what << ", " << state;
                return;
            }
            ASSERT_EQ(look.widths.size(), 1u) << c.what << ", " << state;
            EXPECT_FLOAT_EQ(look.opacity, expected) << c.what << ", " << state;
        };
        shows(c.normal, "normal");
        f.window.move({100, 100});
        EXPECT_TRUE(f.button.isMouseOver()) << c.what;
        shows(c.hovered, "hovered");
        f.window.press({100, 100});
        shows(c.pressed, "pressed");
        f.window.release({100, 100});
        f.window.move({10, 10});
        shows(c.normal, "left");
    }
}

TEST(TKdButton, AMissingStatePictureShowsNothingButTheOverlay) {
    ButtonFixture f;
    f.write("over.png", "5,5");
    f.button.setPressDownSrc("gone.png");
    f.button.setOverlaySrc("over.png");
    f.window.press({100, 100});
    EXPECT_EQ(f.look().widths, (std::vector<float>{5}));
    // Another path drops the kept picture: the next press loads the new one.
    f.window.release({100, 100});
    f.button.setPressDownSrc("press.png");
    f.window.press({100, 100});
    EXPECT_EQ(f.look().widths, (std::vector<float>{30, 5}));
    f.write("press.png", "40,40");
    f.button.setPressDownSrc("hover.png");
    f.button.setPressDownSrc("press.png");
    EXPECT_EQ(f.look().widths, (std::vector<float>{40, 5}));
}

TEST(TKdButton, BlankStateSourcesKeepTheNormalPicture) {
    ButtonFixture f;
    f.button.setHoverSrc("  ");
    f.window.move({100, 100});
    EXPECT_EQ(f.look().widths, (std::vector<float>{10}));
    f.window.press({100, 100});
    EXPECT_EQ(f.look().widths, (std::vector<float>{10}));
}
