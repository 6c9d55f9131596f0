// Native stand-ins for the folder queries, so that portable code and its tests run on Linux.
#include "shared/KPath.h"
#include "shared/kStrings.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace KPath {

namespace {
std::string ToText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string WithSlash(const std::filesystem::path& folder) {
    std::string out = ToText(folder);
    if (out.empty() || out.back() != '/')
        out += '/';
    return out;
}
} // namespace

void InitSysPath() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        AppExeFilePath = ToText(exe);
        AppPath = WithSlash(exe.parent_path());
    }
    TempPath = GetTempDir();
    MyDocumentPath = TempPath;
}

std::string GetTempDir() {
    std::error_code ec;
    const auto temp = std::filesystem::temp_directory_path(ec);
    return ec ? std::string() : WithSlash(temp);
}

// "%NAME%" is replaced by the variable's value; an unknown name stays as written, as on Windows.
std::string ExpandEnvirnnmentVariable(std::string_view text) {
    if (text.find('%') == std::string_view::npos)
        return std::string(text);
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('%', pos);
        const std::size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
        if (close == std::string_view::npos) {
            out += text.substr(pos);
            break;
        }
        out += text.substr(pos, open - pos);
        const std::string name(text.substr(open + 1, close - open - 1));
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value) {
            out += value;
            pos = close + 1;
        } else {
            // The closing "%" may open the next reference.
            out += text.substr(open, close - open);
            pos = close;
        }
    }
    return kStrings::Trim(out);
}

} // namespace KPath
