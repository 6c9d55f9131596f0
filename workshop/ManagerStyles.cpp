/*
 * Builds the control trees for the manager's list-item looks and registers one factory per style
 * name in a registry. Each factory makes a fresh tree on every call, so every item gets its own
 * controls. Cards share a padded root, a dark back holding the stretched picture, and a hidden
 * blue selection frame. Forms find the parts afterwards by the names declared in the header, so a
 * part's name must stay in step with the constants there. Registry builds the table once and hands
 * out the same one from then on.
 */
#include "workshop/ManagerStyles.h"

#include "kit/gfx/Canvas.h"
#include "kit/gfx/Path.h"
#include "kit/widgets/Ellipse.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/ProgressBar.h"
#include "kit/widgets/Rectangle.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/Text.h"
#include "kit/widgets/WidgetPaint.h"
#include "shared/uKdSimpleImage.h"

#include <memory>

namespace ManagerStyles {

namespace {

using kit::Align;
using kit::MakeColor;

// The item colours; kStrip also fills the monitor ring, and kPlayMark draws both the play triangle
// and the check tick.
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

// These sizes feed each other: the info panel pads by kButtonSize + 4 and kStripHeight + 4, and
// the upload title line is kStripHeight - 8.
constexpr float kCardPadding = 4;
constexpr float kStripHeight = 28;
constexpr float kPlaySize = 48;
constexpr float kButtonSize = 24;
constexpr float kDownloadTitleHeight = 16;
constexpr float kDownloadMarkSize = 12;
constexpr float kRingSize = 30;

// The play picture: a dark disc with a white triangle, clicked to apply the theme.
class PlayMark final : public kit::Control {
protected:
    // The triangle's points are fractions of the control's size, so it scales with it; at 48x48
    // they come to (18.24, 13.44), (35.52, 24) and (18.24, 34.56).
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
    // The tick is stroked, 2 wide with round ends and joins, rather than filled; at 24x24 its
    // points are (6.48, 12.48), (10.56, 16.56) and (17.76, 7.92).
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

// Every text part is a single line that trims by character and is never hit-tested. Only the
// callers that need it, such as the info panel, turn wrapping back on afterwards.
kit::Text& textPart(kit::Control& parent, std::string_view name, Align align, float size,
                    kit::AlphaColor colour, kit::TextAlign horz) {
    auto& t = parent.addPlaced<kit::Text>({.name = name, .align = align, .hitTestable = false});
    t.textSettings().change([&](kit::TextSettings& s) {
        s.font.size = size;
        s.fontColor = colour;
        s.horzAlign = horz;
        s.wordWrap = false;
        s.trimming = kit::TextTrimming::Character;
    });
    return t;
}

// A filled rectangle with no outline, used for backs and strips.
kit::Rectangle& plainRect(kit::Control& parent, std::string_view name, Align align, kit::AlphaColor fill) {
    auto& r = parent.addPlaced<kit::Rectangle>({.name = name, .align = align, .hitTestable = false});
    r.fill().setColor(fill);
    r.stroke().setKind(kit::BrushKind::None);
    return r;
}

// Only the blue outline draws, since the fill is none. The frame starts hidden until a form shows
// it through kFrame for the selected item.
kit::Rectangle& framePart(kit::Control& parent) {
    auto& frame =
        parent.addPlaced<kit::Rectangle>({.name = kFrame, .align = Align::Contents, .hitTestable = false});
    frame.fill().setKind(kit::BrushKind::None);
    frame.stroke().setColor(kFrameBlue);
    frame.stroke().setThickness(2);
    frame.setVisible(false);
    return frame;
}

// StretchFit sizes the thumbnail to the whole back.
uKdSimpleImage::TKdSimpleImage& picturePart(kit::Control& parent) {
    auto& img = parent.addPlaced<uKdSimpleImage::TKdSimpleImage>(
        {.name = kImg, .align = Align::Contents, .hitTestable = false});
    img.setWrapMode(uKdSimpleImage::TkdImageWrapMode::StretchFit);
    return img;
}

// A card: the padded root and its dark back holding the picture.
std::unique_ptr<kit::Control> cardRoot() {
    // The 4-unit padding on every side leaves the gap between neighbouring cards.
    auto root = std::make_unique<kit::Layout>();
    root->setName("background");
    root->padding().setInsets({kCardPadding, kCardPadding, kCardPadding, kCardPadding});
    return root;
}

kit::Rectangle& pictureBack(kit::Control& root) {
    auto& back = plainRect(root, "cardBg", Align::Client, kCardBack);
    picturePart(back);
    return back;
}

// Small buttons in a row along the card's top; the Workshop list shows them.
void workshopButtons(kit::Control& card) {
    // The five kWorkshopParts buttons are created hidden and right-aligned, so the theme card has
    // the parts that forms address by name.
    auto& row = card.addPlaced<kit::Layout>(
        {.name = "buttonRow", .align = Align::Top, .size = {0, kButtonSize}, .hitTestable = false});
    for (std::string_view name : kWorkshopParts)
        row.addPlaced<kit::SpeedButton>({.name = name, .align = Align::Right, .size = {kButtonSize, 0}})
            .setVisible(false);
}

std::unique_ptr<kit::Control> themeCard() {
    auto root = cardRoot();
    auto& back = pictureBack(*root);
    // Only the theme card puts "PREVIEW" in this text; the Workshop card's copy is left without
    // text.
    auto& noPreview = textPart(back, kNoPreview, Align::Contents, 13, kHintText, kit::TextAlign::Center);
    noPreview.setText("PREVIEW");
    auto& strip = plainRect(back, kRectBg, Align::Bottom, kStrip);
    strip.setHeight(kStripHeight);
    strip.padding().setInsets({8, 0, 8, 0});
    textPart(strip, kText, Align::Client, 12, kTitle, kit::TextAlign::Leading);
    workshopButtons(back);
    auto& play =
        back.addPlaced<PlayMark>({.name = kPlay, .align = Align::Center, .size = {kPlaySize, kPlaySize}});
    // The play mark is the theme card's only pointer-facing part here: it gets a hand cursor and,
    // unlike the Workshop card's, stays hit-testable.
    play.setCursor(kit::Cursor::HandPoint);
    play.setVisible(false);
    framePart(*root);
    return root;
}

kit::SpeedButton& cardButton(kit::Control& row, std::string_view name, std::string_view glyph,
                             std::string_view letter) {
    auto& button =
        row.addPlaced<kit::SpeedButton>({.name = name, .align = Align::Right, .size = {kButtonSize, 0}});
    button.setPictureOrText(glyph, letter);
    button.setShowHint(true);
    button.setCursor(kit::Cursor::HandPoint);
    return button;
}

// The size, date and description over the picture, shown while the pointer is on the card.
void infoPart(kit::Control& back) {
    auto& panel = plainRect(back, "infoBg", Align::Contents, kInfoBack);
    // The padding keeps the info text out from under the button row (24 + 4 = 28 at the top) and
    // the title strip (28 + 4 = 32 at the bottom).
    panel.padding().setInsets({8, kButtonSize + 4, 8, kStripHeight + 4});
    panel.setVisible(false);
    auto& info = textPart(panel, kInfo, Align::Client, 10, kTitle, kit::TextAlign::Leading);
    info.textSettings().change([](kit::TextSettings& s) {
        s.wordWrap = true;
        s.vertAlign = kit::TextAlign::Leading;
    });
}

std::unique_ptr<kit::Control> workshopCard() {
    auto root = cardRoot();
    auto& back = pictureBack(*root);
    textPart(back, kNoPreview, Align::Contents, 13, kHintText, kit::TextAlign::Center);
    infoPart(back);
    auto& strip = plainRect(back, kRectBg, Align::Bottom, kStrip);
    strip.setHeight(kStripHeight);
    strip.padding().setInsets({8, 2, 2, 2});
    // The download button and the subscribed mark are both right-aligned in the strip, and the
    // title takes the space left of them.
    cardButton(strip, kDownload, Glyph::kDownload, "v");
    auto& check = strip.addPlaced<CheckMark>(
        {.name = kSubscribed, .align = Align::Right, .size = {kButtonSize, 0}, .hitTestable = false});
    check.setVisible(false);
    textPart(strip, kText, Align::Client, 12, kTitle, kit::TextAlign::Leading);
    auto& row = back.addPlaced<kit::Layout>(
        {.name = "buttonRow", .align = Align::Top, .size = {0, kButtonSize}, .hitTestable = false});
    cardButton(row, kComment, Glyph::kComment, "C");
    cardButton(row, kPreview, Glyph::kPreview, "P");
    cardButton(row, kLink, Glyph::kLink, "L");
    cardButton(row, kLike, Glyph::kLike, "+");
    auto& play = back.addPlaced<PlayMark>(
        {.name = kPlay, .align = Align::Center, .size = {kPlaySize, kPlaySize}, .hitTestable = false});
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
    auto& clear =
        strip.addPlaced<kit::SpeedButton>({.name = kClear, .align = Align::Right, .size = {kButtonSize, 0}});
    clear.setPictureOrText(Glyph::kClose, "x");
    clear.setHint("Remove Wallpaper");
    clear.setShowHint(true);
    textPart(strip, kText, Align::Client, 12, kTitle, kit::TextAlign::Leading);
    auto& ring = back.addPlaced<kit::Circle>(
        {.name = kCircle, .align = Align::Center, .size = {kRingSize, kRingSize}, .hitTestable = false});
    // The ring is the translucent strip colour with a white outline, and the monitor's number is
    // centred inside it.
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
    // The doubled strip is 56 high. The title takes 20 of it (28 - 8), the bar takes 4, and the
    // state text fills what is left.
    strip.setHeight(kStripHeight * 2);
    strip.padding().setInsets({8, 2, 8, 2});
    textPart(strip, kText, Align::Top, 12, kTitle, kit::TextAlign::Leading).setHeight(kStripHeight - 8);
    strip.addPlaced<kit::ProgressBar>(
        {.name = kPercent, .align = Align::Top, .size = {0, 4}, .hitTestable = false});
    textPart(strip, kDetail, Align::Client, 10, kHintText, kit::TextAlign::Leading);
    auto& busy = back.addPlaced<kit::Ellipse>(
        {.name = kBusy, .align = Align::Center, .size = {kRingSize, kRingSize}, .hitTestable = false});
    // The busy mark is a plain blue disc, hidden until a row is worked on.
    busy.fill().setColor(kFrameBlue);
    busy.setVisible(false);
    framePart(*root);
    return root;
}

// The title line (a package mark, the title, the close button), the state text under it across
// the whole row, the progress along the bottom: the row is narrow, and an error's text needs the
// width; nothing covers the bar's ends.
std::unique_ptr<kit::Control> downloadRow() {
    // The download row has no picture, frame or card padding, only a 2-unit inset, because it is a
    // narrow list row and not a card.
    auto root = std::make_unique<kit::Layout>();
    root->setName("background");
    root->padding().setInsets({2, 2, 2, 2});
    auto& back = plainRect(*root, "rowBg", Align::Client, kCardBack);
    back.padding().setInsets({6, 4, 4, 4});
    auto& titleLine = back.addPlaced<kit::Layout>(
        {.name = "titleLine", .align = Align::Top, .size = {0, kDownloadTitleHeight}});
    auto& mark = titleLine.addPlaced<kit::Rectangle>({.name = "icon",
                                                      .align = Align::Left,
                                                      .size = {kDownloadMarkSize, 0},
                                                      .margins = {0, 2, 6, 2},
                                                      .hitTestable = false});
    mark.fill().setColor(kFrameBlue);
    mark.stroke().setKind(kit::BrushKind::None);
    auto& close =
        titleLine.addPlaced<kit::SpeedButton>({.name = kClose, .align = Align::Right, .size = {kButtonSize, 0}});
    close.setPictureOrText(Glyph::kClose, "x");
    close.setCursor(kit::Cursor::HandPoint);
    textPart(titleLine, kText, Align::Client, 12, kTitle, kit::TextAlign::Leading);
    // The bar is docked to the bottom and the state text takes the client area, so the text sits
    // between the title line and the bar.
    back.addPlaced<kit::ProgressBar>(
        {.name = kPercent, .align = Align::Bottom, .size = {0, 4}, .hitTestable = false});
    // Small enough for an error's whole text ("Error:Download Failed (HTTP 404)") in the row.
    textPart(back, kDetail, Align::Client, 9, kHintText, kit::TextAlign::Leading);
    return root;
}

// The theme and asset styles share one factory. Any difference in card shape is not set by these
// trees.
kit::StyleRegistry makeRegistry() {
    kit::StyleRegistry styles;
    styles.add(kThemeCardStyle, themeCard);
    styles.add(kAssetCardStyle, themeCard);
    styles.add(kMonitorCardStyle, monitorCard);
    styles.add(kWorkshopCardStyle, workshopCard);
    styles.add(kUploadCardStyle, uploadCard);
    styles.add(kDownloadRowStyle, downloadRow);
    return styles;
}

} // namespace

// The function-local static is built on the first call, once, even if threads race, and the
// reference stays valid for the rest of the program.
const kit::StyleRegistry& Registry() {
    static const kit::StyleRegistry styles = makeRegistry();
    return styles;
}

} // namespace ManagerStyles
