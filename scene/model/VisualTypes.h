// The visual scene types: each element of the framework paired with its model, a KRectangleBase
// that adds the element's own keys, commands, events and web export to the common ones. The view
// pager has no model.
#pragma once

#include "scene/elements/uKDViewPager.h"
#include "scene/model/GaugeTypes.h"
#include "scene/model/ImageTypes.h"
#include "scene/model/KRectangleBase.h"
#include "scene/model/ListTypes.h"
#include "scene/model/TSceneType.h"
#include "scene/model/TextTypes.h"

namespace VisualTypes {

using UKObject::KRectangleBase;
using UKObject::TSceneType;

// The model of an element that adds nothing (the layer).
template <class Element> class TPlainVisualModel : public KRectangleBase {
public:
    TPlainVisualModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, Element& element)
        : KRectangleBase(runtime, owner, &element) {}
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
