// A menu item of a visual scene object: its title, check mark, state, the action its click runs
// and the data source it belongs to. Plain data; the host shows the menu.
#pragma once

#include "shared/KJson.h"

#include "kit/meta/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace uKMenuItem {

class TKMenuItem final : public kit::meta::Object {
public:
    // owner: the scene object that holds the item (not owned).
    explicit TKMenuItem(kit::meta::Object* owner) : mOwner(owner) {}

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string_view title) { FTitle = title; }
    bool IsChecked() const { return FIsChecked; }
    void SetIsChecked(bool checked) { FIsChecked = checked; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }
    // The action a click runs.
    const std::string& OnClick() const { return FOnClick; }
    void SetOnClick(std::string_view action) { FOnClick = action; }
    // The name of the data source the item belongs to.
    const std::string& DataSource() const { return FDataSource; }
    void SetDataSource(std::string_view source) { FDataSource = source; }

    // From one object of a "menu" list: "title" (else "caption"), "isChecked", "enabled",
    // "visible", "onClick", "measure" (else "dataSource").
    void LoadAttr(const KJson::Json& js);
    // Written back as "title" and "measure", texts left out when empty.
    void SaveAttr(KJson::Json& js) const;

    kit::meta::Object* mOwner; // not owned

private:
    std::string FTitle;
    bool FIsChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    std::string FOnClick;
    std::string FDataSource;
};

using TKMenuItemList = std::vector<std::unique_ptr<TKMenuItem>>;

} // namespace uKMenuItem
