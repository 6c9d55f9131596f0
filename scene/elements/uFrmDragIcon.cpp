/*
 * Builds a layered form holding a stretched image and two hidden sign controls that paint
 * themselves, all three ignoring hit tests. SetPicture replaces the image's bitmap. PlaceCentred
 * moves the window so that the picture's centre sits on a screen point.
 */
#include "scene/elements/uFrmDragIcon.h"

#include "kit/gfx/Canvas.h"

#include <utility>

namespace uFrmDragIcon {

namespace {

constexpr kit::AlphaColor kSignRed = 0xFFE0303Au;
constexpr kit::AlphaColor kSignWhite = 0xFFFFFFFFu;

kit::Stroke signStroke(kit::AlphaColor color, float thickness) {
    kit::Stroke stroke;
    stroke.brush.kind = kit::BrushKind::Solid;
    stroke.brush.color = color;
    stroke.thickness = thickness;
    return stroke;
}

kit::Brush signFill(kit::AlphaColor color) {
    kit::Brush brush;
    brush.kind = kit::BrushKind::Solid;
    brush.color = color;
    return brush;
}

// A ring crossed by a slash: letting go here does nothing.
class ProhibitionSign final : public kit::Control {
protected:
    void paint(kit::Canvas& canvas) override {
        // With the 32-wide sign, the inset is 4, so the ring spans 4 to 28 and the stroke is 4
        // thick.
        const float inset = width() / 8;
        const kit::RectF ring{inset, inset, width() - inset, height() - inset};
        const kit::Stroke stroke = signStroke(kSignRed, width() / 8);
        canvas.drawEllipse(ring, stroke, paintOpacity());
        // For a ring 24 wide, d = 24 × 0.3536 ≈ 8.49, so the slash runs from the centre by ±8.49
        // on each axis.
        const float d = (ring.right - ring.left) * 0.3536f; // half the radius along the diagonal
        const kit::PointF centre{width() / 2, height() / 2};
        canvas.drawLine({centre.x - d, centre.y - d}, {centre.x + d, centre.y + d}, stroke, paintOpacity());
    }
};

// A red disc with a white bar: letting go here removes the icon.
class RemovalSign final : public kit::Control {
protected:
    void paint(kit::Canvas& canvas) override {
        canvas.fillEllipse(localRect(), signFill(kSignRed), paintOpacity());
        const float y = height() / 2;
        // On a 32-square sign, the bar runs from x 8 to x 24 at y 16 and is 4 thick.
        canvas.drawLine({width() / 4, y}, {width() * 3 / 4, y}, signStroke(kSignWhite, height() / 8), paintOpacity());
    }
};

// Every sign is centred at 32 by 32, drawn at half opacity and invisible, with hit testing off so
// it never catches the mouse.
template <class Sign> kit::Control& addSign(kit::Control& root, std::string_view name) {
    kit::Control& sign = root.addPlaced<Sign>({.name = name,
                                               .align = kit::Align::Center,
                                               .size = {TFrmDragIcon::kSignSize, TFrmDragIcon::kSignSize},
                                               .hitTestable = false});
    sign.setOpacity(TFrmDragIcon::kSignOpacity);
    sign.setVisible(false);
    return sign;
}

} // namespace

TFrmDragIcon::TFrmDragIcon(kit::FormServices& services)
    : kit::Form(services, kit::formWindowClass("TFrmDragIcon")),
      img(root().addPlaced<kit::Image>({.name = "img", .align = kit::Align::Client, .hitTestable = false})),
      imgDis(addSign<ProhibitionSign>(root(), "imgDis")),
      imgRemove(addSign<RemovalSign>(root(), "imgRemove")) {
    setKind(kit::FormKind::Layered);
    setFill(0);
    img.setWrapMode(kit::ImageWrapMode::Stretch);
    setBounds({0, 0, static_cast<int>(kDesignSize.width), static_cast<int>(kDesignSize.height)});
}

void TFrmDragIcon::SetPicture(kit::Bitmap picture) {
    img.setBitmap(std::make_shared<const kit::Bitmap>(std::move(picture)));
}

void TFrmDragIcon::PlaceCentred(kit::Point screen) {
    const kit::Bitmap* picture = img.bitmap().get();
    // With no bitmap, or an empty one, the window falls back to the design size of 165 by 154.
    const int w = picture && !picture->isEmpty() ? picture->width() : static_cast<int>(kDesignSize.width);
    const int h = picture && !picture->isEmpty() ? picture->height() : static_cast<int>(kDesignSize.height);
    // For the point (500, 300) and a 100 by 80 picture, the bounds are 450, 260 to 550, 340. With
    // an odd width such as 165, w / 2 is 82, so the window reaches 83 to the right of the point.
    const kit::Rect bounds{screen.x - w / 2, screen.y - h / 2, screen.x - w / 2 + w, screen.y - h / 2 + h};
    // The bounds are set only when they change.
    if (!(bounds == this->bounds()))
        setBounds(bounds);
}

} // namespace uFrmDragIcon
