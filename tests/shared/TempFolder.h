// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the test. Its path is a UTF-8 text in the platform's form, ending without a delimiter.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        const auto base = std::filesystem::temp_directory_path();
        m_path = base / ("lumivo-test-" + std::to_string(Pid()) + "-" + std::to_string(counter++));
        RemoveTree(m_path); // what a run before this one left under the same name
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() { RemoveTree(m_path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path() const { return ToText(m_path); }
    // A path below the folder; `relative` uses "/" and is turned into the platform's delimiter.
    std::string operator/(std::string_view relative) const {
        return ToText((m_path / std::filesystem::path(std::u8string(relative.begin(), relative.end())))
                          .make_preferred());
    }

    // Removes what it can of the tree and returns: each folder is listed once and each entry tried
    // once. Under Wine, std::filesystem::remove_all goes round for ever while a file in the tree
    // is held open by a program that allows its deletion (a stand-in still writing its log).
    static void RemoveTree(const std::filesystem::path& path) {
        std::error_code ec;
        if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) {
            std::vector<std::filesystem::path> children;
            for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
                children.push_back(it->path());
            for (const auto& child : children)
                RemoveTree(child);
        }
        std::filesystem::remove(path, ec);
    }

private:
    static std::string ToText(const std::filesystem::path& p) {
        const std::u8string text = p.u8string();
        return std::string(text.begin(), text.end());
    }
    static long Pid();

    std::filesystem::path m_path;
};

#ifdef _WIN32
extern "C" __declspec(dllimport) unsigned long __stdcall GetCurrentProcessId();
inline long TempFolder::Pid() { return static_cast<long>(GetCurrentProcessId()); }
#else
#include <unistd.h>
inline long TempFolder::Pid() { return static_cast<long>(getpid()); }
#endif
