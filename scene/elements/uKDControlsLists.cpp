/*
 * A file browser list: it fills itself with the entries of the folder FolderPath names, or with
 * the fixed drives when that is empty, and loads the entries' pictures later, in timed slices,
 * only for the items in and just below the view. Items pass their mouse events on to the list,
 * which opens entries through the shell on a double click, shows the shell's menu on a right
 * click, and on a left drag shows the shell's drag icon window; a release outside the container's
 * window moves the file into KPath::DesktopPath. Files dropped on the list are moved into its
 * folder. The shortcut variant opens every entry on a double click, and TkdSizeGrip only paints a
 * corner grip.
 */
#include "scene/elements/uKDControlsLists.h"

#include "scene/elements/FileShell.h"
#include "scene/elements/uFrmDragIcon.h"
#include "scene/runtime/SceneRuntime.h"
#include "scene/sources/SysProbes.h"
#include "shared/KPath.h"
#include "shared/kStrings.h"

#include "base/KDebug.h"
#include "kit/gfx/Canvas.h"
#include "kit/ui/Form.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

namespace uKDControls {

namespace {

// The colour of the item titles and of the empty list's hint.
constexpr kit::AlphaColor kWhite = 0xFFFFFFFFu;
// The up item's title and its tag string: comparing tagString() with it is how the handlers tell
// the up item from an entry.
constexpr std::string_view kUpItem = "..";
constexpr int kShowNormal = 1; // SW_SHOWNORMAL
// Past this many icons in memory, those far from the view are let go (a folder of thousands of
// entries scrolled through must not keep a picture for each).
constexpr int kMaxLoadedIcons = 512;

// A brush that fills with one colour.
kit::Brush solid(kit::AlphaColor color) {
    kit::Brush brush;
    brush.kind = kit::BrushKind::Solid;
    brush.color = color;
    return brush;
}

// The icons of the items between top and bottom (the panel's coordinates) are the ones to load:
// what is on screen and the screen below it.
struct LoadWindow {
    float top = 0;
    float bottom = 0;
};

// Example: scrolled to 300 in a view 200 high, the window is 300 to 700, which is the visible 300
// to 500 plus the next screen. ForgetFarIcons keeps a wider band, so icons that were just loaded
// are not let go at once.
LoadWindow IconWindow(float scrollOffset, float viewHeight) {
    return {scrollOffset, scrollOffset + 2 * viewHeight};
}

} // namespace

// ---- TKdFileListItem

TKdFileListItem::TKdFileListItem()
    : title(addPlaced<kit::Text>({.name = "title",
                                  .align = kit::Align::Bottom,
                                  .size = {0, kTitleHeight},
                                  .margins = {kTitleMargin, 0, kTitleMargin, 0},
                                  .hitTestable = false})),
      icon(addPlaced<kit::Image>({.name = "icon",
                                  .align = kit::Align::Client,
                                  .margins = {kIconMargin, kIconMargin, kIconMargin, kIconMargin},
                                  .hitTestable = false})) {
    // Titles are one white line, centred, cut off at a character when too long.
    kit::TextSettingsValue& settings = title.textSettings();
    settings.setFontColor(kWhite);
    settings.setHorzAlign(kit::TextAlign::Center);
    settings.setVertAlign(kit::TextAlign::Center);
    settings.setTrimming(kit::TextTrimming::Character);
    settings.setWordWrap(false);
    icon.setWrapMode(kit::ImageWrapMode::Fit);
    setTagObject(&icon);
}

// No properties of its own: the list box item's are the whole table.
const kit::meta::ClassInfo& TKdFileListItem::staticClass() noexcept {
    static constexpr kit::meta::ClassInfo info{"TKdFileListItem", &kit::ListBoxItem::staticClass, {}};
    return info;
}

// nullptr when the item is in no list or in a list of another kind; each forwarding handler checks
// for this.
TKdFileListbox* TKdFileListItem::fileList() const {
    return dynamic_cast<TKdFileListbox*>(listBox());
}

// The list may free the item from any of these (a refill): each takes its token first and
// touches nothing of it once it is gone.
void TKdFileListItem::mouseDown(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    kit::ListBoxItem::mouseDown(e);
    if (alive.isAlive())
        if (TKdFileListbox* list = fileList())
            list->ListBoxItemMouseDown(*this, e);
}

void TKdFileListItem::mouseMove(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    kit::ListBoxItem::mouseMove(e);
    if (alive.isAlive())
        if (TKdFileListbox* list = fileList())
            list->ListBoxItemMouseMove(*this, e);
}

void TKdFileListItem::mouseUp(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    kit::ListBoxItem::mouseUp(e);
    if (alive.isAlive())
        if (TKdFileListbox* list = fileList())
            list->ListBoxItemMouseUp(*this, e);
}

void TKdFileListItem::dblClick() {
    const kit::AliveToken alive = token();
    kit::ListBoxItem::dblClick();
    if (alive.isAlive())
        if (TKdFileListbox* list = fileList())
            list->ListBoxItemDblClick(*this);
}

// A lost capture ends any drag, so the drag window does not stay on screen without a mouse up to
// hide it.
void TKdFileListItem::captureLost() {
    const kit::AliveToken alive = token();
    kit::ListBoxItem::captureLost();
    if (alive.isAlive())
        if (TKdFileListbox* list = fileList())
            list->CancelDrag();
}

// ---- TKdFileListbox

TKdFileListbox::TKdFileListbox(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : m_runtime(runtime), m_iconTimer(runtime.timers) {
    // When the owner is a control, its token is kept so iw() gives nullptr once the owner is
    // freed. A non-control owner has no token, and its interface is returned for the whole life of
    // the list.
    if (owner) {
        m_iw = UKIntf::QueryOwner<UKIntf::IKContainerIntf>(owner);
        if (const auto* control = dynamic_cast<const kit::Control*>(owner))
            m_ownerAlive = control->token();
    }
    setItemWidth(kItemWidth);
    setItemHeight(kItemHeight);
    // Each tick loads a slice of icons. FillBox starts the timer and paint starts it again when
    // items without icons come into view.
    m_iconTimer.setInterval(kIconTickMs);
    m_iconTimer.onTimer = [this] { LoadSomeIcons(); };
    // The list is filled at once, from whatever FolderPath holds at construction.
    FillBox();
}

// The drag window belongs to the shell, not to the list, so it is only hidden here and never
// freed.
TKdFileListbox::~TKdFileListbox() {
    Unwatch();
    if (m_dragIconing && m_dragWindow)
        m_dragWindow->hide();
}

const kit::meta::ClassInfo& TKdFileListbox::staticClass() noexcept {
    using namespace kit::meta;
    using C = TKdFileListbox;
    static constexpr PropInfo props[] = {
        prop<&C::DisplayPreview, &C::SetDisplayPreview>("DisplayPreview"),
        prop<&C::IconStyle, &C::SetIconStyle>("IconStyle"),
        prop<&C::FolderPath, &C::SetFolderPath>("FolderPath"),
        prop<&C::AllowDragFile, &C::SetAllowDragFile>("AllowDragFile"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKdFileListbox", &kit::ListBox::staticClass, props};
    return info;
}

// Example: with the owner control freed, m_ownerAlive exists but is dead, so every container call
// finds nullptr and skips its window work.
UKIntf::IKContainerIntf* TKdFileListbox::iw() const {
    return !m_ownerAlive || m_ownerAlive->isAlive() ? m_iw : nullptr;
}

FileShell::TFileShell* TKdFileListbox::shell() const {
    return FileShell::FileShellOf(m_runtime);
}

// Blank or whitespace-only paths give an empty string, which FillBox reads as "list the drives".
std::string TKdFileListbox::ExpandedFolder() const {
    const std::string folder = kStrings::Trim(m_folderPath);
    return folder.empty() ? std::string() : kStrings::ParseAllXConstString(folder);
}

// ---- the folder

void TKdFileListbox::SetFolderPath(std::string_view path) {
    // The comparison is with the raw text, so a path that differs only in spaces still refills.
    // The old watch is dropped before the path changes, because Unwatch releases the folder that
    // was stored in m_watched.
    if (path == m_folderPath)
        return;
    Unwatch();
    m_folderPath = path;
    FillBox();
    // The handler may free the list. The token is taken before the handler runs, so nothing after
    // it touches a freed list.
    const kit::AliveToken alive = token();
    if (OnFolderPathChanged)
        OnFolderPathChanged(*this);
    if (!alive.isAlive())
        return;
    repaint();
    Watch();
}

// A watch needs a window handle, a shell and an existing folder. m_watched holds the expanded path
// that was actually watched, and stays empty when any of these is missing or Watch fails.
void TKdFileListbox::Watch() {
    UKIntf::IKContainerIntf* container = iw();
    const std::uintptr_t window = container ? container->GetHandle() : 0;
    FileShell::TFileShell* files = shell();
    const std::string folder = ExpandedFolder();
    if (window && files && !folder.empty() && files->IsFolder(folder) && files->Watch(window, folder))
        m_watched = folder;
}

void TKdFileListbox::Unwatch() {
    if (m_watched.empty())
        return;
    if (FileShell::TFileShell* files = shell())
        files->Unwatch(m_watched);
    m_watched.clear();
}

// The flag changes how pictures are asked of the shell (LoadIcon passes its inverse), so every
// item is refilled and loads its picture again.
void TKdFileListbox::SetDisplayPreview(bool preview) {
    if (preview == m_displayPreview)
        return;
    m_displayPreview = preview;
    RefreshIcons();
}

// The whole list is refilled. Because the folder stays the same, FillBox keeps the scroll
// position.
void TKdFileListbox::RefreshIcons() {
    FillBox();
}

// Any folder of three characters or fewer, such as "C:\" or "C:", leads to the drive list.
void TKdFileListbox::GoUpLevel() {
    const std::string folder = ExpandedFolder();
    // Past a drive's root ("C:\") lies the drive list.
    SetFolderPath(folder.size() > 3 ? kStrings::GetUplevelPathFromFolder(folder) : std::string());
}

void TKdFileListbox::OpenFolderPath() {
    const std::string folder = ExpandedFolder();
    if (!folder.empty())
        SysProbes::SystemOf(m_runtime).actions.OpenShortcutThread(folder, {}, {}, kShowNormal);
}

// The file's own folder is passed as the folder to start it in.
void TKdFileListbox::OpenWithShell(const std::string& path) {
    SysProbes::SystemOf(m_runtime).actions.OpenShortcutThread(path, {}, KPath::ExtractFilePath(path), kShowNormal);
}

// ---- filling

void TKdFileListbox::FillBox() {
    // m_fillboxing guards against reentry during a fill, and RestoreToDesk checks it as well. The
    // timer stops first so that no icon slice runs over items that clear() is about to free.
    if (m_fillboxing)
        return;
    m_fillboxing = true;
    KDebug::klog("Do FillBox ");
    m_iconTimer.stop();
    // Filled again with the same folder (it changed), the list stays where it was scrolled to.
    const std::string folder = ExpandedFolder();
    // Example: a refill of the same folder scrolled to 450 returns to 450, while a new folder
    // starts at 0. The offset is set after endUpdate so that the items are laid out first.
    const float keptScroll = folder == m_filledFolder ? scrollOffset() : 0;
    m_filledFolder = folder;
    beginUpdate();
    clear();
    // Every item is new, so the count that ForgetFarIcons acts on starts over.
    m_loadedIcons = 0;
    if (!folder.empty())
        AddFolderItems(folder);
    else
        AddDriveItems();
    endUpdate();
    setScrollOffset(keptScroll);
    m_fillboxing = false;
    m_iconTimer.start();
}

// A folder the shell cannot list gives an empty list with no up item. Otherwise the up item comes
// first, then the non-hidden entries in the order the shell gives them, each tagged with folder
// plus backslash plus name.
void TKdFileListbox::AddFolderItems(const std::string& folder) {
    FileShell::TFileShell* files = shell();
    const auto entries = files ? files->ListFolder(folder) : std::nullopt;
    if (!entries)
        return; // no such folder: an empty list
    const std::string base = KPath::IncludeTrailingBackslash(folder);
    if (isCanGoUpLevel())
        CreateItem(kUpItem, KPath::AppPath + "Res\\Images\\Icons\\folder.png", kUpItem, {}).shellPath = folder;
    for (const FileIO::DirEntry& entry : *entries)
        if (!entry.isHidden)
            CreateItem(entry.name, {}, base + entry.name, {});
}

void TKdFileListbox::AddDriveItems() {
    SysProbes::TProbes& probes = SysProbes::SystemOf(m_runtime).probes;
    // Only C to Z are tried, and only fixed drives are listed. Each root, such as "D:\", serves as
    // title, tag and shell path.
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        if (probes.DriveType(letter) != SysProbes::TDriveType::Fixed)
            continue;
        const std::string root = std::string(1, letter) + ":\\";
        CreateItem(root, {}, root, {});
    }
}

// aDetail is ignored. The static_cast is sound because the item added is always a TKdFileListItem.
TKdFileListItem& TKdFileListbox::CreateItem(std::string_view aTitle, std::string_view aIconPath, std::string_view aFn,
                                            std::string_view /*aDetail*/) {
    auto item = std::make_unique<TKdFileListItem>();
    item->title.setText(aTitle);
    item->setTagString(aFn);
    item->iconFile = aIconPath;
    // For the up item shellPath stays empty, and the caller sets it.
    if (aFn != kUpItem)
        item->shellPath = aFn;
    return static_cast<TKdFileListItem&>(addItem(std::move(item)));
}

// ---- icons, after the list is shown

// The first item in the load window still without its icon. Items lie in rows top to bottom, so
// the window's first item is found by halving.
TKdFileListItem* TKdFileListbox::NextItemWithoutIcon() {
    const LoadWindow window = IconWindow(scrollOffset(), height());
    const auto all = items();
    // partition_point needs the items ordered by their bottoms, which rows laid out top to bottom
    // give. It finds the first item reaching below window.top; the scan then stops at the first
    // item starting at or past window.bottom.
    auto it = std::partition_point(all.begin(), all.end(), [&](const kit::ListBoxItem* item) {
        return item->boundsRect().bottom <= window.top;
    });
    for (; it != all.end() && (*it)->boundsRect().top < window.bottom; ++it)
        if (auto* item = dynamic_cast<TKdFileListItem*>(*it); item && !item->iconLoaded)
            return item;
    return nullptr;
}

// Counts by a plain scan over the same window that NextItemWithoutIcon uses.
int TKdFileListbox::PendingIcons() const {
    const LoadWindow window = IconWindow(scrollOffset(), height());
    int pending = 0;
    for (const kit::ListBoxItem* it : items()) {
        const kit::RectF r = it->boundsRect();
        if (const auto* item = dynamic_cast<const TKdFileListItem*>(it);
            item && !item->iconLoaded && r.bottom > window.top && r.top < window.bottom)
            ++pending;
    }
    return pending;
}

void TKdFileListbox::LoadSomeIcons() {
    const std::int64_t started = m_runtime.clock.milliseconds();
    // At most kIconsPerSlice icons a tick, and fewer once kIconSliceMs have gone by. When nothing
    // is left to load the timer stops, until paint finds work again.
    for (int loaded = 0; loaded < kIconsPerSlice; ++loaded) {
        TKdFileListItem* item = NextItemWithoutIcon();
        if (!item) {
            m_iconTimer.stop();
            return;
        }
        LoadIcon(*item);
        if (m_runtime.clock.milliseconds() - started >= kIconSliceMs)
            return;
    }
}

void TKdFileListbox::LoadIcon(TKdFileListItem& item) {
    // Marked before any loading, so an entry with no picture is not handed back by
    // NextItemWithoutIcon on every turn of the loop and every tick.
    item.iconLoaded = true;
    FileShell::TFileShell* files = shell();
    if (!files)
        return;
    std::optional<kit::Bitmap> picture;
    if (!item.iconFile.empty())
        picture = files->PictureFile(item.iconFile);
    if (!picture && !item.shellPath.empty())
        picture = files->ShellPicture(item.shellPath, kIconPixels, !m_displayPreview);
    if (!picture || picture->isEmpty())
        return;
    // Kept at the size it is shown at: a picture per entry at the shell's size would add up.
    const float scale = host() ? host()->scale() : 1;
    const kit::RectF box = kit::wrapRect(kit::ImageWrapMode::Fit, {static_cast<float>(picture->width()),
                                                              static_cast<float>(picture->height())},
                                    {0, 0, item.icon.width() * scale, item.icon.height() * scale});
    const int w = static_cast<int>(std::ceil(box.right - box.left));
    const int h = static_cast<int>(std::ceil(box.bottom - box.top));
    if (w > 0 && h > 0 && w < picture->width())
        picture = picture->scaled(w, h);
    item.icon.setBitmap(std::make_shared<const kit::Bitmap>(std::move(*picture)));
    // Past the limit, the count is made again by ForgetFarIcons, which lets go of far icons.
    if (++m_loadedIcons > kMaxLoadedIcons)
        ForgetFarIcons();
}

void TKdFileListbox::ForgetFarIcons() {
    // What is on screen, the screen above and the screen below stay.
    const LoadWindow keep{scrollOffset() - height(), scrollOffset() + 2 * height()};
    m_loadedIcons = 0;
    for (kit::ListBoxItem* it : items()) {
        auto* item = dynamic_cast<TKdFileListItem*>(it);
        if (!item || !item->icon.bitmap())
            continue;
        const kit::RectF r = it->boundsRect();
        if (r.bottom > keep.top && r.top < keep.bottom) {
            ++m_loadedIcons;
            continue;
        }
        item->icon.setBitmap(nullptr);
        item->iconLoaded = false;
    }
}

// Nothing is drawn here; painting only serves as the moment to restart icon loading.
void TKdFileListbox::paint(kit::Canvas&) {
    // Scrolled or resized: the items that came into view want their icons.
    if (!m_iconTimer.isEnabled() && NextItemWithoutIcon())
        m_iconTimer.start();
}

// ---- the mouse

void TKdFileListbox::click() {
    const kit::AliveToken alive = token();
    kit::ListBox::click();
    if (alive.isAlive())
        setItemIndex(-1); // the click landed beside the items
}

// A double click on empty space goes up one level, provided going up is allowed and a folder is
// set.
void TKdFileListbox::dblClick() {
    const kit::AliveToken alive = token();
    kit::ListBox::dblClick();
    if (alive.isAlive() && isCanGoUpLevel() && !kStrings::Trim(m_folderPath).empty())
        GoUpLevel();
}

void TKdFileListbox::ListBoxItemDblClick(TKdFileListItem& item) {
    // The path is copied first because the onDblClick handler may free the item. An up item goes
    // up, a folder is entered, and anything else is opened through the shell.
    const std::string path = item.tagString();
    const kit::AliveToken alive = token();
    if (onDblClick)
        onDblClick(*this);
    if (!alive.isAlive())
        return;
    if (path == kUpItem)
        GoUpLevel();
    else if (shell() && shell()->IsFolder(path))
        SetFolderPath(path);
    else
        OpenWithShell(path);
}

void TKdFileListbox::ListBoxItemMouseDown(TKdFileListItem& item, kit::MouseEvent& e) {
    // A right click selects the item and shows the shell's menu for any item except the up item.
    if (e.button == kit::MouseButton::Right) {
        setItemIndex(item.index());
        if (item.tagString() != kUpItem)
            ShowContextMenu(item.tagString());
        return;
    }
    // A left press is only recorded when AllowDragFile is set. The capture sends the later moves
    // and the release to this item even outside the list.
    if (e.button != kit::MouseButton::Left || !m_allowDragFile)
        return;
    const std::optional<kit::Point> screen = ScreenPoint(item, e);
    if (!screen)
        return;
    m_pressPoint = *screen;
    m_dragIconDown = true;
    item.captureMouse();
}

// The menu runs its own loop, in which the scene may free the item or the list (a refill, a new
// scene): only the path is taken along, and a failure of the shell ends here.
void TKdFileListbox::ShowContextMenu(const std::string& path) {
    FileShell::TFileShell* files = shell();
    if (!files)
        return;
    UKIntf::IKContainerIntf* container = iw();
    // Without a container the menu gets a window handle of 0.
    const std::uintptr_t window = container ? container->GetHandle() : 0;
    try {
        if (!files->ShowContextMenu(window, path))
            KDebug::klog("file list: no shell menu for " + path);
    } catch (const std::exception& failure) {
        KDebug::klog("file list: the shell menu of " + path + " failed: " + failure.what());
    }
}

// A point that is not finite, such as one from an item placed nowhere on screen, yields nothing,
// so the press or move is ignored. floor maps -0.5 to -1.
std::optional<kit::Point> TKdFileListbox::ScreenPoint(const TKdFileListItem& item, const kit::MouseEvent& e) const {
    const kit::PointF p = item.localToScreen(e.point);
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return std::nullopt;
    return kit::Point{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}

// The rectangle is half open. The result is false without a container, a handle, a shell or a
// window rectangle.
bool TKdFileListbox::IsInsideContainer(kit::Point screen) const {
    UKIntf::IKContainerIntf* container = iw();
    FileShell::TFileShell* files = shell();
    const std::uintptr_t window = container ? container->GetHandle() : 0;
    const std::optional<kit::Rect> r = window && files ? files->WindowRect(window) : std::nullopt;
    return r && screen.x >= r->left && screen.x < r->right && screen.y >= r->top && screen.y < r->bottom;
}

// Once a drag has started the window is the stored one. Before that it is the shell's drag icon
// window for the host form, or nullptr off a form or without a shell.
uFrmDragIcon::TFrmDragIcon* TKdFileListbox::DragWindow() const {
    if (m_dragWindow)
        return m_dragWindow;
    auto* form = dynamic_cast<kit::Form*>(host());
    FileShell::TFileShell* files = shell();
    return form && files ? &files->DragIcon(form->services()) : nullptr;
}

void TKdFileListbox::ListBoxItemMouseMove(TKdFileListItem& item, kit::MouseEvent& e) {
    if (!m_dragIconDown)
        return;
    const std::optional<kit::Point> screen = ScreenPoint(item, e);
    if (!screen)
        return;
    // Example: pressed at (100,100), a move to (106,108) is exactly 10 away and starts nothing,
    // while (107,108) is about 10.6 away and starts the drag.
    if (!m_dragIconing) {
        const float dx = static_cast<float>(screen->x - m_pressPoint.x);
        const float dy = static_cast<float>(screen->y - m_pressPoint.y);
        if (std::hypot(dx, dy) > kDragDistance)
            StartDrag(item, *screen);
        return;
    }
    m_dragWindow->PlaceCentred(*screen);
    // imgDis shows while the mouse is over the container's window, or when there is no container
    // at all.
    m_dragWindow->imgDis.setVisible(IsInsideContainer(*screen) || !iw());
    m_dragWindow->show();
}

// Without a window no drag starts and the press stays recorded, so later moves try again.
// m_dragIconing is set last, only once the window is shown.
void TKdFileListbox::StartDrag(TKdFileListItem& item, kit::Point screen) {
    uFrmDragIcon::TFrmDragIcon* window = DragWindow();
    if (!window)
        return;
    m_dragWindow = window;
    const float scale = host() ? host()->scale() : 1;
    kit::Bitmap picture = shell()->Screenshot(item, scale);
    picture.setBitmapScale(scale);
    window->SetPicture(std::move(picture));
    window->PlaceCentred(screen);
    window->imgDis.setVisible(IsInsideContainer(screen) || !iw());
    window->imgRemove.setVisible(false);
    window->show();
    m_dragIconing = true;
}

void TKdFileListbox::ListBoxItemMouseUp(TKdFileListItem& item, kit::MouseEvent& e) {
    // A release that had neither a drag nor a visible window is a plain click and changes nothing.
    m_dragIconDown = false;
    const bool shown = m_dragWindow && m_dragWindow->isVisible();
    if (!m_dragIconing && !shown)
        return;
    m_dragIconing = false;
    if (m_dragWindow)
        m_dragWindow->hide();
    const std::optional<kit::Point> screen = ScreenPoint(item, e);
    UKIntf::IKContainerIntf* container = iw();
    FileShell::TFileShell* files = shell();
    // A release over the container's window, or without a container, handle or shell, only ends
    // the drag. A release elsewhere moves the file and refills the list when the move succeeds.
    if (!screen || !container || !container->GetHandle() || !files || IsInsideContainer(*screen))
        return;
    const std::string path = item.tagString();
    if (FileShell::MoveInto(*files, path, KPath::DesktopPath))
        FillBox();
}

// Clears the press even when no drag ran, so a later move does not start one.
void TKdFileListbox::CancelDrag() {
    m_dragIconDown = false;
    if (!m_dragIconing)
        return;
    m_dragIconing = false;
    if (m_dragWindow)
        m_dragWindow->hide();
}

// ---- files dropped on the list

void TKdFileListbox::dragOver(kit::DragEvent& e) {
    // The drive list refuses drops. With a folder set, the drop is offered as a move.
    const kit::AliveToken alive = token();
    kit::ListBox::dragOver(e);
    if (alive.isAlive())
        e.operation = kStrings::Trim(m_folderPath).empty() ? kit::DragOperation::None : kit::DragOperation::Move;
}

// Each dropped path is moved into the expanded folder, whether or not the earlier ones moved, and
// the list is refilled once at the end.
void TKdFileListbox::dragDrop(kit::DragEvent& e) {
    const kit::AliveToken alive = token();
    kit::ListBox::dragDrop(e);
    FileShell::TFileShell* files = shell();
    if (!alive.isAlive() || !files || kStrings::Trim(m_folderPath).empty())
        return;
    const std::string folder = ExpandedFolder();
    for (const std::string& path : e.paths)
        FileShell::MoveInto(*files, path, folder);
    FillBox();
}

// ---- TKdShortcutListbox

TKdShortcutListbox::TKdShortcutListbox(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : TKdFileListbox(runtime, owner) {}

const kit::meta::ClassInfo& TKdShortcutListbox::staticClass() noexcept {
    static constexpr kit::meta::ClassInfo info{"TKdShortcutListbox", &TKdFileListbox::staticClass, {}};
    return info;
}

// The same flag as FillBox keeps a fill from running meanwhile. The list is cleared, every
// non-hidden entry of the folder is moved into KPath::DesktopPath, and the list is left empty, not
// refilled.
void TKdShortcutListbox::RestoreToDesk() {
    if (isFillboxingNow())
        return;
    setFillboxing(true);
    clear();
    FileShell::TFileShell* files = shell();
    const std::string folder = ExpandedFolder();
    const auto entries = files && !folder.empty() ? files->ListFolder(folder) : std::nullopt;
    if (entries) {
        const std::string base = KPath::IncludeTrailingBackslash(folder);
        for (const FileIO::DirEntry& entry : *entries)
            if (!entry.isHidden)
                FileShell::MoveInto(*files, base + entry.name, KPath::DesktopPath);
    }
    setFillboxing(false);
}

// Calls the list box's own handler so that a double click on empty space never goes up a level.
void TKdShortcutListbox::dblClick() {
    kit::ListBox::dblClick(); // empty space: the element's own event, nothing more
}

// Folders are opened through the shell too, never entered in the list.
void TKdShortcutListbox::ListBoxItemDblClick(TKdFileListItem& item) {
    const std::string path = item.tagString();
    const kit::AliveToken alive = token();
    if (onDblClick)
        onDblClick(*this);
    if (alive.isAlive())
        OpenWithShell(path);
}

// The base paint runs first so that icon loading still restarts.
void TKdShortcutListbox::paint(kit::Canvas& canvas) {
    TKdFileListbox::paint(canvas);
    if (count() > 0)
        return;
    kit::TextSettings settings;
    settings.fontColor = kWhite;
    settings.horzAlign = kit::TextAlign::Center;
    settings.vertAlign = kit::TextAlign::Center;
    settings.wordWrap = false;
    // Example: at a height of 200 the text box runs from -50 to 150, so the hint sits 50 dips
    // above the middle.
    const float up = height() / 4;
    canvas.fillText({0, -up, width(), height() - up}, kEmptyHint, settings, kHintOpacity * paintOpacity());
}

// ---- TkdSizeGrip

TkdSizeGrip::TkdSizeGrip() {
    setSize({16, 16});
}

const kit::meta::ClassInfo& TkdSizeGrip::staticClass() noexcept {
    static constexpr kit::meta::ClassInfo info{"TkdSizeGrip", &kit::Control::staticClass, {}};
    return info;
}

// Dots in a triangle in the bottom right corner, as the platform draws its grip.
void TkdSizeGrip::paint(kit::Canvas& canvas) {
    constexpr float kDot = 2;
    constexpr float kStep = 4;
    const kit::Brush dots = solid(0xB0FFFFFFu);
    // Row 0 has one dot, row 1 two and row 2 three, six dots in all, ending at the column and row
    // nearest the corner. Example: at a width of 16 the dots' right edges lie at 15, 11 and 7.
    for (int row = 0; row < 3; ++row)
        for (int column = 2 - row; column < 3; ++column) {
            const float right = width() - 1 - (2 - column) * kStep;
            const float bottom = height() - 1 - (2 - row) * kStep;
            canvas.fillRect(kit::RoundRect({right - kDot, bottom - kDot, right, bottom}), dots, paintOpacity());
        }
}

} // namespace uKDControls
