/*
 * Builds the control trees for the manager's list items (theme, monitor, Workshop and upload
 * cards, and download rows) and registers each builder under its style name in one registry, made
 * on the first call of Registry. Each card is a padded root holding a dark back with a stretched
 * picture, a bottom strip with the title, and a blue frame that starts hidden. Parts carry the
 * names of the shared constants so the code using a style can find them. Parts made through part
 * are not hit-testable, so the pointer reaches the card.
 */
#include "ManagerStyles.h"

#include "kit/gfx/Canvas.h"
#include "kit/gfx/Path.h"
#include "kit/widgets/Ellipse.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/ProgressBar.h"
#include "kit/widgets/Rectangle.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/Text.h"
#include "kit/widgets/WidgetPaint.h"
#include "uKdSimpleImage.h"

#include <memory>

namespace ManagerStyles {

namespace {

using kit::Align;
using kit::MakeColor;

const kit::AlphaColor kCardBack = MakeColor(38, 42, 50);
const kit::AlphaColor kStrip = MakeColor(0, 0, 0, 170);
const kit::AlphaColor kTitle = MakeColor(240, 240, 240);
const kit::AlphaColor kHintText = MakeColor(150, 156, 166);
const kit::AlphaColor kFrameBlue = MakeColor(0, 140, 255);
const kit::AlphaColor kPlayDisc = MakeColor(0, 0, 0, 140);
const kit::AlphaColor kPlayMark = MakeColor(255, 255, 255, 230);
const kit::AlphaColor kRing = MakeColor(255, 255, 255, 200);
const kit::AlphaColor kCheckDisc = MakeColor(40, 170, 90);
const kit::AlphaColor kInfoBack = MakeColor(0, 0, 0, 200);

constexpr float kCardPadding = 4;
constexpr float kStripHeight = 28;
constexpr float kPlaySize = 48;
constexpr float kButtonSize = 24;
constexpr float kRingSize = 30;

// The play picture: a dark disc with a white triangle, clicked to apply the theme.
class PlayMark final : public kit::Control {
protected:
    // The triangle is measured in fractions of the control's width and height from its origin: at
    // the 48 by 48 size the cards give it, its points are (18.24, 13.44), (35.52, 24) and (18.24,
    // 34.56).
    void paint(kit::Canvas& canvas) override {
        const kit::RectF r = localRect();
        canvas.fillEllipse(r, kit::solidBrush(kPlayDisc), paintOpacity());
        const float w = r.right - r.left;
        const float h = r.bottom - r.top;
        kit::Path triangle;
        triangle.moveTo({w * 0.38f, h * 0.28f});
        triangle.lineTo({w * 0.74f, h * 0.5f});
        triangle.lineTo({w * 0.38f, h * 0.72f});
        triangle.close();
        canvas.fillPath(triangle, kit::solidBrush(kPlayMark), paintOpacity());
    }
};

// The subscribed mark: a green disc with a white tick.
class CheckMark final : public kit::Control {
protected:
    // On the 24 by 24 mark that the 28-high strip leaves inside its padding of 2, the tick runs
    // through (6.48, 12.48), (10.56, 16.56) and (17.76, 7.92), drawn as a round-capped stroke 2
    // wide.
    void paint(kit::Canvas& canvas) override {
        const kit::RectF r = localRect();
        canvas.fillEllipse(r, kit::solidBrush(kCheckDisc), paintOpacity());
        const float w = r.right - r.left;
        const float h = r.bottom - r.top;
        kit::Path tick;
        tick.moveTo({w * 0.27f, h * 0.52f});
        tick.lineTo({w * 0.44f, h * 0.69f});
        tick.lineTo({w * 0.74f, h * 0.33f});
        kit::Stroke stroke = kit::solidStroke(kPlayMark, 2);
        stroke.cap = kit::StrokeCap::Round;
        stroke.join = kit::StrokeJoin::Round;
        canvas.drawPath(tick, stroke, paintOpacity());
    }
};

// Adds a default-made T to parent and turns off its hit testing; a part that must take clicks,
// like the theme card's play mark, turns it back on.
template <class T> T& part(kit::Control& parent, std::string_view name, Align align) {
    auto& p = parent.add(std::make_unique<T>());
    p.setName(name);
    p.setAlign(align);
    p.setHitTestable(false);
    return p;
}

// Text parts stay on one line and are cut at a character when too long; infoPart turns wrapping
// back on.
kit::Text& textPart(kit::Control& parent, std::string_view name, Align align, float size,
                    kit::AlphaColor colour, kit::TextAlign horz) {
    auto& t = part<kit::Text>(parent, name, align);
    kit::TextSettings s = t.settings();
    s.font.size = size;
    s.fontColor = colour;
    s.horzAlign = horz;
    s.wordWrap = false;
    s.trimming = kit::TextTrimming::Character;
    t.textSettings().setSettings(s);
    return t;
}

kit::Rectangle& plainRect(kit::Control& parent, std::string_view name, Align align, kit::AlphaColor fill) {
    auto& r = part<kit::Rectangle>(parent, name, align);
    r.fill().setColor(fill);
    // With no stroke, only the fill is painted.
    r.stroke().setKind(static_cast<int>(kit::BrushKind::None));
    return r;
}

kit::Rectangle& framePart(kit::Control& parent) {
    // The frame lies over the whole card with a 2-wide blue outline and no fill, and starts
    // hidden.
    auto& frame = part<kit::Rectangle>(parent, kFrame, Align::Contents);
    frame.fill().setKind(static_cast<int>(kit::BrushKind::None));
    frame.stroke().setColor(kFrameBlue);
    frame.stroke().setThickness(2);
    frame.setVisible(false);
    return frame;
}

uKdSimpleImage::TKdSimpleImage& picturePart(kit::Control& parent) {
    auto& img = part<uKdSimpleImage::TKdSimpleImage>(parent, kImg, Align::Contents);
    img.setWrapMode(uKdSimpleImage::TkdImageWrapMode::StretchFit);
    return img;
}

// A card: the padded root and its dark back holding the picture.
std::unique_ptr<kit::Control> cardRoot() {
    auto root = std::make_unique<kit::Layout>();
    root->setName("background");
    root->padding().setInsets({kCardPadding, kCardPadding, kCardPadding, kCardPadding});
    return root;
}

kit::Rectangle& pictureBack(kit::Control& root) {
    // The back fills the root inside its padding of 4, and the picture, aligned Contents, is
    // stretched to fit the back.
    auto& back = plainRect(root, "cardBg", Align::Client, kCardBack);
    picturePart(back);
    return back;
}

// Small buttons in a row along the card's top; the Workshop list shows them.
void workshopButtons(kit::Control& card) {
    // The buttons are added directly rather than through part, so they keep their hit testing, but
    // each starts hidden; their names come from kWorkshopParts.
    auto& row = part<kit::Layout>(card, "buttonRow", Align::Top);
    row.setHeight(kButtonSize);
    row.setHitTestable(false);
    for (std::string_view name : kWorkshopParts) {
        auto& button = row.add(std::make_unique<kit::SpeedButton>());
        button.setName(name);
        button.setAlign(Align::Right);
        button.setWidth(kButtonSize);
        button.setVisible(false);
    }
}

std::unique_ptr<kit::Control> themeCard() {
    auto root = cardRoot();
    auto& back = pictureBack(*root);
    // A placeholder laid over the back with the text PREVIEW; the Workshop card makes the same
    // part without setting any text.
    auto& noPreview = textPart(back, kNoPreview, Align::Contents, 13, kHintText, kit::TextAlign::Center);
    noPreview.setText("PREVIEW");
    auto& strip = plainRect(back, kRectBg, Align::Bottom, kStrip);
    strip.setHeight(kStripHeight);
    strip.padding().setInsets({8, 0, 8, 0});
    textPart(strip, kText, Align::Client, 12, kTitle, kit::TextAlign::Leading);
    workshopButtons(back);
    auto& play = part<PlayMark>(back, kPlay, Align::Center);
    play.setSize({kPlaySize, kPlaySize});
    // Turned back to hit-testable, unlike the other parts made through part, and given a hand
    // cursor; it starts hidden.
    play.setHitTestable(true);
    play.setCursor(kit::Cursor::HandPoint);
    play.setVisible(false);
    framePart(*root);
    return root;
}

kit::SpeedButton& cardButton(kit::Control& row, std::string_view name, std::string_view glyph,
                             std::string_view letter) {
    // Card buttons are added directly, so they take clicks, and they show hints and a hand cursor,
    // each 24 wide at the right.
    auto& button = row.add(std::make_unique<kit::SpeedButton>());
    button.setName(name);
    button.setPictureOrText(glyph, letter);
    button.setAlign(Align::Right);
    button.setWidth(kButtonSize);
    button.setShowHint(true);
    button.setCursor(kit::Cursor::HandPoint);
    return button;
}

// The size, date and description over the picture, shown while the pointer is on the card.
void infoPart(kit::Control& back) {
    auto& panel = plainRect(back, "infoBg", Align::Contents, kInfoBack);
    // The insets are left, top, right and bottom: 8, 28, 8 and 32, so the text stays clear of the
    // 24-high button row and the 28-high strip, with 4 to spare.
    panel.padding().setInsets({8, kButtonSize + 4, 8, kStripHeight + 4});
    panel.setVisible(false);
    auto& info = textPart(panel, kInfo, Align::Client, 10, kTitle, kit::TextAlign::Leading);
    kit::TextSettings s = info.settings();
    // Unlike the other text parts, the info wraps and starts at the top.
    s.wordWrap = true;
    s.vertAlign = kit::TextAlign::Leading;
    info.textSettings().setSettings(s);
}

std::unique_ptr<kit::Control> workshopCard() {
    auto root = cardRoot();
    auto& back = pictureBack(*root);
    textPart(back, kNoPreview, Align::Contents, 13, kHintText, kit::TextAlign::Center);
    infoPart(back);
    auto& strip = plainRect(back, kRectBg, Align::Bottom, kStrip);
    strip.setHeight(kStripHeight);
    strip.padding().setInsets({8, 2, 2, 2});
    cardButton(strip, kDownload, Glyph::kDownload, "v");
    // Shares the right end of the strip with the download button and starts hidden.
    auto& check = part<CheckMark>(strip, kSubscribed, Align::Right);
    check.setWidth(kButtonSize);
    check.setVisible(false);
    textPart(strip, kText, Align::Client, 12, kTitle, kit::TextAlign::Leading);
    auto& row = part<kit::Layout>(back, "buttonRow", Align::Top);
    row.setHeight(kButtonSize);
    cardButton(row, kComment, Glyph::kComment, "C");
    cardButton(row, kPreview, Glyph::kPreview, "P");
    cardButton(row, kLink, Glyph::kLink, "L");
    cardButton(row, kLike, Glyph::kLike, "+");
    auto& play = part<PlayMark>(back, kPlay, Align::Center);
    play.setSize({kPlaySize, kPlaySize});
    play.setVisible(false); // Workshop items are not played from here
    framePart(*root);
    return root;
}

std::unique_ptr<kit::Control> monitorCard() {
    auto root = cardRoot();
    auto& back = pictureBack(*root);
    auto& strip = plainRect(back, kRectBg, Align::Bottom, kStrip);
    strip.setHeight(kStripHeight);
    strip.padding().setInsets({8, 0, 4, 0});
    strip.setVisible(false); // shown under a wallpaper's title
    // The clear button is added directly, so it keeps its hit testing.
    auto& clear = strip.add(std::make_unique<kit::SpeedButton>());
    clear.setName(kClear);
    clear.setPictureOrText(Glyph::kClose, "x");
    clear.setHint("Remove Wallpaper");
    clear.setShowHint(true);
    clear.setAlign(Align::Right);
    clear.setWidth(kButtonSize);
    textPart(strip, kText, Align::Client, 12, kTitle, kit::TextAlign::Leading);
    // A 30-wide ring centred on the back, with a number inside it.
    auto& ring = part<kit::Circle>(back, kCircle, Align::Center);
    ring.setSize({kRingSize, kRingSize});
    ring.fill().setColor(kStrip);
    ring.stroke().setColor(kRing);
    ring.stroke().setThickness(2);
    textPart(ring, kNumber, Align::Contents, 14, kTitle, kit::TextAlign::Center);
    framePart(*root);
    return root;
}

std::unique_ptr<kit::Control> uploadCard() {
    auto root = cardRoot();
    auto& back = pictureBack(*root);
    auto& strip = plainRect(back, kRectBg, Align::Bottom, kStrip);
    // The strip is 56 high: inside padding of 2 above and below, the title takes 20, the progress
    // bar 4, and the detail the remaining 28.
    strip.setHeight(kStripHeight * 2);
    strip.padding().setInsets({8, 2, 8, 2});
    textPart(strip, kText, Align::Top, 12, kTitle, kit::TextAlign::Leading).setHeight(kStripHeight - 8);
    part<kit::ProgressBar>(strip, kPercent, Align::Top).setHeight(4);
    textPart(strip, kDetail, Align::Client, 10, kHintText, kit::TextAlign::Leading);
    // A blue disc centred on the back, hidden until shown.
    auto& busy = part<kit::Ellipse>(back, kBusy, Align::Center);
    busy.setSize({kRingSize, kRingSize});
    busy.fill().setColor(kFrameBlue);
    busy.setVisible(false);
    framePart(*root);
    return root;
}

// A package mark, the title with its state text under it and the close button, the progress
// along the bottom.
std::unique_ptr<kit::Control> downloadRow() {
    // Unlike the cards, the row has no picture and no frame; its root is padded by 2.
    auto root = std::make_unique<kit::Layout>();
    root->setName("background");
    root->padding().setInsets({2, 2, 2, 2});
    auto& back = plainRect(*root, "rowBg", Align::Client, kCardBack);
    back.padding().setInsets({6, 4, 4, 4});
    auto& mark = part<kit::Rectangle>(back, "icon", Align::Left);
    mark.setWidth(kButtonSize);
    // The package mark is 24 wide, kept 6 away from the text and 8 away from the row's top and
    // bottom.
    mark.margins().setInsets({0, 8, 6, 8});
    mark.fill().setColor(kFrameBlue);
    mark.stroke().setKind(static_cast<int>(kit::BrushKind::None));
    auto& close = back.add(std::make_unique<kit::SpeedButton>());
    close.setName(kClose);
    close.setPictureOrText(Glyph::kClose, "x");
    close.setAlign(Align::Right);
    close.setWidth(kButtonSize);
    close.setCursor(kit::Cursor::HandPoint);
    // The 4-high progress bar runs along the bottom, the 20-high title along the top, and the
    // detail fills the space between them.
    part<kit::ProgressBar>(back, kPercent, Align::Bottom).setHeight(4);
    textPart(back, kText, Align::Top, 12, kTitle, kit::TextAlign::Leading).setHeight(kStripHeight - 8);
    textPart(back, kDetail, Align::Client, 10, kHintText, kit::TextAlign::Leading);
    return root;
}

kit::StyleRegistry makeRegistry() {
    // Each style name is paired with its builder, and every builder returns a new tree.
    kit::StyleRegistry styles;
    styles.add(kThemeCardStyle, themeCard);
    styles.add(kMonitorCardStyle, monitorCard);
    styles.add(kWorkshopCardStyle, workshopCard);
    styles.add(kUploadCardStyle, uploadCard);
    styles.add(kDownloadRowStyle, downloadRow);
    return styles;
}

} // namespace

const kit::StyleRegistry& Registry() {
    // A function-local static, built once on the first call; later calls return the same registry.
    static const kit::StyleRegistry styles = makeRegistry();
    return styles;
}

} // namespace ManagerStyles
