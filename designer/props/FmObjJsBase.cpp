// The base of the property frames.
#include "designer/props/FmObjJsBase.h"

#include "kit/ui/Form.h"
#include "shared/KLang.h"
#include "shared/ThemeProject.h"

namespace Tessary {

namespace {

// Clears the flag however the set-up ends.
struct InitingGuard {
    bool& flag;
    explicit InitingGuard(bool& flag) : flag(flag) { flag = true; }
    ~InitingGuard() { flag = false; }
    InitingGuard(const InitingGuard&) = delete;
    InitingGuard& operator=(const InitingGuard&) = delete;
};

} // namespace

void TFmObjJsBase::Init(std::string_view objName, JsonRef js) {
    // The guard is raised before the key and the object are stored, so any SetValue or
    // DoValueChanged that RefreshLang or UpdateData reaches returns at once. Nothing set up from
    // the JSON is written back or sent.
    const InitingGuard initing(m_isIniting);
    m_objName = objName;
    m_js = std::move(js);
    RefreshLang();
    UpdateData();
}

std::string TFmObjJsBase::lang(std::string_view text) {
    return KLang::lang(text);
}

kit::NativeHandle TFmObjJsBase::ownerWindow() const {
    // The cast fails when the host is no kit::Form or there is no host. The handle is then 0 and
    // dialogs owned by this frame have no owner window.
    auto* form = dynamic_cast<kit::Form*>(host());
    return form ? form->window().handle() : 0;
}

std::string TFmObjJsBase::fullpath(std::string_view path) const {
    return ThemeProject::FullPath(m_projectFolder, path);
}

} // namespace Tessary
