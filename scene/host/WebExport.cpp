/*
 * Builds a single HTML page from a tree of object exports and writes it, with its CSS, its script
 * and its pictures, into a folder. Compose walks the tree through Gather, which puts each node's
 * HTML inside its parent and appends its CSS and script. Each url() in the CSS passes through
 * RewriteUrls to PictureNames, which keeps web links, turns safe paths inside the theme folder
 * into one flat name per source beside the page, and replaces the rest with "none". Write then
 * saves the three page files and copies each listed picture, but only if the picture resolves
 * inside the theme folder.
 */
#include "scene/host/WebExport.h"

#include "kit/meta/Object.h"
#include "scene/model/DataPath.h"
#include "scene/model/WebText.h"
#include "shared/FileIO.h"
#include "shared/KFiles.h"
#include "shared/TextCase.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

namespace WebExport {

namespace {

bool IsDelimiter(char c) {
    return c == '\\' || c == '/';
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && kit::meta::iequals(text.substr(0, prefix.size()), prefix);
}

std::string CssNumber(float value) {
    char buffer[32];
    // General format with seven significant digits: 1920.0 gives "1920", 0.5 gives "0.5", and
    // 1234567.8 gives "1234568".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    return std::string(buffer, result.ptr);
}

// The page's own rules: the body is the scene's box, and an object's size holds its border.
std::string PageRules(const WebScene& scene) {
    std::string css = "* { box-sizing: border-box; }\nhtml, body { margin: 0; padding: 0; }\n";
    css += "body { position: relative; overflow: hidden; width: " + CssNumber(scene.width) +
           "px; height: " + CssNumber(scene.height) + "px;";
    // A background of zero means none, so the body gets no background rule.
    if (scene.background != 0)
        css += " background: " + WebText::CssColor(scene.background) + ";";
    return css + " }\n";
}

// A link as it may stand between double quotes in the page's CSS: what would end the quotes or
// the url() percent-encoded.
std::string QuotableUrl(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // Spaces, control bytes and the characters listed here become %XX, so a space gives "%20"
        // and a double quote gives "%22"; every other byte, UTF-8 included, is kept.
        if (byte <= 0x20 || byte == 0x7f || std::string_view("\"'()\\<>").find(c) != std::string_view::npos) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// The pictures a page copies: one name beside the page per source, made of the source's path
// inside the theme folder, with characters a link or a file system may take otherwise made "_".
class PictureNames {
public:
    PictureNames(WebPage& page, std::string_view themeFolder)
        : m_page(page), m_folder(FileIO::WithTrailingDelimiter(themeFolder)) {}

    // What stands in the CSS for the reference.
    std::string replace(std::string_view reference) {
        // These schemes are checked without regard to case and kept as links (quoted and escaped);
        // nothing is copied for them.
        if (StartsWithNoCase(reference, "http://") || StartsWithNoCase(reference, "https://") ||
            StartsWithNoCase(reference, "data:"))
            return "url(\"" + QuotableUrl(reference) + "\")";
        std::string_view path = reference;
        // Exactly one leading "../" or "..\" is removed, because page CSS names pictures relative
        // to the folder just above the page.
        if (path.starts_with("../") || path.starts_with("..\\"))
            path.remove_prefix(3);
        // An element without a picture names the folder itself.
        if (path.empty())
            return "none";
        // A path DataPath rejects, or a theme folder that gives no prefix, is recorded as refused
        // and shows nothing.
        if (!DataPath::IsSafeDataPath(path) || m_folder.empty()) {
            m_page.refused.emplace_back(reference);
            return "none";
        }
        return "url(\"" + nameFor(path) + "\")";
    }

private:
    std::string nameFor(std::string_view path) {
        // Lower-casing the key and unifying slashes lets "Img\A.png" and "img/a.png" share one
        // copy.
        std::string key = TextCase::AsciiLower(path);
        std::replace(key.begin(), key.end(), '\\', '/');
        if (const auto found = m_byKey.find(key); found != m_byKey.end())
            return found->second;
        const std::string name = freeName(flatName(path));
        std::string source = m_folder + std::string(path);
        // The source is joined to the theme folder with the platform's delimiter, because Write
        // opens it as a native path.
        std::replace_if(source.begin(), source.end(), IsDelimiter, FileIO::PathDelimiter());
        m_page.pictures.push_back({source, name});
        m_byKey.emplace(key, name);
        return name;
    }

    static std::string flatName(std::string_view path) {
        std::string name;
        for (const char c : path) {
            // Only ASCII letters, digits, "." and "-" are kept, so "img/bg 1.png" becomes
            // "img_bg_1.png", and the folder structure is flattened into the name.
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               c == '.' || c == '-';
            name += plain ? c : '_';
        }
        return name;
    }

    // The name, or with "-2", "-3"... before its extension when another file of the page has it
    // (names compared ignoring case, as Windows does).
    std::string freeName(const std::string& name) {
        const std::size_t dot = name.rfind('.');
        // A leading dot does not count as the start of an extension, so ".png" is all stem and its
        // second use becomes ".png-2".
        const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
        const std::string extension = name.substr(stem.size());
        std::string candidate = name;
        // Tries the name first, then "-2", "-3" and so on: if "a.png" is taken, the next one
        // becomes "a-2.png".
        for (int n = 2; m_taken.contains(TextCase::AsciiLower(candidate)); ++n)
            candidate = stem + "-" + std::to_string(n) + extension;
        m_taken.insert(TextCase::AsciiLower(candidate));
        return candidate;
    }

    WebPage& m_page;
    std::string m_folder;
    std::map<std::string, std::string> m_byKey;
    // The page's own three file names are taken from the start, so a picture called "scene.css" is
    // copied as "scene-2.css" and cannot overwrite the style sheet.
    std::set<std::string> m_taken{std::string(kPageFile), std::string(kStyleFile), std::string(kScriptFile)};
};

std::size_t FindUrl(std::string_view css, std::size_t from) {
    for (std::size_t at = from; at + 4 <= css.size(); ++at) {
        // Case-insensitive, so "URL(" is found too.
        if (StartsWithNoCase(css.substr(at, 4), "url("))
            return at;
    }
    return std::string_view::npos;
}

// The CSS with each url(...) replaced as the picture names say. An unterminated one is refused
// up to the end of its declaration.
std::string RewriteUrls(std::string_view css, PictureNames& pictures, WebPage& page) {
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t open = FindUrl(css, at);
        if (open == std::string_view::npos)
            return out.append(css.substr(at));
        out.append(css.substr(at, open - at));
        // Blanks after "url(" are skipped; a quote there becomes the closing character, otherwise
        // the reference ends at ")".
        std::size_t begin = css.find_first_not_of(" \t\r\n", open + 4);
        const char quote =
            begin != std::string_view::npos && (css[begin] == '"' || css[begin] == '\'') ? css[begin] : ')';
        if (quote != ')')
            ++begin;
        const std::size_t end = begin == std::string_view::npos ? begin : css.find(quote, begin);
        // For a quoted reference, the ")" is searched after the closing quote, so a ")" inside the
        // quotes does not end it; without quotes, end and close are the same ")".
        const std::size_t close = end == std::string_view::npos ? end : css.find(')', end);
        if (close == std::string_view::npos) {
            // Everything from "url(" to the end of the CSS is recorded, and output resumes at the
            // next ";" or "}", or at the end when there is neither, dropping the rest of that
            // declaration.
            page.refused.emplace_back(css.substr(open));
            out += "none";
            at = std::min(css.size(), css.find_first_of(";}", open));
            continue;
        }
        std::string_view reference = css.substr(begin, end - begin);
        // Trailing blanks are trimmed, so an unquoted "url(a.png )" gives "a.png".
        while (!reference.empty() &&
               std::string_view(" \t\r\n").find(reference.back()) != std::string_view::npos)
            reference.remove_suffix(1);
        out += pictures.replace(reference);
        at = close + 1;
    }
}

void Gather(const WebNode& node, std::string& html, std::string& css, std::string& js, PictureNames& pictures,
            WebPage& page) {
    html += node.web.html;
    if (!node.web.css.empty())
        css += RewriteUrls(node.web.css, pictures, page) + "\n";
    if (!node.web.js.empty())
        js += node.web.js + "\n";
    for (const WebNode& child : node.children)
        Gather(child, html, css, js, pictures, page);
    // Children's HTML goes in before the closing tag, so the page nests exactly as the tree does.
    html += node.endTag;
}

std::filesystem::path NativePath(std::string_view path) {
    // Building from a u8string makes the bytes be read as UTF-8 whatever the process locale is.
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

// Whether the file, links followed, lies inside the folder (links followed too).
bool ResolvesInside(std::string_view folder, std::string_view file) {
    std::error_code ec;
    // weakly_canonical resolves links and "..", so a linked picture is judged by where it really
    // lies.
    const std::filesystem::path base = std::filesystem::weakly_canonical(NativePath(folder), ec);
    if (ec)
        return false;
    const std::filesystem::path target = std::filesystem::weakly_canonical(NativePath(file), ec);
    if (ec)
        return false;
    // The folder's elements must all match the start of the target: "/t/theme/img/a.png" is inside
    // "/t/theme", but "/t/themes/x" is not, and neither is the folder itself, since targetAt would
    // be at the end.
    const auto [baseEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    // A trailing delimiter leaves an empty last element in the folder's path.
    return (baseEnd == base.end() || (std::next(baseEnd) == base.end() && baseEnd->empty())) &&
           targetAt != target.end();
}

} // namespace

std::string CssString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A quote or backslash is written with a backslash before it, so the text cannot end the
        // string.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f || c == '<') {
            // A hex escape ends at the blank after it.
            out += '\\';
            // Only needed hex digits are written: a line feed gives "\a " and "<" gives "\3c ".
            if (byte >= 16)
                out += kHex[byte >> 4];
            out += kHex[byte & 15];
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

WebPage Compose(const WebScene& scene) {
    WebPage page;
    page.themeFolder = scene.themeFolder;
    PictureNames pictures(page, scene.themeFolder);
    std::string body;
    // The page rules come first, so every object's CSS follows them and can override them.
    page.css = PageRules(scene);
    for (const WebNode& node : scene.objects) {
        Gather(node, body, page.css, page.js, pictures, page);
        body += "\n";
    }
    page.html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                WebText::HtmlEscape(scene.title) + "</title>\n<link rel=\"stylesheet\" href=\"" +
                std::string(kStyleFile) + "\">\n</head>\n<body>\n" + body + "<script src=\"" +
                std::string(kScriptFile) + "\"></script>\n</body>\n</html>\n";
    return page;
}

WriteResult Write(const WebPage& page, std::string_view folder) {
    // Refused references are copied first, so even a failed write reports them.
    WriteResult result{.refusedPictures = page.refused};
    if (folder.empty() || !FileIO::CreateDirectoryTree(folder)) {
        result.error = "cannot make the folder " + std::string(folder);
        return result;
    }
    const std::string base = FileIO::WithTrailingDelimiter(folder);
    const std::array<std::pair<std::string_view, const std::string*>, 3> files{
        {{kPageFile, &page.html}, {kStyleFile, &page.css}, {kScriptFile, &page.js}}};
    for (const auto& [name, text] : files) {
        // The first file that fails stops the write, so the files after it and all the pictures
        // are left unwritten.
        if (!FileIO::WriteBytesAtomic(base + std::string(name), *text)) {
            result.error = "cannot write " + base + std::string(name);
            return result;
        }
    }
    for (const PictureCopy& picture : page.pictures) {
        // A failed check or copy is recorded and the loop goes on; missing pictures still leave
        // the result true.
        if (!FileIO::FileExists(picture.source) || !ResolvesInside(page.themeFolder, picture.source) ||
            !KFiles::CopyOneFile(picture.source, base + picture.name))
            result.missingPictures.push_back(picture.source);
    }
    return result;
}

} // namespace WebExport
