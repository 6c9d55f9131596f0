/*
 * Builds and runs the designer's central area. build adds a client-aligned layout, hidden at
 * first, with a grid painter and a resize hook, plus a centred loading label; showLoaded swaps
 * which of the two shows. The resize hook posts the owner's renderer-host adjustment to the form's
 * dispatcher. placeFor sets the side gap, rect reports the area in form coordinates, and setReady
 * enables or disables it. build must run before the other members, since they dereference the
 * control pointers it sets.
 */
#include "designer/TessaryDesignArea.h"

#include "designer/TessaryForm.h"
#include "kit/gfx/Canvas.h"
#include "kit/time/Dispatcher.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "shared/KLang.h"

namespace Tessary {

namespace {

// The gap in dips between the area and the panel that shares its side.
constexpr float kCentreMargin = 6;

// The design area's grid behind the renderer: lines every kGridSpacing from the centre outwards,
// the two centre lines 2 wide in the full grey, the others 1 wide and dimmed to 40 %.
void PaintDesignGrid(kit::Canvas& canvas, const kit::RectF& area) {
    constexpr float kGridSpacing = 10;
    constexpr float kDimmed = 0.4f;
    const kit::AlphaColor grey = kit::MakeColor(80, 80, 80);
    kit::Stroke minor;
    minor.brush.color = grey;
    kit::Stroke centre = minor;
    centre.thickness = 2;
    const float cx = (area.left + area.right) / 2;
    const float cy = (area.top + area.bottom) / 2;
    // Steps outwards while either centre still has room on its low side. With left 0, right 100,
    // top 0, bottom 40, the centre is 50,20 and d runs 10 to 50. Each vertical pair fits, while
    // the horizontal pairs stop drawing after d = 20.
    for (float d = kGridSpacing; cx - d >= area.left || cy - d >= area.top; d += kGridSpacing) {
        for (const float x : {cx - d, cx + d})
            if (x >= area.left && x <= area.right)
                canvas.drawLine({x, area.top}, {x, area.bottom}, minor, kDimmed);
        for (const float y : {cy - d, cy + d})
            if (y >= area.top && y <= area.bottom)
                canvas.drawLine({area.left, y}, {area.right, y}, minor, kDimmed);
    }
    // The centre lines are drawn last at full opacity, so they sit on top of the dimmed lines.
    canvas.drawLine({cx, area.top}, {cx, area.bottom}, centre, 1);
    canvas.drawLine({area.left, cy}, {area.right, cy}, centre, 1);
}

} // namespace

TessaryDesignArea::TessaryDesignArea(TessaryForm& owner) : m_owner(owner) {}

void TessaryDesignArea::build(kit::Control& root) {
    m_layDesign = &root.addPlaced<kit::Layout>({.name = "layDesign", .align = kit::Align::Client});
    m_layDesign->setVisible(false);
    // A splitter's drag or the window's resize: the renderer host follows once the layout is done.
    m_layDesign->onResized = [this](kit::Control&) {
        kit::Form& form = m_owner.form;
        // The adjustment is posted rather than called, so it runs after the layout pass has set
        // the area's new size.
        form.services().dispatcher.post(form.token(), [this] { m_owner.actions.AdjustDeisgnFm(); });
    };
    m_layDesign->onPaint = [](kit::Control& area, kit::Canvas& canvas, const kit::RectF&) {
        PaintDesignGrid(canvas, area.localRect());
    };
    m_lbLoading = &root.addPlaced<kit::Label>({.name = "lbLoading",
                                               .align = kit::Align::Center,
                                               .size = {200, 30},
                                               .text = KLang::lang("Loading...")});
}

void TessaryDesignArea::showLoaded() {
    m_layDesign->setVisible(true);
    m_lbLoading->setVisible(false);
}

void TessaryDesignArea::placeFor(PanelLayout style) {
    // All panels on the right puts the gap in the first inset, all on the left puts it in the
    // third, and any other layout gets none.
    m_layDesign->margins().setInsets({style == PanelLayout::AllRight ? kCentreMargin : 0, 0,
                                      style == PanelLayout::AllLeft ? kCentreMargin : 0, 0});
}

kit::RectF TessaryDesignArea::rect() const {
    const kit::Control& area = *m_layDesign;
    // The origin mapped to absolute coordinates is the top-left corner; the width and height are
    // then added to it.
    const kit::PointF topLeft = area.localToAbsolute({0, 0});
    return {topLeft.x, topLeft.y, topLeft.x + area.width(), topLeft.y + area.height()};
}

void TessaryDesignArea::setReady(bool ready) {
    m_layDesign->setEnabled(ready);
}

} // namespace Tessary
