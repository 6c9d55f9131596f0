/*
 * Decides whether a theme-given path or file name stays inside the data folder and gives the first
 * reason it does not. The whole path is checked first: empty, a leading delimiter, then any colon;
 * after that each segment is checked from left to right, and the first segment that fails decides
 * the answer. A file-name check runs the full path check first, so a bad name reports its own
 * fault before HasFolder.
 */
#include "scene/model/DataPath.h"

#include "shared/TextCase.h"

#include <algorithm>
#include <string>

namespace DataPath {

namespace {

bool IsDelimiter(char c) {
    return c == '\\' || c == '/';
}

// The base ends at the first dot, so "nul.txt" and "nul.tar.gz" both test "nul". Trailing blanks
// are trimmed, so "con " matches too. The digit must be 1 to 9, so "com0" is accepted.
bool IsDeviceName(std::string_view segment) {
    std::string_view base = segment.substr(0, segment.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    const std::string name = TextCase::AsciiLower(base);
    if (name == "con" || name == "prn" || name == "aux" || name == "nul")
        return true;
    return name.size() == 4 && (name.starts_with("com") || name.starts_with("lpt")) && name[3] >= '1' &&
           name[3] <= '9';
}

// A ".." segment returns ParentStep before the character scan. A segment of "..." is not "." or
// "..", so it falls through and fails on its trailing dot.
DataPathCheck CheckSegment(std::string_view segment) {
    if (segment.empty())
        return DataPathCheck::Empty;
    if (segment == "." || segment == "..")
        return DataPathCheck::ParentStep;
    // A colon is not in this list because CheckDataPath rejects any colon first. "\" and "/" never
    // reach here because they split segments.
    for (const char c : segment) {
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("*?\"<>|").find(c) != std::string_view::npos)
            return DataPathCheck::BadCharacter;
    }
    // Windows drops a trailing dot or blank, so such a segment names another file than it says.
    if (segment.back() == '.' || segment.back() == ' ')
        return DataPathCheck::BadCharacter;
    return IsDeviceName(segment) ? DataPathCheck::DeviceName : DataPathCheck::Accepted;
}

} // namespace

// Example: "a/../b" gives "a" Accepted, then ".." ParentStep, which is returned. "a/" ends in an
// empty segment and gives Empty. "a\\b" has an empty middle segment and also gives Empty.
DataPathCheck CheckDataPath(std::string_view path) {
    if (path.empty())
        return DataPathCheck::Empty;
    if (IsDelimiter(path.front()))
        return DataPathCheck::Absolute;
    if (path.find(':') != std::string_view::npos)
        return DataPathCheck::Drive;
    std::size_t start = 0;
    while (true) {
        // find_first_of returns npos on the last segment, and min clamps it to the path's end.
        const std::size_t end = std::min(path.find_first_of("\\/", start), path.size());
        if (const DataPathCheck check = CheckSegment(path.substr(start, end - start));
            check != DataPathCheck::Accepted)
            return check;
        if (end == path.size())
            return DataPathCheck::Accepted;
        start = end + 1;
    }
}

DataPathCheck CheckDataFileName(std::string_view name) {
    const DataPathCheck check = CheckDataPath(name);
    // HasFolder is reported only for a name that passes every path rule but still holds a
    // delimiter, such as "x/y.txt".
    if (check == DataPathCheck::Accepted && name.find_first_of("\\/") != std::string_view::npos)
        return DataPathCheck::HasFolder;
    return check;
}

} // namespace DataPath
