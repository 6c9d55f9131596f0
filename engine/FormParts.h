// How the engine's forms build their control trees: each control added to its parent named, sized,
// aligned and with the margins of its form.
#pragma once

#include "kit/ui/Control.h"
#include "kit/ui/ControlValues.h"

#include <memory>
#include <string_view>
#include <utility>

namespace Lumivo {

template <class T, class... Args>
T& PlacedControl(kit::Control& parent, std::string_view name, kit::Align align, kit::SizeF size, kit::Insets margins,
                 Args&&... args) {
    auto& c = parent.add(std::make_unique<T>(std::forward<Args>(args)...));
    c.setName(name);
    c.setSize(size);
    c.setAlign(align);
    c.margins().setInsets(margins);
    return c;
}

} // namespace Lumivo
