// The web export of a scene: its objects' HTML, CSS and script gathered into one page, the
// pictures their CSS names copied beside it; and the rules that keep a theme's texts and file
// names from breaking out of the page or the theme's folder.
#pragma once

#include "kit/base/Color.h"
#include "scene/model/UKObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace WebExport {

// --- Text rules of the objects' exports (escaped HTML and CSS colours: scene/model/WebText.h)

// Text as a double-quoted CSS string (a font family): quotes, backslashes, line breaks and "<"
// escaped, so the text can close neither the string nor a style element around it.
std::string CssString(std::string_view text);

// Whether a file name a theme gives (a picture's source, a note's file) stays inside the theme's
// data folder, and if not, why.
enum class DataPathCheck {
    Accepted,
    Empty,        // nothing, or an empty segment ("a\\\\b", a trailing delimiter)
    Absolute,     // starts at a root: "\x", "/x", "\\\\server\\share"
    Drive,        // names a drive or a stream: any ":"
    ParentStep,   // a "." or ".." segment
    BadCharacter, // a control character, one of *?"<>|, or a segment ending in "." or " "
    DeviceName,   // CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension
    HasFolder,    // a plain file name was asked for
};
// A path relative to the folder, its segments separated by "\" or "/".
DataPathCheck CheckDataPath(std::string_view path);
// A plain file name directly in the folder (a note file).
DataPathCheck CheckDataFileName(std::string_view name);
inline bool IsSafeDataPath(std::string_view path) {
    return CheckDataPath(path) == DataPathCheck::Accepted;
}
inline bool IsSafeDataFileName(std::string_view name) {
    return CheckDataFileName(name) == DataPathCheck::Accepted;
}

// --- The page

// One object's export (web.html: its opening tag with its content), its closing tag, and its
// children's exports, which the page nests between the two tags.
struct WebNode {
    UKObject::TWeb web = {};
    std::string endTag = {};
    std::vector<WebNode> children = {};
};

struct WebScene {
    std::string title = {};
    float width = 0; // CSS pixels
    float height = 0;
    kit::AlphaColor background = 0;    // 0: none
    std::vector<WebNode> objects = {}; // the top level, back to front
    // The folder the objects' picture references are taken from (a platform path text): their
    // CSS names a picture as "../" and its path relative to this folder, the page being meant
    // for a folder inside the theme's.
    std::string themeFolder = {};
};

// The page's files, beside one another.
inline constexpr std::string_view kPageFile = "index.html";
inline constexpr std::string_view kStyleFile = "scene.css";
inline constexpr std::string_view kScriptFile = "scene.js";

struct PictureCopy {
    std::string source = {}; // platform path text
    std::string name = {};   // beside the page
};

struct WebPage {
    std::string html = {}; // kPageFile
    std::string css = {};  // kStyleFile
    std::string js = {};   // kScriptFile
    std::string themeFolder = {};
    std::vector<PictureCopy> pictures = {}; // each source once
    // Picture references left out of the page (as the CSS wrote them): paths that leave the theme
    // folder, and links of a scheme other than http, https and data.
    std::vector<std::string> refused = {};
};

// The page's texts, with every picture reference of the objects' CSS that stays inside the theme
// folder pointing at its copy beside the page and every other local one replaced by "none".
WebPage Compose(const WebScene& scene);

struct WriteResult {
    std::string error = {}; // for people; empty when the page was written
    // Sources that were not copied: missing, unreadable, or resolving (through a link) outside
    // the theme folder. The page still names their copies, which show nothing.
    std::vector<std::string> missingPictures = {};
    // The page's refused picture references (WebPage::refused).
    std::vector<std::string> refusedPictures = {};
    explicit operator bool() const { return error.empty(); }
};

// Writes the page's files and copies its pictures into the folder, created when missing; files
// already there are replaced, others left alone.
WriteResult Write(const WebPage& page, std::string_view folder);

} // namespace WebExport
