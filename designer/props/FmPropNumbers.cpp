// The property rows of numbers.
#include "designer/props/FmPropNumbers.h"

#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"

#include <algorithm>
#include <cmath>

namespace Tessary {

namespace {

using kit::Align;
using PropValueText::NumberSettings;

void SetUpBox(TkdNumberBox& box, const NumberSettings& s, double min, double max) {
    box.setValueType(s.isInteger ? kit::NumberKind::Integer : kit::NumberKind::Float);
    box.setDecimalDigits(s.isInteger ? 0 : std::clamp(s.decimalDigits, 0, kit::NumberBox::kMaxDecimalDigits));
    box.setMin(min);
    box.setMax(max);
    box.setIncrement(kit::Increment::Small, s.smallInc);
    box.setIncrement(kit::Increment::Large, s.largeInc);
}

} // namespace

TFmPropNumberList::TFmPropNumberList(TFmAssetItem& owner, const PropServices& services,
                                     std::initializer_list<std::string_view> captions)
    : TFmOptionItemBase(owner, services) {
    // Each box keeps a gap on its right; the last one's is the value column's right margin.
    auto& boxes =
        addPlaced<kit::Layout>({.name = "layBoxes", .align = Align::Client, .margins = {4, 0, 0, 0}});
    // Each cell's share of the row's width, kept in the cell's tag for the resize handler; with
    // three captions each cell gets 1/3.
    const float share = 1.0f / static_cast<float>(captions.size());
    for (const std::string_view caption : captions) {
        auto& cell = boxes.addPlaced<kit::Layout>({.align = Align::Left});
        cell.setTagFloat(share);
        // The caption's width grows with its letter count, with at least one letter: "X" gets 12
        // pixels, "Min" gets 36, and an empty caption still gets 12.
        const float captionWidth =
            kCaptionWidth * static_cast<float>(std::max<std::size_t>(1, caption.size()));
        cell.addPlaced<kit::Label>({.align = Align::Left, .size = {captionWidth, 0}, .text = caption});
        auto& box = cell.addPlaced<TkdNumberBox>(
            {.name = "nb" + std::string(caption), .align = Align::Client, .margins = {0, 0, 4, 0}});
        box.setViewOnDemand(true);
        // Any box's change reads every box in m_boxes order and writes the whole list, so editing
        // Y also rewrites X and Z. The lambda reads m_boxes when it runs, so boxes added later in
        // this loop are included.
        box.onChange = [this](kit::Control&) {
            std::vector<double> numbers;
            for (const TkdNumberBox* b : m_boxes)
                numbers.push_back(b->value());
            SetValue(ValueText(numbers));
        };
        // m_boxes keeps caption order, and SetupRow and ValueText index the numbers in that same
        // order.
        m_boxes.push_back(&box);
    }
    // The cells share the width evenly.
    boxes.onResized = [](kit::Control& layout) {
        // Each child of the layout is a cell from the loop above and has its tag set, so a
        // 300-pixel layout with three cells makes each cell 100 pixels wide.
        for (kit::Control* cell : layout.children())
            cell->setWidth(layout.width() * cell->tagFloat());
    };
}

void TFmPropNumberList::SetupRow(const KJson::Json& descriptor) {
    // Read as the Xyz kind, which is not a whole-number kind: the defaults are one decimal and
    // increments of 0.1 and 1. The descriptor's "rang" is ignored because every box is bounded by
    // ±kLimit instead.
    const NumberSettings settings =
        PropValueText::ReadNumberSettings(descriptor, PropValueText::PropKind::Xyz);
    // ReadValue is virtual, so the Vector2 row parses its own prefixed form here.
    const std::vector<double> numbers = ReadValue(value());
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        SetUpBox(*m_boxes[i], settings, -kLimit, kLimit);
        // Notify::No keeps loading from firing onChange and writing the value back. A box with no
        // number gets 0; the guard covers a ReadValue that returns fewer numbers than there are
        // boxes.
        m_boxes[i]->setValue(i < numbers.size() ? numbers[i] : 0, kit::Notify::No);
    }
}

std::vector<double> TFmPropNumberList::ReadValue(std::string_view value) const {
    return PropValueText::ReadNumbers(value, m_boxes.size());
}

// Each number is formatted on its own by NumberListText and joined with commas, so the text has
// one field per box.
std::string TFmPropNumberList::ValueText(const std::vector<double>& numbers) const {
    std::string text;
    for (const double n : numbers) {
        if (!text.empty())
            text += ',';
        text += PropValueText::NumberListText({n});
    }
    return text;
}

// The text before the first ")" is skipped. A value without ")" reads as 0,0.
std::vector<double> TFmPropVector2::ReadValue(std::string_view value) const {
    const auto xy = PropValueText::ReadVector2(value);
    return {xy[0], xy[1]};
}

std::string TFmPropVector2::ValueText(const std::vector<double>& numbers) const {
    // numbers always holds two entries here, because this row has two boxes and onChange pushes
    // one number per box.
    return PropValueText::Vector2Text(numbers[0], numbers[1]);
}

TFmPropNumber::TFmPropNumber(TFmAssetItem& owner, const PropServices& services)
    : TFmOptionItemBase(owner, services) {
    m_box = &addPlaced<TkdNumberBox>({.name = "nbValue", .align = Align::Client, .margins = {4, 0, 4, 0}});
    m_box->setViewOnDemand(true);
    // The single number is written through NumberText, which uses a different format from the list
    // rows' fields.
    m_box->onChange = [this](kit::Control&) { SetValue(PropValueText::NumberText(m_box->value())); };
}

void TFmPropNumber::SetupRow(const KJson::Json& descriptor) {
    // Unlike the list rows, the descriptor's own "rang" bounds the box. As a whole-number kind it
    // defaults to two decimals and increments of 1 and 10.
    const NumberSettings s = PropValueText::ReadNumberSettings(descriptor, PropValueText::PropKind::Number);
    SetUpBox(*m_box, s, s.min, s.max);
    // Text that does not parse reads as 1. Notify::No keeps loading from writing the value back.
    m_box->setValue(PropValueText::ReadNumberValue(value()), kit::Notify::No);
}

TFmPropPercent::TFmPropPercent(TFmAssetItem& owner, const PropServices& services)
    : TFmOptionItemBase(owner, services) {
    m_box = &addPlaced<TkdNumberBox>(
        {.name = "nbValue", .align = Align::Left, .size = {kBoxWidth, 0}, .margins = {4, 0, 4, 0}});
    m_box->setViewOnDemand(true);
    // The bar's thumb stops half its length short of each end: without a right margin its track
    // ends where the other rows' fields do.
    m_bar = &addPlaced<kit::TrackBar>({.name = "tbValue", .align = Align::Client});
    // The bar changes both while it is dragged (onTracking) and when it settles; both go through
    // barMoved, which feeds the value into the box.
    m_box->onChange = [this](kit::Control&) { boxChanged(); };
    m_bar->onTracking = [this](kit::TrackBar&) { barMoved(); };
    m_bar->onChange = [this](kit::TrackBar&) { barMoved(); };
}

void TFmPropPercent::SetupRow(const KJson::Json& descriptor) {
    // The settings are kept because boxChanged and barMoved need isInteger and decimalDigits
    // later.
    m_settings = PropValueText::ReadNumberSettings(descriptor, PropValueText::PropKind::Percent);
    SetUpBox(*m_box, m_settings, m_settings.min, m_settings.max);
    m_bar->setMin(static_cast<float>(m_settings.min));
    m_bar->setMax(static_cast<float>(m_settings.max));
    m_bar->setFrequency(m_settings.isInteger ? 1.0f : 0.0f);
    m_box->setValue(PropValueText::ReadNumberValue(value()), kit::Notify::No);
    // The bar is set from the box's value rather than from the text, so both controls start from
    // the same number.
    m_bar->setValue(static_cast<float>(m_box->value()), kit::Notify::No);
}

void TFmPropPercent::boxChanged() {
    // The bar is updated with Notify::No, so this cannot call barMoved and start a loop between
    // the two controls.
    m_bar->setValue(static_cast<float>(m_box->value()), kit::Notify::No);
    // An integer row is written with 0 decimals; otherwise it uses the descriptor's decimalDigits.
    SetValue(PropValueText::PercentText(m_box->value(), m_settings.isInteger ? 0 : m_settings.decimalDigits));
}

// The box takes the bar's value at its own decimals (whole for an integer), and writes it.
void TFmPropPercent::barMoved() {
    // Rounds to the box's decimals, which SetUpBox has already clamped. With 1 decimal, a bar
    // value of 33.456 gives round(334.56) / 10 = 33.5; an integer row gives 33.
    const double scale = std::pow(10.0, m_settings.isInteger ? 0 : m_box->decimalDigits());
    // Unlike the other calls, this one passes no Notify::No, so the value reaches the box's
    // onChange and boxChanged. boxChanged writes the value and sets the bar silently to the
    // rounded number.
    m_box->setValue(std::round(static_cast<double>(m_bar->value()) * scale) / scale);
}

} // namespace Tessary
