// The body of a multipart/form-data request (RFC 7578): text fields and file parts in order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MultipartForm {

struct Part {
    std::string name;
    std::string value;                   // the text, or the file's content
    std::optional<std::string> fileName; // set for a file part
};

inline Part Field(std::string name, std::string value) {
    return {std::move(name), std::move(value), std::nullopt};
}
inline Part File(std::string name, std::string fileName, std::string content) {
    return {std::move(name), std::move(content), std::move(fileName)};
}

struct Body {
    std::string contentType; // "multipart/form-data; boundary=..."
    std::string bytes;
};

// The boundary is chosen so that it occurs in no part. Quotes and line breaks in names and
// file names are percent-encoded, so they cannot break the part headers.
Body Build(const std::vector<Part>& parts);

} // namespace MultipartForm
