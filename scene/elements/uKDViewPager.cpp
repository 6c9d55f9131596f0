/*
 * Lays out pages side by side on a clipped strip that stands at -PageIndex x width, and turns
 * pages by moving that strip. ScrollToPage either sets the strip's X or drives a reusable float
 * animation on it. Mouse handlers on the strip make a left drag move the strip live; on release,
 * SwipeDecision turns to the next page, turns to the previous page, or slides back. Drag moves
 * pause the runtime's animation thread, and EndDrag and every ScrollToPage unpause it, so each way
 * out of a drag passes through one of them. Icons show their icon file's picture, else the shell's
 * picture of their path, and open that path when clicked.
 */
#include "scene/elements/uKDViewPager.h"

#include "scene/runtime/KTimer.h"
#include "scene/runtime/SceneRuntime.h"
#include "scene/sources/SysProbes.h"
#include "shared/PictureFile.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace uKDViewPager {

namespace {

// The icon's square side; the caption takes a 30-high band at the bottom and the picture is
// client-aligned over the rest.
constexpr int kIconSide = 100;
// Pixel size asked of the shell pictures for an icon's fallback picture.
constexpr int kShellPictureSize = 128;

} // namespace

// ---- TkdPage

TkdPage::TkdPage(TkdViewPager& pager) : m_pager(&pager) {
    // A page stretches any picture over itself, is not a hit target itself, and does not clip
    // children that reach past its edges.
    setWrapMode(uKdSimpleImage::TkdImageWrapMode::StretchFit);
    setHitTestable(false);
    setLocked(true);
    setClipChildren(false);
    setColor(0);
}

// Publishes only the read-only ViewPager link; the rest of the table comes through
// TKdSimpleImage's class info.
const kit::meta::ClassInfo& TkdPage::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        object<&TkdPage::ViewPager>("ViewPager"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TkdPage", &TKdSimpleImage::staticClass, props};
    return info;
}

// ---- TKdIcon

TKdIcon::TKdIcon(scene::SceneRuntime& runtime, const RKdIcon& record)
    : m_system(SysProbes::SystemOf(runtime)),
      m_shellPictures(runtime.shellPictures),
      m_title(record.title),
      m_path(record.path),
      m_icon(record.icon),
      m_dir(record.dir),
      m_desc(record.desc),
      m_showCmd(static_cast<int>(record.showcmd)),
      m_page(static_cast<int>(record.page)),
      m_idx(static_cast<int>(record.idx)),
      m_radius(record.radius) {
    // The icon itself takes no hits; clicks reach the picture child, which carries the hand cursor
    // and the click handler.
    setSize({kIconSide, kIconSide});
    setHitTestable(false);

    auto title = std::make_unique<kit::Text>();
    title->setAlign(kit::Align::Bottom);
    title->setHeight(30);
    title->margins().setInsets({0, 10, 0, 0});
    title->textSettings().change([](kit::TextSettings& s) {
        s.horzAlign = kit::TextAlign::Center;
        s.vertAlign = kit::TextAlign::Leading;
        s.fontColor = kit::MakeColor(255, 255, 255);
        s.font.size = 12;
    });
    title->setHitTestable(false);
    title->setText(m_title);
    // The tree owns the caption after add; m_txtTitle is only a view of it.
    m_txtTitle = &add(std::move(title));

    auto picture = std::make_unique<uKdSimpleImage::TKdSimpleImage>();
    picture->setAlign(kit::Align::Client);
    picture->setWrapMode(uKdSimpleImage::TkdImageWrapMode::FitMax);
    picture->setCursor(kit::Cursor::HandPoint);
    picture->setTagObject(this);
    // Run reads the fields at click time, so setters called after construction take effect on the
    // next click.
    picture->onClick = [this](kit::Control&) { Run(); };
    m_imgIcon = &add(std::move(picture));
    // Must come after m_imgIcon is set, since UpdateIconImg writes through it.
    UpdateIconImg();
}

// Two published names are capitalised (Radius, DisplayPreview), unlike their accessors; scripts
// must use these exact strings.
const kit::meta::ClassInfo& TKdIcon::staticClass() noexcept {
    using namespace kit::meta;
    using C = TKdIcon;
    static constexpr PropInfo props[] = {
        prop<&C::title, &C::setTitle>("title"),
        prop<&C::arg, &C::setArg>("arg"),
        prop<&C::path, &C::setPath>("path"),
        prop<&C::icon, &C::setIcon>("icon"),
        prop<&C::dir, &C::setDir>("dir"),
        prop<&C::desc, &C::setDesc>("desc"),
        prop<&C::hotkey, &C::setHotkey>("hotkey"),
        prop<&C::showCmd, &C::setShowCmd>("showCmd"),
        prop<&C::page, &C::setPage>("page"),
        prop<&C::idx, &C::setIdx>("idx"),
        prop<&C::radius, &C::setRadius>("Radius"),
        prop<&C::isDisplayPreview, &C::setDisplayPreview>("DisplayPreview"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKdIcon", &kit::Control::staticClass, props};
    return info;
}

void TKdIcon::setDisplayPreview(bool value) {
    // Refreshes at once because the flag decides whether the shell picture is asked for as a
    // thumbnail or as an icon.
    m_displayPreview = value;
    UpdateIconImg();
}

void TKdIcon::Run() {
    m_system.actions.OpenShortcutThread(m_path, m_arg, m_dir, m_showCmd);
}

std::optional<kit::Bitmap> TKdIcon::ShellPicture() const {
    // No path or no shell pictures means no fallback picture.
    if (m_path.empty() || !m_shellPictures)
        return std::nullopt;
    const auto kind = m_displayPreview ? scene::ShellPictureKind::Thumbnail : scene::ShellPictureKind::Icon;
    return m_shellPictures->Picture(m_path, kShellPictureSize, kind);
}

void TKdIcon::UpdateIconImg() {
    // GetIconFullpath returns the name unchanged, so the icon field is loaded as a path as it
    // stands.
    m_iconPath = GetIconFullpath(m_icon);
    std::optional<kit::Bitmap> own = PictureFile::LoadPicture(uKdSimpleImage::ProgramImageCodec(), m_iconPath);
    // A file that loads as an empty bitmap counts as missing and falls through to the shell
    // picture; if that also gives nothing, an empty bitmap replaces any earlier picture.
    if (own && !own->isEmpty())
        m_imgIcon->setBitmap(std::move(*own));
    else if (std::optional<kit::Bitmap> shell = ShellPicture())
        m_imgIcon->setBitmap(std::move(*shell));
    else
        m_imgIcon->setBitmap({});
}

// ---- TkdViewPager

// The owner is the scene's container; the pages and icons ask nothing of it.
TkdViewPager::TkdViewPager(scene::SceneRuntime& runtime, kit::meta::Object*) : m_runtime(runtime) {
    setClipChildren(true);
    auto bg = std::make_unique<kit::Control>();
    bg->setName("Bg");
    bg->setClipChildren(true);
    // m_bg must be set before ResetBgMouseEvent and AddPage, which both use it.
    m_bg = &add(std::move(bg));
    ResetBgMouseEvent(true);
    // Neither DelPage nor Clear removes the last page, so from here on PageCount stays at least 1.
    AddPage(-1);
}

TkdViewPager::~TkdViewPager() {
    // A pager freed in the middle of a drag must not leave the scene's timers paused; and the
    // strip, freed after this body, must not call back into it.
    EndDrag();
    DetachBgHandlers();
    if (scAni)
        scAni->onFinish = nullptr;
}

const kit::meta::ClassInfo& TkdViewPager::staticClass() noexcept {
    using namespace kit::meta;
    using C = TkdViewPager;
    static constexpr PropInfo props[] = {
        prop<&C::PageIndex, &C::SetPageIndex>("PageIndex"),
        prop<&C::PageCount>("PageCount"),
        object<&C::ActivePage>("ActivePage"),
        prop<&C::IsAnimateSwitchPage, &C::SetIsAnimateSwitchPage>("IsAnimateSwitchPage"),
        prop<&C::IsPageScroll, &C::SetIsPageScroll>("IsPageScroll"),
        prop<&C::IsEditMode, &C::SetIsEditMode>("IsEditMode"),
        prop<&C::IsCanDragOnePage, &C::SetIsCanDragOnePage>("IsCanDragOnePage"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TkdViewPager", &kit::Control::staticClass, props};
    return info;
}

// ---- pages

TkdPage* TkdViewPager::ActivePage() const {
    // With at least one page and the index clamped, this returns nullptr only for an index out of
    // range.
    return FPageIndex >= 0 && FPageIndex < PageCount() ? FPages[static_cast<std::size_t>(FPageIndex)] : nullptr;
}

void TkdViewPager::SetActivePage(TkdPage* page) {
    const auto found = std::find(FPages.begin(), FPages.end(), page);
    if (found != FPages.end())
        SetPageIndex(static_cast<int>(found - FPages.begin()));
}

void TkdViewPager::SetPageIndex(int index) {
    // max(..., 0) keeps the clamp's upper bound valid with no pages; e.g. 7 with 3 pages becomes
    // 2.
    index = std::clamp(index, 0, std::max(PageCount() - 1, 0));
    if (index != FPageIndex)
        ScrollToPage(index, true);
}

TkdPage* TkdViewPager::AddPage(int index) {
    // Accepted indexes run from -1 to count - 1; appending needs -1, since count itself is
    // rejected.
    if (index < -1 || index > PageCount() - 1)
        return nullptr;
    // Computed before the push. An append to existing pages only widens the strip and places the
    // new page at its end (width 400, two pages: strip 1200 wide, page at 800); a first page or an
    // insert shifts later pages, so it goes through AdjustSize.
    const bool appendToPages = index == -1 && !FPages.empty();
    // Positions follow FPages order, not the strip's child order.
    TkdPage& page = m_bg->add(std::make_unique<TkdPage>(*this)); // at the front
    if (index == -1)
        FPages.push_back(&page);
    else
        FPages.insert(FPages.begin() + index, &page);
    if (appendToPages) {
        m_bg->setWidth(width() * static_cast<float>(PageCount()));
        page.setBounds(width() * static_cast<float>(PageCount() - 1), 0, width(), height());
    } else {
        AdjustSize();
    }
    return &page;
}

void TkdViewPager::DelPage(int index) {
    if (index < 0 || index >= PageCount())
        return;
    TkdPage& page = *FPages[static_cast<std::size_t>(index)];
    // Keeping the single page means the pager is never left without one.
    if (PageCount() == 1) {
        DeleteChildren(page);
        return;
    }
    // AdjustSize does nothing while a scroll runs, so the scroll is stopped before the strip is
    // laid out again.
    StopScroll();
    FPages.erase(FPages.begin() + index);
    m_bg->remove(page); // frees it
    // Example: three pages on index 2, page 2 deleted, index becomes 1. Deleting a page before the
    // current one keeps the index, so the following page now shows.
    FPageIndex = std::min(FPageIndex, PageCount() - 1);
    AdjustSize();
}

void TkdViewPager::DelPage(TkdPage& page) {
    const auto found = std::find(FPages.begin(), FPages.end(), &page);
    if (found != FPages.end())
        DelPage(static_cast<int>(found - FPages.begin()));
}

void TkdViewPager::Clear() {
    StopScroll();
    m_iconList.clear();
    // Pages are removed last-first until only the first remains.
    while (FPages.size() > 1) {
        TkdPage& last = *FPages.back();
        FPages.pop_back();
        m_bg->remove(last);
    }
    if (!FPages.empty())
        DeleteChildren(*FPages.front());
    // The strip stands at -PageIndex x Width: a kept index would show an empty stretch.
    FPageIndex = 0;
    AdjustSize();
}

void TkdViewPager::DeleteChildren(kit::Control& page) {
    // Children are removed last-first until none remain.
    while (!page.children().empty())
        page.remove(*page.children().back());
}

void TkdViewPager::MovePage(int curIndex, int newIndex) {
    if (curIndex < 0 || curIndex >= PageCount() || newIndex < 0 || newIndex >= PageCount())
        return;
    TkdPage* page = FPages[static_cast<std::size_t>(curIndex)];
    FPages.erase(FPages.begin() + curIndex);
    // FPageIndex is kept, so the same index may now show a different page.
    FPages.insert(FPages.begin() + newIndex, page);
    // Stopped first for the same reason as in DelPage: a running scroll would make AdjustSize do
    // nothing.
    StopScroll();
    AdjustSize();
    repaint();
}

TkdPage* TkdViewPager::GetFirstPage() {
    if (FPages.empty())
        return AddPage(-1);
    return FPages.front();
}

void TkdViewPager::NextPage() {
    // Example: three pages on index 2 wrap to 0.
    SetPageIndex(FPageIndex >= PageCount() - 1 ? 0 : FPageIndex + 1);
}

void TkdViewPager::PrevPage() {
    // With no pages, -1 is clamped to 0 by SetPageIndex.
    SetPageIndex(FPageIndex <= 0 ? PageCount() - 1 : FPageIndex - 1);
}

void TkdViewPager::AdjustSize() {
    if (!m_bg || isScrolling()) // no strip yet while it is being added
        return;
    const float w = width();
    const float h = height();
    // Example: width 400, index 2, three pages: strip at -800 and 1200 wide, pages at 0, 400 and
    // 800.
    m_bg->setBounds(-static_cast<float>(FPageIndex) * w, 0, w * static_cast<float>(PageCount()), h);
    for (std::size_t i = 0; i < FPages.size(); ++i)
        FPages[i]->setBounds(w * static_cast<float>(i), 0, w, h);
}

void TkdViewPager::resized() {
    AdjustSize();
    Control::resized();
}

// ---- scrolling

void TkdViewPager::ScrollToPage(int index, bool animate) {
    // Example: index 1 at width 400 gives a target of -400.
    index = std::clamp(index, 0, std::max(PageCount() - 1, 0));
    const float target = -static_cast<float>(index) * width();
    // An exact float match: a drag released where it started, or a press that never dragged, lands
    // here.
    if (m_bg->x() == target) {
        // Already there: a scroll on its way elsewhere ends here, and a drag that came back to
        // where it began lets the timers run again.
        StopScroll();
        FPageIndex = index;
        ResumeTimers();
        return;
    }
    StopScroll();
    // With page scroll or animation off, or animate false, the strip jumps.
    if (!IsPageScroll() || !IsAnimateSwitchPage() || !animate) {
        m_bg->setX(target);
    } else {
        // Made once and reused. It starts from the strip's current X, so a scroll stopped midway
        // or a released drag carries on from where the strip stands.
        if (!scAni) {
            scAni = &m_bg->addAnimation(
                std::make_unique<kit::FloatAnimation>(m_runtime.animations, *m_bg, m_bg->token(), "Position.X"));
            scAni->setDuration(kScrollSeconds);
            scAni->setAnimationType(kit::AnimationType::Out);
            scAni->setInterpolation(kit::Interpolation::Exponential);
            scAni->setStartFromCurrent(true);
            // Unpauses again when the scroll finishes.
            scAni->onFinish = [this] { ResumeTimers(); };
        }
        scAni->setStopValue(target);
        scAni->start();
    }
    // Set at once, so PageIndex already reports the target page while the animation runs.
    FPageIndex = index;
    // Each scroll unpauses the animation thread, whether or not a drag paused it.
    ResumeTimers();
}

// Ends a running scroll where the strip is now.
void TkdViewPager::StopScroll() {
    if (isScrolling())
        scAni->stopAtCurrent();
}

void TkdViewPager::ResumeTimers() {
    m_runtime.aniThread.setPause(false);
}

// ---- the swipe

void TkdViewPager::ResetBgMouseEvent(bool attach) {
    m_bg->setHitTestable(true);
    // A detached strip no longer captures the mouse.
    m_bg->setAutoCapture(attach);
    if (!attach) {
        // Detaching mid-drag slides the strip back to its page before the handlers go.
        AbandonDrag();
        DetachBgHandlers();
        return;
    }
    m_bg->onMouseDown = [this](kit::Control&, kit::MouseEvent& e) { BgMouseDown(e); };
    m_bg->onMouseMove = [this](kit::Control&, kit::MouseEvent& e) { BgMouseMove(e); };
    m_bg->onMouseUp = [this](kit::Control&, kit::MouseEvent& e) { BgMouseUp(e); };
    m_bg->onMouseWheel = [this](kit::Control&, kit::MouseWheelEvent& e) { BgMouseWheel(e); };
    m_bg->onCaptureLost = [this](kit::Control&) { AbandonDrag(); };
    m_bg->onDblClick = [this](kit::Control& strip) {
        if (!FIsEditMode && OnVpBgDblClick)
            OnVpBgDblClick(strip);
    };
}

void TkdViewPager::DetachBgHandlers() {
    m_bg->onMouseDown = nullptr;
    m_bg->onMouseMove = nullptr;
    m_bg->onMouseUp = nullptr;
    m_bg->onMouseWheel = nullptr;
    m_bg->onDblClick = nullptr;
    m_bg->onCaptureLost = nullptr;
}

void TkdViewPager::SetIsEditMode(bool value) {
    FIsEditMode = value;
    // Entering edit mode slides back a strip being dragged; leaving it changes nothing else.
    if (value)
        AbandonDrag();
}

// The strip's users handle their own failures; a throwing handler leaves the swipe as it was.
void TkdViewPager::forward(const MouseHandler& handler, kit::MouseEvent& e) {
    if (!handler)
        return;
    try {
        handler(*m_bg, e);
    } catch (...) {
    }
}

void TkdViewPager::BgMouseDown(kit::MouseEvent& e) {
    if (FIsEditMode)
        return;
    // Only the first left press is tracked; other buttons are just forwarded. pressDownTime is
    // taken again when a drag actually begins.
    if (e.button == kit::MouseButton::Left && !IsPressDown) {
        IsPressDown = true;
        pressPos = e.point;
        bgPressDownX = m_bg->x();
        bgPressUpX = bgPressDownX;
        pressDownTime = m_runtime.clock.milliseconds();
        StopScroll(); // the strip stays where the mouse caught it
    }
    forward(OnVpBgMouseDown, e);
}

void TkdViewPager::BgMouseMove(kit::MouseEvent& e) {
    if (FIsEditMode || !IsPressDown || FPages.empty())
        return;
    // The forwarded handler may free the pager; after a handler returns, nothing of it is touched
    // unless the token is still alive.
    const kit::AliveToken alive = token();
    forward(OnVpBgMouseMove, e);
    // A single page can be dragged only when IsCanDragOnePage is set.
    if (!alive.isAlive() || (!FIsCanDragOnePage && PageCount() <= 1) || !IsCanDragPage())
        return;
    if (!FBeginScreenDrag) {
        const float dx = std::abs(pressPos.x - e.point.x);
        const float dy = std::abs(pressPos.y - e.point.y);
        // A press at (100, 50) moved to (107, 52) starts a drag (dx 7 > 5 and dx > dy); a move to
        // (103, 60) does not, since dy exceeds dx.
        if (!((dx > kDragStart || dy > kDragStart) && dx > dy))
            return;
        FBeginScreenDrag = true;
        pressDownTime = m_runtime.clock.milliseconds(); // a flick is timed from the drag's start
    }
    // Paused on every drag move, not only at the drag's start.
    m_runtime.aniThread.setPause(true);
    // e.point is in strip coordinates and the strip moves with it. Strip at -400, press at 100,
    // event at 110: the strip goes to -390, and the press point sits under the cursor again.
    m_bg->setX(e.point.x - pressPos.x + m_bg->x());
}

void TkdViewPager::BgMouseUp(kit::MouseEvent& e) {
    if (FIsEditMode)
        return;
    const kit::AliveToken alive = token();
    forward(OnVpBgMouseUp, e);
    if (!alive.isAlive())
        return;
    // A right release raises only the popup, after the event has been forwarded.
    if (e.button == kit::MouseButton::Right) {
        if (OnBgPopupMenu)
            OnBgPopupMenu(*m_bg);
        return;
    }
    // For a press that never dragged, bgPressUpX equals bgPressDownX, so SwipeDecision slides back
    // to the current page and takes ScrollToPage's already-there path.
    if (IsPressDown && (FIsCanDragOnePage || PageCount() > 1)) {
        bgPressUpX = m_bg->x();
        pressUpTime = m_runtime.clock.milliseconds();
        if (IsCanDragPage())
            SwipeDecision();
    }
    EndDrag();
}

// A flick of kFlickDistance within kFlickTimeMs, or any drag of a third of the width, turns the
// page the strip moved towards; anything less slides back. The scroll carries the strip on from
// where the mouse left it.
void TkdViewPager::SwipeDecision() {
    const float moved = std::abs(bgPressDownX - bgPressUpX);
    const bool slow = pressUpTime - pressDownTime > kFlickTimeMs;
    // Width 900, so a third is 300: 150 dips in 200 ms turns the page; 150 dips in 500 ms slides
    // back; 350 dips turns the page at any speed; 10 dips slides back.
    if (moved < width() / 3 && (slow || moved < kFlickDistance))
        ScrollBackToCurrent();
    else if (bgPressUpX > bgPressDownX)
        ScrollPrevPage();
    else
        ScrollNextpage();
}

// A drag ended without its release: the strip does not stay between two pages.
void TkdViewPager::AbandonDrag() {
    // Read before EndDrag clears it.
    const bool dragged = FBeginScreenDrag;
    EndDrag();
    if (dragged)
        ScrollBackToCurrent();
}

void TkdViewPager::EndDrag() {
    m_bg->releaseCapture();
    const bool dragged = FBeginScreenDrag;
    IsPressDown = false;
    FBeginScreenDrag = false;
    // A press that never became a drag never paused anything, so nothing is resumed here for it.
    if (dragged)
        ResumeTimers();
}

void TkdViewPager::BgMouseWheel(kit::MouseWheelEvent& e) {
    if (FIsEditMode || FPages.empty())
        return;
    // Zero or negative delta goes back a page, positive goes forward; at either end the clamp only
    // slides back, and the event is still marked handled.
    if (e.delta <= 0)
        ScrollPrevPage();
    else
        ScrollNextpage();
    e.handled = true;
}

// ---- elements and icons

kit::Control& TkdViewPager::addElement(std::unique_ptr<kit::Control> element) {
    const float w = width();
    int pageIndex = 0;
    // Example: width 400, x 950: floor(2.375) puts it on page 2 at x 150. A zero width or an x
    // left of the width keeps page 0; pages beyond MaxPageCount - 1 are capped, and the element
    // stays beyond that page's right edge.
    if (w > 0 && element->x() >= w)
        pageIndex = static_cast<int>(std::min(std::floor(element->x() / w), static_cast<float>(MaxPageCount - 1)));
    while (PageCount() <= pageIndex)
        AddPage(-1);
    element->setX(element->x() - w * static_cast<float>(pageIndex));
    return FPages[static_cast<std::size_t>(pageIndex)]->add(std::move(element));
}

TKdIcon& TkdViewPager::DoAddIcon(const RKdIcon& record) {
    // Icons are not added to the control tree here; m_iconList alone owns them.
    m_iconList.push_back(std::make_unique<TKdIcon>(m_runtime, record));
    return *m_iconList.back();
}

void TkdViewPager::RealignIcons() {
    if (m_iconList.empty())
        return;
    // With the defaults 8 x 5, slot indexes run from 0 to 39.
    pageIconSum = colCount * rowCount;
    for (const std::unique_ptr<TKdIcon>& icon : m_iconList) {
        const bool placeable =
            icon->page() >= 0 && icon->page() < MaxPageCount && icon->idx() >= 0 && icon->idx() < pageIconSum;
        while (placeable && PageCount() <= icon->page())
            AddPage(-1);
    }
}

} // namespace uKDViewPager
