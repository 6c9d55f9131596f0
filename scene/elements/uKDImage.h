// The scene's picture element: a picture from a file, a picture laid over it and a downloaded
// picture, drawn with the wrap modes, alignments and nine-slice margins of PictureDrawing.h; and
// the picture button, which shows other pictures and opacities while hovered and pressed.
#pragma once

#include "scene/elements/UrlDownloads.h"
#include "scene/elements/uKdObject.h"
#include "shared/PictureDrawing.h"

#include "kit/gfx/Bitmap.h"
#include "kit/gfx/ImageCodec.h"
#include "kit/meta/Value.h"
#include "kit/ui/ControlClasses.h"
#include "kit/ui/ControlValues.h"

#include <optional>
#include <string>
#include <string_view>

namespace uKDImage {

using PictureDrawing::TKImageAlign;
using PictureDrawing::TkdImageWrapMode;

// "left"/"top", "center", "right"/"bottom": the words of the web export.
std::string GetImageAlignText(TKImageAlign align, bool horizontal);

// The downloads of URL pictures for images that were given none; the program sets it (not owned,
// outlives the images). nullptr: URL pictures are not fetched.
void SetProgramDownloads(UrlDownloads::TUrlDownloads* downloads);

// Pictures are decoded by the program's codec (uKdSimpleImage::SetProgramImageCodec) unless the
// image is given one. The background starts transparent and the border hidden.
class TkdImage : public uKdObject::TKdRectangle {
public:
    // The nine-slice margins; a change redraws the image.
    using TKBitmapMargins = kit::BoundsValue;

    explicit TkdImage(kit::meta::Object* owner = nullptr);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // The full path of the picture shown. A blank value clears picture and path. Another path
    // (ignoring case) loads the file: a missing file shows nothing, and so does one that cannot be
    // decoded, for which the result is false. The same path loads nothing unless IsAlwaysReload
    // is set (ReloadSrc).
    const std::string& Src() const { return m_src; }
    virtual bool SetSrc(std::string_view value);
    virtual void ReloadSrc();
    // Why the file Src names shows nothing although it is there ("<path>: <reason>": refused
    // unread, or no picture); empty otherwise.
    const std::string& srcRefusal() const { return m_srcRefusal; }
    bool isAlwaysReload() const { return m_alwaysReload; }
    void setAlwaysReload(bool reload) { m_alwaysReload = reload; }
    // The image's value for live bindings: Src. A value written sets Src from its text
    // (KRtti::ValueText), with SetSrc's result.
    kit::meta::Value bindingValue() const { return m_src; }
    bool setBindingValue(const kit::meta::Value& value);

    // Drawn over the whole element, stretched; a missing file shows nothing.
    const std::string& OverlaySrc() const { return m_overlaySrc; }
    void setOverlaySrc(std::string_view value);

    // Fetched through the downloads and shown once decoded; a failure keeps the picture shown.
    // While one download runs, a new URL is stored but not fetched.
    const std::string& URL() const { return m_url; }
    void setURL(std::string_view url);
    bool isDownloading() const { return m_downloading; }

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
    const kit::Bitmap& overlayBitmap() const { return m_overlayBitmap; }
    void setOverlayBitmap(kit::Bitmap bitmap);
    TKBitmapMargins& bitmapMargins() { return m_margins; }
    kit::BrushValue& background() { return fill(); }
    kit::StrokeValue& border() { return stroke(); }

    // The decoder for this image's pictures; nullptr uses the program's.
    void setImageCodec(const kit::ImageCodec* codec) { m_codec = codec; }
    // The downloads for URL; nullptr uses the program's.
    void setDownloads(UrlDownloads::TUrlDownloads* downloads) { m_downloads = downloads; }

    // With AutoSize: the picture's size in pixels (the size as it is while there is none).
    kit::SizeF preferredSize() const override;
    // Redraws after a change of what is drawn.
    virtual void DoChanged();

protected:
    // What paint draws and at which opacity; nullptr draws no picture.
    virtual const kit::Bitmap* GetPaintBmp() const { return &m_bitmap; }
    virtual float GetPaintOpacity() const { return paintOpacity(); }
    // The picture file at the path: nothing when it does not exist, or when it is refused or
    // cannot be decoded (refusal then says why).
    kit::Bitmap LoadPicture(const std::string& path, std::string* refusal = nullptr) const;
    // For an element that reads Src's file its own way (an animation): the full path it holds and
    // why that shows nothing (empty when it shows).
    void setSrcState(std::string path, std::string refusal);

    // The shape, the picture (clipped to the element unless it is rotated), then the overlay.
    void paint(kit::Canvas& canvas) override;
    void resized() override;

private:
    const kit::ImageCodec* codec() const;
    void startDownload();
    void downloadDone(std::optional<std::string> body);
    void pictureChanged();

    PictureDrawing::PictureSettings m_settings;
    kit::Bitmap m_bitmap;
    kit::Bitmap m_overlayBitmap;
    TKBitmapMargins m_margins;
    std::string m_src;
    std::string m_srcRefusal;
    std::string m_overlaySrc;
    std::string m_url;
    bool m_alwaysReload = false;
    bool m_downloading = false;
    const kit::ImageCodec* m_codec = nullptr;             // not owned
    UrlDownloads::TUrlDownloads* m_downloads = nullptr; // not owned
};

// A picture button: HoverSrc and PressDownSrc are shown while the mouse is over it and while it is
// pressed, and the whole button at HoverOpacity and PressDownOpacity where those differ from
// Opacity (a button at Opacity 0 appears on hover). Each state's picture is loaded when first
// shown; a missing or unreadable file shows no picture in that state.
class TKdButton : public TkdImage {
public:
    explicit TKdButton(kit::meta::Object* owner = nullptr);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const std::string& HoverSrc() const { return m_hover.src; }
    void setHoverSrc(std::string_view src);
    const std::string& PressDownSrc() const { return m_press.src; }
    void setPressDownSrc(std::string_view src);
    float hoverOpacity() const { return m_hoverOpacity; }
    void setHoverOpacity(float opacity);
    float pressDownOpacity() const { return m_pressDownOpacity; }
    void setPressDownOpacity(float opacity);
    // The state's opacity in place of Opacity; the press state wins.
    float drawnOpacity() const override;

protected:
    const kit::Bitmap* GetPaintBmp() const override;
    void mouseEnter() override;
    void mouseLeave() override;
    void mouseDown(kit::MouseEvent& e) override;
    void mouseUp(kit::MouseEvent& e) override;

private:
    // A state's picture, loaded at its first use and kept until its path changes.
    struct StatePicture {
        std::string src;
        mutable std::optional<kit::Bitmap> bitmap;
    };
    const kit::Bitmap* statePicture(const StatePicture& state) const;
    void setStateSrc(StatePicture& state, std::string_view src);
    bool hoverChangesLook() const;
    bool pressChangesLook() const;

    StatePicture m_hover;
    StatePicture m_press;
    float m_hoverOpacity = 1;
    float m_pressDownOpacity = 1;
};

// Adds TkdImage, the class form code creates by name.
void RegisterClasses(kit::ControlClasses& classes);

} // namespace uKDImage
