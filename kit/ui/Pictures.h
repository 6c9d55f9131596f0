// The program's own pictures by name: the glyphs of its buttons and the like, which its forms and
// styles take when they build their controls.
#pragma once

#include "kit/gfx/Bitmap.h"

#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Main thread only. Names compare ASCII case-insensitively (Windows keeps resource names in upper
// case). main() fills the set before it builds its forms (on Windows from the program's resources,
// kit::win32::addResourcePictures); a program or test that adds none gets nullptr for every name,
// and its controls fall back to what they show without a picture.
class Pictures {
public:
    // The program's set, for style factories that have no other way to reach one.
    static Pictures& shared();

    // A second picture of a name replaces the first.
    void add(std::string_view name, SharedBitmap picture);
    // nullptr for a name nobody added.
    SharedBitmap find(std::string_view name) const;
    bool empty() const { return m_entries.empty(); }

private:
    struct Entry {
        std::string name;
        SharedBitmap picture;
    };
    std::vector<Entry> m_entries;
};

} // namespace kit
