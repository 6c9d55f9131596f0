/*
 * Converts between absolute paths and paths relative to a base folder by text work alone. Inputs
 * are trimmed and their slashes turned into backslashes. SplitPath then cuts off the root (drive,
 * UNC share or leading backslash) and SplitSegments splits the rest, and Canonicalize and
 * RelativeBetween work on those parts. kfullPath and kshortPath wrap GetAbsolutePath and
 * GetShortPathNoRoot with environment expansion and the curRootPath and AppPath globals. Only
 * CreateMyDir touches the disk.
 */
#include "shared/KPath.h"

#include "shared/FileIO.h"
#include "shared/TextCase.h"
#include "shared/kStrings.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace KPath {

namespace {

bool IsBlank(std::string_view text) {
    return kStrings::Trim(text).empty();
}

std::string WithBackslashes(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        if (c == '/')
            c = '\\';
    }
    return out;
}

// A path text cut into its root ("C:\", "\\server\share\", "\" or "") and its segments.
struct PathParts {
    std::string root;
    std::vector<std::string> segments;
};

std::vector<std::string> SplitSegments(std::string_view text) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\\', start), text.size());
        if (end > start)
            segments.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

// Expects backslashes only.
PathParts SplitPath(std::string_view path) {
    std::size_t rootLength = 0;
    if (path.starts_with("\\\\")) {
        // The server and share names belong to the root: ".." never climbs above a share.
        std::size_t end = path.find('\\', 2);
        end = end == std::string_view::npos ? path.size() : path.find('\\', end + 1);
        rootLength = end == std::string_view::npos ? path.size() : end + 1;
    } else if (path.size() >= 2 && path[1] == ':') {
        rootLength = path.size() >= 3 && path[2] == '\\' ? 3 : 2;
    } else if (path.starts_with('\\')) {
        rootLength = 1;
    }
    PathParts parts{std::string(path.substr(0, rootLength)), SplitSegments(path.substr(rootLength))};
    // A UNC root that ran to the end of the text, as in \\srv\sh, gets its closing backslash here;
    // drive roots such as C: are left as they are.
    if (!parts.root.empty() && parts.root.back() != '\\' && parts.root.starts_with("\\\\"))
        parts.root += '\\';
    return parts;
}

// Resolves "." and ".." the way the shell's canonicalisation does: ".." stops at the root and
// a trailing delimiter stays.
std::string Canonicalize(std::string_view path) {
    const PathParts parts = SplitPath(path);
    std::vector<std::string> kept;
    for (const std::string& segment : parts.segments) {
        if (segment == ".")
            continue;
        if (segment == "..") {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(segment);
    }
    std::string out = parts.root;
    for (std::size_t i = 0; i < kept.size(); ++i)
        out += (i ? "\\" : "") + kept[i];
    if (!kept.empty() && path.ends_with('\\'))
        out += '\\';
    return out;
}

bool SameSegment(std::string_view a, std::string_view b) {
    return TextCase::LocaleLower(a) == TextCase::LocaleLower(b);
}

// The relative path from the folder `from` to `to`; nothing when they share no root.
std::optional<std::string> RelativeBetween(std::string_view from, std::string_view to) {
    const PathParts a = SplitPath(from);
    const PathParts b = SplitPath(to);
    if (!SameSegment(a.root, b.root))
        return std::nullopt;
    std::size_t common = 0;
    while (common < a.segments.size() && common < b.segments.size() &&
           SameSegment(a.segments[common], b.segments[common]))
        ++common;
    std::string out;
    for (std::size_t i = common; i < a.segments.size(); ++i)
        out += "..\\";
    if (out.empty())
        out = ".\\";
    for (std::size_t i = common; i < b.segments.size(); ++i)
        out += b.segments[i] + "\\";
    return out == ".\\" ? std::string(".") : out;
}

} // namespace

bool IsPathDelimiter(char c) {
    return c == '\\' || c == '/';
}

// An empty path becomes a lone backslash; a path already ending in / keeps it and gets no
// backslash.
std::string IncludeTrailingBackslash(std::string_view path) {
    std::string out(path);
    if (out.empty() || !IsPathDelimiter(out.back()))
        out += '\\';
    return out;
}

// A drive root keeps its backslash: "C:" alone means the drive's current folder.
std::string ExcludeTrailingDelimiter(std::string_view path) {
    // A drive root with a doubled backslash loses one and stops at C:\, while a followed by two
    // backslashes becomes a.
    while (!path.empty() && IsPathDelimiter(path.back()) && !(path.size() == 3 && path[1] == ':'))
        path.remove_suffix(1);
    return std::string(path);
}

std::string ExtractFilePath(std::string_view path) {
    // The colon counts as a cut, so C:file gives C:; a text with no delimiter gives an empty
    // folder.
    const std::size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string ExtractFileName(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string GetDiskNameFromPath(std::string_view path) {
    return std::string(path.substr(0, std::min(path.find_first_of("\\/"), path.size())));
}

std::string GetAbsolutePath(std::string_view base, std::string_view rel) {
    if (rel.find(":\\") != std::string_view::npos || rel.find("://") != std::string_view::npos ||
        IsBlank(base) || IsBlank(rel))
        return std::string(rel);
    const std::string from = WithBackslashes(kStrings::Trim(base));
    const std::string tail = WithBackslashes(kStrings::Trim(rel));
    if (tail.starts_with("\\\\") || (tail.size() >= 2 && tail[1] == ':'))
        return Canonicalize(tail);
    if (tail.starts_with('\\'))
        return Canonicalize(SplitPath(from).root + tail.substr(1));
    return Canonicalize(IncludeTrailingBackslash(from) + tail);
}

std::string GetRelativePath(std::string_view base, std::string_view path) {
    if (path.find(":\\") == std::string_view::npos || IsBlank(base) || IsBlank(path) ||
        !kStrings::SameBeginStr(path, base))
        return std::string(path);
    const std::string start = WithBackslashes(kStrings::Trim(base));
    // The base is taken as a file: without a trailing delimiter its parent is the start.
    const auto relative = RelativeBetween(ExtractFilePath(start), WithBackslashes(kStrings::Trim(path)));
    if (!relative)
        return std::string(path);
    std::string out = *relative;
    if (out.starts_with(".\\"))
        out.erase(0, 2);
    if (out.ends_with('\\'))
        out.pop_back();
    return out;
}

// The folder of baseFile is the base, so C:\proj\main.x with C:\proj\a.png gives a.png.
std::string GetShortPathNoRoot(std::string_view baseFile, std::string_view path) {
    if (IsBlank(path) || IsBlank(baseFile) || path.find(":\\") == std::string_view::npos)
        return std::string(path);
    return GetRelativePath(ExtractFilePath(baseFile), path);
}

std::string kshortPath(std::string_view baseFile, std::string_view path) {
    return GetShortPathNoRoot(baseFile, path);
}

std::string kshortPath(std::string_view path) {
    // With no open project (curRootPath empty) the path is returned untouched.
    return curRootPath.empty() ? std::string(path) : kshortPath(curRootPath, path);
}

// A relative text is resolved against the base only, never against the process's current
// folder: that depends on how the program was started (System32 under autorun).
std::string kfullPath(std::string_view base, std::string_view path) {
    // Environment references are expanded before resolving, so an expanded drive path comes back
    // as GetAbsolutePath returns absolute texts; an empty base falls back to AppPath.
    if (IsBlank(path))
        return std::string(path);
    std::string result =
        GetAbsolutePath(base.empty() ? std::string_view(AppPath) : base, ExpandEnvirnnmentVariable(path));
    // Trailing NULs are cut so that the result's length matches its visible text.
    while (!result.empty() && result.back() == '\0')
        result.pop_back();
    return result;
}

std::string kfullPath(std::string_view path) {
    return curRootPath.empty() ? std::string(path) : kfullPath(curRootPath, path);
}

void CreateMyDir(std::string_view path) {
    // Texts of three characters or fewer, such as a drive root C:\, are never created, and an
    // existing folder is left alone.
    if (!IsBlank(path) && path.size() > 3 && !FileIO::DirectoryExists(path))
        FileIO::CreateDirectoryTree(path);
}

} // namespace KPath
