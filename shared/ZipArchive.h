// Zip archives held in memory: a writer (Stored or Deflate, UTF-8 names) and a reader that checks
// every entry before anything is trusted, plus unpacking into a folder that never writes outside it.
// Plain zip only (no ZIP64, no encryption): an archive, an entry and every offset stay below 4 GiB.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ZipArchive {

enum class Method : std::uint16_t { Stored = 0, Deflate = 8 };

// Guards against archives that expand far beyond their size on disk. An entry larger than
// ratioFreeSize may expand at most maxRatio times its compressed size; all entries together at
// most maxTotalSize.
struct Limits {
    std::uint64_t maxTotalSize = std::uint64_t{2} << 30;  // 2 GiB
    std::uint64_t ratioFreeSize = std::uint64_t{1} << 20; // 1 MiB
    std::uint64_t maxRatio = 200;
};

// Whether the entry name is a safe relative path: "/"-separated segments, none empty, "." or "..", no
// "\", ":", control or other characters Windows refuses in names, no reserved device name, no
// segment ending in "." or " " (Windows would silently strip it). Folder names keep their
// trailing "/".
bool IsSafeEntryName(std::string_view name);

// The MS-DOS time stamp stored with each entry.
struct DosTime {
    std::uint16_t time = 0;
    std::uint16_t date = (1 << 5) | 1; // 1980-01-01
};
DosTime MakeDosTime(int year, int month, int day, int hour, int minute, int second);

class Writer {
public:
    explicit Writer(DosTime stamp = {}) : m_stamp(stamp) {}

    // False (and nothing added) for an unsafe or repeated name, or when the archive would
    // outgrow the plain zip format.
    bool addFile(std::string_view name, std::string_view data, Method method);
    bool addFolder(std::string_view name); // "name/" without content
    // The finished archive; nothing when it would outgrow the plain zip format. The writer is
    // spent afterwards.
    std::optional<std::string> finish();

private:
    struct Record {
        std::string name;
        Method method;
        std::uint32_t crc;
        std::uint32_t compressedSize;
        std::uint32_t size;
        std::uint32_t offset;
    };
    bool addRecord(std::string name, std::string_view stored, std::uint32_t crc, std::uint32_t size,
                   Method method);

    DosTime m_stamp;
    std::string m_bytes;
    std::vector<Record> m_records;
    std::set<std::string> m_keys; // names without regard to ASCII case
};

struct Entry {
    std::string name; // UTF-8, safe (see IsSafeEntryName)
    bool isFolder = false;
    Method method = Method::Stored;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::uint64_t dataOffset = 0; // of the compressed bytes in the archive
};

class Reader {
public:
    // Reads the central directory and checks it whole: every name safe and unique (also
    // without regard to ASCII case, and no file where another entry needs a folder), every
    // local header agreeing with it, every entry's data inside the archive and apart from the
    // others, sizes within limits. Nothing when any check fails.
    static std::optional<Reader> Open(std::string archive, const Limits& limits = {});

    const std::vector<Entry>& entries() const { return m_entries; }
    // The entry's content, checked against its size and CRC; nothing when it does not match.
    std::optional<std::string> read(const Entry& entry) const;

private:
    std::string m_archive;
    std::vector<Entry> m_entries;
};

// Unpacks every entry into destFolder (created when missing; existing files are replaced).
// Everything is first written into a scratch folder beside destFolder and moved into place only
// when every entry read back intact, so a broken archive leaves destFolder untouched.
bool ExtractAll(const Reader& reader, std::string_view destFolder);

// The entry's path below folder in the platform's form.
std::string EntryPath(std::string_view folder, std::string_view entryName);

} // namespace ZipArchive
