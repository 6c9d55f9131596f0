#include "fuzz/Fuzz.h"

#include <filesystem>
#include <unistd.h>

namespace Fuzz {

namespace {

class Scratch {
public:
    Scratch() : m_path(std::filesystem::current_path() / ("scratch-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(m_path);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

} // namespace

std::string ScratchFolder() {
    static const Scratch scratch;
    return scratch.path();
}

} // namespace Fuzz
