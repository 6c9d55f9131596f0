// The base of the designer's property frames: a control bound to one JSON object of a named
// effect instance, set up from it by Init.
#pragma once

#include "kit/ui/Control.h"
#include "kit/ui/WindowBackend.h"
#include "shared/KJson.h"

#include <functional>
#include <string>
#include <string_view>

namespace Tessary {

class TFmObjJsBase : public kit::Control {
public:
    // Finds the bound object each time it is used: adding or removing a sibling in the theme tree
    // moves it in memory. Null once the object is gone; the frame then writes nothing.
    using JsonRef = std::function<KJson::Json*()>;

    explicit TFmObjJsBase(std::string projectFolder) : m_projectFolder(std::move(projectFolder)) {}

    // Stores the instance key and the object, then RefreshLang and UpdateData with isIniting set:
    // whatever the set-up changes is neither written nor sent.
    void Init(std::string_view objName, JsonRef js);

    KJson::Json* js() const { return m_js ? m_js() : nullptr; }
    const std::string& objName() const { return m_objName; }
    bool isIniting() const { return m_isIniting; }
    // The project folder, with its delimiter.
    const std::string& projectFolder() const { return m_projectFolder; }

    virtual void RefreshLang() {}

protected:
    virtual void UpdateData() = 0;
    static std::string lang(std::string_view text);
    // A path relative to the project folder (a Windows text as theme.json stores it) made full.
    std::string fullpath(std::string_view path) const;
    // The window the frame is shown in, to own its dialogs; 0 while it is in none.
    kit::NativeHandle ownerWindow() const;

private:
    std::string m_projectFolder;
    std::string m_objName;
    JsonRef m_js;
    bool m_isIniting = false;
};

} // namespace Tessary
