/*
 * Builds a multipart/form-data body. It picks a boundary that occurs in no part's name, file name
 * or value. It then writes each part with its Content-Disposition header, followed by the closing
 * delimiter.
 */
#include "shared/MultipartForm.h"

namespace MultipartForm {

namespace {

// Escaping quote, CR and LF keeps a name from ending the quoted string or the header line: a"b
// becomes "a%22b".
std::string QuotedParameter(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out + '"';
}

bool OccursInAny(const std::vector<Part>& parts, std::string_view boundary) {
    for (const auto& part : parts) {
        if (part.value.find(boundary) != std::string::npos || part.name.find(boundary) != std::string::npos ||
            (part.fileName && part.fileName->find(boundary) != std::string::npos))
            return true;
    }
    return false;
}

std::string ChooseBoundary(const std::vector<Part>& parts) {
    // Tries the fixed prefix with 0, 1, 2 and so on, taking the first boundary that no part
    // contains.
    for (unsigned n = 0;; ++n) {
        std::string boundary = "----LumivoFormBoundary" + std::to_string(n);
        if (!OccursInAny(parts, boundary))
            return boundary;
    }
}

} // namespace

Body Build(const std::vector<Part>& parts) {
    const std::string boundary = ChooseBoundary(parts);
    Body body{"multipart/form-data; boundary=" + boundary, {}};
    for (const auto& part : parts) {
        body.bytes +=
            "--" + boundary + "\r\nContent-Disposition: form-data; name=" + QuotedParameter(part.name);
        if (part.fileName)
            body.bytes += "; filename=" + QuotedParameter(*part.fileName) +
                          "\r\nContent-Type: application/octet-stream";
        // The blank line ends the part's headers. The trailing CRLF belongs to the next delimiter.
        body.bytes += "\r\n\r\n" + part.value + "\r\n";
    }
    // The closing delimiter ends with "--".
    body.bytes += "--" + boundary + "--\r\n";
    return body;
}

} // namespace MultipartForm
