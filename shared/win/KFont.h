// The installed font families, plus the fonts the program registers for itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Win::KFont {

// A font the program registered privately: its family name and the font file.
struct CustomFont {
    std::string name;
    std::string file;
};

// An empty first entry, then the family names sorted case-insensitively.
inline std::vector<std::string> KAllFontList;
// In the order registered.
inline std::vector<CustomFont> KCustomFontMap;

// Refills KAllFontList from the screen's font families and the custom fonts.
const std::vector<std::string>& UpdateSysFontList();
// Registers the file for this process only and records it; false when the file is no font.
bool AddCustomFont(std::string_view name, std::string_view file);
// Unregisters every recorded font file and clears KCustomFontMap.
void ClearAllCustomFonts();

} // namespace Win::KFont
