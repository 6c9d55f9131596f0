/*
 * Builds the date and time page as three rows, each a label at the left and a switch or combo box
 * right-aligned to kControlsRight. The rows carry the source's 12-hour clock, daylight saving and
 * zero-padding settings. UpdateData sets the controls without notifying, and SaveData writes them
 * into the source before the base save. Without a date source, only the combo's first choice is
 * shown and nothing is written.
 */
#include "scene/sources/FmSettingPageDateTime.h"

#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Switch.h"
#include "scene/sources/uKdDateTimeData.h"
#include "shared/KLang.h"

#include <string>
#include <string_view>
#include <vector>

namespace uKdDateTimeData {

namespace {

// Label at the left, its control at the right, one row each (page pixels).
constexpr float kLabelX = 24, kControlsRight = 376, kRowTop = 24, kRowHeight = 40;
constexpr kit::SizeF kLabelSize{210, 24}, kSwitchSize{60, 24}, kComboSize{126, 24};
// Right-aligned: with kControlsRight 376, the switch starts at 376 - 60 = 316 and the combo at 376
// - 126 = 250.
constexpr float kSwitchX = kControlsRight - kSwitchSize.width, kComboX = kControlsRight - kComboSize.width;

// The lines of a translated list of choices.
std::vector<std::string> Lines(std::string_view list) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on CRLF, so "Auto\r\nDisable\r\nEnable" gives three lines. A text without CRLF gives
    // one line, and an empty text gives one empty line, so the result is never empty.
    for (std::size_t end = list.find("\r\n"); end != std::string_view::npos; end = list.find("\r\n", start)) {
        lines.emplace_back(list.substr(start, end - start));
        start = end + 2;
    }
    lines.emplace_back(list.substr(start));
    return lines;
}

float RowTop(int row) {
    // Example: row 2 starts at 24 + 40 * 2 = 104.
    return kRowTop + kRowHeight * static_cast<float>(row);
}

} // namespace

TFmSettingPageDateTime::TFmSettingPageDateTime(uKdDataSource::TkdDataSource* ds)
    : TFmSettingPageBase(ds), dtds(dynamic_cast<TkdDateTimeData*>(ds)) {
    setName("FmSettingPageDateTime");
    lb12 = &addPlaced<kit::Label>({.name = "lb12", .position = {kLabelX, RowTop(0)}, .size = kLabelSize});
    sw12 = &addPlaced<kit::Switch>({.name = "sw12", .position = {kSwitchX, RowTop(0)}, .size = kSwitchSize});
    lbDST = &addPlaced<kit::Label>(
        {.name = "lbDST", .position = {kLabelX, RowTop(1)}, .size = kLabelSize, .text = "DST"});
    swDST =
        &addPlaced<kit::Switch>({.name = "swDST", .position = {kSwitchX, RowTop(1)}, .size = kSwitchSize});
    lbp = &addPlaced<kit::Label>({.name = "lbp", .position = {kLabelX, RowTop(2)}, .size = kLabelSize});
    cbbPrefixZeroStyle = &addPlaced<kit::ComboBox>(
        {.name = "cbbPrefixZeroStyle", .position = {kComboX, RowTop(2)}, .size = kComboSize});
}

void TFmSettingPageDateTime::RefreshLang() {
    lb12->setText(KLang::lang("Use 12-Hour Clock", "Lang"));
    lbp->setText(KLang::lang("Prefix Zero Padding", "Lang"));
    cbbPrefixZeroStyle->setItems(Lines(KLang::GetLangSl("Auto,Disable,Enable", "Lang")));
}

void TFmSettingPageDateTime::UpdateData() {
    if (!dtds) {
        cbbPrefixZeroStyle->setItemIndex(0, kit::Notify::No);
        return;
    }
    sw12->setChecked(dtds->Is12hr(), kit::Notify::No);
    swDST->setChecked(dtds->DST(), kit::Notify::No);
    const int style = static_cast<int>(dtds->PrefixZeroStyle());
    // A stored style past the combo's items, such as 3 with three items, shows item 0 instead of
    // an index the combo does not have.
    cbbPrefixZeroStyle->setItemIndex(style < static_cast<int>(cbbPrefixZeroStyle->items().size()) ? style : 0,
                                     kit::Notify::No);
}

void TFmSettingPageDateTime::SaveData() {
    if (dtds) {
        dtds->SetIs12hr(sw12->isChecked());
        dtds->SetDST(swDST->isChecked());
        const int index = cbbPrefixZeroStyle->itemIndex();
        // An index outside kPrefixZeroStyleNames, such as -1 when nothing is chosen, leaves the
        // source's stored style unchanged.
        if (index >= 0 && index < static_cast<int>(kPrefixZeroStyleNames.size()))
            dtds->SetPrefixZeroStyle(static_cast<TPrefixZeroStyle>(index));
    }
    TFmSettingPageBase::SaveData();
}

} // namespace uKdDateTimeData
