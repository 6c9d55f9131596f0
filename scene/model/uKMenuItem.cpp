/*
 * Gives TKMenuItem its reflection table and moves its attributes between the object and one JSON
 * menu entry, with alternative names accepted on load.
 */
#include "scene/model/uKMenuItem.h"

#include "kit/meta/Declare.h"

namespace uKMenuItem {

using KJson::Json;

const kit::meta::ClassInfo& TKMenuItem::staticClass() noexcept {
    using namespace kit::meta;
    // "Title" and "Text" share one accessor pair, as do "DataSource" and "Measure", so a binding
    // may use either name to reach the same field.
    static constexpr PropInfo props[] = {
        prop<&TKMenuItem::Title, &TKMenuItem::SetTitle>("Title"),
        prop<&TKMenuItem::Title, &TKMenuItem::SetTitle>("Text"),
        prop<&TKMenuItem::IsChecked, &TKMenuItem::SetIsChecked>("IsChecked"),
        prop<&TKMenuItem::Enabled, &TKMenuItem::SetEnabled>("Enabled"),
        prop<&TKMenuItem::Visible, &TKMenuItem::SetVisible>("Visible"),
        prop<&TKMenuItem::OnClick, &TKMenuItem::SetOnClick>("OnClick"),
        prop<&TKMenuItem::DataSource, &TKMenuItem::SetDataSource>("DataSource"),
        prop<&TKMenuItem::DataSource, &TKMenuItem::SetDataSource>("Measure"),
    };
    // An invalid table stops the build instead of failing at run time.
    static_assert(validTable(props));
    // No base ClassInfo is given, unlike the effect tables, which name kit::Effect's.
    static constexpr ClassInfo info{"TKMenuItem", nullptr, props};
    return info;
}

void TKMenuItem::LoadAttr(const Json& js) {
    FTitle = KJson::getJs(js, "title", "");
    // "caption" is read only when "title" is missing or empty.
    if (FTitle.empty())
        FTitle = KJson::getJs(js, "caption", "");
    FIsChecked = KJson::getJs(js, "isChecked", false);
    FEnabled = KJson::getJs(js, "enabled", true);
    FVisible = KJson::getJs(js, "visible", true);
    FOnClick = KJson::getJs(js, "onClick", "");
    // "measure" wins over "dataSource"; the older name is consulted only when "measure" is empty.
    FDataSource = KJson::getJs(js, "measure", "");
    if (FDataSource.empty())
        FDataSource = KJson::getJs(js, "dataSource", "");
}

void TKMenuItem::SaveAttr(Json& js) const {
    // Each default passed here is the one LoadAttr reads with, so a save followed by a load
    // restores every field.
    KJson::setJs(js, "title", FTitle, "");
    KJson::setJs(js, "isChecked", FIsChecked, false);
    KJson::setJs(js, "enabled", FEnabled, true);
    KJson::setJs(js, "visible", FVisible, true);
    KJson::setJs(js, "onClick", FOnClick, "");
    // Only "measure" is written, so an entry loaded from "dataSource" comes back under "measure"
    // after a save.
    KJson::setJs(js, "measure", FDataSource, "");
}

} // namespace uKMenuItem
