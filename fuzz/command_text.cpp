// Command texts: the WM_COPYDATA payloads every receiver decodes and splits, and the engine's
// theme texts. Any payload decodes within its byte count without a throw; word and parameter
// come out trimmed; a text the system sends arrives as it was sent; a theme text names a
// monitor that exists.
//
// Input: one byte chooses the data word (UTF-8 when odd) and the monitor count, the rest is
// the payload.
#include "shared/CommandText.h"
#include "fuzz/Fuzz.h"
#include "shared/TextCodec.h"
#include "engine/ThemeText.h"
#include "shared/kStrings.h"

namespace {

bool IsTrimmed(const std::string& text) {
    return kStrings::Trim(text) == text;
}

void CheckCommand(const std::optional<CommandText::Command>& command) {
    if (!command)
        return;
    Fuzz::Check(IsTrimmed(command->word) && IsTrimmed(command->param), "word and parameter are trimmed",
                command->word + "|" + command->param);
}

// A text of the system (UTF-8 up to its first NUL) sent as UTF-16 arrives trimmed and whole.
void CheckSentText(std::string_view bytes) {
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    if (!TextCodec::IsValidUtf8(text))
        return;
    const std::string payload = CommandText::EncodePayload(text);
    Fuzz::Check(CommandText::DecodePayload(0, payload) == kStrings::Trim(text), "a sent text arrives",
                std::string(text));
    const auto received = CommandText::Receive(0, payload);
    const auto split = CommandText::Split(text);
    Fuzz::Check(received.has_value() == split.has_value() &&
                    (!received || (received->word == split->word && received->param == split->param)),
                "a sent command arrives as split", std::string(text));
    Fuzz::Check(CommandText::DecodePayload(CommandText::kUtf8DataWord, bytes) == text,
                "a UTF-8 payload is its text up to the NUL", std::string(text));
}

void CheckThemeText(std::string_view text, int monitorCount) {
    const ThemeText::Target target = ThemeText::Parse(text, monitorCount);
    Fuzz::Check(target.monitor == 0 || (target.monitor > 0 && target.monitor < monitorCount),
                "a theme text names an existing monitor or the first");
    Fuzz::Check(IsTrimmed(target.nameOrFolder), "a theme name is trimmed", target.nameOrFolder);
    if (const auto theme = ThemeText::FromArgument(text))
        Fuzz::Check(IsTrimmed(*theme), "an argument's theme text is trimmed", *theme);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    const std::uint8_t choice = input.number<std::uint8_t>();
    const std::uintptr_t dataWord = choice % 2 ? CommandText::kUtf8DataWord : choice;
    const std::string_view bytes = input.rest();
    Fuzz::NoThrow("a command text throws", [&] {
        const std::string text = CommandText::DecodePayload(dataWord, bytes);
        CheckCommand(CommandText::Receive(dataWord, bytes));
        CheckCommand(CommandText::Split(bytes));
        CheckSentText(bytes);
        CheckThemeText(text, choice % 5);
        CheckThemeText(bytes, 3);
    });
    return 0;
}
