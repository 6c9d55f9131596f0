// The visual model's effects and menu items: the "effects" and "menu" members of its JSON.
#include "scene/model/KControlBase.h"

#include "shared/KJson.h"
#include "shared/KRtti.h"
#include "shared/kStrings.h"

#include <algorithm>
#include <memory>
#include <string>

namespace UKObject {

namespace {

// A new scale effect's size: what a scene that leaves "size" out gets.
constexpr float kScaleEffectSize = 100;

// The effects a scene may name: those the runtime draws.
const KEffects::EffectRegistry& Effects() {
    static const KEffects::EffectRegistry registry = [] {
        KEffects::EffectRegistry r;
        KEffects::registerEffects(r);
        return r;
    }();
    return registry;
}

// The member name of an effect: its class name without the leading "T".
std::string EffectName(const kit::Effect& effect) {
    std::string_view name = effect.classInfo().name;
    if (name.starts_with('T'))
        name.remove_prefix(1);
    return std::string(name);
}

void ApplyEffectMember(kit::Effect& effect, std::string_view key, const KJson::Json& value) {
    const std::string text = KJson::ValueText(value);
    if (auto* scale = dynamic_cast<KEffects::TScaleEffect*>(&effect); scale && kStrings::eq(key, "direction")) {
        const int direction = kStrings::kstrtoint(text, 0);
        if (direction >= 0 && direction < static_cast<int>(KEffects::kScaleDirectionNames.size()))
            scale->setDirection(static_cast<KEffects::TScaleDirection>(direction));
        return;
    }
    KRtti::KSetPropValue(&effect, key, kit::meta::Value{text});
}

} // namespace

// Effects loaded before go first, so loading the attributes again does not double them.
void KControlBase::freeLoadedEffects() {
    kit::Control* c = Con();
    std::vector<kit::Effect*> loaded = std::exchange(efList, {});
    if (!c)
        return;
    for (kit::Effect* effect : loaded) {
        if (effect == scaleEff) {
            if (scaleAni)
                c->removeAnimation(*std::exchange(scaleAni, nullptr));
            scaleEff = nullptr;
        }
        c->removeEffect(*effect);
    }
}

void KControlBase::LoadEffects(const KJson::Json& effects) {
    freeLoadedEffects();
    kit::Control* c = Con();
    if (!c || !effects.is_object())
        return;
    for (const auto& [name, members] : effects.items()) {
        if (kStrings::Trim(name).empty())
            continue;
        std::unique_ptr<kit::Effect> made = Effects().create(name);
        if (!made)
            continue;
        kit::Effect& effect = c->addEffect(std::move(made));
        if (members.is_object())
            for (const auto& [key, value] : members.items())
                ApplyEffectMember(effect, key, value);
        efList.push_back(&effect);
    }
}

// A value equal to the effect's own default is left out, so it reads back the same.
void KControlBase::SaveEffects(KJson::Json& node) {
    KJson::DelJs(node, "effects");
    if (efList.empty())
        return;
    KJson::Json effects = KJson::Json::object();
    for (const kit::Effect* effect : efList) {
        KJson::Json member = KJson::Json::object();
        KJson::setJs(member, "enabled", effect->isEnabled(), true);
        KJson::setJs(member, "trigger", effect->trigger(), "");
        if (const auto* scale = dynamic_cast<const KEffects::TScaleEffect*>(effect)) {
            KJson::setJs(member, "size", scale->size(), kScaleEffectSize);
            KJson::setJs(member, "direction", static_cast<int>(scale->direction()), 0);
        }
        effects[EffectName(*effect)] = std::move(member);
    }
    node["effects"] = std::move(effects);
}

void KControlBase::LoadMenuItems(const KJson::Json& menu) {
    miList.clear();
    if (!menu.is_array())
        return;
    for (const KJson::Json& item : menu) {
        auto menuItem = std::make_unique<uKMenuItem::TKMenuItem>(this);
        menuItem->LoadAttr(item);
        miList.push_back(std::move(menuItem));
    }
}

void KControlBase::SaveMenuItems(KJson::Json& node) {
    KJson::DelJs(node, "menu");
    if (miList.empty())
        return;
    KJson::Json items = KJson::Json::array();
    for (const auto& menuItem : miList) {
        KJson::Json item = KJson::Json::object();
        menuItem->SaveAttr(item);
        items.push_back(std::move(item));
    }
    node["menu"] = std::move(items);
}

} // namespace UKObject
