/*
 * Turns the arguments after the program path into HostArgs: the first must be a positive decimal
 * window handle, and an optional second is the monitor index, which falls back to 0 when
 * unreadable.
 */
#include "host/HostArgs.h"

#include <charconv>
#include <string_view>

namespace Varnet {
namespace {

// The whole text as a decimal number, nothing else.
template <typename T> std::optional<T> ParseDecimal(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit, so "12x" leaves end short of the text and is
    // rejected; an empty text is rejected too.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<HostArgs> ParseHostArgs(const std::vector<std::string>& args) {
    if (args.empty())
        return std::nullopt;
    const auto handle = ParseDecimal<std::int64_t>(args[0]);
    // The handle is read as a signed 64-bit number, so "-5" parses and is then refused here rather
    // than wrapping into a huge handle.
    if (!handle || *handle <= 0)
        return std::nullopt;
    HostArgs parsed;
    parsed.hostWindow = static_cast<std::uintptr_t>(*handle);
    if (args.size() > 1)
        parsed.monitorIndex = ParseDecimal<int>(args[1]).value_or(0);
    return parsed;
}

} // namespace Varnet
