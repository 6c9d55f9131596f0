// Stream decompression: any bytes in any wrapping inflate or are refused, without a throw and
// within the output limit, which is exact; what inflated, deflated again by zlib, inflates to the same bytes.
//
// Input: one byte chooses the wrapping, the rest is the stream.
#include "fuzz/Fuzz.h"
#include "shared/StreamInflate.h"

#include <zlib.h>

using StreamInflate::Wrapping;

namespace {

constexpr std::size_t kLimit = std::size_t{1} << 20;

std::string Compress(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    const int rc = compress(reinterpret_cast<Bytef*>(out.data()), &size,
                            reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()));
    Fuzz::Check(rc == Z_OK, "zlib compresses");
    out.resize(size);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    const auto wrapping = static_cast<Wrapping>(input.number<std::uint8_t>() % 4);
    const std::string_view stream = input.rest();
    Fuzz::NoThrow("inflating throws", [&] {
        const auto inflated = StreamInflate::Inflate(stream, wrapping, kLimit);
        if (!inflated)
            return;
        Fuzz::Check(inflated->size() <= kLimit, "the output stays within the limit");
        const std::string again = Compress(*inflated);
        Fuzz::Check(StreamInflate::Inflate(again, Wrapping::Zlib, kLimit) == *inflated,
                    "a zlib stream of the output inflates to it");
        Fuzz::Check(StreamInflate::Inflate(again, Wrapping::Detect, kLimit) == *inflated,
                    "a detected zlib stream inflates to it");
        Fuzz::Check(StreamInflate::Inflate(stream, wrapping, inflated->size()) == *inflated,
                    "a limit of exactly the output's size is enough");
        if (!inflated->empty())
            Fuzz::Check(!StreamInflate::Inflate(stream, wrapping, inflated->size() - 1),
                        "a limit one byte short refuses");
    });
    return 0;
}
