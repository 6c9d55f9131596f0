// The visual scene types: each element of the framework paired with its model, a KRectangleBase
// that adds the element's own keys, commands, events and web export to the common ones. The view
// pager has no model.
#pragma once

#include "scene/elements/uKDControls.h"
#include "scene/elements/uKDControlsDock.h"
#include "scene/elements/uKDControlsLists.h"
#include "scene/elements/uKDImage.h"
#include "scene/elements/uKDViewPager.h"
#include "scene/elements/uKdAnimateImage.h"
#include "scene/elements/uKdDesktopIcon.h"
#include "scene/elements/uKdGif.h"
#include "scene/elements/uKdMemo.h"
#include "scene/elements/uKdSprite.h"
#include "scene/elements/uKdSwimLayer.h"
#include "scene/elements/uKdText.h"
#include "scene/elements/uKdVisualizer.h"
#include "scene/model/KRectangleBase.h"
#include "scene/model/TSceneType.h"

#include <string>
#include <string_view>

namespace VisualTypes {

using UKObject::KRectangleBase;
using UKObject::TSceneType;

// The model of an element that adds nothing (the layer).
template <class Element> class TPlainVisualModel : public KRectangleBase {
public:
    TPlainVisualModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, Element& element)
        : KRectangleBase(runtime, owner, &element) {}
};

// --- Layers

class KLayer3DModel : public KRectangleBase {
public:
    KLayer3DModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDControls::TKdLayer3D& element);
    // "RotationAngleX", "RotationAngleY", "RotationAngleZ" reach the layer's turn about each axis.
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;

    uKDControls::TKdLayer3D& layer;
};

// --- Text and memo

class KTextModel : public KRectangleBase {
public:
    KTextModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKdText::TkdText& element);
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;
    void SetBindingValue(std::string_view propertyName, std::string_view value) override;
    std::string DoGetHtmlContain() override;
    std::string DoGenCSS() override;

    uKdText::TkdText& txt;
};

// A memo in note mode keeps its text in a file of the theme's data folder, saved on every change.
class KMemoModel : public KRectangleBase {
public:
    KMemoModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKdMemo::TkdMemo& element);
    ~KMemoModel() override;
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;
    // Ends the loading state; in note mode the text comes back from its file.
    void InitFinished() override;

    // The note file's name: a plain file name, or empty while none is chosen.
    const std::string& NoteFileName() const { return FNoteFileName; }
    // The note file's full path; empty while the theme's data folder is unknown.
    std::string NoteFilePath(std::string_view fileName);

    uKdMemo::TkdMemo& txt;

private:
    void TextChanged();
    void SaveNote();
    std::string DefaultNoteFileName() const;

    bool FIsNote = false;
    std::string FNoteFileName;
    int FHAlign = 1;
    int FVAlign = 1;
    int FTrimming = 0;
    bool m_loading = true; // until InitFinished: a text set now is not a user's note
};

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

    uKdAnimateImage::TkdAnimateImage& ani;

protected:
    bool DoImageCmd(std::string_view cmd) override;
    std::string ImageCmdList() override;
    void SaveImageKeys(KJson::Json& node) override;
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

// --- Swimming layer and sprite

class KSwimLayerModel : public KRectangleBase {
public:
    KSwimLayerModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKdSwimLayer::TkdSwimLayer& element);
    ~KSwimLayerModel() override;
    // "onSwimToLeft", "onSwimToRight" before the visual events.
    void InitAllEvents() override;
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;

    uKdSwimLayer::TkdSwimLayer& swim;

private:
    std::string FOnSwimToLeft;
    std::string FOnSwimToRight;
};

// The sprite's skin folder comes from its settings or a command, never from the scene's JSON.
class KSpriteModel : public KSwimLayerModel {
public:
    KSpriteModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKdSprite::TkdSprite& element);
    bool IsSkipProperty(std::string_view name) override;
    // "folder": the skin of that name under the root's "Skins" folder, else the user's.
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void InitFinished() override;

    uKdSprite::TkdSprite& sprite;
};

// --- Gauges

class KVisualizerModel : public KRectangleBase {
public:
    KVisualizerModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKdVisualizer::TKdVisualizer& element);
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;

    uKdVisualizer::TKdVisualizer& vis;
};

class KProgressBarModel : public KRectangleBase {
public:
    KProgressBarModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDControls::TKdProgressBar& element);
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;

    uKDControls::TKdProgressBar& pb;
};

class KCircleModel : public KRectangleBase {
public:
    KCircleModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDControls::TKdCircleProgressBar& element);
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;

    uKDControls::TKdCircleProgressBar& pb;
};

class KPieModel : public KRectangleBase {
public:
    KPieModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDControls::TKdPie& element);
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;

    uKDControls::TKdPie& pb;
};

// --- Lists, size grip, dock and desktop icon

// The file list box (drag skin off, "GoUpLevel") and the shortcut list box ("RestoreToDesk").
// The folder shown is kept in the object's settings.
class KFileListboxModel : public KRectangleBase {
public:
    KFileListboxModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDControls::TKdFileListbox& element);
    ~KFileListboxModel() override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;
    bool DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) override;
    std::string GetCmdList() override;

    uKDControls::TKdFileListbox& fm;
};

class KShortcutListboxModel : public KFileListboxModel {
public:
    KShortcutListboxModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                          uKDControls::TKdShortcutListbox& element);
    bool DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) override;
    std::string GetCmdList() override;
};

class KSizeGripModel : public KRectangleBase {
public:
    KSizeGripModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDControls::TkdSizeGrip& element);
    void SavePropertys(KJson::Json& node) override;
};

// The icon file shown is kept in the object's settings.
class KDockModel : public KRectangleBase {
public:
    KDockModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDControls::TkdDock& element);
    ~KDockModel() override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;
    bool DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) override;
    std::string GetCmdList() override;

    uKDControls::TkdDock& fm;
};

class KDesktopIconModel : public KRectangleBase {
public:
    KDesktopIconModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKdDesktopIcon::TKdDesktopIcon& element);
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;
    // The icon's own words ("Open", "ShowSetting") first.
    bool DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) override;
    // Outside edit mode: the "onClick" action, else the icon opens its target.
    void DoOnConClick(kit::Control& sender) override;

    uKdDesktopIcon::TKdDesktopIcon& icon;
};

// --- The types

class KLayer final : public TSceneType<uKDControls::TkdLayer, TPlainVisualModel<uKDControls::TkdLayer>> {
public:
    using TSceneType::TSceneType;
};
class KLayer3D final : public TSceneType<uKDControls::TKdLayer3D, KLayer3DModel> {
public:
    using TSceneType::TSceneType;
};
class KText final : public TSceneType<uKdText::TkdText, KTextModel> {
public:
    using TSceneType::TSceneType;
};
class KImage final : public TSceneType<uKDImage::TkdImage, KImageModel> {
public:
    using TSceneType::TSceneType;
};
class KGIF final : public TSceneType<uKdGif::TkdGif, KGifModel> {
public:
    using TSceneType::TSceneType;
};
class KAnimateImage final : public TSceneType<uKdAnimateImage::TkdAnimateImage, KAnimateImageModel> {
public:
    using TSceneType::TSceneType;
};
class KSwimLayer final : public TSceneType<uKdSwimLayer::TkdSwimLayer, KSwimLayerModel> {
public:
    using TSceneType::TSceneType;
};
class Sprite final : public TSceneType<uKdSprite::TkdSprite, KSpriteModel> {
public:
    using TSceneType::TSceneType;
};
class Visualizer final : public TSceneType<uKdVisualizer::TKdVisualizer, KVisualizerModel> {
public:
    using TSceneType::TSceneType;
};
class ProgressBar final : public TSceneType<uKDControls::TKdProgressBar, KProgressBarModel> {
public:
    using TSceneType::TSceneType;
};
class Circle final : public TSceneType<uKDControls::TKdCircleProgressBar, KCircleModel> {
public:
    using TSceneType::TSceneType;
};
class Pie final : public TSceneType<uKDControls::TKdPie, KPieModel> {
public:
    using TSceneType::TSceneType;
};
class KButton final : public TSceneType<uKDImage::TKdButton, KButtonModel> {
public:
    using TSceneType::TSceneType;
};
class FileListbox final : public TSceneType<uKDControls::TKdFileListbox, KFileListboxModel> {
public:
    using TSceneType::TSceneType;
};
class SizeGrip final : public TSceneType<uKDControls::TkdSizeGrip, KSizeGripModel> {
public:
    using TSceneType::TSceneType;
};
class ShortcutListbox final : public TSceneType<uKDControls::TKdShortcutListbox, KShortcutListboxModel> {
public:
    using TSceneType::TSceneType;
};
class Dock final : public TSceneType<uKDControls::TkdDock, KDockModel> {
public:
    using TSceneType::TSceneType;
};
class Memo final : public TSceneType<uKdMemo::TkdMemo, KMemoModel> {
public:
    using TSceneType::TSceneType;
};
class DesktopIcon final : public TSceneType<uKdDesktopIcon::TKdDesktopIcon, KDesktopIconModel> {
public:
    using TSceneType::TSceneType;
};

// The pager takes no attributes, commands or events through a model: it offers no IKObjectIntf.
class KViewPager final : public uKDViewPager::TkdViewPager {
public:
    using TkdViewPager::TkdViewPager;
};

} // namespace VisualTypes
