// The foundation's picture control and its base: a control that drags a root control and tells
// its owner of a right-button press, and a picture with wrap modes, alignment, nine-slice and
// offset margins, a colour overlay and auto-size.
#pragma once

#include "shared/PictureDrawing.h"
#include "shared/RootDrag.h"

#include "kit/gfx/Bitmap.h"
#include "kit/gfx/ImageCodec.h"
#include "kit/ui/Control.h"
#include "kit/ui/ControlClasses.h"
#include "kit/ui/ControlValues.h"

#include <string>
#include <string_view>

namespace uKdSimpleImage {

using PictureDrawing::TKImageAlign;
using PictureDrawing::TkdImageWrapMode;

// What a form implements to hear of a right-button press on its TKControls.
class IWidgetIntf {
public:
    virtual void RightButtonDown() = 0;

protected:
    ~IWidgetIntf() = default;
};

// A plain control that moves its root control with a left-button drag and brings it to front.
class TKControl : public kit::Control {
public:
    // owner: told of right-button presses; not owned, outlives the control (or is nullptr).
    explicit TKControl(IWidgetIntf* owner = nullptr);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    bool isAllowDrag() const { return m_allowDrag; }
    void setAllowDrag(bool allow) { m_allowDrag = allow; }
    // The control a drag moves ("Root"); not owned, forgotten when it is freed.
    kit::Control* dragRoot() const { return m_drag.root(); }
    void setDragRoot(kit::Control* root) { m_drag.setRoot(root); }
    bool isDragging() const { return m_drag.isDragging(); }

protected:
    void mouseDown(kit::MouseEvent& e) override;
    void mouseMove(kit::MouseEvent& e) override;
    void mouseUp(kit::MouseEvent& e) override;
    void captureLost() override;

private:
    IWidgetIntf* m_owner; // not owned
    bool m_allowDrag = false;
    RootDrag m_drag;
};

// The decoder of pictures for controls that were given none; the program's backend sets it
// (not owned, outlives the controls). nullptr: pictures do not load.
void SetProgramImageCodec(const kit::ImageCodec* codec);
const kit::ImageCodec* ProgramImageCodec();

// A picture drawn by the picture drawing of PictureDrawing.h, with a colour laid over it.
// AutoSize (the control's) sizes it to the bitmap's pixels whenever the bitmap changes.
class TKdSimpleImage : public TKControl {
public:
    explicit TKdSimpleImage(IWidgetIntf* owner = nullptr);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    TkdImageWrapMode wrapMode() const { return m_settings.wrapMode; }
    void setWrapMode(TkdImageWrapMode mode);
    TkdImageWrapMode marginWrapMode() const { return m_settings.marginWrapMode; }
    void setMarginWrapMode(TkdImageWrapMode mode);
    TKImageAlign hAlign() const { return m_settings.hAlign; }
    void setHAlign(TKImageAlign align);
    TKImageAlign vAlign() const { return m_settings.vAlign; }
    void setVAlign(TKImageAlign align);
    bool isHighSpeed() const { return m_settings.highSpeed; }
    void setHighSpeed(bool highSpeed);

    const kit::Bitmap& bitmap() const { return m_bitmap; }
    void setBitmap(kit::Bitmap bitmap);
    kit::BoundsValue& bitmapMargins() { return m_margins; }
    kit::BoundsValue& bitmapOffsetMargins() { return m_offsetMargins; }

    // Loads the file through the codec; a missing or unreadable file leaves the bitmap empty.
    // The path is used as it is.
    const std::string& src() const { return m_src; }
    void setSrc(std::string_view src);
    // The decoder for Src; nullptr uses the program's.
    void setImageCodec(const kit::ImageCodec* codec) { m_codec = codec; }

    // Laid over the picture; 0 lays nothing.
    kit::AlphaColor color() const { return m_color; }
    void setColor(kit::AlphaColor color);
    // Stored for the forms; painting does not use them.
    float radiusX() const { return m_radiusX; }
    void setRadiusX(float radius);
    float radiusY() const { return m_radiusY; }
    void setRadiusY(float radius);
    kit::AlphaColor bgColor() const { return m_bgColor; }
    void setBgColor(kit::AlphaColor color) { m_bgColor = color; }
    bool isThumb() const { return m_isThumb; }
    void setThumb(bool thumb) { m_isThumb = thumb; }

    // Destination units per bitmap pixel of the picture as it is drawn now at the control's size
    // (1 for nine-slice drawing and for nothing drawn): what a brush painting on it scales by.
    float fitScale() const;
    // A point in local coordinates to bitmap pixels, where the picture is drawn FitMax and
    // centred both ways; the point itself in any other case and where nothing is drawn.
    kit::PointF ClientToBitmapLocal(kit::PointF p) const;

    kit::SizeF preferredSize() const override;
    // Repaints; a handler of the notify shape calls DoChangedEx.
    virtual void DoChanged();
    void DoChangedEx(kit::Control&) { DoChanged(); }

protected:
    // The picture's share of the opacity (a button's hover and press looks).
    virtual float GetBmpOpacity() const { return 1; }
    // The picture, clipped to the control, then the colour over it.
    void paint(kit::Canvas& canvas) override;
    void resized() override;

private:
    kit::PointF alignOrigin() const;
    PictureDrawing::PicturePlan plan() const;
    void pictureChanged();

    PictureDrawing::PictureSettings m_settings;
    kit::Bitmap m_bitmap;
    kit::BoundsValue m_margins;
    kit::BoundsValue m_offsetMargins;
    std::string m_src;
    const kit::ImageCodec* m_codec = nullptr; // not owned
    kit::AlphaColor m_color = 0;
    float m_radiusX = 0;
    float m_radiusY = 0;
    kit::AlphaColor m_bgColor = 0;
    bool m_isThumb = false;
};

// Adds TKdSimpleImage, the class scene and form code create by name.
void RegisterClasses(kit::ControlClasses& classes);

} // namespace uKdSimpleImage
