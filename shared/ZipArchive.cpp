#include "shared/ZipArchive.h"

#include "shared/FileReader.h"
#include "shared/RelativePath.h"
#include "shared/TextCase.h"
#include "shared/TextCodec.h"
#include "shared/ZipNameTree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <set>
#include <tuple>
#include <zlib.h>

namespace ZipArchive {

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kDescriptorSignature = 0x08074b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagDataDescriptor = 0x0008;
constexpr std::uint16_t kFlagStrongEncryption = 0x0040;
constexpr std::uint16_t kFlagUtf8 = 0x0800;
constexpr std::uint16_t kVersion = 20; // 2.0: Deflate and folders
constexpr std::uint16_t kMadeOnNtfs = 11 << 8;
constexpr std::uint8_t kUnixHost = 3;
constexpr std::uint8_t kMacHost = 19;
constexpr std::uint16_t kUnicodePathExtra = 0x7075;
constexpr std::uint32_t kDosFolderAttribute = 0x10;
// 0xFFFFFFFF and 0xFFFF mark ZIP64 records, so a plain archive stays below them.
constexpr std::uint64_t kMax32 = 0xFFFFFFFE;
constexpr std::size_t kMaxEntries = 0xFFFE;

// --- Little-endian fields

void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Reads fields from a bounded window of the archive; any read past its end marks it failed.
class FieldReader {
public:
    FieldReader(std::string_view bytes, std::uint64_t offset) : m_bytes(bytes), m_pos(offset) {}

    std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
    std::string_view text(std::size_t n) {
        if (!fits(n))
            return {};
        const std::string_view out = m_bytes.substr(static_cast<std::size_t>(m_pos), n);
        m_pos += n;
        return out;
    }
    bool ok() const { return m_ok; }
    std::uint64_t pos() const { return m_pos; }

private:
    bool fits(std::uint64_t n) {
        m_ok = m_ok && m_pos <= m_bytes.size() && n <= m_bytes.size() - m_pos;
        return m_ok;
    }
    std::uint32_t take(int n) {
        if (!fits(static_cast<std::uint64_t>(n)))
            return 0;
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(m_bytes[static_cast<std::size_t>(m_pos) + i]);
        m_pos += static_cast<std::uint64_t>(n);
        return v;
    }

    std::string_view m_bytes;
    std::uint64_t m_pos;
    bool m_ok = true;
};

// --- zlib

// Whether a piece of content looks already compressed (pictures, video, sound): its bytes spread
// so evenly over all values that Deflate could save well under one percent, at a hundred times
// the cost of storing it. Judged by the content alone, so the same content packs the same way.
bool LooksIncompressible(std::string_view piece) {
    constexpr double kMinBitsPerByte = 7.95;
    if (piece.size() < 4096)
        return false;
    std::array<std::uint32_t, 256> counts{};
    for (char c : piece)
        ++counts[static_cast<unsigned char>(c)];
    double bits = 0;
    const double total = static_cast<double>(piece.size());
    for (std::uint32_t count : counts) {
        if (count > 0)
            bits -= count * std::log2(count / total);
    }
    return bits >= kMinBitsPerByte * total;
}

// Makes room in out for at least `room` more bytes after what deflate has written so far.
void EnsureRoom(z_stream& z, std::string& out, std::size_t room) {
    if (z.avail_out >= room)
        return;
    const std::size_t produced = static_cast<std::size_t>(reinterpret_cast<char*>(z.next_out) - out.data());
    out.resize(std::max(out.size() * 2, produced + room));
    z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    z.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - produced, kMax32));
}

// Runs deflate until it has taken all its input (and, when finishing, ended the stream).
int DeflateAll(z_stream& z, std::string& out, int flush) {
    for (;;) {
        EnsureRoom(z, out, 1);
        const int status = deflate(&z, flush);
        if (status == Z_STREAM_END || status == Z_STREAM_ERROR || (status == Z_BUF_ERROR && z.avail_out > 0))
            return status;
        if (flush != Z_FINISH && z.avail_in == 0 && z.avail_out > 0)
            return Z_OK;
    }
}

// Changing the level first compresses what deflate holds, which asks for room to put it.
int ChangeLevel(z_stream& z, std::string& out, int level) {
    int status = Z_BUF_ERROR;
    for (std::size_t room = std::size_t{1} << 17; status == Z_BUF_ERROR; room *= 2) {
        EnsureRoom(z, out, room);
        status = deflateParams(&z, level, Z_DEFAULT_STRATEGY);
    }
    return status;
}

// Compressed data is read and inflated in pieces of at most this size.
constexpr std::size_t kMaxPiece = std::size_t{1} << 18;

// The stored bytes of an entry, a piece at a time, read from the archive as they are needed.
class StoredReader {
public:
    StoredReader(const Source& source, const Entry& e)
        : m_source(source), m_offset(e.dataOffset), m_left(e.compressedSize),
          m_buffer(std::min<std::size_t>(kMaxPiece, e.compressedSize), '\0') {}

    // The next piece (empty at the end); nothing when it cannot be read.
    std::optional<std::string_view> next() {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(m_left, m_buffer.size()));
        if (!m_source.readAt(m_offset, m_buffer.data(), n))
            return std::nullopt;
        m_offset += n;
        m_left -= n;
        return std::string_view(m_buffer.data(), n);
    }
    bool atEnd() const { return m_left == 0; }

private:
    const Source& m_source;
    std::uint64_t m_offset;
    std::uint64_t m_left;
    std::string m_buffer;
};

// Hands exactly e.size bytes inflated from exactly all of the entry's stored bytes to sink,
// piece by piece. The buffer is sized by what the entry declares (up to a cap) plus one spare
// byte, which shows a stream that runs on past its size; the stream is stopped right there.
bool InflateInto(const Source& source, const Entry& e, const Reader::Sink& sink) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    StoredReader input(source, e);
    std::string buffer(std::min<std::size_t>(kMaxPiece, std::size_t{e.size} + 1), '\0');
    std::uint64_t produced = 0;
    bool fine = true;
    int status = Z_OK;
    while (status == Z_OK && fine && produced <= e.size) {
        if (z.avail_in == 0 && !input.atEnd()) {
            const std::optional<std::string_view> piece = input.next();
            if (!(fine = piece.has_value()))
                break;
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece->data()));
            z.avail_in = static_cast<uInt>(piece->size());
        }
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        z.avail_out = static_cast<uInt>(buffer.size());
        status = inflate(&z, Z_NO_FLUSH);
        const std::size_t piece = buffer.size() - z.avail_out;
        produced += piece;
        if (piece > 0 && produced <= e.size)
            fine = sink(std::string_view(buffer.data(), piece));
    }
    inflateEnd(&z);
    return fine && status == Z_STREAM_END && z.avail_in == 0 && input.atEnd() && produced == e.size;
}

bool CopyInto(const Source& source, const Entry& e, const Reader::Sink& sink) {
    StoredReader input(source, e);
    while (!input.atEnd()) {
        const std::optional<std::string_view> piece = input.next();
        if (!piece || !sink(*piece))
            return false;
    }
    return true;
}

// --- Names

bool IsReservedDeviceName(std::string_view segment) {
    const std::string base = TextCase::AsciiLower(segment.substr(0, segment.find('.')));
    static const std::set<std::string, std::less<>> kDevices = {"con", "prn", "aux", "nul"};
    if (kDevices.contains(base))
        return true;
    return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) && base[3] >= '0' &&
           base[3] <= '9';
}

// Windows counts name lengths in UTF-16 units: one for each character but those beyond U+FFFF,
// which take two (4-byte UTF-8 sequences).
std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        units += (b & 0xC0) == 0x80 ? 0 : b >= 0xF0 ? 2 : 1;
    }
    return units;
}

bool IsSafeSegment(std::string_view segment) {
    if (segment.empty() || segment == "." || segment == ".." || segment.back() == '.' ||
        segment.back() == ' ' || Utf16Length(segment) > kMaxSegmentUtf16)
        return false;
    for (char c : segment) {
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("\\:*?\"<>|").find(c) != std::string_view::npos)
            return false;
    }
    return !IsReservedDeviceName(segment);
}

// The upper half of code page 437, the encoding of names without the UTF-8 flag.
constexpr std::array<char16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

std::string Cp437ToUtf8(std::string_view bytes) {
    std::u16string wide;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        wide += b < 0x80 ? static_cast<char16_t>(b) : kCp437High[b - 0x80];
    }
    return TextCodec::Utf16ToUtf8(wide);
}

// The UTF-8 name some tools keep in an extra field beside a name in the old code page; valid only
// while its CRC still matches the stored name.
std::optional<std::string> UnicodePathExtra(std::string_view extra, std::string_view rawName) {
    FieldReader fields(extra, 0);
    while (fields.ok() && fields.pos() + 4 <= extra.size()) {
        const std::uint16_t id = fields.u16();
        const std::string_view data = fields.text(fields.u16());
        if (id != kUnicodePathExtra || data.size() < 5 || data[0] != 1)
            continue;
        FieldReader inner(data, 1);
        const std::string_view name = data.substr(5);
        if (inner.u32() == Crc(rawName) && TextCodec::IsValidUtf8(name))
            return std::string(name);
    }
    return std::nullopt;
}

// Names carry the UTF-8 flag, or the UTF-8 name in an extra field; Unix and macOS tools store
// their own (UTF-8) names without either; everything else is code page 437.
std::optional<std::string> DecodeName(std::string_view raw, std::uint16_t flags, std::uint8_t host,
                                      std::string_view extra) {
    if (flags & kFlagUtf8)
        return TextCodec::IsValidUtf8(raw) ? std::optional<std::string>(raw) : std::nullopt;
    if (auto unicode = UnicodePathExtra(extra, raw))
        return unicode;
    if ((host == kUnixHost || host == kMacHost) && TextCodec::IsValidUtf8(raw))
        return std::string(raw);
    return Cp437ToUtf8(raw);
}

std::string NameKey(std::string_view name) {
    if (name.ends_with('/'))
        name.remove_suffix(1);
    return TextCase::AsciiLower(name);
}

// The segments of the name between "/" (empty ones included).
std::vector<std::string_view> Segments(std::string_view name) {
    std::vector<std::string_view> segments;
    for (std::size_t start = 0;;) {
        const std::size_t slash = name.find('/', start);
        segments.push_back(name.substr(start, slash - start));
        if (slash == std::string_view::npos)
            return segments;
        start = slash + 1;
    }
}

} // namespace

std::optional<std::string> NormalEntryName(std::string_view name) {
    std::string slashed(name);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    // A leading separator names the root of a drive or a share ("\\server\x").
    if (slashed.empty() || slashed.front() == '/')
        return std::nullopt;
    const bool folder = slashed.back() == '/';
    if (folder)
        slashed.pop_back();
    const std::vector<std::string_view> segments = Segments(slashed);
    // A name ending in "." or ".." names a folder without saying so.
    if (segments.back() == "." || segments.back() == "..")
        return std::nullopt;
    const auto kept = RelativePath::Resolve(segments, IsSafeSegment);
    if (!kept)
        return std::nullopt;
    std::string normal;
    for (std::string_view segment : *kept)
        normal.append(segment).append("/");
    normal.pop_back();
    if (Utf16Length(normal) > kMaxNameUtf16)
        return std::nullopt;
    if (folder)
        normal += '/';
    return normal;
}

bool IsSafeEntryName(std::string_view name) {
    if (name.ends_with('/'))
        name.remove_suffix(1);
    const std::vector<std::string_view> segments = Segments(name);
    return !name.empty() && Utf16Length(name) <= kMaxNameUtf16 &&
           std::all_of(segments.begin(), segments.end(), IsSafeSegment);
}

DosTime MakeDosTime(int year, int month, int day, int hour, int minute, int second) {
    year = std::clamp(year, 1980, 2107);
    DosTime stamp;
    stamp.date = static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
    stamp.time = static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
    return stamp;
}

std::optional<std::chrono::system_clock::time_point> LocalTimePoint(DosTime stamp) {
    std::tm local{};
    local.tm_year = (stamp.date >> 9) + 1980 - 1900;
    local.tm_mon = ((stamp.date >> 5) & 0x0F) - 1;
    local.tm_mday = stamp.date & 0x1F;
    local.tm_hour = stamp.time >> 11;
    local.tm_min = (stamp.time >> 5) & 0x3F;
    local.tm_sec = (stamp.time & 0x1F) * 2;
    local.tm_isdst = -1; // the zone's own rule for that day
    if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 || local.tm_hour > 23 || local.tm_min > 59 ||
        local.tm_sec > 59)
        return std::nullopt;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1))
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

// --- Checksums and compression

std::uint32_t CrcOn(std::uint32_t before, std::string_view data) {
    uLong crc = before;
    for (std::size_t done = 0; done < data.size();) {
        const uInt part = static_cast<uInt>(std::min<std::size_t>(data.size() - done, 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data() + done), part);
        done += part;
    }
    return static_cast<std::uint32_t>(crc);
}

std::uint32_t Crc(std::string_view data) {
    return CrcOn(0, data);
}

std::uint32_t CombineCrc(std::uint32_t first, std::uint32_t second, std::uint32_t secondSize) {
    return static_cast<std::uint32_t>(crc32_combine(first, second, static_cast<z_off_t>(secondSize)));
}

// Deflate piece by piece, each piece at the default level or, when it looks already compressed,
// in stored blocks: still one Deflate stream, and most theme content is such media.
std::optional<std::string> DeflateBlock(std::string_view data, std::string_view dictionary, bool last) {
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    if (data.size() > kMax32)
        return std::nullopt;
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // The bound covers a finished stream; the few bytes of a sync flush's empty block come on top.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 16, '\0');
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    dictionary = dictionary.substr(dictionary.size() - std::min(dictionary.size(), kDictionarySize));
    int status = dictionary.empty()
                     ? Z_OK
                     : deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.data()),
                                            static_cast<uInt>(dictionary.size()));
    int level = Z_DEFAULT_COMPRESSION;
    for (std::size_t done = 0; status == Z_OK; done += kPiece) {
        const std::string_view piece = data.substr(std::min(done, data.size()), kPiece);
        const int wanted = LooksIncompressible(piece) ? Z_NO_COMPRESSION : Z_DEFAULT_COMPRESSION;
        if (wanted != level)
            status = ChangeLevel(z, out, level = wanted);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        z.avail_in = static_cast<uInt>(piece.size());
        const bool end = done + kPiece >= data.size();
        // A sync flush ends the block on a byte boundary without marking the stream final.
        if (status == Z_OK)
            status = DeflateAll(z, out, !end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH);
        if (end)
            break;
    }
    out.resize(static_cast<std::size_t>(reinterpret_cast<char*>(z.next_out) - out.data()));
    deflateEnd(&z);
    if (status != (last ? Z_STREAM_END : Z_OK))
        return std::nullopt;
    return out;
}

// --- Writer

bool Writer::addFile(std::string_view name, std::string_view data, Method method) {
    if (data.size() > kMax32)
        return false;
    const std::uint32_t crc = Crc(data);
    if (method == Method::Stored)
        return addEntry(name, {method, data, crc, data.size()});
    const std::optional<std::string> deflated = DeflateBlock(data, {}, true);
    return deflated && addEntry(name, {method, *deflated, crc, data.size()});
}

bool Writer::addEntry(std::string_view name, const EntryData& data) {
    std::string key;
    if (name.ends_with('/') || (data.method == Method::Stored && data.stored.size() != data.size) ||
        data.size > kMax32 || end() + kLocalHeaderSize + name.size() + data.stored.size() > kMax32 ||
        !takeName(name, key))
        return false;
    const Record record{std::string(name),
                        kFlagUtf8,
                        data.method,
                        data.crc,
                        static_cast<std::uint32_t>(data.stored.size()),
                        static_cast<std::uint32_t>(data.size),
                        static_cast<std::uint32_t>(end())};
    putLocalHeader(record);
    m_bytes += data.stored;
    m_records.push_back(record);
    m_keys.insert(std::move(key));
    return true;
}

bool Writer::addFolder(std::string_view name) {
    std::string folder(name);
    if (!folder.ends_with('/'))
        folder += '/';
    std::string key;
    if (!takeName(folder, key))
        return false;
    const Record record{
        std::move(folder), kFlagUtf8, Method::Stored, 0, 0, 0, static_cast<std::uint32_t>(end())};
    putLocalHeader(record);
    m_records.push_back(record);
    m_keys.insert(std::move(key));
    return true;
}

bool Writer::beginEntry(std::string_view name, Method method) {
    std::string key;
    if (name.ends_with('/') || end() + kLocalHeaderSize + name.size() > kMax32 || !takeName(name, key))
        return false;
    // The local header leaves CRC and sizes zero; the descriptor after the data gives them.
    m_open = Record{std::string(name),
                    kFlagUtf8 | kFlagDataDescriptor,
                    method,
                    0,
                    0,
                    0,
                    static_cast<std::uint32_t>(end())};
    putLocalHeader(*m_open);
    m_keys.insert(std::move(key));
    return true;
}

bool Writer::appendData(std::string_view stored) {
    if (!m_open || end() + stored.size() > kMax32)
        return false;
    m_bytes += stored;
    return true;
}

bool Writer::endEntry(std::uint32_t crc, std::uint64_t size) {
    if (!m_open)
        return false;
    Record record = std::move(*m_open);
    m_open.reset();
    const std::uint64_t compressedSize = end() - (record.offset + kLocalHeaderSize + record.name.size());
    if (size > kMax32 || (record.method == Method::Stored && compressedSize != size) || end() + 16 > kMax32)
        return false;
    record.crc = crc;
    record.compressedSize = static_cast<std::uint32_t>(compressedSize);
    record.size = static_cast<std::uint32_t>(size);
    put32(m_bytes, kDescriptorSignature);
    put32(m_bytes, record.crc);
    put32(m_bytes, record.compressedSize);
    put32(m_bytes, record.size);
    m_records.push_back(std::move(record));
    return true;
}

// Checks a new entry's name: no entry still open, the name safe, valid UTF-8, short enough for its
// 16-bit field and not taken, and room left for another entry. key is what marks it taken once the
// entry is added.
bool Writer::takeName(std::string_view name, std::string& key) {
    key = NameKey(name);
    return !m_open && IsSafeEntryName(name) && TextCodec::IsValidUtf8(name) && name.size() <= 0xFFFF &&
           !m_keys.contains(key) && m_records.size() < kMaxEntries;
}

void Writer::putLocalHeader(const Record& record) {
    put32(m_bytes, kLocalSignature);
    put16(m_bytes, kVersion);
    put16(m_bytes, record.flags);
    put16(m_bytes, static_cast<std::uint16_t>(record.method));
    put16(m_bytes, m_stamp.time);
    put16(m_bytes, m_stamp.date);
    put32(m_bytes, record.crc);
    put32(m_bytes, record.compressedSize);
    put32(m_bytes, record.size);
    put16(m_bytes, static_cast<std::uint16_t>(record.name.size()));
    put16(m_bytes, 0);
    m_bytes += record.name;
}

void Writer::markWritten() {
    m_written += m_bytes.size();
    m_bytes.clear(); // keeps its capacity for the next entries
}

std::optional<std::string> Writer::finish() {
    if (m_open)
        return std::nullopt;
    std::string out = std::move(m_bytes);
    m_bytes.clear();
    const std::uint64_t directoryOffset = m_written + out.size();
    for (const Record& r : m_records) {
        put32(out, kCentralSignature);
        // Made on NTFS: some unzip programs recode the names of archives from FAT hosts even
        // when the UTF-8 flag says otherwise.
        put16(out, kMadeOnNtfs | kVersion);
        put16(out, kVersion);
        put16(out, r.flags);
        put16(out, static_cast<std::uint16_t>(r.method));
        put16(out, m_stamp.time);
        put16(out, m_stamp.date);
        put32(out, r.crc);
        put32(out, r.compressedSize);
        put32(out, r.size);
        put16(out, static_cast<std::uint16_t>(r.name.size()));
        put16(out, 0); // extra
        put16(out, 0); // comment
        put16(out, 0); // disk
        put16(out, 0); // internal attributes
        put32(out, r.name.ends_with('/') ? kDosFolderAttribute : 0);
        put32(out, r.offset);
        out += r.name;
    }
    const std::uint64_t directorySize = m_written + out.size() - directoryOffset;
    if (m_written + out.size() + kEndRecordSize > kMax32)
        return std::nullopt;
    put32(out, kEndSignature);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint16_t>(m_records.size()));
    put16(out, static_cast<std::uint16_t>(m_records.size()));
    put32(out, static_cast<std::uint32_t>(directorySize));
    put32(out, static_cast<std::uint32_t>(directoryOffset));
    put16(out, 0);
    return out;
}

// --- Reader

namespace {

struct EndRecord {
    std::uint64_t offset;
    std::uint32_t entries;
    std::uint64_t directoryOffset;
};

class MemorySource final : public Source {
public:
    explicit MemorySource(std::string bytes) : m_bytes(std::move(bytes)) {}
    std::uint64_t size() const override { return m_bytes.size(); }
    bool readAt(std::uint64_t offset, char* out, std::size_t n) const override {
        if (offset > m_bytes.size() || n > m_bytes.size() - offset)
            return false;
        std::copy_n(m_bytes.data() + offset, n, out);
        return true;
    }

private:
    std::string m_bytes;
};

class FileSource final : public Source {
public:
    explicit FileSource(std::string_view path) : m_file(path) {}
    bool isOpen() const { return m_file.isOpen(); }
    std::uint64_t size() const override { return m_file.size(); }
    bool readAt(std::uint64_t offset, char* out, std::size_t n) const override {
        return m_file.readAt(offset, out, n);
    }

private:
    FileReader m_file;
};

// The end record is the last one whose comment reaches exactly to the end of the archive; the
// central directory must end right where it starts (no ZIP64, no data in between).
std::optional<EndRecord> FindEndRecord(const Source& source) {
    if (source.size() < kEndRecordSize)
        return std::nullopt;
    // The record and the longest comment it can have.
    const std::uint64_t tailStart =
        source.size() - std::min<std::uint64_t>(source.size(), kEndRecordSize + 0xFFFF);
    std::string tail(static_cast<std::size_t>(source.size() - tailStart), '\0');
    if (!source.readAt(tailStart, tail.data(), tail.size()))
        return std::nullopt;
    for (std::size_t pos = tail.size() - kEndRecordSize + 1; pos-- > 0;) {
        FieldReader f(tail, pos);
        if (f.u32() != kEndSignature)
            continue;
        const std::uint16_t disk = f.u16();
        const std::uint16_t directoryDisk = f.u16();
        const std::uint16_t onThisDisk = f.u16();
        const std::uint16_t total = f.u16();
        const std::uint32_t size = f.u32();
        const std::uint32_t offset = f.u32();
        if (pos + kEndRecordSize + f.u16() != tail.size())
            continue;
        if (disk != 0 || directoryDisk != 0 || onThisDisk != total ||
            std::uint64_t{offset} + size != tailStart + pos)
            return std::nullopt;
        return EndRecord{tailStart + pos, total, offset};
    }
    return std::nullopt;
}

struct CentralRecord {
    Entry entry;
    std::string_view rawName;
    std::uint64_t localOffset = 0;
};

std::optional<CentralRecord> ReadCentralRecord(FieldReader& f) {
    if (f.u32() != kCentralSignature)
        return std::nullopt;
    const std::uint8_t host = static_cast<std::uint8_t>(f.u16() >> 8);
    f.u16(); // version needed
    const std::uint16_t flags = f.u16();
    const std::uint16_t method = f.u16();
    CentralRecord r;
    r.entry.modified.time = f.u16();
    r.entry.modified.date = f.u16();
    r.entry.crc = f.u32();
    r.entry.compressedSize = f.u32();
    r.entry.size = f.u32();
    const std::uint16_t nameLength = f.u16();
    const std::uint16_t extraLength = f.u16();
    const std::uint16_t commentLength = f.u16();
    const std::uint16_t disk = f.u16();
    f.u16(); // internal attributes
    f.u32(); // external attributes
    r.localOffset = f.u32();
    r.rawName = f.text(nameLength);
    const std::string_view extra = f.text(extraLength);
    f.text(commentLength);
    const bool plain = !(flags & (kFlagEncrypted | kFlagStrongEncryption)) && disk == 0 &&
                       (method == 0 || method == 8) && r.entry.compressedSize <= kMax32 &&
                       r.entry.size <= kMax32 && r.localOffset <= kMax32;
    if (!f.ok() || !plain)
        return std::nullopt;
    const std::optional<std::string> decoded = DecodeName(r.rawName, flags, host, extra);
    std::optional<std::string> name = decoded ? NormalEntryName(*decoded) : std::nullopt;
    if (!name)
        return std::nullopt;
    r.entry.name = std::move(*name);
    r.entry.method = static_cast<Method>(method);
    r.entry.isFolder = r.entry.name.ends_with('/');
    if ((r.entry.isFolder && r.entry.size != 0) ||
        (r.entry.method == Method::Stored && r.entry.compressedSize != r.entry.size))
        return std::nullopt;
    return r;
}

// Checks the local header against the central record and notes where the entry's data starts.
bool CheckLocalHeader(const Source& source, CentralRecord& r) {
    std::string header(kLocalHeaderSize + r.rawName.size(), '\0');
    if (!source.readAt(r.localOffset, header.data(), header.size()))
        return false;
    FieldReader f(header, 0);
    if (f.u32() != kLocalSignature)
        return false;
    f.u16(); // version
    const std::uint16_t flags = f.u16();
    const std::uint16_t method = f.u16();
    f.u32(); // time and date
    const std::uint32_t crc = f.u32();
    const std::uint32_t compressedSize = f.u32();
    const std::uint32_t size = f.u32();
    const std::uint16_t nameLength = f.u16();
    const std::uint16_t extraLength = f.u16();
    const std::string_view name = f.text(nameLength);
    if (!f.ok() || method != static_cast<std::uint16_t>(r.entry.method) || name != r.rawName)
        return false;
    // Streamed entries may leave these zero and put them in a descriptor after the data.
    const bool deferred = (flags & kFlagDataDescriptor) && crc == 0 && compressedSize == 0 && size == 0;
    const bool same = crc == r.entry.crc && compressedSize == r.entry.compressedSize && size == r.entry.size;
    r.entry.dataOffset = r.localOffset + kLocalHeaderSize + nameLength + extraLength;
    return same || deferred;
}

bool WithinLimits(const Entry& e, const Limits& limits, std::uint64_t& total) {
    total += e.size;
    return total <= limits.maxTotalSize;
}

// No two names alike without regard to ASCII case, and no file where another entry needs a
// folder; and the folders the names need, as they are spelled, into folders. Names are followed
// segment by segment through trees of the folders seen, never by spelling out each parent path,
// so deep names cost no more than long ones.
bool MapNames(const std::vector<Entry>& entries, std::vector<Folder>& folders) {
    enum Naming : std::uint8_t { kUnnamed, kFolderEntry, kFileEntry }; // of a node of the case-blind tree
    ZipNameTree anyCase(ZipNameTree::Case::IgnoreAscii);
    ZipNameTree asSpelled(ZipNameTree::Case::Exact);
    std::vector<Naming> naming{kUnnamed}; // by node of anyCase, the root first
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const std::string_view name =
            std::string_view(e.name).substr(0, e.name.size() - (e.isFolder ? 1 : 0));
        std::uint32_t node = ZipNameTree::kRoot;
        std::uint32_t folder = ZipNameTree::kRoot;
        bool added = false;
        for (std::size_t start = 0;;) {
            const std::size_t stop = std::min(name.find('/', start), name.size());
            const std::string_view segment = name.substr(start, stop - start);
            std::tie(node, added) = anyCase.child(node, segment);
            if (added)
                naming.push_back(kUnnamed);
            const bool last = stop == name.size();
            if (!last || e.isFolder) {
                const auto [spelled, isNew] = asSpelled.child(folder, segment);
                if (isNew)
                    folders.push_back({i, static_cast<std::uint32_t>(stop),
                                       folder == ZipNameTree::kRoot ? Folder::kTop : folder - 1});
                folder = spelled;
            }
            if (last)
                break;
            if (naming[node] == kFileEntry)
                return false;
            start = stop + 1;
        }
        // A node that exists unnamed is a folder some earlier name lies in.
        if (naming[node] != kUnnamed || (!e.isFolder && !added))
            return false;
        naming[node] = e.isFolder ? kFolderEntry : kFileEntry;
    }
    return true;
}

// Each entry's header and data lie before the central directory and apart from all others, so no
// two entries share bytes (a trick of archives built to expand enormously).
bool SpansAreApart(std::vector<std::pair<std::uint64_t, std::uint64_t>> spans,
                   std::uint64_t directoryOffset) {
    std::sort(spans.begin(), spans.end());
    std::uint64_t previousEnd = 0;
    for (const auto& [start, end] : spans) {
        if (start < previousEnd || end > directoryOffset)
            return false;
        previousEnd = end;
    }
    return true;
}

} // namespace

std::optional<Reader> Reader::Open(std::string archive, const Limits& limits) {
    return Open(std::make_shared<MemorySource>(std::move(archive)), limits);
}

std::optional<Reader> Reader::OpenFile(std::string_view path, const Limits& limits) {
    auto file = std::make_shared<FileSource>(path);
    return file->isOpen() ? Open(std::move(file), limits) : std::nullopt;
}

std::optional<Reader> Reader::Open(std::shared_ptr<const Source> source, const Limits& limits) {
    const std::optional<EndRecord> end = FindEndRecord(*source);
    if (!end)
        return std::nullopt;
    std::string directoryBytes(static_cast<std::size_t>(end->offset - end->directoryOffset), '\0');
    if (!source->readAt(end->directoryOffset, directoryBytes.data(), directoryBytes.size()))
        return std::nullopt;
    Reader reader;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    std::uint64_t total = 0;
    FieldReader directory(directoryBytes, 0);
    for (std::uint32_t i = 0; i < end->entries; ++i) {
        std::optional<CentralRecord> record = ReadCentralRecord(directory);
        if (!record || !CheckLocalHeader(*source, *record) || !WithinLimits(record->entry, limits, total))
            return std::nullopt;
        spans.emplace_back(record->localOffset, record->entry.dataOffset + record->entry.compressedSize);
        reader.m_entries.push_back(std::move(record->entry));
    }
    if (directory.pos() != directoryBytes.size() || !SpansAreApart(std::move(spans), end->directoryOffset) ||
        !MapNames(reader.m_entries, reader.m_folders))
        return std::nullopt;
    reader.m_source = std::move(source);
    reader.m_totalSize = total;
    return reader;
}

bool Reader::readInto(const Entry& e, const Sink& sink) const {
    std::uint32_t crc = 0;
    const Sink checked = [&](std::string_view piece) {
        crc = CrcOn(crc, piece);
        return sink(piece);
    };
    // Stored entries have their size checked against their data by Open.
    const bool whole =
        e.method == Method::Deflate ? InflateInto(*m_source, e, checked) : CopyInto(*m_source, e, checked);
    return whole && crc == e.crc;
}

std::optional<std::string> Reader::read(const Entry& e) const {
    std::string content;
    const bool whole = readInto(e, [&](std::string_view piece) {
        content.append(piece);
        return true;
    });
    return whole ? std::optional<std::string>(std::move(content)) : std::nullopt;
}

} // namespace ZipArchive
