// The contracts between a scene and the program that hosts it, and between the scene's own pieces:
// elements, data sources, scene objects and the delayed-command queue.
//
// A scene's container owns every element, scene object and data source. Each of them asks its owner
// for these interfaces once, when it is made (QueryOwner), and keeps what it gets; an interface the
// owner does not offer stays nullptr and the caller falls back (a path unchanged, an empty label, a
// click that does nothing). No interface counts references: a holder drops its pointer before the
// implementer goes (a data source tells each bound object through RemoveBindDs), and work that comes
// back later (a queued command) holds the target's liveness token.
//
// Texts are UTF-8; folders end in a path delimiter.
#pragma once

#include "kit/base/Liveness.h"
#include "kit/meta/Object.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kit {
class Control;
}

namespace UKIntf {

// The parameters of a command, by name.
using TCmdParams = std::map<std::string, std::string>;

class IKCMDIntf;

// The host's application services.
class IKAppIntf {
public:
    // The text in the user's language.
    virtual std::string GetLang(std::string_view text) = 0;
    // Searched before the user-data folder for skin folders.
    virtual std::string GetRootPath() = 0;
    virtual std::string GetAppPath() = 0;
    virtual std::string GetResPath() = 0;
    virtual std::string GetCachePath() = 0;
    virtual std::string GetAppDataPath() = 0;
    virtual std::string GetDataPath() = 0;
    // The current theme's own data files.
    virtual std::string GetThemeDataPath() = 0;
    // A path relative to the theme folder made absolute.
    virtual std::string FullPath(std::string_view path) = 0;
    // An absolute path made relative to the theme folder where it lies below it.
    virtual std::string ShortPath(std::string_view path) = 0;

protected:
    ~IKAppIntf() = default;
};

// The scene's container.
class IKContainerIntf {
public:
    // The container's window and the application's (HWND values; 0: none).
    virtual std::uintptr_t GetHandle() = 0;
    virtual std::uintptr_t GetAppHandle() = 0;
    // Moves and sizes the container's window (screen pixels).
    virtual void SetWinBounds(int left, int top, int width, int height) = 0;
    // Runs the scene's named action for the element.
    virtual void DoAction(kit::meta::Object* sender, std::string_view action) = 0;
    // Runs the script named by target.
    virtual void Call(std::string_view target, kit::meta::Object* sender) = 0;
    // The command target of the scene object with that name, or nullptr.
    virtual IKCMDIntf* GetCmdIntfByName(std::string_view name) = 0;
    // The component with that name (a data source when bindings are to work), or nullptr.
    virtual kit::meta::Object* GetDSbyName(std::string_view name) = 0;
    // The control that moves while the user drags the scene, or nullptr; StopDragSkin ends that drag.
    virtual kit::Control* StartDragSkin() = 0;
    virtual void StopDragSkin() = 0;
    // The container's default click and double click on one of its controls.
    virtual void DoContainerClick(kit::meta::Object* sender) = 0;
    virtual void DoContainerDblClick(kit::meta::Object* sender) = 0;

protected:
    ~IKContainerIntf() = default;
};

// A store of labels: named text values.
class IKDataSourceIntf {
public:
    // Empty when the key is absent.
    virtual std::string GetLabel(std::string_view key) = 0;
    virtual void SetLabel(std::string_view key, std::string_view value) = 0;
    // Removes the labels whose key starts with the prefix.
    virtual void ClearLabels(std::string_view prefix) = 0;
    // Loads the cached labels of the prefix; SaveLabels writes them.
    virtual void InitLabels(std::string_view prefix, std::string_view fileName) = 0;
    virtual void SaveLabels(std::string_view prefix, std::string_view fileName) = 0;

protected:
    ~IKDataSourceIntf() = default;
};

// An object whose properties are bound to data sources.
class IKBindingIntf {
public:
    // The source refreshed: expand the template's placeholders and set the property.
    virtual void UpdateBindingValue(kit::meta::Object* sender, std::string_view propertyName,
                                    std::string_view valueWithTags) = 0;
    // The source is going: forget it.
    virtual void RemoveBindDs(kit::meta::Object* sender) = 0;

protected:
    ~IKBindingIntf() = default;
};

// A command target.
class IKCMDIntf {
public:
    // Runs the command after delay seconds (at once for 0 or less); the parameters are copied.
    virtual bool DoDelayCmd(kit::meta::Object* sender, std::string_view cmd, const TCmdParams& params,
                            float delay) = 0;
    // True when the command was recognised.
    virtual bool DoCmd(kit::meta::Object* sender, std::string_view cmd, const TCmdParams& params) = 0;
    virtual std::string GetCmdList() = 0;
    virtual std::string GetPropList() = 0;
    virtual bool IsAnimationCmd(std::string_view cmd) = 0;
    // The element the target drives.
    virtual kit::meta::Object* GetObject() = 0;
    // Ends with the target: a queued command for it is dropped once it is gone.
    virtual kit::AliveToken CmdAliveToken() const = 0;

protected:
    ~IKCMDIntf() = default;
};

// An element that names other components of its scene (a visualizer its data source): told once
// its whole scene is in place, before the scene's data sources start, so that the names find the
// scene's components whatever their order in the scene.
class IKLoadedIntf {
public:
    virtual void Loaded() = 0;

protected:
    ~IKLoadedIntf() = default;
};

// One binding held by a data source.
struct RBindData {
    IKBindingIntf* BindIntf = nullptr;
    std::string PropertyName;
    // One or more "${source.label}" placeholders.
    std::string ValueWithTags;
};

// The interface the owner offers, or nullptr: what each holder asks of its owner when it is made.
template <class Intf>
Intf* QueryOwner(kit::meta::Object* owner) {
    return dynamic_cast<Intf*>(owner);
}

} // namespace UKIntf
