// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the test. Its path is a UTF-8 text in the platform's form, ending without a delimiter.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        const auto base = std::filesystem::temp_directory_path();
        m_path = base / ("lumivo-test-" + std::to_string(Pid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path() const { return ToText(m_path); }
    // A path below the folder; `relative` uses "/" and is turned into the platform's delimiter.
    std::string operator/(std::string_view relative) const {
        return ToText((m_path / std::filesystem::path(std::u8string(relative.begin(), relative.end())))
                          .make_preferred());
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
