#include "shared/StreamInflate.h"

#include <algorithm>
#include <array>
#include <zlib.h>

namespace StreamInflate {

namespace {

bool HasGzipMagic(std::string_view data) {
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1F &&
           static_cast<unsigned char>(data[1]) == 0x8B;
}

// RFC 1950: method 8 (deflate), window at most 32 KiB, and the two header bytes a multiple of 31.
bool HasZlibHeader(std::string_view data) {
    if (data.size() < 2)
        return false;
    const unsigned cmf = static_cast<unsigned char>(data[0]);
    const unsigned flg = static_cast<unsigned char>(data[1]);
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0;
}

Wrapping Resolve(std::string_view data, Wrapping wrapping) {
    if (wrapping != Wrapping::Detect)
        return wrapping;
    if (HasGzipMagic(data))
        return Wrapping::Gzip;
    return HasZlibHeader(data) ? Wrapping::Zlib : Wrapping::Raw;
}

int WindowBits(Wrapping wrapping) {
    switch (wrapping) {
    case Wrapping::Zlib:
        return MAX_WBITS;
    case Wrapping::Gzip:
        return MAX_WBITS + 16;
    default:
        return -MAX_WBITS;
    }
}

class Inflater {
public:
    explicit Inflater(Wrapping wrapping) { m_ready = inflateInit2(&m_stream, WindowBits(wrapping)) == Z_OK; }
    ~Inflater() {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ready() const { return m_ready; }
    z_stream& stream() { return m_stream; }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

} // namespace

std::optional<std::string> Inflate(std::string_view data, Wrapping wrapping, std::size_t outputLimit) {
    Inflater inflater(Resolve(data, wrapping));
    if (!inflater.ready())
        return std::nullopt;
    z_stream& stream = inflater.stream();
    // zlib takes 32-bit lengths; larger input is fed in slices.
    constexpr std::size_t kMaxSlice = 1u << 30;
    std::size_t consumed = 0;
    std::string out;
    std::array<unsigned char, 16384> chunk{};
    int status = Z_OK;
    bool outputFull = false; // zlib may hold more output even when the input is used up
    while (status != Z_STREAM_END) {
        if (stream.avail_in == 0 && !outputFull) {
            if (consumed == data.size())
                return std::nullopt; // the stream ends early
            const std::size_t slice = std::min(kMaxSlice, data.size() - consumed);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + consumed));
            stream.avail_in = static_cast<uInt>(slice);
            consumed += slice;
        }
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            return std::nullopt;
        const std::size_t produced = chunk.size() - stream.avail_out;
        outputFull = stream.avail_out == 0;
        if (produced > outputLimit - out.size())
            return std::nullopt;
        out.append(reinterpret_cast<const char*>(chunk.data()), produced);
    }
    return out;
}

} // namespace StreamInflate
