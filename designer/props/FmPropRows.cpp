// The property rows of text and choice.
#include "designer/props/FmPropRows.h"

#include "designer/props/PropValueText.h"

namespace Tessary {

namespace {

using kit::Align;
// The same 4-pixel left and right gap that the number rows give their boxes.
constexpr kit::Insets kEditorMargins = {4, 0, 4, 0};

} // namespace

TFmPropSplitLine::TFmPropSplitLine(TFmAssetItem& owner, const PropServices& services)
    : TFmOptionItemBase(owner, services) {
    setHeight(kHeight);
    // A 1-pixel line on the bottom edge, 4 pixels above the row's bottom; the rest of the row's
    // fixed height is left for the title.
    m_line = &addPlaced<kit::Line>(
        {.name = "lnSplit", .align = Align::Bottom, .size = {0, 1}, .margins = {0, 0, 0, 4}});
    m_line->setLineType(kit::LineType::Top);
}

// The descriptor is unused. An empty title is hidden; otherwise the title fills the row above the
// line.
void TFmPropSplitLine::SetupRow(const KJson::Json&) {
    titleLabel().setVisible(!title().empty());
    titleLabel().setAlign(Align::Client);
}

TFmPropString::TFmPropString(TFmAssetItem& owner, const PropServices& services)
    : TFmOptionItemBase(owner, services) {
    m_edit = &addPlaced<kit::Edit>({.name = "edValue", .align = Align::Client, .margins = kEditorMargins});
    m_edit->setViewOnDemand(true);
    // onChangeTracking writes the value on every edit, not only when the field loses focus.
    m_edit->onChangeTracking = [this](kit::Control&) { SetValue(m_edit->text()); };
}

void TFmPropString::SetupRow(const KJson::Json&) {
    m_edit->setText(value(), kit::Notify::No);
}

TFmPropCombobox::TFmPropCombobox(TFmAssetItem& owner, const PropServices& services)
    : TFmOptionItemBase(owner, services) {
    m_combo = &addPlaced<TKdCombobox>({.name = "cbValue", .align = Align::Client, .margins = kEditorMargins});
    // The English item is written, not the shown translation, so the stored value does not depend
    // on the language.
    m_combo->onChange = [this](kit::Control&) { SetValue(m_combo->selectedEnText()); };
}

void TFmPropCombobox::SetupRow(const KJson::Json& descriptor) {
    // An absent "items" gives an empty list and therefore no items.
    m_combo->langSl(KJson::getJs(descriptor, "items", ""));
    // A value that matches no item leaves nothing chosen; Notify::No keeps loading from writing
    // back.
    m_combo->setSelectedEnText(value(), kit::Notify::No);
}

TFmPropCheckbox::TFmPropCheckbox(TFmAssetItem& owner, const PropServices& services)
    : TFmOptionItemBase(owner, services) {
    m_check =
        &addPlaced<kit::CheckBox>({.name = "chkValue", .align = Align::Client, .margins = kEditorMargins});
    m_check->onChange = [this](kit::CheckBox&) {
        SetValue(PropValueText::CheckedText(m_check->isChecked()));
    };
    // No Notify argument is passed here, unlike in SetupRow, so a click on the title toggles the
    // box as the user sees it.
    titleLabel().onClick = [this](kit::Control&) { m_check->setChecked(!m_check->isChecked()); };
}

void TFmPropCheckbox::SetupRow(const KJson::Json&) {
    // Text that does not parse reads as checked.
    m_check->setChecked(PropValueText::ReadChecked(value()), kit::Notify::No);
}

TFmPropCheckboxLine::TFmPropCheckboxLine(TFmAssetItem& owner, const PropServices& services)
    : TFmPropCheckbox(owner, services) {
    setHeight(kHeight);
    // Across the whole row, as a split line: it is aligned before the title takes its column.
    auto& line = addPlaced<kit::Line>(
        {.name = "lnBelow", .align = Align::MostBottom, .size = {0, 1}, .margins = {0, 4, 0, 4}});
    line.setLineType(kit::LineType::Top);
}

TFmPropButton::TFmPropButton(TFmAssetItem& owner, const PropServices& services)
    : TFmOptionItemBase(owner, services) {
    m_button =
        &addPlaced<kit::Button>({.name = "btAction", .align = Align::Client, .margins = kEditorMargins});
    // A click sends the value unchanged; the button itself holds no value.
    m_button->onClick = [this](kit::Control&) { DoValueChanged(); };
}

void TFmPropButton::SetupRow(const KJson::Json& descriptor) {
    // The English text is kept and only its translation is shown.
    m_buttonText = KJson::getJs(descriptor, "buttonText", "");
    m_button->setText(lang(m_buttonText));
}

} // namespace Tessary
