// The looks of the theme manager's list items: the theme card "lboxItemStyleBigImg", the
// Workshop card "lboxItemStyleBigImgWS", the monitor card "lboxItemStyleMonitor" and the batch
// upload window's card "KListBoxItemBigImgStyle" and the gallery's download row
// "KListBoxItem24IconStyle", with the named parts their forms address.
#pragma once

#include "kit/ui/StyleRegistry.h"

#include <string_view>

namespace ManagerStyles {

inline constexpr std::string_view kThemeCardStyle = "lboxItemStyleBigImg";
// The designer asset picker's card: the theme card's parts, on a square card.
inline constexpr std::string_view kAssetCardStyle = "lboxItemStyleBigImgAsset";
inline constexpr std::string_view kMonitorCardStyle = "lboxItemStyleMonitor";
inline constexpr std::string_view kWorkshopCardStyle = "lboxItemStyleBigImgWS";
// The batch upload window's card: picture, title, progress, state text and busy mark.
inline constexpr std::string_view kUploadCardStyle = "KListBoxItemBigImgStyle";
// The gallery's download row: package mark, title, progress, state text and close button.
inline constexpr std::string_view kDownloadRowStyle = "KListBoxItem24IconStyle";

// Theme card parts.
inline constexpr std::string_view kImg = "img";                // the thumbnail
inline constexpr std::string_view kRectBg = "rectBg";          // the dark strip under the title
inline constexpr std::string_view kText = "text";              // the title
inline constexpr std::string_view kNoPreview = "txtNoPreview"; // shown until a picture comes
inline constexpr std::string_view kFrame = "rcframe";          // the selection frame
inline constexpr std::string_view kPlay = "imgPlay";           // the play picture
// Workshop buttons, all hidden on the Installed list.
inline constexpr std::string_view kWorkshopParts[] = {"btclose", "btcfg", "btdown", "imgcheck", "btadd"};

// Workshop card parts (beside img, txtNoPreview, rcframe, imgPlay, rectBg and text).
inline constexpr std::string_view kLike = "btUp";
inline constexpr std::string_view kInfo = "lbInfo"; // size, update time and description
inline constexpr std::string_view kLink = "btLink";
inline constexpr std::string_view kPreview = "btPreview";
inline constexpr std::string_view kComment = "btComment";
inline constexpr std::string_view kDownload = "btdown";    // subscribes; shown while not subscribed
inline constexpr std::string_view kSubscribed = "imgcheck"; // the subscribed mark

// Monitor card parts (beside img, rectBg, text and rcframe).
inline constexpr std::string_view kClear = "btclear";   // takes the monitor's theme off
inline constexpr std::string_view kCircle = "CircleBg"; // the ring round the number
inline constexpr std::string_view kNumber = "txtNO";    // the monitor's number

// Upload card parts (beside img, text and rcframe).
inline constexpr std::string_view kPercent = "percent";  // the row's progress bar
inline constexpr std::string_view kDetail = "txtDetail"; // the state text
inline constexpr std::string_view kBusy = "ani";         // shown while the row is worked on

// Download row parts (beside text, percent and txtDetail).
inline constexpr std::string_view kClose = "btClose"; // cancels or dismisses

// The program's pictures the manager's buttons show (kit::Pictures), made from the icon theme at
// build time under these names.
namespace Glyph {
inline constexpr std::string_view kAdd = "add";
inline constexpr std::string_view kBack = "back";
inline constexpr std::string_view kClose = "close";
inline constexpr std::string_view kComment = "comment";
inline constexpr std::string_view kDownload = "download";
inline constexpr std::string_view kForward = "forward";
inline constexpr std::string_view kHome = "home";
inline constexpr std::string_view kLike = "like";
inline constexpr std::string_view kLink = "link";
inline constexpr std::string_view kMonitor = "monitor";
inline constexpr std::string_view kPreview = "preview";
} // namespace Glyph

// The styles, registered once; the registry lives as long as the program.
const kit::StyleRegistry& Registry();

} // namespace ManagerStyles
