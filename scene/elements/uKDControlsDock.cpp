/*
 * Keeps a row of shortcut icons read from an info file, lays them out, and writes the list back
 * after drops, moves and removals. Each row entry pairs a child image with a magnify animation
 * that the image owns. The animation calls placeIcon on every step, so an icon's bounds follow its
 * current magnification. All icons share one press record: a quick short press opens the shortcut,
 * and moving past a distance starts a drag picture. On release the icon is moved within the row,
 * removed when dropped in the remove zone, or left in place. RealignIcons fits the icon size to
 * the scale and screen, places the icons, resizes the bar and may move its window; RefreshIcons
 * rebuilds the row from the file.
 */
#include "scene/elements/uKDControlsDock.h"

#include "scene/elements/DockItems.h"
#include "scene/runtime/SceneRuntime.h"
#include "scene/sources/SysProbes.h"
#include "shared/FileIO.h"
#include "shared/kStrings.h"

#include "base/KDebug.h"
#include "kit/anim/Animation.h"
#include "kit/gfx/Canvas.h"
#include "kit/ui/ControlHost.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace uKDControls {

namespace {

// This is the size asked of the shell for an icon when the shortcut has no usable icon file of its
// own.
constexpr int kShellIconSize = 256;
constexpr double kMagnifySeconds = 0.15;
// "Drag and drop icons here."
constexpr const char* kEmptyHint = "将图标拖放到这里";

// This is the straight-line distance, compared against kDragDistance to tell a click from a drag.
float distance(kit::PointF a, kit::PointF b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The integer rectangle is converted to floats so it can be tested against a float point.
bool contains(const kit::Rect& r, kit::PointF p) {
    return kit::contains(kit::RectF{static_cast<float>(r.left), static_cast<float>(r.top),
                                    static_cast<float>(r.right), static_cast<float>(r.bottom)},
                         p);
}

} // namespace

// Grows or shrinks one icon towards a magnification on the scene's animation driver; owned by the
// icon, so it ends with it.
class TkdDock::TMagnify final : public kit::Animation {
public:
    // Binding the animation to the icon's token ties its life to the icon; it eases out
    // quadratically over kMagnifySeconds.
    TMagnify(kit::AnimationDriver& driver, TkdDock& dock, kit::Control& icon)
        : Animation(driver, icon.token()), m_dock(dock), m_icon(icon) {
        setDuration(kMagnifySeconds);
        setAnimationType(kit::AnimationType::Out);
        setInterpolation(kit::Interpolation::Quadratic);
    }

    float current() const { return m_current; }
    void towards(float magnification) {
        // A repeated request does not restart the animation. A new target starts from the current
        // value, so reversing mid-way is smooth: leaving at 1.4 on the way to 1.8 animates from
        // 1.4 back to 1.
        if (magnification == m_to && (isRunning() || m_current == magnification))
            return;
        m_from = m_current;
        m_to = magnification;
        start();
    }
    // At once, without animating.
    void jumpTo(float magnification) {
        // All three values are set, so a later towards() call with the same value returns at once.
        stopAtCurrent();
        m_from = m_to = m_current = magnification;
        m_dock.placeIcon(m_dock.indexOf(m_icon));
    }

protected:
    void process(double progress) override {
        // This blends linearly from the start value to the target by progress; from 1 to 2 at
        // progress 0.5 gives 1.5.
        m_current = static_cast<float>(m_from + (m_to - m_from) * progress);
        // The index is looked up on every step because icons can move in the row; a -1 is ignored
        // by placeIcon.
        m_dock.placeIcon(m_dock.indexOf(m_icon));
    }

private:
    TkdDock& m_dock;     // the icon's parent: outlives it
    kit::Control& m_icon; // not owned: the animation's own owner
    // A magnification of 1 is the icon's plain slot size.
    float m_from = 1;
    float m_to = 1;
    float m_current = 1;
};

TkdDock::TkdDock(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : TkdImage(owner), m_runtime(runtime), m_iconMargins([this] { RealignIcons(); }) {
    m_iconMargins.setInsets({20, 10, 20, 10});
    setSize({100, 100});
    // This runs while m_infoFilePath is still empty.
    RefreshIcons();
}

// The icons go first: their animations and handlers call back into the bar.
TkdDock::~TkdDock() {
    ClearIcons();
}

const kit::meta::ClassInfo& TkdDock::staticClass() noexcept {
    using namespace kit::meta;
    using C = TkdDock;
    static constexpr PropInfo props[] = {
        prop<&C::infoFilePath, &C::setInfoFilePath>("infoFilePath"),
        prop<&C::IconSize, &C::setIconSize>("IconSize"),
        prop<&C::IconSpace, &C::setIconSpace>("IconSpace"),
        prop<&C::MaxIconSize, &C::setMaxIconSize>("MaxIconSize"),
        object<&C::IconMargins>("IconMargins"),
        prop<&C::WindowPosStyle, &C::setWindowPosStyle>("WindowPosStyle"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TkdDock", &TkdImage::staticClass, props};
    return info;
}

void TkdDock::setInfoFilePath(std::string_view path) {
    // The comparison uses the FullPath result, so a path that maps to the stored one changes
    // nothing.
    std::string full = FullPath(path);
    if (full == m_infoFilePath)
        return;
    m_infoFilePath = std::move(full);
    // The token is taken before the refresh and the handler, either of which may destroy the dock;
    // once it is dead, no member is touched.
    const kit::AliveToken alive = token();
    RefreshIcons();
    if (OnInfoFilePathChanged)
        OnInfoFilePathChanged(*this);
    if (!alive.isAlive())
        return;
    repaint();
    // The parent is repainted as well as the bar, since the refresh may have resized the bar.
    if (parent())
        parent()->repaint();
}

void TkdDock::setIconSpace(int space) {
    // std::exchange returns the old value, so the row is realigned only on a real change.
    if (std::exchange(m_iconSpace, space) != space)
        RealignIcons();
}

void TkdDock::setWindowPosStyle(int style) {
    if (std::exchange(m_windowPosStyle, style) == style)
        return;
    // The window is repositioned at once, using the bar's current size.
    UpdateWindowPos(size(), windowScale(), shell().ScreenOf(iw() ? iw()->GetHandle() : 0));
}

// ---- the row

DockLayout::TRow TkdDock::row() const {
    // This describes the row for DockLayout: the icon count, the spacing and the margins.
    return {static_cast<int>(m_icons.size()), static_cast<float>(m_iconSpace), m_iconMargins.insets()};
}

// The scale of the window the bar is shown on; 1 without a container or off a form.
float TkdDock::windowScale() const {
    // The form's scale is used only when a container window exists.
    const kit::ControlHost* form = host();
    return iw() && form ? form->scale() : 1.0f;
}

// Returns no rectangle without a window handle or a host. Otherwise it returns the root control's
// screen rectangle, truncated to integers.
std::optional<kit::Rect> TkdDock::containerWindow() {
    if (!iw() || iw()->GetHandle() == 0 || !host())
        return std::nullopt;
    const kit::Control& root = this->root();
    const kit::PointF origin = root.localToScreen({0, 0});
    const kit::PointF end = root.localToScreen({root.width(), root.height()});
    return kit::Rect{static_cast<int>(origin.x), static_cast<int>(origin.y), static_cast<int>(end.x),
                     static_cast<int>(end.y)};
}

void TkdDock::RefreshIcons() {
    // A nested call made while the row is being rebuilt returns at once.
    if (m_refreshing)
        return;
    m_refreshing = true;
    KDebug::klog("Do RefreshIcons ");
    beginUpdate();
    ClearIcons();
    std::vector<KJson::Json> items = m_file.Load(m_infoFilePath);
    // A read error is logged, but the row is still built from whatever items Load returned.
    if (!m_file.error().empty())
        KDebug::klog("The dock's icon file is not read; it is moved aside before the row is written: " +
                     m_file.error());
    for (KJson::Json& item : items) {
        // The show command is added before the icon is made, so it is part of the tag text the
        // icon keeps.
        DockItems::AddShowCmd(item);
        if (std::unique_ptr<uKDImage::TkdImage> icon = CreateIconByJs(item))
            insertIcon(static_cast<int>(m_icons.size()), std::move(icon));
    }
    // With no items, the cleared bar keeps its size and position.
    if (!items.empty())
        RealignIcons();
    endUpdate();
    m_refreshing = false;
}

void TkdDock::RealignIcons() {
    const float scale = windowScale();
    const TDockScreen screen = shell().ScreenOf(iw() ? iw()->GetHandle() : 0);
    // The scale is recorded so shownChanged can skip realigning when it has not changed.
    m_alignedScale = scale;
    m_realIconSize = DockLayout::FitIconSize(row(), m_iconSize, scale, screen.width);
    // Icons are placed before the bar is resized to the size the layout gives for the row.
    for (int i = 0; i < static_cast<int>(m_icons.size()); ++i)
        placeIcon(i);
    const kit::SizeF bar = DockLayout::BarSize(row(), m_realIconSize);
    setSize(bar);
    UpdateWindowPos(bar, scale, screen);
}

// A screen whose work area is not known leaves the window where it is.
void TkdDock::UpdateWindowPos(kit::SizeF bar, float scale, const TDockScreen& screen) {
    // Only style 1 moves the window, and only on a screen with a non-empty work area.
    if (m_windowPosStyle != 1 || !iw() || screen.workArea.width() <= 0 || screen.workArea.height() <= 0)
        return;
    const kit::Rect bounds = DockLayout::WindowBounds(bar, scale, screen.workArea);
    iw()->SetWinBounds(bounds.left, bounds.top, bounds.width(), bounds.height());
}

void TkdDock::shownChanged() {
    TkdImage::shownChanged();
    // Being shown on a form with a different scale realigns the row.
    if (host() && windowScale() != m_alignedScale)
        RealignIcons();
}

// The icon's place in the row, grown by its magnification.
void TkdDock::placeIcon(int index) {
    // An out-of-range index, such as the -1 that indexOf returns, is ignored.
    if (index < 0 || index >= static_cast<int>(m_icons.size()))
        return;
    const TIcon& icon = m_icons[static_cast<std::size_t>(index)];
    const kit::RectF slot = DockLayout::IconRect(row(), m_realIconSize, index);
    icon.image->setBounds(DockLayout::MagnifiedRect(slot, icon.magnify->current()));
}

int TkdDock::indexOf(const kit::Control& icon) const {
    const auto found = std::find_if(m_icons.begin(), m_icons.end(),
                                    [&](const TIcon& entry) { return entry.image == &icon; });
    // Returns -1 when the control is not one of the row's icons.
    return found == m_icons.end() ? -1 : static_cast<int>(found - m_icons.begin());
}

std::vector<uKDImage::TkdImage*> TkdDock::icons() const {
    std::vector<uKDImage::TkdImage*> out;
    for (const TIcon& icon : m_icons)
        out.push_back(icon.image);
    return out;
}

int TkdDock::getIconIndexByPoint(kit::PointF p, int current) const {
    return DockLayout::MoveIndex(row(), m_realIconSize, width(), p, current);
}

bool TkdDock::SaveAllIconsToJson() {
    std::vector<KJson::Json> items;
    for (const TIcon& icon : m_icons)
        if (KJson::ParseResult parsed = KJson::Parse(icon.image->tagString()); parsed.tree)
            items.push_back(std::move(*parsed.tree));
    const bool saved = m_file.Save(items);
    // A failed save is logged only when the path is non-blank.
    if (!saved && !kStrings::Trim(m_infoFilePath).empty())
        KDebug::klog("The dock's icons are not written to " + m_infoFilePath);
    return saved;
}

// ---- the icons

std::unique_ptr<uKDImage::TkdImage> TkdDock::CreateIcon(const TKShortcut& shortcut, std::string_view jsonText) {
    auto icon = std::make_unique<uKDImage::TkdImage>();
    // The given JSON text becomes the tag; empty text makes one from the shortcut instead.
    icon->setTagString(jsonText.empty() ? KJson::ValueText(DockItems::ShortcutObject(shortcut)) : jsonText);
    icon->setWrapMode(uKDImage::TkdImageWrapMode::Stretch);
    icon->setCursor(kit::Cursor::HandPoint);
    icon->setSize({static_cast<float>(m_iconSize), static_cast<float>(m_iconSize)});
    // A blank or missing icon file falls back to the shell's icon for the target path.
    if (!kStrings::Trim(shortcut.iconLocation).empty() && FileIO::FileExists(shortcut.iconLocation))
        icon->SetSrc(shortcut.iconLocation);
    else
        icon->setBitmap(shell().IconOf(shortcut.path, kShellIconSize));
    // The handlers capture this, which is why the destructor clears the icons before the dock
    // goes.
    icon->onMouseDown = [this](kit::Control& c, kit::MouseEvent& e) { ItemMouseDown(c, e); };
    icon->onMouseMove = [this](kit::Control& c, kit::MouseEvent& e) { ItemMouseMove(c, e); };
    icon->onMouseUp = [this](kit::Control& c, kit::MouseEvent& e) { ItemMouseUp(c, e); };
    icon->onMouseEnter = [this](kit::Control& c) { ItemMouseEnter(c); };
    icon->onMouseLeave = [this](kit::Control& c) { ItemMouseLeave(c); };
    icon->onCaptureLost = [this](kit::Control& c) { ItemCaptureLost(c); };
    return icon;
}

std::unique_ptr<uKDImage::TkdImage> TkdDock::CreateIconByJs(const KJson::Json& item) {
    if (!item.is_object())
        return nullptr;
    return CreateIcon(DockItems::ReadShortcut(item), KJson::ValueText(item));
}

void TkdDock::insertIcon(int index, std::unique_ptr<uKDImage::TkdImage> image) {
    // The image becomes a child and owns its animation, but only m_icons gives the row order.
    uKDImage::TkdImage& added = add(std::move(image));
    TMagnify& magnify = added.addAnimation(std::make_unique<TMagnify>(m_runtime.animations, *this, added));
    // The index is clamped into 0..count, so 10 with 3 icons appends at 3.
    const auto at = std::clamp(index, 0, static_cast<int>(m_icons.size()));
    m_icons.insert(m_icons.begin() + at, TIcon{&added, &magnify});
}

void TkdDock::moveIcon(int from, int to) {
    // The entry is copied before the erase, and `to` indexes the shortened list: moving 0 to 2 in
    // [A,B,C] gives [B,C,A]. Both indexes must be in range, since none is checked.
    const TIcon moved = m_icons[static_cast<std::size_t>(from)];
    m_icons.erase(m_icons.begin() + from);
    m_icons.insert(m_icons.begin() + to, moved);
}

void TkdDock::removeIcon(int index) {
    // The entry is erased before the child is removed, so the row never refers to a removed image.
    kit::Control& image = *m_icons[static_cast<std::size_t>(index)].image;
    m_icons.erase(m_icons.begin() + index);
    remove(image);
}

void TkdDock::ClearIcons() {
    // The row is emptied first, so indexOf finds nothing during the removals.
    std::vector<TIcon> icons = std::exchange(m_icons, {});
    for (const TIcon& icon : icons)
        remove(*icon.image);
}

// ---- dropped files

void TkdDock::dragOver(kit::DragEvent& e) {
    TkdImage::dragOver(e);
    e.operation = kit::DragOperation::Link;
}

// Every file goes to the index its point gives, so several dropped on one icon end up after it
// in reverse order; dropped on the right end they are appended in order.
void TkdDock::dragDrop(kit::DragEvent& e) {
    const kit::AliveToken alive = token();
    TkdImage::dragDrop(e);
    if (!alive.isAlive())
        return;
    const float barWidth = width();
    for (const std::string& path : e.paths) {
        // The same drop point is measured against a row that grows with each insert.
        const int index = DockLayout::DropIndex(row(), m_realIconSize, barWidth, e.point.x);
        insertIcon(index, CreateIcon(shell().PathInfo(path), {}));
    }
    // Realigning and saving happen once, after every path has been inserted.
    RealignIcons();
    SaveAllIconsToJson();
    e.operation = kit::DragOperation::Link;
}

// ---- clicking, dragging and hovering icons

void TkdDock::ItemClick(kit::Control& icon) {
    // An unparsable tag is treated as an empty object.
    KJson::Json item = KJson::Parse(icon.tagString()).tree.value_or(KJson::Json::object());
    DockItems::AddShowCmd(item);
    const TKShortcut shortcut = DockItems::ReadShortcut(item);
    const std::string folder = DockItems::WorkingFolder(
        shortcut.workingDirectory, [](std::string_view path) { return FileIO::DirectoryExists(path); });
    // The shortcut is started through the system actions' thread call, with the chosen working
    // folder and show command.
    SysProbes::SystemOf(m_runtime).actions.OpenShortcutThread(shortcut.path, shortcut.arguments, folder,
                                                               shortcut.ShowCmd);
}

void TkdDock::ItemMouseDown(kit::Control& icon, const kit::MouseEvent& e) {
    // Only a left press starts the press record, storing the time and the screen point.
    if (e.button != kit::MouseButton::Left)
        return;
    m_press = {.pressed = true,
               .dragging = false,
               .ms = m_runtime.clock.milliseconds(),
               .point = icon.localToScreen(e.point),
               .picture = {}};
}

void TkdDock::ItemMouseMove(kit::Control& icon, const kit::MouseEvent& e) {
    if (!m_press.pressed)
        return;
    // Any move made while the mouse is held hides the caption.
    shell().HideCaption();
    const kit::PointF mouse = icon.localToScreen(e.point);
    if (!m_press.dragging) {
        // Until the mouse moves more than kDragDistance, the press still counts as a possible
        // click.
        if (distance(mouse, m_press.point) <= kDragDistance)
            return;
        startDrag(icon, mouse);
    }
    dragTo(icon, mouse);
}

// The icon's picture follows the mouse in a window of its own, its place in the row faded.
void TkdDock::startDrag(kit::Control& icon, kit::PointF mouse) {
    // The icon is reset to plain size before it is rendered, so the picture is not magnified. The
    // icon must be in the row.
    m_icons[static_cast<std::size_t>(indexOf(icon))].magnify->jumpTo(1);
    if (const kit::ControlHost* form = host())
        m_press.picture = icon.renderToBitmap(form->scale(), form->textMetrics());
    icon.setCursor(kit::Cursor::Default);
    shell().ShowDragPicture(m_press.picture,
                            DockLayout::DragPictureBounds(mouse, m_press.picture.width(), m_press.picture.height()));
    m_press.dragging = true;
    icon.setOpacity(kDraggedOpacity);
}

void TkdDock::dragTo(kit::Control& icon, kit::PointF mouse) {
    // The cursor and opacity are set again on every move.
    icon.setCursor(kit::Cursor::Default);
    icon.setOpacity(kDraggedOpacity);
    const std::optional<kit::Rect> window = containerWindow();
    // The second argument flags whether the mouse is in the remove zone of the container window.
    shell().MoveDragPicture(DockLayout::DragPictureBounds(mouse, m_press.picture.width(), m_press.picture.height()),
                            window && DockLayout::IsRemoveZone(mouse, *window));
}

// The press ends before the row changes: taking the icon off the bar takes its capture too.
void TkdDock::ItemMouseUp(kit::Control& icon, const kit::MouseEvent& e) {
    const TPress press = std::exchange(m_press, {});
    const kit::PointF mouse = icon.localToScreen(e.point);
    // This is the release point in the bar's coordinates, used for reordering.
    const kit::PointF inBar = icon.localMatrix().map(e.point);
    const bool quick = m_runtime.clock.milliseconds() - press.ms < kClickMs;
    // A click needs a recorded press, a release within kClickMs, and less than kDragDistance of
    // movement.
    if (press.pressed && quick && distance(mouse, press.point) < kDragDistance) {
        shell().HideDragPicture();
        ItemClick(icon);
    }
    // The token tells whether the click or the drop destroyed the icon.
    const kit::AliveToken alive = icon.token();
    if (press.dragging) {
        shell().HideDragPicture();
        dropDragged(icon, mouse, inBar);
    }
    if (alive.isAlive())
        icon.setOpacity(1);
}

// Inside the window but off its own place the icon moves; well away from the window it goes.
void TkdDock::dropDragged(kit::Control& icon, kit::PointF mouse, kit::PointF inBar) {
    const std::optional<kit::Rect> window = containerWindow();
    const int from = indexOf(icon);
    // Nothing happens without a container window or when the icon is no longer in the row.
    if (!window || from < 0)
        return;
    // The icon moves only when the release is inside the window but outside its own bounds.
    if (contains(*window, mouse) && !kit::contains(icon.boundsRect(), inBar)) {
        const int to = getIconIndexByPoint(inBar, from);
        // An unchanged index neither realigns nor saves.
        if (to == from)
            return;
        moveIcon(from, to);
    } else if (DockLayout::IsRemoveZone(mouse, *window)) {
        removeIcon(from);
    } else {
        // A release outside the window but short of the remove zone changes nothing.
        return;
    }
    RealignIcons();
    SaveAllIconsToJson();
}

// Another window took the mouse: the drag ends where it started.
void TkdDock::ItemCaptureLost(kit::Control& icon) {
    if (m_press.dragging)
        shell().HideDragPicture();
    m_press = {};
    icon.setOpacity(1);
}

void TkdDock::ItemMouseEnter(kit::Control& icon) {
    const int index = indexOf(icon);
    // Hovering during a drag does not magnify.
    if (index < 0 || m_press.dragging)
        return;
    // The growth comes from the real icon size, MaxIconSize and the top margin.
    const float grown = DockLayout::MaxMagnification(m_realIconSize, static_cast<float>(m_maxIconSize),
                                                     m_iconMargins.top());
    magnify(icon, grown);
    const std::string name = DockItems::CaptionName(icon.tagString());
    if (name.empty())
        return;
    // The caption sits over the grown rectangle, converted to screen coordinates.
    const kit::RectF shown = DockLayout::MagnifiedRect(DockLayout::IconRect(row(), m_realIconSize, index), grown);
    shell().ShowCaption(name, DockLayout::CaptionBounds(localToScreen({shown.left, shown.top}), shown.width(),
                                                        windowScale()));
}

void TkdDock::ItemMouseLeave(kit::Control& icon) {
    shell().HideCaption();
    magnify(icon, 1);
}

void TkdDock::mouseLeave() {
    // The base handler may destroy the dock, so the caption is hidden only while it lives.
    const kit::AliveToken alive = token();
    TkdImage::mouseLeave();
    if (alive.isAlive())
        shell().HideCaption();
}

void TkdDock::magnify(kit::Control& icon, float magnification) {
    if (const int index = indexOf(icon); index >= 0)
        m_icons[static_cast<std::size_t>(index)].magnify->towards(magnification);
}

// ---- painting

void TkdDock::paint(kit::Canvas& canvas) {
    TkdImage::paint(canvas);
    // The hint is painted only while the row is empty.
    if (!m_icons.empty())
        return;
    kit::TextSettings hint;
    hint.fontColor = kit::MakeColor(255, 255, 255);
    hint.horzAlign = kit::TextAlign::Center;
    hint.vertAlign = kit::TextAlign::Center;
    hint.wordWrap = false;
    // The hint is drawn at 70 percent of the paint opacity.
    canvas.fillText(localRect(), kEmptyHint, hint, 0.7f * paintOpacity());
}

} // namespace uKDControls
