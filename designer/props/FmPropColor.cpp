// The colour property row.
#include "designer/props/FmPropColor.h"

#include "designer/props/PropValueText.h"
#include "shared/kStrings.h"

namespace Tessary {

TFmPropColor::TFmPropColor(TFmAssetItem& owner, const PropServices& services)
    : TFmOptionItemBase(owner, services) {
    m_combo = &addPlaced<uKdComboColorBox::TKdComboColorBox>(
        {.name = "ccbValue", .align = kit::Align::Left, .size = {kComboWidth, 0}, .margins = {4, 0, 4, 0}});
    m_combo->setUseAlpha(true);
    m_edit = &addPlaced<kit::Edit>({.name = "edValue", .align = kit::Align::Client, .margins = {0, 0, 4, 0}});
    m_edit->setViewOnDemand(true);
    // The combo is the only path that writes the value. editChanged calls no SetValue itself.
    m_combo->onChange = [this](kit::Control&) { colorChanged(); };
    m_edit->onChange = [this](kit::Control&) { editChanged(); };
}

void TFmPropColor::SetupRow(const KJson::Json&) {
    const kit::AlphaColor color = PropValueText::ReadColor(value());
    m_combo->setColor(color);
    // Notify::No keeps the edit's onChange, and so editChanged, from firing during set-up.
    m_edit->setText(PropValueText::ColorText(color), kit::Notify::No);
}

void TFmPropColor::colorChanged() {
    const std::string text = PropValueText::ColorText(m_combo->color());
    // The edit only mirrors the combo here. Without Notify::No, editChanged would read back the
    // text just written.
    m_edit->setText(text, kit::Notify::No);
    SetValue(text);
}

void TFmPropColor::editChanged() {
    // A text that is not a colour yields the combo's current colour. It lands in the first branch,
    // which puts the stored form of that colour back into the edit.
    const kit::AlphaColor color = kStrings::KStrToColor(m_edit->text(), m_combo->color());
    if (color == m_combo->color())
        m_edit->setText(PropValueText::ColorText(color), kit::Notify::No); // the text as stored
    else
        m_combo->setColor(color);
}

} // namespace Tessary
