// Texts the host shares with its peers: the engine finds the window by its class and sends it
// the command words below.
#pragma once

#include <string_view>

namespace Varnet {

inline constexpr wchar_t kWindowClass[] = L"TFrmVarnet";
inline constexpr std::string_view kHideCommand = "hide";
// Below the program's folder; the picture is optional.
inline constexpr std::string_view kImagesFolder = "Res\\Images\\";
inline constexpr std::string_view kLoadingPicture = "loading.png";
inline constexpr wchar_t kLoadingCaption[] = L"LOADING...";

} // namespace Varnet
