// The names of the program's pictures (kit::Pictures) that the designer's buttons show.
#pragma once

#include <array>
#include <string_view>

namespace Tessary::Glyph {

// The tool bar's commands.
inline constexpr std::string_view kNew = "new";
inline constexpr std::string_view kOpen = "open";
inline constexpr std::string_view kSave = "save";
inline constexpr std::string_view kRun = "run";
inline constexpr std::string_view kRefresh = "refresh";
inline constexpr std::string_view kReload = "reload";
inline constexpr std::string_view kSnapshot = "snapshot"; // the preview picture
// An effect instance's header: visible or hidden, remove, add a property.
inline constexpr std::string_view kVisible = "visible";
inline constexpr std::string_view kHidden = "hidden";
inline constexpr std::string_view kRemove = "remove";
inline constexpr std::string_view kAdd = "add";

inline constexpr std::array kAll{kNew,     kOpen,    kSave,   kRun,    kRefresh, kReload,
                                 kSnapshot, kVisible, kHidden, kRemove, kAdd};

} // namespace Tessary::Glyph
