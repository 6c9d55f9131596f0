// The scale effect: the control's picture drawn larger or smaller, anchored by a direction.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/gfx/Bitmap.h"
#include "kit/meta/Registry.h"
#include "kit/ui/Effect.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace KEffects {

// Which side stays put: center scales about the middle, top grows (or shrinks) at the top only
// and stays centred across, and so on. Ordinals are stored by scene files.
enum class TScaleDirection : std::uint8_t { center, top, bottom, left, right };
inline constexpr std::array<std::string_view, 5> kScaleDirectionNames{"center", "top", "bottom", "left", "right"};
constexpr std::span<const std::string_view> enumNames(TScaleDirection) { return kScaleDirectionNames; }

// Size is a percentage of the control's size: 100 draws the control unchanged, above 100 reserves
// the extra room around it (per Direction) and draws the picture over it, below 100 draws the
// picture smaller inside the control.
class TScaleEffect final : public kit::Effect {
public:
    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    TScaleDirection direction() const { return m_direction; }
    void setDirection(TScaleDirection direction);
    float size() const { return m_size; }
    void setSize(float size); // NaN and endless sizes are ignored

    kit::RectF reservedRect(const kit::RectF& r) const override;
    void process(kit::Bitmap& bitmap, const kit::RectF& content) override;

private:
    // r scaled to Size percent, anchored per Direction.
    kit::RectF scaledRect(const kit::RectF& r) const;

    TScaleDirection m_direction = TScaleDirection::center;
    float m_size = 100;
};

// Effects by name, as "ScaleEffect".
using EffectRegistry = kit::meta::Registry<kit::Effect>;
void registerEffects(EffectRegistry& registry);

} // namespace KEffects
