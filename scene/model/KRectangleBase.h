// The visual model with a background, a border and corner radii of its own, painted under and over
// the element: the base of every visual scene type.
#pragma once

#include "scene/model/KControlBase.h"

#include "kit/gfx/Brush.h"
#include "kit/gfx/Canvas.h"

#include <string>
#include <string_view>

namespace UKObject {

class KRectangleBase : public KControlBase {
public:
    KRectangleBase(scene::SceneRuntime& runtime, kit::meta::Object* owner, kit::meta::Object* element);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // --- KObjectBase and KControlBase
    void SaveScaleValue() override;
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    // The background, under the element.
    void OnConPainting(kit::Control& sender, kit::Canvas& canvas, const kit::RectF& rect) override;
    // The design frame, then the border on the chosen sides.
    void OnConPaint(kit::Control& sender, kit::Canvas& canvas, const kit::RectF& rect) override;

    // --- Published properties; a change repaints the element.
    const kit::Brush& Background() const { return FBackground; }
    void SetBackground(const kit::Brush& brush);
    const kit::Stroke& Border() const { return FBorder; }
    void SetBorder(const kit::Stroke& stroke);
    kit::Sides Sides() const { return FSides; }
    void SetSides(kit::Sides sides);
    kit::Corners Corners() const { return FCorners; }
    void SetCorners(kit::Corners corners);
    int CornerType() const { return FCornerType; }
    void SetCornerType(int cornerType); // an ordinal of kit::CornerType; others are refused
    // A change of 0.0001 or less is no change.
    float xRadius() const { return FXRadius; }
    void SetxRadius(float radius);
    float yRadius() const { return FYRadius; }
    void SetyRadius(float radius);
    // A picture file of the theme for the background's bitmap; a missing file gives a 1 x 1
    // transparent picture.
    const std::string& BackgroundBitmapSrc() const { return FBackgroundBitmapSrc; }
    void SetBackgroundBitmapSrc(std::string_view src);

private:
    kit::RoundRect shape(const kit::RectF& rect) const;
    void loadBackgroundBitmap(bool keepWhenMissing);

    float FYRadius = 0;
    float FXRadius = 0;
    kit::Corners FCorners = kit::kAllCorners;
    int FCornerType = 0;
    kit::Sides FSides = kit::kAllSides;
    kit::Brush FBackground;  // none, white
    kit::Stroke FBorder;     // none, black
    std::string FBackgroundBitmapSrc;
};

} // namespace UKObject
