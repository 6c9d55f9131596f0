// The dock icon file: a JSON array of the dock's items in row order, UTF-8 with a byte order mark.
// A file that exists but could not be read whole (unreadable, too large, cut by a NUL byte, not a
// JSON array) is never written over as it is: the first write after such a load moves it aside as
// "<file>.bad" (".bad1", ... when that is taken), so the user's dock survives a broken edit.
#pragma once

#include "shared/KJson.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace DockIconFile {

// No dock holds this many bytes of icons; a larger file is not read.
inline constexpr std::uint64_t kMaxFileBytes = 4 * 1024 * 1024;

class TIconFile {
public:
    enum class State { NoFile, Loaded, NotRead };

    // The file's items in order (objects and anything else the array holds). A blank path, a
    // missing or an empty file give none and may be written; a file that could not be read gives
    // none and is kept (see above).
    std::vector<KJson::Json> Load(std::string_view path);

    // Writes the items to the path last loaded, as a formatted array. False, writing nothing,
    // for a blank path or when a file that could not be read could not be moved aside.
    bool Save(const std::vector<KJson::Json>& items);

    State state() const { return m_state; }
    // Why the file was not read; empty otherwise.
    const std::string& error() const { return m_error; }

private:
    std::string m_path;
    State m_state = State::NoFile;
    std::string m_error;
};

} // namespace DockIconFile
