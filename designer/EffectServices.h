// What the designer's effect instances, its preview picture and its publishing ask of the world
// outside the main window: the asset library, what the instances' property rows need,
// folder deletion and thumbnails on the platform, and the Workshop and gallery windows. The
// program gives the Windows side; tests record.
#pragma once

#include "designer/props/PropServices.h"
#include "kit/time/TimerService.h"
#include "kit/ui/Form.h"
#include "kit/ui/WindowBackend.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tessary {

struct AssetPickRequest {
    std::string assetKind; // "particle", "mouseTrack", ...
    kit::NativeHandle owner = 0;
};

// The asset library as an effect tab's add button sees it: the picker of the kind, shown and left
// open (it is modeless). An asset picked there comes back through EffectInstances::addAsset.
class AssetPicker {
public:
    virtual ~AssetPicker() = default;
    virtual void OpenAssetPicker(const AssetPickRequest& request) = 0;
};

class EffectActions {
public:
    virtual ~EffectActions() = default;
    // Deletes an asset copy folder (to the recycle bin) without holding the caller up. The
    // folder has been checked to lie strictly inside the project's Res folder.
    virtual void RemoveFolderInBackground(const std::string& folder) = 0;
    // The project's preview.jpg scaled into preview_thumb.jpg; false when it could not be read
    // (not yet complete, say) or the thumbnail not written.
    virtual bool MakePreviewThumb(const std::string& project) = 0;
    // Controls with platform views (the rows' edit boxes) were added to the form: they get theirs.
    virtual void AttachNativeViews(kit::Form& form) = 0;
    // The saved project to the Workshop submission window, shown.
    virtual void SubmitToWorkshop(const std::string& project) = 0;
    // The saved project as the one row of the gallery upload window, shown.
    virtual void UploadToGallery(const std::string& title, const std::string& project) = 0;
};

struct EffectServices {
    AssetPicker* picker = nullptr; // none: the add buttons open nothing
    // Makes the property rows' platform side for the main window's form; none (or no timers):
    // the panels hold no rows.
    std::function<std::unique_ptr<PropShell>(kit::Form&)> makePropShell;
    EffectActions* actions = nullptr;    // none: no folder is deleted, no preview scaled, nothing published
    kit::TimerService* timers = nullptr; // the preview's wait; none: a preview is never waited for
    int previewTimeoutMs = 10000;        // how long the renderer may take to write preview.jpg
};

} // namespace Tessary
