// The zip reader: any bytes open to checked entries or are refused, without a throw; every
// folder it lists comes after its parent; every entry that reads gives exactly its size; and what was read,
// written again by our writer, opens and reads as the same entries.
#include "fuzz/Fuzz.h"
#include "shared/ZipArchive.h"

using namespace ZipArchive;

namespace {

// A small limit keeps each run fast; the guard itself is part of what is fuzzed.
const Limits kLimits{std::uint64_t{4} << 20};

struct ReadEntry {
    const Entry* entry;
    std::string content;
};

void CheckRewrite(const std::vector<ReadEntry>& entries) {
    Writer writer;
    std::vector<const ReadEntry*> written;
    for (const ReadEntry& read : entries) {
        const bool added = read.entry->isFolder
                               ? writer.addFolder(read.entry->name)
                               : writer.addFile(read.entry->name, read.content, read.entry->method);
        Fuzz::Check(added, "a read entry can be written again", read.entry->name);
        written.push_back(&read);
    }
    auto archive = writer.finish();
    Fuzz::Check(archive.has_value(), "the rewritten archive is finished");
    const auto reader = Reader::Open(std::move(*archive), kLimits);
    Fuzz::Check(reader.has_value(), "the rewritten archive opens");
    Fuzz::Check(reader->entries().size() == written.size(), "the rewritten archive has every entry");
    for (std::size_t i = 0; i < written.size(); ++i) {
        const Entry& entry = reader->entries()[i];
        Fuzz::Check(entry.name == written[i]->entry->name && entry.isFolder == written[i]->entry->isFolder,
                    "a rewritten entry keeps its name", entry.name);
        Fuzz::Check(reader->read(entry) == written[i]->content, "a rewritten entry reads back", entry.name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Fuzz::NoThrow("the zip reader throws", [&] {
        const auto reader = Reader::Open(bytes, kLimits);
        if (!reader)
            return;
        const std::vector<Folder>& folders = reader->folders();
        for (std::size_t i = 0; i < folders.size(); ++i) {
            const std::string_view name = reader->folderName(folders[i]);
            const bool below =
                folders[i].parent == Folder::kTop
                    ? name.find('/') == std::string_view::npos
                    : folders[i].parent < i &&
                          name.starts_with(std::string(reader->folderName(folders[folders[i].parent])) + "/");
            Fuzz::Check(below, "a folder follows its parent", name);
        }
        std::vector<ReadEntry> entries;
        for (const Entry& entry : reader->entries()) {
            Fuzz::Check(IsSafeEntryName(entry.name), "an entry's name is safe", entry.name);
            const auto content = reader->read(entry);
            if (!content)
                continue;
            Fuzz::Check(content->size() == entry.size, "an entry reads as its size", entry.name);
            entries.push_back({&entry, *content});
        }
        CheckRewrite(entries);
    });
    return 0;
}
