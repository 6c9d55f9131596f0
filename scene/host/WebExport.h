// The web export of a scene: its objects' HTML, CSS and script gathered into one page, the
// pictures their CSS names copied beside it (only those whose path stays inside the theme's
// folder, scene/model/DataPath.h); and the rule that keeps a theme's font family inside its CSS.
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
