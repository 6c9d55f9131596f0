// Small types the scene's elements share, with the names and ordinals scene files store.
#pragma once

#include <span>
#include <string_view>

namespace KTypes {

// The side towards which a bar's filled part grows. Ordinals are stored: never reorder.
enum class TKdProgressBarDirection { Right, Left, Top, Bottom };
inline constexpr std::string_view kProgressBarDirectionNames[] = {"Right", "Left", "Top", "Bottom"};
constexpr std::span<const std::string_view> enumNames(TKdProgressBarDirection) { return kProgressBarDirectionNames; }

} // namespace KTypes
