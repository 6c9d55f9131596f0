// The file and shortcut list boxes, the size grip, the dock and the desktop icon.
#include "scene/model/ListTypes.h"

#include "scene/model/TypeKeys.h"
#include "shared/KJson.h"
#include "shared/KRtti.h"
#include "shared/kStrings.h"

namespace VisualTypes {

namespace {

using TypeKeys::Key;
using TypeKeys::KeyKind;
using TypeKeys::WithWords;

// Keys of the file list box, saved by TypeKeys::Save with their kind and default text.
constexpr Key kListKeys[] = {
    {"itemWidth", KeyKind::Float, "80"},
    {"itemHeight", KeyKind::Float, "100"},
    {"displayPreview", KeyKind::Bool, {}},
};

// Keys of the desktop icon, saved the same way, before the base rectangle's keys.
constexpr Key kDesktopIconKeys[] = {
    {"path", KeyKind::Text, ""},
    {"title", KeyKind::Text, ""},
    {"param", KeyKind::Text, ""},
    {"directory", KeyKind::Text, ""},
    {"showcmd", KeyKind::Int, "1"},
    {"hotKey", KeyKind::Int, "0"},
    {"isShowIcon", KeyKind::Bool, {}},
    {"isShowTitle", KeyKind::Bool, {}},
    {"autoHideTitle", KeyKind::Bool, {}},
    {"titlePosition", KeyKind::Int, "0"},
    {"titleHorzAlign", KeyKind::Int, "0"},
    {"titleVertAlign", KeyKind::Int, "1"},
    {"titleWidth", KeyKind::Float, "100"},
    {"titleHeight", KeyKind::Float, "40"},
    {"titleOffsetX", KeyKind::Float, "0"},
    {"titleOffsetY", KeyKind::Float, "5"},
    {"titleFontFamily", KeyKind::Text, ""},
    {"titleFontSize", KeyKind::Float, "12"},
    {"titleFontColor", KeyKind::Text, "255,255,255,255"},
    {"titleFontStyle", KeyKind::Text, ""},
    {"titleUpperCase", KeyKind::Bool, {}},
    {"titleHoverFontColor", KeyKind::Text, "255,255,255,255"},
};

// Paths whose values follow the window scale; SaveScaleValue records each one.
constexpr std::string_view kDesktopIconScalePaths[] = {"titleFontSize", "TitleWidth", "TitleHeight",
                                                       "TitleOffsetX", "TitleOffsetY"};

} // namespace

// --- File list box

KFileListboxModel::KFileListboxModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                                     uKDControls::TKdFileListbox& element)
    : KRectangleBase(runtime, owner, &element), fm(element) {
    // Dragging the skin is turned off for the file list. The shortcut list's constructor turns it
    // back on afterwards.
    SetAllowDragSkin(false);
    // The folder the user went to is kept for the next start; LoadConfig gives it back by name.
    fm.OnFolderPathChanged = [this](uKDControls::TKdFileListbox& list) {
        // Folder changes made while the object is being set up are not written back to the
        // settings. This avoids saving over the value being loaded.
        if (IsIniting)
            return;
        // "FolderPath" is saved at once with an empty default, so the folder survives a restart
        // even without a later save.
        setIni("FolderPath", list.FolderPath(), "");
        saveIni();
    };
}

KFileListboxModel::~KFileListboxModel() {
    // The callback captures this. It is cleared so the element cannot call into the model once the
    // model is gone.
    fm.OnFolderPathChanged = nullptr;
}

void KFileListboxModel::SavePropertys(KJson::Json& node) {
    // The list keys come first, then the rectangle keys, then allowDragSkin last.
    TypeKeys::Save(*this, node, kListKeys);
    KRectangleBase::SavePropertys(node);
    KJson::setJs(node, "allowDragSkin", AllowDragSkin(), false);
}

void KFileListboxModel::SaveScaleValue() {
    KRectangleBase::SaveScaleValue();
    RecordScaleValue("itemWidth");
    RecordScaleValue("itemHeight");
}

bool KFileListboxModel::DoCmd(kit::meta::Object* sender, std::string_view cmd,
                              const UKIntf::TCmdParams& params) {
    // Names match through kStrings::eq. Any command not listed here goes to the base class.
    if (kStrings::eq(cmd, "RefreshIcons"))
        fm.RefreshIcons();
    else if (kStrings::eq(cmd, "GoUpLevel"))
        fm.GoUpLevel();
    else if (kStrings::eq(cmd, "OpenFolderPath"))
        fm.OpenFolderPath();
    else
        return KRectangleBase::DoCmd(sender, cmd, params);
    // True tells the caller one of the three list commands was handled.
    return true;
}

std::string KFileListboxModel::GetCmdList() {
    // The list's three words are appended to the base list, separated by CR LF.
    return WithWords(KRectangleBase::GetCmdList(), "RefreshIcons\r\nGoUpLevel\r\nOpenFolderPath");
}

// --- Shortcut list box

KShortcutListboxModel::KShortcutListboxModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                                             uKDControls::TKdShortcutListbox& element)
    : KFileListboxModel(runtime, owner, element) {
    // Unlike the file list, the shortcut list lets the skin be dragged.
    SetAllowDragSkin(true);
}

bool KShortcutListboxModel::DoCmd(kit::meta::Object* sender, std::string_view cmd,
                                  const UKIntf::TCmdParams& params) {
    if (kStrings::eq(cmd, "RestoreToDesk")) {
        // fm was bound to the TKdShortcutListbox passed to this class's constructor, so this cast
        // refers to that same object.
        static_cast<uKDControls::TKdShortcutListbox&>(fm).RestoreToDesk();
        return true;
    }
    // GoUpLevel skips the file list's handler and goes to the base class. The shortcut list's
    // command list leaves it out as well.
    if (kStrings::eq(cmd, "GoUpLevel"))
        return KRectangleBase::DoCmd(sender, cmd, params);
    return KFileListboxModel::DoCmd(sender, cmd, params);
}

std::string KShortcutListboxModel::GetCmdList() {
    return WithWords(KRectangleBase::GetCmdList(), "RefreshIcons\r\nRestoreToDesk\r\nOpenFolderPath");
}

// --- Size grip

KSizeGripModel::KSizeGripModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                               uKDControls::TkdSizeGrip& element)
    : KRectangleBase(runtime, owner, &element) {}

// allowDragSkin is written after the rectangle keys, with false as its default.
void KSizeGripModel::SavePropertys(KJson::Json& node) {
    KRectangleBase::SavePropertys(node);
    KJson::setJs(node, "allowDragSkin", AllowDragSkin(), false);
}

// --- Dock

KDockModel::KDockModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDControls::TkdDock& element)
    : KRectangleBase(runtime, owner, &element), fm(element) {
    // Same pattern as the file list. Changes of "infoFilePath" during set-up are not saved; later
    // ones are saved at once.
    fm.OnInfoFilePathChanged = [this](uKDControls::TkdDock& dock) {
        if (IsIniting)
            return;
        setIni("infoFilePath", dock.infoFilePath(), "");
        saveIni();
    };
}

KDockModel::~KDockModel() {
    // The callback captures this, so it is cleared before the model goes away.
    fm.OnInfoFilePathChanged = nullptr;
}

void KDockModel::SavePropertys(KJson::Json& node) {
    // Where a design size was recorded for scaling, that size is saved rather than the current
    // scaled one. Example: a recorded 47.6 is written as 48. Without a record, the icon size in
    // use is saved.
    const std::optional<double> design = ScaleValue("IconSize");
    KJson::setJs(node, "IconSize", design ? static_cast<int>(*design + 0.5) : fm.IconSize(), 64);
    KRectangleBase::SavePropertys(node);
}

void KDockModel::SaveScaleValue() {
    KRectangleBase::SaveScaleValue();
    // IconSize is recorded after the base's values, so SavePropertys can write it back unscaled.
    RecordScaleValue("IconSize");
}

bool KDockModel::DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) {
    if (!kStrings::eq(cmd, "RefreshIcons"))
        return KRectangleBase::DoCmd(sender, cmd, params);
    fm.RefreshIcons();
    return true;
}

std::string KDockModel::GetCmdList() {
    return WithWords(KRectangleBase::GetCmdList(), "RefreshIcons");
}

// --- Desktop icon

KDesktopIconModel::KDesktopIconModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                                     uKdDesktopIcon::TKdDesktopIcon& element)
    : KRectangleBase(runtime, owner, &element), icon(element) {
    // The default picture comes from the program's resource path, so the icon shows something
    // before an icon is set.
    icon.SetDefaultIcon(GetResPath() + "Images\\DesktopIcon.png");
}

void KDesktopIconModel::SetProperty(std::string_view name, const kit::meta::Value& value) {
    // The icon path is resolved with FullPath. SavePropertys shortens it again with ShortPath.
    if (kStrings::eq(name, "icon"))
        icon.SetIcon(FullPath(KRtti::ValueText(value)));
    else
        KRectangleBase::SetProperty(name, value);
}

void KDesktopIconModel::SavePropertys(KJson::Json& node) {
    // "icon" is written first, then the icon keys, then the rectangle keys.
    KJson::setJs(node, "icon", ShortPath(icon.Icon()), "");
    TypeKeys::Save(*this, node, kDesktopIconKeys);
    KRectangleBase::SavePropertys(node);
}

void KDesktopIconModel::SaveScaleValue() {
    KRectangleBase::SaveScaleValue();
    // Each name in kDesktopIconScalePaths is recorded after the base's values.
    for (std::string_view path : kDesktopIconScalePaths)
        RecordScaleValue(path);
}

bool KDesktopIconModel::DoCmd(kit::meta::Object* sender, std::string_view cmd,
                              const UKIntf::TCmdParams& params) {
    // Short-circuit: the base class only sees a command the icon did not handle.
    return icon.Cmd(cmd) || KRectangleBase::DoCmd(sender, cmd, params);
}

void KDesktopIconModel::DoOnConClick(kit::Control&) {
    // In edit mode a click does nothing, so placing the icon does not launch its target.
    if (IsEditMode)
        return;
    // An onClick made only of spaces counts as none, and the icon's own "open" runs instead.
    if (!kStrings::Trim(OnClick()).empty())
        DoAction(OnClick());
    else
        icon.Cmd("open");
}

} // namespace VisualTypes
