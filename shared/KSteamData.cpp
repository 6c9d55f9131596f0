/*
 * Turns the wrapper's fixed-size records into JSON objects. Title and description go through
 * BufferText (the bytes before the NUL, within a byte limit), WithoutCutCharacter (drops a
 * trailing incomplete UTF-8 sequence) and Utf8WithReplacement; tags are decoded from the system
 * code page instead. Subscribed items become one object each, in order.
 */
#include "shared/KSteamData.h"

#include "shared/TextCodec.h"

#include <cstring>

namespace KSteamData {

namespace {

bool IsContinuationByte(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length a lead byte announces; 0 for a byte that leads no sequence.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// The text without a last character that a byte limit cut short.
std::string_view WithoutCutCharacter(std::string_view text) {
    std::size_t lead = text.size();
    std::size_t continuations = 0;
    // Walks back over at most three continuation bytes to the last lead byte. Text ending E2 82
    // has one continuation, and E2 announces 3 > 2, so the cut starts at E2; a complete E2 82 AC
    // announces 3, not more than 3, and is kept.
    while (lead > 0 && continuations < 3 && IsContinuationByte(static_cast<unsigned char>(text[lead - 1]))) {
        --lead;
        ++continuations;
    }
    // Nothing but continuation bytes: the text is returned as it is and left to the replacement
    // step.
    if (lead == 0)
        return text;
    const std::size_t expected = SequenceLength(static_cast<unsigned char>(text[lead - 1]));
    return expected > continuations + 1 ? text.substr(0, lead - 1) : text;
}

// The bytes of a fixed text buffer before its NUL, at most maxBytes of them.
std::string_view BufferText(const char* buffer, std::size_t maxBytes) {
    // memchr is bounded by maxBytes, so a buffer without a NUL is read only up to maxBytes.
    const void* nul = std::memchr(buffer, '\0', maxBytes);
    return {buffer, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - buffer) : maxBytes};
}

std::string Utf8Text(const char* buffer, std::size_t maxBytes) {
    return TextCodec::Utf8WithReplacement(WithoutCutCharacter(BufferText(buffer, maxBytes)));
}

} // namespace

Json QueryItemJson(const SteamUgcDetails& details) {
    Json item = Json::object();
    item["id"] = details.publishedFileId;
    item["title"] = Utf8Text(details.title, kTitleMaxBytes);
    // At most one byte short of the whole tags array is read.
    item["tag"] = TextCodec::AnsiToUtf8(BufferText(details.tags, sizeof details.tags - 1));
    item["ownerId"] = details.ownerSteamId;
    item["dt"] = details.timeUpdated;
    item["description"] = Utf8Text(details.description, kDescriptionMaxBytes);
    item["size"] = details.fileSize;
    return item;
}

Json SubscribedItemsJson(const std::vector<InstallInfo>& items) {
    Json array = Json::array();
    for (const InstallInfo& info : items) {
        Json item = Json::object();
        item["state"] = info.installed ? "installed" : "installing";
        item["id"] = info.id;
        // The folder is left out while installing, whatever the record holds.
        item["path"] = info.installed ? TextCodec::Utf8WithReplacement(info.folder) : std::string();
        item["size"] = info.sizeOnDisk;
        item["isSteam"] = true;
        array.push_back(std::move(item));
    }
    return array;
}

std::string WarningLogLine(std::int32_t severity, std::string_view text) {
    return std::string(severity != 0 ? "[Steam-Warn] " : "[Steam-Info] ").append(text);
}

} // namespace KSteamData
