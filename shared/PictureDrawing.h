// The picture drawing of the picture controls and the scene's image element: where a bitmap goes
// for each wrap mode, alignment and nine-slice margins, as a list of draw calls for a canvas.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/gfx/Bitmap.h"
#include "kit/gfx/Canvas.h"
#include "kit/ui/ControlValues.h"

#include <span>
#include <string_view>
#include <vector>

namespace PictureDrawing {

// Ordinals are stored in scene and form files: never reorder.
enum class TkdImageWrapMode { Original, Fit, FitMax, Stretch, Tile, Center, StretchFit };
inline constexpr std::string_view kWrapModeNames[] = {"Original", "Fit",    "FitMax",    "Stretch",
                                                      "Tile",     "Center", "StretchFit"};
constexpr std::span<const std::string_view> enumNames(TkdImageWrapMode) { return kWrapModeNames; }

// Left or top, centre, right or bottom.
enum class TKImageAlign { iaNear, iaCenter, iaFar };
inline constexpr std::string_view kImageAlignNames[] = {"iaNear", "iaCenter", "iaFar"};
constexpr std::span<const std::string_view> enumNames(TKImageAlign) { return kImageAlignNames; }

// Scales r (placed at 0, 0) to lie wholly inside bounds, enlarged or reduced; returns the ratio
// r was divided by. Empty bounds or an empty r leave r as it is and give 1.
float MaxFitRect(kit::RectF& r, const kit::RectF& bounds);
// As MaxFitRect, but r covers bounds and overflows it on one axis.
float StretchFitRect(kit::RectF& r, const kit::RectF& bounds);

// r moved to origin (the simple image's offset margins; 0, 0 for the image element), then by the
// alignment's share of the free space in bounds, then by bounds' corner. Centring truncates
// towards zero; a far vertical alignment beside a near horizontal one uses the rounded height.
kit::RectF RectAlign(kit::RectF r, const kit::RectF& bounds, TKImageAlign hAlign, TKImageAlign vAlign,
                     kit::PointF origin = {});

struct PictureSettings {
    TkdImageWrapMode wrapMode = TkdImageWrapMode::FitMax;
    TkdImageWrapMode marginWrapMode = TkdImageWrapMode::Stretch; // only Tile is told apart
    TKImageAlign hAlign = TKImageAlign::iaCenter;
    TKImageAlign vAlign = TKImageAlign::iaCenter;
    kit::Insets margins;     // nine-slice: bitmap pixels and destination units alike
    kit::PointF alignOrigin; // see RectAlign
    bool highSpeed = false;  // unsmoothed scaling, where the wrap mode leaves it to the caller
};

// The bitmap's size in pixels and its pixels per dip.
struct PictureSize {
    int width = 0;
    int height = 0;
    float scale = 1;
};

struct PictureDraw {
    kit::RectF source; // bitmap pixels
    kit::RectF target; // destination coordinates
    bool highSpeed = false;
    friend bool operator==(const PictureDraw&, const PictureDraw&) = default;
};

struct PicturePlan {
    std::vector<PictureDraw> draws;
    // Nine-slice pieces are drawn at the control's own opacity, not at a picture opacity (a
    // button's hover and press looks do not apply to them).
    bool nineSlice = false;
    // Destination units per bitmap pixel of what was drawn; 1 for nine-slice and for nothing drawn.
    float fitScale = 1;
};

// Any non-zero margin makes the drawing nine-slice. A picture without pixels draws nothing.
PicturePlan PlanPicture(const PictureSettings& settings, PictureSize picture, const kit::RectF& destination);

// The plan's calls on the canvas, each at opacity.
void DrawPicture(kit::Canvas& canvas, const kit::Bitmap& bitmap, const PicturePlan& plan, float opacity);

} // namespace PictureDrawing
