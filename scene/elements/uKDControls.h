// The scene's gauges (a bar, a ring and a pie showing a percentage), its plain layer, a layer whose
// content turns in 3D, and the words the web export writes for a text alignment.
#pragma once

#include "scene/elements/KTypes.h"
#include "scene/elements/uKdObject.h"

#include "kit/base/Projection.h"
#include "kit/gfx/Bitmap.h"
#include "kit/gfx/ImageCodec.h"
#include "kit/gfx/Text.h"
#include "kit/ui/Control.h"
#include "kit/widgets/Pie.h"
#include "kit/widgets/ShapeValues.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace uKDControls {

using KTypes::TKdProgressBarDirection;

// A bar filled to Percent towards Direction: the Back brush and picture over the whole element,
// the Front ones over the filled part. A picture is cut with the bar, not scaled to it.
class TKdProgressBar : public uKdObject::TKdRectangle {
public:
    // owner: as TKdRectangle's. 200 x 15, no fill or outline of its own.
    explicit TKdProgressBar(kit::meta::Object* owner = nullptr);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    float percent() const { return m_percent; }
    void setPercent(float percent); // held to 0..100; NaN is ignored
    TKdProgressBarDirection direction() const { return m_direction; }
    void setDirection(TKdProgressBarDirection direction);

    // Brushes (and, for the ring, outlines) of the filled part and the background.
    kit::StrokeValue& front() { return m_front; }
    const kit::StrokeValue& front() const { return m_front; }
    kit::StrokeValue& back() { return m_back; }
    const kit::StrokeValue& back() const { return m_back; }

    // Picture files, used as given (no theme path is resolved); a missing or unreadable file
    // empties the picture and keeps the name.
    const std::string& frontSrc() const { return m_frontSrc; }
    void setFrontSrc(std::string_view src);
    const std::string& backSrc() const { return m_backSrc; }
    void setBackSrc(std::string_view src);
    const kit::Bitmap& frontBmp() const { return m_frontBmp; }
    void setFrontBmp(kit::Bitmap bitmap);
    const kit::Bitmap& backBmp() const { return m_backBmp; }
    void setBackBmp(kit::Bitmap bitmap);
    // The decoder for the pictures; nullptr uses the program's (uKdSimpleImage).
    void setImageCodec(const kit::ImageCodec* codec) { m_codec = codec; }

protected:
    void paint(kit::Canvas& canvas) override;
    // The background, then the filled part when there is one.
    void paintGauge(kit::Canvas& canvas);
    // One layer of the bar: the background (Back) or the filled part (Front).
    virtual void DrawFill(kit::Canvas& canvas, const kit::StrokeValue& brush, bool background);

private:
    kit::Bitmap loadPicture(const std::string& path) const;

    float m_percent = 0;
    TKdProgressBarDirection m_direction = TKdProgressBarDirection::Right;
    kit::StrokeValue m_front;
    kit::StrokeValue m_back;
    std::string m_frontSrc;
    std::string m_backSrc;
    kit::Bitmap m_frontBmp;
    kit::Bitmap m_backBmp;
    const kit::ImageCodec* m_codec = nullptr; // not owned
};

// A ring: the Back outline all round (over a disc of Color inside it), and the Front outline as an
// arc clockwise from twelve o'clock over Percent of the turn. Size is both outlines' thickness.
class TKdCircleProgressBar : public TKdProgressBar {
public:
    explicit TKdCircleProgressBar(kit::meta::Object* owner = nullptr);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // "Size": the ring's thickness (the Front outline's; setting it sets both outlines').
    float ringSize() const { return front().thickness(); }
    void setRingSize(float size);
    // "Color": the disc inside the ring; 0 draws none.
    kit::AlphaColor discColor() const { return m_discColor; }
    void setDiscColor(kit::AlphaColor color);

protected:
    void paint(kit::Canvas& canvas) override;
    void DrawFill(kit::Canvas& canvas, const kit::StrokeValue& brush, bool background) override;

private:
    kit::AlphaColor m_discColor = 0;
};

// A pie: a disc of backColor, the wedge of Percent of the turn clockwise from StartAngle in
// frontColor (not held to 0..100: it wraps), and a border ring inside the edge.
class TKdPie : public kit::Pie {
public:
    TKdPie();

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    float percent() const { return m_percent; }
    void setPercent(float percent); // NaN and endless shares are ignored
    // Hides the pie's: the wedge keeps its share of the turn when its start moves.
    void setStartAngle(float degrees);
    kit::AlphaColor backColor() const { return m_backColor; }
    void setBackColor(kit::AlphaColor color);
    kit::AlphaColor frontColor() const { return m_frontColor; }
    void setFrontColor(kit::AlphaColor color);
    int borderLineSize() const { return m_borderLineSize; } // 0 or less: no border
    void setBorderLineSize(int size);
    kit::AlphaColor borderLineColor() const { return m_borderLineColor; }
    void setBorderLineColor(kit::AlphaColor color);

protected:
    void paint(kit::Canvas& canvas) override;

private:
    void placeWedge();

    float m_percent = 0;
    kit::AlphaColor m_backColor;
    kit::AlphaColor m_frontColor;
    int m_borderLineSize = 3;
    kit::AlphaColor m_borderLineColor;
};

// The scene's plain layer: a control that holds others.
class TkdLayer : public kit::Control {
public:
    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }
};

// Angles in degrees about the three axes ("RotationAngle.X" ...).
class TPosition3D : public kit::meta::Object {
public:
    explicit TPosition3D(std::function<void()> changed) : m_changed(std::move(changed)) {}
    TPosition3D(const TPosition3D&) = delete;
    TPosition3D& operator=(const TPosition3D&) = delete;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    float x() const { return m_x; }
    void setX(float x);
    float y() const { return m_y; }
    void setY(float y);
    float z() const { return m_z; }
    void setZ(float z);
    bool isZero() const { return m_x == 0 && m_y == 0 && m_z == 0; }

private:
    float m_x = 0;
    float m_y = 0;
    float m_z = 0;
    std::function<void()> m_changed;
};

// How the 3D layer shows its content's plane, local to local. The plane turns about its centre,
// about X, then Y, then Z (positive X brings the top edge towards the eye, positive Y the right
// edge, positive Z turns clockwise as a 2D rotation does), moves depth away from the eye, and is
// seen from an eye on the centre's axis, kEyeDistance times the height in front of it (a 45-degree
// view from top to bottom). At no turn and no depth every point stays where it is.
inline constexpr float kEyeDistance = 1.2071068f; // 0.5 / tan(22.5 degrees)
kit::Projection Layer3DProjection(kit::SizeF size, float angleX, float angleY, float angleZ, float depth);

// The 3D layer's content: the plane its elements lie on, drawn offscreen and then in perspective.
class TLayer3DContent : public kit::Control {
public:
    TLayer3DContent();

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    TPosition3D& rotation3D() { return m_rotation; }
    // Distance from the viewport's plane, away from the eye.
    float depth() const { return m_depth; }
    void setDepth(float depth);
    kit::Projection projection() const;

    // Clicks and drags find the plane's points where they are drawn: through the inverse of the
    // projection, nothing where the eye sees no point of the plane (past its horizon, or the plane
    // edge-on).
    std::optional<kit::PointF> parentToLocal(kit::PointF p) const override;
    // A point of the plane whose picture falls outside the content is cut off: it is not hit.
    bool pointInObject(kit::PointF p) const override;

private:
    class Perspective;
    bool isTurned() const { return !m_rotation.isZero() || m_depth != 0; }
    void turned();

    TPosition3D m_rotation;
    float m_depth = 0;
    Perspective* m_perspective = nullptr; // owned as one of the control's effects
};

// A viewport whose elements lie on one content plane that turns in 3D. The viewport clips it.
// Hit tests and mouse positions find the elements where the turned plane shows them.
class TKdLayer3D : public kit::Control {
public:
    TKdLayer3D();

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    TLayer3DContent& Content() { return *m_content; }
    // "RotationAngle": the content's.
    TPosition3D& rotation3D() { return m_content->rotation3D(); }
    // "Z_axis": the content's depth.
    float zAxis() const { return m_content->depth(); }
    void setZAxis(float z) { m_content->setDepth(z); }

    // Adds an element: onto the content, but another 3D layer into the viewport beside it.
    kit::Control& addElement(std::unique_ptr<kit::Control> element);

protected:
    void resized() override;

private:
    TLayer3DContent* m_content; // a child, owned through the tree
};

// The alignment words of the web export: left, center, right.
std::string GetTextAlignText(kit::TextAlign align);
// As flex-box alignment: flex-start, center, flex-end.
std::string GetTextAlignTextFlex(kit::TextAlign align);

} // namespace uKDControls
