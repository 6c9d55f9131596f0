// What the designer's effect instances, its preview picture and its publishing ask of the world
// outside the main window: the asset the user picks, the instance's property rows, folder deletion
// and thumbnails on the platform, and the Workshop and gallery windows. The program gives the
// Windows side; tests record.
#pragma once

#include "kit/time/TimerService.h"
#include "kit/ui/WindowBackend.h"
#include "shared/KJson.h"

#include <functional>
#include <optional>
#include <string>

namespace kit {
class Control;
} // namespace kit

namespace Tessary {

struct AssetPickRequest {
    std::string assetKind; // "particle", "mouseTrack", ...
    std::string caption;   // translated: "Add Floating Particles Effect"
    kit::NativeHandle owner = 0;
};

// The asset library as an effect tab's add button sees it: the folder of the asset the user chose
// (it holds item.json), still outside the project; nothing when the user cancelled.
class AssetPicker {
public:
    virtual ~AssetPicker() = default;
    virtual std::optional<std::string> PickAssetFolder(const AssetPickRequest& request) = 0;
};

// An instance's property rows, built into its panel.
class InstanceRows {
public:
    virtual ~InstanceRows() = default;
    // Fills parent with the rows of the instance found under key in its group; returns their
    // height in dips. findInstance finds the instance afresh (an edit to its group moves it).
    virtual float Build(kit::Control& parent, const std::string& key,
                        std::function<KJson::Json*()> findInstance) = 0;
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
    // Opens the file with the shell.
    virtual void OpenFile(const std::string& file) = 0;
    // The saved project to the Workshop submission window, shown.
    virtual void SubmitToWorkshop(const std::string& project) = 0;
    // The saved project as the one row of the gallery upload window, shown.
    virtual void UploadToGallery(const std::string& title, const std::string& project) = 0;
};

struct EffectServices {
    AssetPicker* picker = nullptr;   // none: the add buttons pick nothing
    InstanceRows* rows = nullptr;    // none: a panel is its header alone
    EffectActions* actions = nullptr; // none: no folder is deleted, no preview scaled, nothing published
    kit::TimerService* timers = nullptr; // the preview's wait; none: a preview is never waited for
    int previewTimeoutMs = 10000;    // how long the renderer may take to write preview.jpg
};

} // namespace Tessary
