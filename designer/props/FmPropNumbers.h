// The property rows of numbers: vectors, MinMax and xyz (a box per number), the single number,
// and the percent with its track bar.
#pragma once

#include "designer/props/FmOptionItemBase.h"
#include "designer/props/PropValueText.h"
#include "designer/props/kdNumberBox.h"
#include "kit/widgets/TrackBar.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace Tessary {

// A row of labelled number boxes, each -999999 to 999999; any box's change writes them all.
class TFmPropNumberList : public TFmOptionItemBase {
public:
    static constexpr double kLimit = 999999;
    static constexpr float kCaptionWidth = 12; // for each letter of a box's caption

    TkdNumberBox& box(std::size_t i) { return *m_boxes[i]; }
    std::size_t boxCount() const { return m_boxes.size(); }

protected:
    // One box per caption ("X", "Y"), named "nb" followed by the caption.
    TFmPropNumberList(TFmAssetItem& owner, const PropServices& services,
                      std::initializer_list<std::string_view> captions);
    void SetupRow(const KJson::Json& descriptor) override;
    // The boxes' numbers from the value, and the value text of the boxes' numbers.
    virtual std::vector<double> ReadValue(std::string_view value) const;
    virtual std::string ValueText(const std::vector<double>& numbers) const;

private:
    std::vector<TkdNumberBox*> m_boxes;
};

// "vector3": "x,y,z".
class TFmPropVector3 : public TFmPropNumberList {
public:
    TFmPropVector3(TFmAssetItem& owner, const PropServices& services)
        : TFmPropNumberList(owner, services, {"X", "Y", "Z"}) {}
};

// "xyz": "x,y,z".
class TFmPropXYZ : public TFmPropNumberList {
public:
    TFmPropXYZ(TFmAssetItem& owner, const PropServices& services)
        : TFmPropNumberList(owner, services, {"X", "Y", "Z"}) {}
};

// "MinMax": "min,max".
class TFmPropMinMax : public TFmPropNumberList {
public:
    TFmPropMinMax(TFmAssetItem& owner, const PropServices& services)
        : TFmPropNumberList(owner, services, {"Min", "Max"}) {}
};

// "vector2": "(Vector2)x,y".
class TFmPropVector2 : public TFmPropNumberList {
public:
    TFmPropVector2(TFmAssetItem& owner, const PropServices& services)
        : TFmPropNumberList(owner, services, {"X", "Y"}) {}

protected:
    std::vector<double> ReadValue(std::string_view value) const override;
    std::string ValueText(const std::vector<double>& numbers) const override;
};

// "number": two decimals, whole values without.
class TFmPropNumber : public TFmOptionItemBase {
public:
    TFmPropNumber(TFmAssetItem& owner, const PropServices& services);
    TkdNumberBox& box() { return *m_box; }

protected:
    void SetupRow(const KJson::Json& descriptor) override;

private:
    TkdNumberBox* m_box = nullptr;
};

// "percent": the box and the track bar mirror each other; "decimalDigits" decimals, whole
// values without.
class TFmPropPercent : public TFmOptionItemBase {
public:
    static constexpr float kBoxWidth = 64;

    TFmPropPercent(TFmAssetItem& owner, const PropServices& services);
    TkdNumberBox& box() { return *m_box; }
    kit::TrackBar& trackBar() { return *m_bar; }

protected:
    void SetupRow(const KJson::Json& descriptor) override;

private:
    void boxChanged();
    void barMoved();

    TkdNumberBox* m_box = nullptr;
    kit::TrackBar* m_bar = nullptr;
    PropValueText::NumberSettings m_settings;
};

} // namespace Tessary
