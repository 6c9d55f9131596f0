// The gauges and the 3D layer drawn by the kit's canvas with the platform's glyphs: bars growing
// towards each side, rings, pies, and a layer of them turned in 3D. The picture stays in
// test-output/scene-gauges.png for people to look at.
#include "scene/elements/uKDControls.h"
#include "scene/elements/uKdText.h"
#include "shared/FileIO.h"

#include "kit/gfx/RasterCanvas.h"
#include "kit/win32/Program.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using uKDControls::TKdCircleProgressBar;
using uKDControls::TKdLayer3D;
using uKDControls::TKdPie;
using uKDControls::TKdProgressBar;
using uKDControls::TkdLayer;
using Direction = KTypes::TKdProgressBarDirection;

// Opaque ARGB colours with 0xFF in the top byte, so a pixel read back straight can equal kTeal
// exactly in the checks below.
constexpr kit::AlphaColor kTeal = 0xFF2AB3A6u, kAmber = 0xFFF2A33Au, kNight = 0xFF1B2433u;

// Creates a T and gives it its bounds before the parent takes it over, then returns it as a T so
// the caller can go on setting it up.
template <class T> T& addAt(kit::Control& parent, kit::RectF bounds) {
    auto element = std::make_unique<T>();
    element->setBounds(bounds);
    return static_cast<T&>(parent.add(std::move(element)));
}

// Four bars at 30 % towards each side, a ring and a pie at three shares, captioned.
void addGauges(kit::Control& parent, float top) {
    const Direction directions[] = {Direction::Right, Direction::Left, Direction::Top, Direction::Bottom};
    for (int i = 0; i < 4; ++i) {
        const bool across = i < 2;
        // The first two bars lie across, 200 by 16, one under the other, and the last two stand
        // up, 16 by 80, side by side. With top 10, i = 1 gives 20,60 to 220,76 and i = 3 gives
        // 270,30 to 286,110.
        auto& bar = addAt<TKdProgressBar>(parent, across ? kit::RectF{20, top + 20 + i * 30.0f, 220, top + 36 + i * 30.0f}
                                                         : kit::RectF{240 + (i - 2) * 30.0f, top + 20, 256 + (i - 2) * 30.0f, top + 100});
        bar.setDirection(directions[i]);
        bar.setPercent(30);
        bar.front().setColor(kTeal);
        bar.setXRadius(4);
        bar.setYRadius(4);
    }
    const float shares[] = {25, 60, 90};
    for (int i = 0; i < 3; ++i) {
        // Rings start at x 310, 400 and 490 and pies at 590, 680 and 770, each 80 square, so the
        // last pie ends at 850, inside the 880-wide picture.
        auto& ring = addAt<TKdCircleProgressBar>(parent, {310 + i * 90.0f, top + 10, 390 + i * 90.0f, top + 90});
        ring.setRingSize(8);
        ring.setDiscColor(0x40FFFFFFu);
        ring.front().setColor(kTeal);
        ring.setPercent(shares[i]);
        auto& pie = addAt<TKdPie>(parent, {590 + i * 90.0f, top + 10, 670 + i * 90.0f, top + 90});
        pie.setFrontColor(kAmber);
        pie.setPercent(shares[i]);
    }
}

} // namespace

TEST(GaugesPicture, BarsRingsPiesAndATurnedLayer) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    TkdLayer root;
    root.setBounds(0, 0, 880, 360);
    addGauges(root, 10);
    auto& caption = addAt<uKdText::TkdText>(root, {20, 130, 860, 160});
    caption.setText("The same gauges on a 3D layer turned 25 degrees about X and -30 about Y");
    auto& layer = addAt<TKdLayer3D>(root, {0, 160, 880, 360});
    auto gauges = std::make_unique<TkdLayer>();
    // Sized like the 3D layer itself, 880 by 200, and filled with the same gauges 30 lower than
    // the flat ones.
    gauges->setBounds(0, 0, 880, 200);
    addGauges(*gauges, 40);
    layer.addElement(std::move(gauges));
    layer.rotation3D().setX(25);
    layer.rotation3D().setY(-30);

    kit::Bitmap frame(880, 360);
    frame.clear(kNight);
    kit::RasterCanvas canvas(frame, program->text(), &program->text());
    root.paintTree(canvas, &program->text());

    // With top 10 the first ring spans 310,20 to 390,100, so x 350 is its middle and y 24 lies
    // within its 8-wide ring at the top.
    EXPECT_EQ(frame.straightPixel(350, 24), kTeal) << "the first ring's arc at twelve o'clock";
    // The first bar spans 20,30 to 220,46, and 24,34 sits 4 in from its left and top edges, at the
    // centre of its 4-radius corner, so the rounding leaves that pixel filled.
    EXPECT_EQ(frame.straightPixel(24, 34), kTeal) << "the first bar's filled part on the left";
    const auto png = program->codec().encode(frame, kit::ImageFormat::Png, 100);
    ASSERT_TRUE(png.bytes);
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(FileIO::WriteBytesAtomic("test-output/scene-gauges.png", std::string(png.bytes->begin(), png.bytes->end())));
}
