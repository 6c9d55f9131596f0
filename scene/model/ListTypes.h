// The file and shortcut list boxes', size grip's, dock's and desktop icon's models.
#pragma once

#include "scene/elements/uKDControls.h"
#include "scene/elements/uKDControlsDock.h"
#include "scene/elements/uKDControlsLists.h"
#include "scene/elements/uKdDesktopIcon.h"
#include "scene/model/KRectangleBase.h"

#include <string>
#include <string_view>

namespace VisualTypes {

using UKObject::KRectangleBase;

// --- Lists, size grip, dock and desktop icon

// The file list box (drag skin off, "GoUpLevel") and the shortcut list box ("RestoreToDesk").
// The folder shown is kept in the object's settings.
class KFileListboxModel : public KRectangleBase {
public:
    KFileListboxModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                      uKDControls::TKdFileListbox& element);
    ~KFileListboxModel() override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;
    bool DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) override;
    std::string GetCmdList() override;

    uKDControls::TKdFileListbox& fm;
};

class KShortcutListboxModel : public KFileListboxModel {
public:
    KShortcutListboxModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                          uKDControls::TKdShortcutListbox& element);
    bool DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) override;
    std::string GetCmdList() override;
};

class KSizeGripModel : public KRectangleBase {
public:
    KSizeGripModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDControls::TkdSizeGrip& element);
    void SavePropertys(KJson::Json& node) override;
};

// The icon file shown is kept in the object's settings.
class KDockModel : public KRectangleBase {
public:
    KDockModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDControls::TkdDock& element);
    ~KDockModel() override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;
    bool DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) override;
    std::string GetCmdList() override;

    uKDControls::TkdDock& fm;
};

class KDesktopIconModel : public KRectangleBase {
public:
    KDesktopIconModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                      uKdDesktopIcon::TKdDesktopIcon& element);
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;
    // The icon's own words ("Open", "ShowSetting") first.
    bool DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) override;
    // Outside edit mode: the "onClick" action, else the icon opens its target.
    void DoOnConClick(kit::Control& sender) override;

    uKdDesktopIcon::TKdDesktopIcon& icon;
};

} // namespace VisualTypes
