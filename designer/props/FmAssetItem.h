// The instance panel: an effect instance's preview, its asset copy folder and one property row
// per descriptor of its "properties" array, with adding and removing properties.
//
// HOW THE DESIGNER USES IT. One panel per effect instance, made when the instance is shown:
//     auto& panel = expander.content().addPlaced<Tessary::TFmAssetItem>(
//         {.name = "fmParticle1", .align = kit::Align::Top}, services, projectFolder, "particle1",
//         [tree = &theme.tree()] { return ThemeProject::FindInstance(*tree, group, "particle1"); });
//     panel.onHeightChanged = [&expander](Tessary::TFmAssetItem& p) { expander.setHeight(p.height() + 42); };
// - The instance: found through the JsonRef on every use, since adding or removing another
//   instance of the group moves the instance object in memory. Once it gives null (the instance
//   was removed), the panel writes and sends nothing.
// - The rows write every change into their descriptor's "value" and send "key.prop:value" (and
//   "key.update:update" for a delayed-update row) through services.commands, in the order made.
//   A holder that frees the panel while its instance stays (to make it again) calls
//   FlushDelayedUpdates first, so that no row's "update" is lost with it.
// - The panel sizes itself: kPreviewHeight plus each row's height and kRowGap. It sets its own
//   height, then calls onHeightChanged (after a row is added or removed; not in the constructor).
// - "Add Property": the holder's button calls ShowAddPropertyMenu at the button's screen point,
//   or AddProp with a name. A row's "Remove" (its right-button menu) is queued and runs after the
//   menu's handler has returned, only while the panel and the row still exist.
// - The rows' edits and number boxes are text entries on demand (kit/Kit.h): on Windows the
//   holder calls kit::win32::attachNativeViews(form) after making the panel and in
//   onHeightChanged (new rows); their edit windows are made only when the user clicks into one.
// - services and every reference in it outlive the panel; the project folder ends with its
//   delimiter. Main thread only. On Windows, PropShellWin (props/win/) is the shell.
#pragma once

#include "designer/props/FmObjJsBase.h"
#include "designer/props/FmOptionItemBase.h"
#include "designer/props/PropServices.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Image.h"
#include "kit/widgets/Label.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tessary {

class TFmAssetItem : public TFmObjJsBase {
public:
    static constexpr float kPreviewHeight = 170;
    static constexpr float kRowGap = 8;

    // Builds the preview and the rows from the instance at once (Init).
    TFmAssetItem(const PropServices& services, std::string projectFolder, std::string_view key,
                 JsonRef instance);
    ~TFmAssetItem() override;

    // The instance key ("particle1"); the object name of its renderer commands.
    const std::string& AssetItemName() const { return objName(); }
    // The asset copy folder, full, with its delimiter; empty when the instance has no "path".
    const std::string& assetItemPath() const { return m_assetItemPath; }
    // Whether that folder is the instance's own copy, strictly inside the project's Res folder:
    // only then is its item.json edited. A "path" leading elsewhere (out of the project, to the
    // library's asset) is shown and opened, never written.
    bool isOwnCopy() const { return m_isOwnCopy; }
    // The instance's "properties" array; null when it has none (or the instance is gone).
    KJson::Json* jsProps() const;

    // The rows in panel order (top first).
    const std::vector<TFmOptionItemBase*>& rows() const { return m_rows; }
    // The first row of that property name (case ignored); null when none.
    TFmOptionItemBase* FindRow(std::string_view propName) const;

    // Adds the catalogue's property of that name (its default value) to the instance and to the
    // asset copy's item.json, and its row at the end; nothing when the instance has it already.
    void AddProp(std::string_view name);
    // Takes the row out and frees it, and removes the property from the instance and from the
    // asset copy's item.json (never from the asset in the library).
    void RemoveProp(std::string_view name, TFmOptionItemBase& row);
    // RemoveProp on the dispatcher, skipped when the panel or the row is gone by then.
    void QueueRemoveProp(TFmOptionItemBase& row);
    // The "Add Property" menu at the screen point (pixels); the chosen name goes to AddProp.
    void ShowAddPropertyMenu(kit::PointF screen);
    // The rows' pending delayed updates go now: the panel is about to be made again.
    void FlushDelayedUpdates();

    void RefreshLang() override;

    std::function<void(TFmAssetItem&)> onHeightChanged;

protected:
    void UpdateData() override;

private:
    // The row of the descriptor's kind, not yet in the panel; null for a kind that makes none.
    std::unique_ptr<TFmOptionItemBase> CreateAssetFmByKind(std::string_view kind);
    // Makes, docks and initialises the row of the descriptor at that index; its height or 0.
    float AddRow(std::size_t index);
    void ShowPreview();
    void Grow(float delta);

    PropServices m_services;
    std::string m_assetItemPath;
    bool m_isOwnCopy = false;
    kit::Image* m_imgPreview = nullptr;
    kit::Label* m_lbNoPreview = nullptr;
    kit::Edit* m_edPath = nullptr;
    std::vector<TFmOptionItemBase*> m_rows; // owned as children
};

} // namespace Tessary
