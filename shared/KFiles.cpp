/*
 * Implements the portable half of the file helpers: text rules for names, unique-name searches
 * that probe the disk, single-file copies through a temporary file, recursive folder copies, and
 * the path check that guards shell removals. The name functions work on text alone, except
 * ExtractFolderName, which asks whether the path is a folder. CopyDirFiles first normalizes both
 * folders to compare them, then walks the source with CopyTree, which copies each file through
 * CopyOneFile.
 */
#include "shared/KFiles.h"

#include "shared/FileIO.h"
#include "shared/KPath.h"
#include "shared/TextCase.h"
#include "shared/TextCodec.h"
#include "shared/kStrings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace KFiles {

namespace {

constexpr std::string_view kDelimiters = "\\/:";

// Scans left to right and resumes after each match, so matches never overlap; from must not be
// empty, or the search never advances.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size())
        out.append(text.substr(pos, hit - pos)).append(to);
    return out.append(text.substr(pos));
}

// Only a dot after the last delimiter starts an extension: "dir.v/file" gives its full length,
// "a/b.txt" the index of the dot.
std::size_t ExtensionStart(std::string_view path) {
    const std::size_t cut = path.find_last_of(".\\/:");
    return cut != std::string_view::npos && path[cut] == '.' ? cut : path.size();
}

std::string FirstCharUpper(std::string_view text) {
    // Keeps only the first character, with its length as TextCodec measures it, upper-cased; the
    // rest of the text is dropped.
    return TextCase::LocaleUpper(text.substr(0, TextCodec::FirstCharLength(text)));
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // prefix must already be lower-case ASCII, since only text is lowered.
    return text.size() >= prefix.size() && TextCase::AsciiLower(text.substr(0, prefix.size())) == prefix;
}

std::string AfterLast(std::string_view text, char c) {
    const std::size_t cut = text.rfind(c);
    return std::string(cut == std::string_view::npos ? text : text.substr(cut + 1));
}

// Windows drops trailing dots and spaces from a name, so "..." or ". " would climb or vanish.
bool IsSafeSegment(std::string_view segment) {
    // Rejects a segment made only of dots and spaces (".", "..", ". ") and any segment with a
    // wildcard.
    return segment.find_first_not_of(". ") != std::string_view::npos &&
           segment.find_first_of("*?") == std::string_view::npos;
}

std::vector<std::string_view> Segments(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start < text.size()) {
        // Runs of delimiters give no empty segments: "a\\b/" yields "a" and "b".
        const std::size_t end = std::min(text.find_first_of("\\/", start), text.size());
        if (end > start)
            out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

namespace fs = std::filesystem;

fs::path NativePath(std::string_view path) {
    return fs::path(std::u8string(path.begin(), path.end()));
}

// The folder's full path for comparisons: absolute, ".." resolved, one delimiter at the end, and
// lower-cased where the platform's names ignore case.
std::string ComparableFolder(std::string_view folder) {
    std::error_code ec;
    // Both calls report into ec instead of throwing; weakly_canonical resolves the part that
    // exists and keeps the rest as text.
    const fs::path full = fs::weakly_canonical(fs::absolute(NativePath(folder), ec), ec);
    const std::u8string text = full.u8string();
    std::string out = FileIO::WithTrailingDelimiter(std::string(text.begin(), text.end()));
    return FileIO::PathDelimiter() == '\\' ? TextCase::AsciiLower(out) : out;
}

// Copying a folder onto itself, or with its sub-folders into one of them, would copy the copy.
bool CopiesItself(std::string_view src, std::string_view dst, bool withSubFolders) {
    const std::string from = ComparableFolder(src);
    const std::string to = ComparableFolder(dst);
    // The trailing delimiter keeps "c:\ab\" from counting as inside "c:\a\".
    return to == from || (withSubFolders && to.starts_with(from));
}

bool CopyTree(const std::string& src, const std::string& dst, bool withSubFolders) {
    if (!FileIO::CreateDirectoryTree(dst))
        return false;
    bool copied = true;
    for (const FileIO::DirEntry& entry : FileIO::ListDirectory(src)) {
        const std::string from = src + entry.name;
        const std::string to = dst + entry.name;
        if (!entry.isDirectory)
            copied = CopyOneFile(from, to) && copied;
        else if (withSubFolders && !entry.isLink)
            copied = CopyTree(FileIO::WithTrailingDelimiter(from), FileIO::WithTrailingDelimiter(to), true) &&
                     copied;
    }
    return copied;
}

} // namespace

std::string GetFilePathNoExt(std::string_view path) {
    return std::string(path.substr(0, ExtensionStart(path)));
}

std::string KMakeKeywords(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (std::string_view(" \\/:*?\"<>|()").find(c) != std::string_view::npos)
            c = ',';
    }
    // Two passes of non-overlapping replacement: "a (b)" becomes "a,,b," then "a,b,"; a run of up
    // to four commas ends as one.
    return ReplaceAll(ReplaceAll(out, ",,", ","), ",,", ",");
}

std::string AdjustValidFileName(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Delimiters become "_", so the parts of the name stay apart; the other reserved
        // characters are dropped.
        if (c == '\\' || c == '/')
            out += '_';
        else if (std::string_view(":*?\"<>|").find(c) == std::string_view::npos)
            out += c;
    }
    return out;
}

std::string KMakeFileName(std::string_view title) {
    return ReplaceAll(AdjustValidFileName(title), " ", "_");
}

std::string ExtractURLFileName(std::string_view url) {
    const std::size_t fn = url.find("&fn=");
    // A "&fn=" parameter wins, and everything after it is the name; otherwise the text after the
    // last "/".
    return fn != std::string_view::npos ? std::string(url.substr(fn + 4)) : AfterLast(url, '/');
}

std::string ExtractFileNameByFXG(std::string_view url) {
    return AfterLast(url, '/');
}

std::string ExtractFolderName(std::string_view path) {
    // A path this short, such as "c:\", is named by its first character.
    if (path.size() <= 3)
        return FirstCharUpper(path);
    if (FileIO::DirectoryExists(path))
        return KPath::ExtractFileName(KPath::ExcludeTrailingDelimiter(path));
    // Otherwise the name of the folder holding the path: "C:\x\y\f.txt" gives "y"; a path with no
    // delimiter gives an empty name.
    const std::size_t cut = path.find_last_of("\\/");
    const std::string_view folder = cut == std::string_view::npos ? std::string_view() : path.substr(0, cut);
    const std::size_t nameStart = folder.find_last_of(kDelimiters);
    return std::string(nameStart == std::string_view::npos ? folder : folder.substr(nameStart + 1));
}

std::string ExtractFileNameNoExt(std::string_view path) {
    if (path.size() <= 3 && path.size() >= 2 && path[1] == ':')
        return FirstCharUpper(path);
    const std::string trimmed = kStrings::Trim(path);
    if (StartsWithNoCase(trimmed, "http://")) {
        std::string rest = trimmed.substr(StartsWithNoCase(trimmed, "http://www.") ? 11 : 7);
        if (rest.ends_with('/'))
            rest.pop_back();
        return rest;
    }
    if (StartsWithNoCase(trimmed, "ftp://")) {
        std::string rest = trimmed.substr(StartsWithNoCase(trimmed, "ftp://www.") ? 10 : 6);
        if (rest.ends_with('\\'))
            rest.pop_back();
        return rest;
    }
    std::string_view text = path;
    // A trailing delimiter is dropped, so a folder path names its last folder before the extension
    // is cut.
    if (text.size() > 3 && KPath::IsPathDelimiter(text.back()))
        text.remove_suffix(1);
    const std::string name = KPath::ExtractFileName(text);
    return name.substr(0, ExtensionStart(name));
}

std::string GetNoOverlapFilename(std::string_view path) {
    if (!FileIO::FileExists(path))
        return std::string(path);
    const std::string stem = GetFilePathNoExt(path);
    const std::string_view ext = path.substr(stem.size());
    // Probes upward until a name is free: with "a.txt" taken, "a(1).txt", then "a(2).txt"; the
    // extension starts at the last dot after the last delimiter.
    for (int n = 1;; ++n) {
        std::string candidate = stem + "(" + std::to_string(n) + ")" + std::string(ext);
        if (!FileIO::FileExists(candidate))
            return candidate;
    }
}

std::string GetUnqFilename(std::string_view path) {
    return GetNoOverlapFilename(path);
}

// Through a temporary file renamed over the target, as FileIO::WriteBytesAtomic does: a failed
// copy never leaves half a file, and the rename replaces where the runtime's overwrite may not.
bool CopyOneFile(std::string_view from, std::string_view to) {
    if (from.empty() || to.empty())
        return false;
    // The temporary sits beside the target, in the same folder, so the rename stays on one volume.
    const std::string temp = std::string(to) + ".tmp";
    std::error_code ec;
    fs::copy_file(NativePath(from), NativePath(temp), fs::copy_options::overwrite_existing, ec);
    if (!ec && FileIO::RenameFile(temp, to))
        return true;
    // A failed copy or rename removes the temporary; ec absorbs any error from the removal.
    fs::remove(NativePath(temp), ec);
    return false;
}

std::string GetNoOverlapDirName(std::string_view folder, std::string_view baseName) {
    const std::string base = FileIO::WithTrailingDelimiter(folder);
    std::string name(baseName);
    for (int n = 1; FileIO::DirectoryExists(base + name); ++n)
        name = std::string(baseName) + std::to_string(n);
    return name;
}

bool CopyDirFiles(std::string_view srcFolder, std::string_view dstFolder, bool withSubFolders) {
    if (srcFolder.empty() || dstFolder.empty() || !FileIO::DirectoryExists(srcFolder) ||
        CopiesItself(srcFolder, dstFolder, withSubFolders))
        return false;
    return CopyTree(FileIO::WithTrailingDelimiter(srcFolder), FileIO::WithTrailingDelimiter(dstFolder),
                    withSubFolders);
}

bool IsRemovableFolderPath(std::string_view folder) {
    const bool drive = folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) &&
                       folder[1] == ':' && KPath::IsPathDelimiter(folder[2]);
    const bool share =
        folder.size() > 2 && KPath::IsPathDelimiter(folder[0]) && KPath::IsPathDelimiter(folder[1]);
    if (!drive && !share)
        return false;
    // "C:\x" leaves the segment "x" and passes; "C:\" leaves none; "\\srv\share\x" leaves three,
    // one more than the share root.
    const auto segments = Segments(folder.substr(drive ? 3 : 2));
    const std::size_t rootSegments = drive ? 0 : 2; // a share's root is its server and share names
    if (segments.size() <= rootSegments)
        return false;
    for (std::string_view segment : segments) {
        if (!IsSafeSegment(segment))
            return false;
    }
    return true;
}

void GetSubDirList(std::string_view folder, std::vector<std::string>& list, std::string_view mustContain,
                   bool fullPath) {
    const std::string base = FileIO::WithTrailingDelimiter(folder);
    for (const FileIO::DirEntry& entry : FileIO::ListDirectory(folder)) {
        // Each entry is treated as a folder, so a file entry only qualifies when mustContain is
        // empty.
        const std::string entryFolder = base + entry.name + FileIO::PathDelimiter();
        if (mustContain.empty() || FileIO::FileExists(entryFolder + std::string(mustContain)))
            list.push_back(fullPath ? entryFolder : entry.name);
    }
}

std::string DirMonitorKey(std::string_view folder) {
    // Registering and unregistering a watch both map the folder through this key, so their texts
    // need only match after trimming and lower-casing.
    return TextCase::LocaleLower(kStrings::Trim(folder));
}

} // namespace KFiles
