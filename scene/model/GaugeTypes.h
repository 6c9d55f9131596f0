// The swimming layer's, sprite's, visualizer's, progress bar's, ring's and pie's models.
#pragma once

#include "scene/elements/uKDControls.h"
#include "scene/elements/uKdSprite.h"
#include "scene/elements/uKdSwimLayer.h"
#include "scene/elements/uKdVisualizer.h"
#include "scene/model/KRectangleBase.h"

#include <optional>
#include <string>
#include <string_view>

namespace VisualTypes {

using UKObject::KRectangleBase;

// --- Swimming layer and sprite

class KSwimLayerModel : public KRectangleBase {
public:
    KSwimLayerModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                    uKdSwimLayer::TkdSwimLayer& element);
    ~KSwimLayerModel() override;
    // "onSwimToLeft", "onSwimToRight" before the visual events.
    void InitAllEvents() override;
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;

    uKdSwimLayer::TkdSwimLayer& swim;

private:
    std::string FOnSwimToLeft;
    std::string FOnSwimToRight;
    int FSpeed; // as the scene or a setting gave it; the layer's own changes it while swimming
};

// The sprite's skin folder comes from its settings or a command, never from the scene's JSON.
class KSpriteModel : public KSwimLayerModel {
public:
    KSpriteModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKdSprite::TkdSprite& element);
    bool IsSkipProperty(std::string_view name) override;
    // "folder": the skin of that name under the root's "Skins" folder, else the user's.
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    void InitFinished() override;

    uKdSprite::TkdSprite& sprite;

private:
    // The size the scene or a setting gave, in design units; the pet itself takes its skin's.
    std::optional<float> FWidth;
    std::optional<float> FHeight;
};

// --- Gauges

class KVisualizerModel : public KRectangleBase {
public:
    KVisualizerModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                     uKdVisualizer::TKdVisualizer& element);
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;

    uKdVisualizer::TKdVisualizer& vis;
};

class KProgressBarModel : public KRectangleBase {
public:
    KProgressBarModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                      uKDControls::TKdProgressBar& element);
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;

    uKDControls::TKdProgressBar& pb;
};

class KCircleModel : public KRectangleBase {
public:
    KCircleModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                 uKDControls::TKdCircleProgressBar& element);
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;

    uKDControls::TKdCircleProgressBar& pb;

private:
    // What the scene holds for a thickness shown at the window scale.
    float DesignThickness(float shown) const;
    kit::Stroke DesignStroke(const kit::Stroke& shown) const;
};

class KPieModel : public KRectangleBase {
public:
    KPieModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDControls::TKdPie& element);
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;

    uKDControls::TKdPie& pb;
};

} // namespace VisualTypes
