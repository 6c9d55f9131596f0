#include "kit/meta/Registry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Owner {
    std::string name;
};

struct Effect {
    explicit Effect(Owner* o) : owner(o) {}
    virtual ~Effect() = default;
    virtual std::string_view kind() const = 0;
    Owner* owner;
};
struct Glow : Effect {
    using Effect::Effect;
    std::string_view kind() const override { return "glow"; }
};
struct Blur : Effect {
    using Effect::Effect;
    std::string_view kind() const override { return "blur"; }
};

using EffectRegistry = kit::meta::Registry<Effect, Owner*>;

EffectRegistry makeRegistry() {
    EffectRegistry r;
    r.add<Glow>("GlowEffect");
    r.add<Blur>("BlurEffect");
    return r;
}

TEST(RegistryTest, CreatesTheRegisteredClassByNameInAnyCase) {
    const EffectRegistry r = makeRegistry();
    Owner owner{"layer"};
    for (const std::string_view name : {"GlowEffect", "glowEFFECT"}) {
        const auto effect = r.create(name, &owner);
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_EQ(effect->kind(), "glow");
        EXPECT_EQ(effect->owner, &owner);
    }
    EXPECT_EQ(r.create("blureffect", &owner)->kind(), "blur");
}

TEST(RegistryTest, UnknownNamesCreateNothing) {
    const EffectRegistry r = makeRegistry();
    for (const std::string_view name : {"Glow", "GlowEffect ", "", "kdImage"}) {
        EXPECT_EQ(r.create(name, nullptr), nullptr) << name;
        EXPECT_FALSE(r.contains(name)) << name;
    }
}

TEST(RegistryTest, KeepsTheRegistrationOrder) {
    const EffectRegistry r = makeRegistry();
    std::vector<std::string> names;
    for (const auto& entry : r.entries())
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"GlowEffect", "BlurEffect"}));
}

TEST(RegistryDeathTest, RegisteringANameTwiceStopsTheProgram) {
    EffectRegistry r = makeRegistry();
    EXPECT_DEATH(r.add<Blur>("GLOWEFFECT"), "registered twice");
}

} // namespace
