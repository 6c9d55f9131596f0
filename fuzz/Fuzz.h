// What the fuzz targets share: property checks that stop the run with a message (libFuzzer then
// keeps the input as a crash file), typed pieces read from the front of the input, and a scratch
// folder for the targets that go through files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

namespace Fuzz {

[[noreturn]] inline void Fail(const char* property, std::string_view detail = {}) {
    std::fprintf(stderr, "\nproperty failed: %s\n%.*s\n", property, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

inline void Check(bool holds, const char* property, std::string_view detail = {}) {
    if (!holds)
        Fail(property, detail);
}

// Parsers never throw across their edge: anything that escapes is a finding.
template <typename Body> void NoThrow(const char* edge, Body&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        Fail(edge, e.what());
    } catch (...) {
        Fail(edge, "unknown exception");
    }
}

// Typed pieces taken from the front of the input; an exhausted input gives zeros and "".
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_rest(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return m_rest.empty(); }

    template <typename T> T number() {
        T value{};
        const std::size_t n = m_rest.size() < sizeof(T) ? m_rest.size() : sizeof(T);
        std::memcpy(&value, m_rest.data(), n);
        m_rest.remove_prefix(n);
        return value;
    }

    // The text up to the next separator (which is dropped), or all that is left.
    std::string_view text(char separator = '\n') {
        const std::size_t end = m_rest.find(separator);
        const std::string_view piece = m_rest.substr(0, end);
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        return piece;
    }

    std::string_view rest() {
        const std::string_view all = m_rest;
        m_rest = {};
        return all;
    }

private:
    std::string_view m_rest;
};

// A folder of this process below the working folder (tools/fuzz runs each target in its own
// folder under build/fuzz), emptied at exit. Without a trailing delimiter.
std::string ScratchFolder();

} // namespace Fuzz
