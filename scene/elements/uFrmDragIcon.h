// The drag picture window: the picture of an icon being dragged out of a file list box or the dock,
// following the mouse, with a prohibition sign over it where letting go does nothing and a removal
// sign where letting go removes the icon.
#pragma once

#include "kit/gfx/Bitmap.h"
#include "kit/ui/Form.h"
#include "kit/widgets/Image.h"

namespace uFrmDragIcon {

// A borderless transparent form of 165 x 154 dips. The program makes one (FileShell's DragIcon)
// and keeps it in front of every window, letting clicks through to what lies below.
class TFrmDragIcon : public kit::Form {
public:
    static constexpr kit::SizeF kDesignSize{165, 154};
    static constexpr float kSignSize = 32;
    static constexpr float kSignOpacity = 0.5f;

    explicit TFrmDragIcon(kit::FormServices& services);

    // The dragged picture fills the window; the signs lie centred over it, hidden until asked for.
    kit::Image& img;
    kit::Control& imgDis;
    kit::Control& imgRemove;

    // The picture, made at the scale its pixels were taken at.
    void SetPicture(kit::Bitmap picture);
    // Places the window centred on a screen point with the picture's size in pixels.
    void PlaceCentred(kit::Point screen);
};

} // namespace uFrmDragIcon
