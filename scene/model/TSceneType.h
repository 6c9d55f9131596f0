// A scene type: an element (or data source) of the scene framework that makes and owns its model,
// the scene object that reads, writes and commands it. The host creates it by its registered name
// with the scene's runtime and itself as owner, and reaches the model through IKObjectIntf.
#pragma once

#include "scene/model/UKObject.h"

#include <concepts>
#include <memory>

namespace scene {
struct SceneRuntime;
}

namespace UKObject {

// Element: the element class, made with the runtime and the owner, the owner alone, or nothing,
// as it asks. Model: the nested model, made after the element with (runtime, owner, element&).
// The model is freed before the element, which its destructor may still reach.
template <class Element, class Model> class TSceneType : public Element, public IKObjectIntf {
public:
    using KObject = Model;

    TSceneType(scene::SceneRuntime& runtime, kit::meta::Object* owner) requires
        std::constructible_from<Element, scene::SceneRuntime&, kit::meta::Object*>
        : Element(runtime, owner), kobj(std::make_unique<Model>(runtime, owner, *this)) {}
    TSceneType(scene::SceneRuntime& runtime, kit::meta::Object* owner) requires(
        !std::constructible_from<Element, scene::SceneRuntime&, kit::meta::Object*> &&
        std::constructible_from<Element, kit::meta::Object*>)
        : Element(owner), kobj(std::make_unique<Model>(runtime, owner, *this)) {}
    TSceneType(scene::SceneRuntime& runtime, kit::meta::Object* owner) requires(
        !std::constructible_from<Element, scene::SceneRuntime&, kit::meta::Object*> &&
        !std::constructible_from<Element, kit::meta::Object*> && std::default_initializable<Element>)
        : kobj(std::make_unique<Model>(runtime, owner, *this)) {}
    ~TSceneType() override { kobj.reset(); }

    KObjectBase* GetKObj() override { return kobj.get(); }

    std::unique_ptr<Model> kobj;
};

} // namespace UKObject
