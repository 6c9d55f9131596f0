// The variable-length LZW decoder of GIF image data: codes packed least significant bit first,
// starting one bit wider than the minimum code size, growing to 12 bits as the table fills.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace uKdGif {

class LzwDecoder {
public:
    // The largest minimum code size that leaves room in the table for its clear and end codes and
    // one entry; data of a larger one decodes to no pixels.
    static constexpr int kMaxMinCodeSize = 11;

    // subBlocks: the image's data sub-blocks (a size byte, that many bytes) up to the size byte 0
    // that ends them, read in place; borrowed until the last decode.
    LzwDecoder(int minCodeSize, std::span<const std::uint8_t> subBlocks);

    // Fills out with the next pixels (palette indexes) and answers how many it wrote: fewer than
    // out holds only when the image data has ended (its end code, or its last byte). A string that
    // does not fit is finished by the next call.
    std::size_t decode(std::span<std::uint8_t> out);
    bool hasEnded() const { return m_ended && m_pendingLength == 0; }

private:
    static constexpr int kTableSize = 4096;
    static constexpr int kMaxCodeBits = 12;
    static constexpr std::uint16_t kNoCode = kTableSize;

    void clearTable();
    bool readCode(int& code);
    bool nextBlock();
    void addEntry(int prefix, std::uint8_t suffix);
    // Writes the string of code into out from at, or its head and keeps the tail pending.
    std::size_t writeString(int code, std::span<std::uint8_t> out, std::size_t at);
    std::size_t drainPending(std::span<std::uint8_t> out);

    std::span<const std::uint8_t> m_data;
    std::size_t m_readAt = 0;
    std::size_t m_blockLeft = 0; // bytes of the present sub-block not yet read
    std::uint64_t m_bits = 0;
    int m_bitCount = 0;

    int m_minCodeSize = 0;
    int m_clearCode = 0;
    int m_endCode = 0;
    int m_codeSize = 0;
    int m_mask = 0;
    int m_nextFree = 0;
    int m_previous = kNoCode;
    bool m_ended = false;

    // Each code's string: its last byte, the code of the rest, its length and its first byte.
    // Left uninitialised (a small image would spend more on clearing them than on decoding): only
    // the roots and the entries made since the last clear are read.
    std::array<std::uint8_t, kTableSize> m_suffix;
    std::array<std::uint16_t, kTableSize> m_prefix;
    std::array<std::uint16_t, kTableSize> m_length;
    std::array<std::uint8_t, kTableSize> m_first;

    // The tail of a string that did not fit into the caller's buffer.
    std::array<std::uint8_t, kTableSize> m_pending;
    std::size_t m_pendingAt = 0;
    std::size_t m_pendingLength = 0;
};

} // namespace uKdGif
