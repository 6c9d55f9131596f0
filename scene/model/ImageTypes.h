// The image's, GIF's, frame animation's and picture button's models.
#pragma once

#include "scene/elements/uKDImage.h"
#include "scene/elements/uKdAnimateImage.h"
#include "scene/elements/uKdGif.h"
#include "scene/model/KRectangleBase.h"

#include <string>
#include <string_view>

namespace VisualTypes {

using UKObject::KRectangleBase;

// --- Images

// "src" through the host's paths, the image keys, "FlipHorz" and "FlipReset", and the CSS
// background of the web export. The GIF, frame-animation and button models build on it.
class KImageModel : public KRectangleBase {
public:
    KImageModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDImage::TkdImage& element);
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    bool DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) override;
    std::string GetCmdList() override;
    void SetBindingValue(std::string_view propertyName, std::string_view value) override;
    std::string DoGenCSS() override;

    uKDImage::TkdImage& img;

protected:
    // The type's own words; true when the word was one of them.
    virtual bool DoImageCmd(std::string_view cmd);
    virtual std::string ImageCmdList();
    // The keys written before the common ones.
    virtual void SaveImageKeys(KJson::Json& node);
};

class KGifModel : public KImageModel {
public:
    KGifModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKdGif::TkdGif& element);

    uKdGif::TkdGif& gif;

protected:
    bool DoImageCmd(std::string_view cmd) override;
    std::string ImageCmdList() override;
    void SaveImageKeys(KJson::Json& node) override;
};

class KAnimateImageModel : public KImageModel {
public:
    KAnimateImageModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                       uKdAnimateImage::TkdAnimateImage& element);
    // "FlipHorz" is no animation.
    bool IsAnimationCmd(std::string_view cmd) override;
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;

    uKdAnimateImage::TkdAnimateImage& ani;

protected:
    bool DoImageCmd(std::string_view cmd) override;
    std::string ImageCmdList() override;
    void SaveImageKeys(KJson::Json& node) override;

private:
    int FFrameIndex; // the frame the scene or a setting shows first, not the one playing now
};

// The picture button: hover and press pictures and opacities; drag skin off.
class KButtonModel : public KImageModel {
public:
    KButtonModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDImage::TKdButton& element);
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;

    uKDImage::TKdButton& btn;

protected:
    bool DoImageCmd(std::string_view) override { return false; }
    std::string ImageCmdList() override { return {}; }
    void SaveImageKeys(KJson::Json& node) override;
};

} // namespace VisualTypes
