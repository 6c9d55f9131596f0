// Zip archives: a writer (Stored or Deflate, UTF-8 names) that hands its bytes out as it goes, and
// a reader, over memory or a file read piece by piece, that checks every entry before anything is
// trusted, plus unpacking into a folder that never writes outside it. Plain zip only (no ZIP64, no
// encryption): an archive, an entry and every offset stay below 4 GiB.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ZipArchive {

enum class Method : std::uint16_t { Stored = 0, Deflate = 8 };

// The absolute cap on what an archive may expand to, whatever space is free. A plain zip holds
// less than 4 GiB, and theme content (pictures, video, sound) hardly compresses, so a real package
// expands to little more than its own size; twice the largest plain archive leaves room for
// dense bitmaps while a bomb built to fill the disk, or to keep the unpacking busy for minutes,
// is refused before anything is written. The free space of the target is checked as well, by
// ExtractAll.
struct Limits {
    std::uint64_t maxTotalSize = std::uint64_t{8} << 30; // 8 GiB
};

// Whether the entry name is a safe relative path in its plain form: "/"-separated segments, none
// empty, "." or "..", no "\", ":", control or other characters Windows refuses in names, no
// reserved device name, no segment ending in "." or " " (Windows would silently strip it), and no
// longer than a Windows file system holds (kMaxNameUtf16 in all, kMaxSegmentUtf16 a segment,
// counted in UTF-16 units as Windows counts). Folder names keep their trailing "/". The writer
// takes only such names.
inline constexpr std::size_t kMaxNameUtf16 = 32767;
inline constexpr std::size_t kMaxSegmentUtf16 = 255;
bool IsSafeEntryName(std::string_view name);

// The plain form of a name as archives carry it: "\" (which Windows tools write) is a separator
// like "/", repeated separators and "." segments are dropped, ".." takes back the segment before
// it. Nothing when the name leads outside the folder it is unpacked into (it starts with a
// separator, so names a root or a share, or climbs above the top) or when any of its segments is
// unsafe (a drive "C:", a device name, a character Windows refuses).
std::optional<std::string> NormalEntryName(std::string_view name);

// The MS-DOS time stamp stored with each entry.
struct DosTime {
    std::uint16_t time = 0;
    std::uint16_t date = (1 << 5) | 1; // 1980-01-01
};
DosTime MakeDosTime(int year, int month, int day, int hour, int minute, int second);
// The local time the stamp names, as a point in time; nothing for an impossible date or time.
std::optional<std::chrono::system_clock::time_point> LocalTimePoint(DosTime stamp);

// The CRC-32 of data, of data following on from content whose CRC is before, and of two pieces
// joined, from their CRCs (for content checked in blocks on several threads).
std::uint32_t Crc(std::string_view data);
std::uint32_t CrcOn(std::uint32_t before, std::string_view data);
std::uint32_t CombineCrc(std::uint32_t first, std::uint32_t second, std::uint32_t secondSize);

// Deflate streams whose blocks are compressed apart, each on any thread: one block continues from
// dictionary (the up to 32 KiB of content just before it) and ends on a byte boundary, marked
// final only when last, so the blocks of an entry joined in order are one Deflate stream.
// Content that looks already compressed goes into stored blocks. Nothing when zlib fails.
inline constexpr std::size_t kDictionarySize = std::size_t{1} << 15;
std::optional<std::string> DeflateBlock(std::string_view data, std::string_view dictionary, bool last);

// An entry's content as the archive holds it: compressed (or, for Stored, as it is), with the CRC
// and size of the original.
struct EntryData {
    Method method = Method::Stored;
    std::string_view stored;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
};

class Writer {
public:
    explicit Writer(DosTime stamp = {}) : m_stamp(stamp) {}

    // False (and nothing added) for an unsafe or repeated name, or when the archive would
    // outgrow the plain zip format.
    bool addFile(std::string_view name, std::string_view data, Method method);
    // The same with the content compressed beforehand.
    bool addEntry(std::string_view name, const EntryData& data);
    bool addFolder(std::string_view name); // "name/" without content

    // An entry whose content comes in pieces after its header, for content too large to hold
    // whole: its CRC and sizes follow the data in a descriptor. Between beginEntry and endEntry
    // only appendData may be called; the first of them answering false leaves the archive
    // unusable (its caller drops it).
    bool beginEntry(std::string_view name, Method method);
    bool appendData(std::string_view stored);
    bool endEntry(std::uint32_t crc, std::uint64_t size);

    // The archive's bytes made since the last markWritten, for callers that write the archive
    // out while it grows instead of holding it whole.
    std::string_view unwrittenBytes() const { return m_bytes; }
    void markWritten();

    // The rest of the archive (all of it when nothing was marked written); nothing when it would
    // outgrow the plain zip format. The writer is spent afterwards.
    std::optional<std::string> finish();

private:
    struct Record {
        std::string name;
        std::uint16_t flags;
        Method method;
        std::uint32_t crc;
        std::uint32_t compressedSize;
        std::uint32_t size;
        std::uint32_t offset;
    };
    bool takeName(std::string_view name, std::string& key);
    void putLocalHeader(const Record& record);
    std::uint64_t end() const { return m_written + m_bytes.size(); }

    DosTime m_stamp;
    std::optional<Record> m_open; // the entry between beginEntry and endEntry
    std::string m_bytes;         // not yet marked written
    std::uint64_t m_written = 0; // bytes before m_bytes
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
    DosTime modified;             // local time, as the central directory gives it
};

// A folder the entries lie in or name. Its name (without a trailing "/") is the start of its first
// entry's name, so the folders of deep names take no more room than the names.
struct Folder {
    static constexpr std::uint32_t kTop = 0xFFFFFFFF;
    std::uint32_t entry = 0;     // the first entry in or of the folder
    std::uint32_t length = 0;    // of the folder's name within that entry's name
    std::uint32_t parent = kTop; // index in Reader::folders()
};

// Where a reader's archive bytes come from; reads may come from several threads at once.
class Source {
public:
    virtual ~Source() = default;
    virtual std::uint64_t size() const = 0;
    // Exactly n bytes from offset into out; false when they cannot all be read.
    virtual bool readAt(std::uint64_t offset, char* out, std::size_t n) const = 0;
};

class Reader {
public:
    // Reads the central directory and checks it whole: every name safe and unique (also
    // without regard to ASCII case, and no file where another entry needs a folder), every
    // local header agreeing with it, every entry's data inside the archive and apart from the
    // others, sizes within limits. Nothing when any check fails. The work and memory it takes
    // grow with the central directory's size alone, however deep the names.
    static std::optional<Reader> Open(std::string archive, const Limits& limits = {});
    // The same for an archive file, read piece by piece: only the central directory is held.
    static std::optional<Reader> OpenFile(std::string_view path, const Limits& limits = {});
    static std::optional<Reader> Open(std::shared_ptr<const Source> source, const Limits& limits = {});

    const std::vector<Entry>& entries() const { return m_entries; }
    // Every folder the entries need, once for each spelling (on a file system that tells case
    // apart, "A" and "a" are two folders), parents before their children.
    const std::vector<Folder>& folders() const { return m_folders; }
    std::string_view folderName(const Folder& folder) const {
        return std::string_view(m_entries[folder.entry].name).substr(0, folder.length);
    }
    // What all entries expand to, as their headers declare.
    std::uint64_t totalSize() const { return m_totalSize; }

    // The entry's content, checked against its size and CRC; nothing when it does not match.
    std::optional<std::string> read(const Entry& entry) const;
    // The same handed to sink piece by piece as it is decompressed (so a large entry is never
    // held whole); false when the sink answers false or the content does not match: an entry
    // that expands to more than its declared size is stopped right there, one that ends short
    // of it or fails its CRC fails at its end. Safe to call from several threads at once.
    using Sink = std::function<bool(std::string_view piece)>;
    bool readInto(const Entry& entry, const Sink& sink) const;

private:
    std::shared_ptr<const Source> m_source;
    std::vector<Entry> m_entries;
    std::vector<Folder> m_folders;
    std::uint64_t m_totalSize = 0;
};

// Unpacks every entry into destFolder (created when missing; existing files are replaced); each
// file keeps its entry's modification time, as other unpackers keep it.
// Refused before anything is written when the entries would take more than freeSpace (bytes
// free on destFolder's volume). Everything is first written into a scratch folder beside
// destFolder, entries on several threads, and moved into place only when every entry read back
// intact, so a broken archive leaves destFolder untouched.
bool ExtractAll(const Reader& reader, std::string_view destFolder, std::uint64_t freeSpace);

// The entry's path below folder in the platform's form.
std::string EntryPath(std::string_view folder, std::string_view entryName);

} // namespace ZipArchive
