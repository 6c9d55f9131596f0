#include "scene/elements/uKdGifLzw.h"

#include <algorithm>

namespace uKdGif {

LzwDecoder::LzwDecoder(int minCodeSize, std::span<const std::uint8_t> subBlocks)
    : m_data(subBlocks), m_minCodeSize(minCodeSize) {
    if (minCodeSize < 0 || minCodeSize > kMaxMinCodeSize) {
        m_ended = true;
        return;
    }
    m_clearCode = 1 << minCodeSize;
    m_endCode = m_clearCode + 1;
    // Roots beyond a byte (minimum code sizes above 8) stand for their low byte.
    for (int code = 0; code < m_clearCode; ++code) {
        m_suffix[code] = m_first[code] = static_cast<std::uint8_t>(code);
        m_prefix[code] = kNoCode;
        m_length[code] = 1;
    }
    clearTable();
}

void LzwDecoder::clearTable() {
    m_codeSize = m_minCodeSize + 1;
    m_mask = (1 << m_codeSize) - 1;
    m_nextFree = m_clearCode + 2;
    m_previous = kNoCode;
}

// The next sub-block; false at the size byte 0 or the end of the data. A size beyond the data
// counts what there is.
bool LzwDecoder::nextBlock() {
    if (m_readAt >= m_data.size())
        return false;
    const std::size_t size = m_data[m_readAt++];
    m_blockLeft = std::min(size, m_data.size() - m_readAt);
    if (m_blockLeft == 0)
        m_readAt = m_data.size();
    return m_blockLeft > 0;
}

// Four bytes at a time while the sub-block holds four, so a code mostly costs a shift and a mask.
bool LzwDecoder::readCode(int& code) {
    if (m_bitCount < m_codeSize) {
        if (m_blockLeft >= 4) {
            const std::uint8_t* at = m_data.data() + m_readAt;
            const std::uint64_t word = std::uint64_t{at[0]} | std::uint64_t{at[1]} << 8 |
                                       std::uint64_t{at[2]} << 16 | std::uint64_t{at[3]} << 24;
            m_bits |= word << m_bitCount;
            m_bitCount += 32;
            m_readAt += 4;
            m_blockLeft -= 4;
        } else {
            while (m_bitCount < m_codeSize) {
                if (m_blockLeft == 0 && !nextBlock())
                    return false;
                m_bits |= std::uint64_t{m_data[m_readAt++]} << m_bitCount;
                m_bitCount += 8;
                --m_blockLeft;
            }
        }
    }
    code = static_cast<int>(m_bits & static_cast<std::uint64_t>(m_mask));
    m_bits >>= m_codeSize;
    m_bitCount -= m_codeSize;
    return true;
}

// The code size grows when the slot just filled is the largest code of the present size.
void LzwDecoder::addEntry(int prefix, std::uint8_t suffix) {
    const int slot = m_nextFree;
    m_prefix[slot] = static_cast<std::uint16_t>(prefix);
    m_suffix[slot] = suffix;
    m_length[slot] = static_cast<std::uint16_t>(m_length[prefix] + 1);
    m_first[slot] = m_first[prefix];
    if (slot == m_mask && m_codeSize < kMaxCodeBits) {
        ++m_codeSize;
        m_mask = (1 << m_codeSize) - 1;
    }
    ++m_nextFree;
}

// Strings are written from their last byte back, following the prefix chain, so no stack is needed.
std::size_t LzwDecoder::writeString(int code, std::span<std::uint8_t> out, std::size_t at) {
    const std::size_t length = m_length[code];
    const std::size_t room = out.size() - at;
    const bool fits = length <= room;
    std::uint8_t* cursor = fits ? out.data() + at + length : m_pending.data() + length;
    for (std::size_t i = 0; i < length; ++i) {
        *--cursor = m_suffix[code];
        code = m_prefix[code];
    }
    if (fits)
        return length;
    std::copy_n(m_pending.data(), room, out.data() + at);
    m_pendingAt = room;
    m_pendingLength = length - room;
    return room;
}

std::size_t LzwDecoder::drainPending(std::span<std::uint8_t> out) {
    const std::size_t count = std::min(m_pendingLength, out.size());
    std::copy_n(m_pending.data() + m_pendingAt, count, out.data());
    m_pendingAt += count;
    m_pendingLength -= count;
    return count;
}

// A code beyond the next free one names no string yet: the data is damaged there, and the code is
// dropped. Every pass reads a code, so damaged data ends with its bytes.
std::size_t LzwDecoder::decode(std::span<std::uint8_t> out) {
    std::size_t count = drainPending(out);
    while (count < out.size() && !m_ended) {
        int code = 0;
        if (!readCode(code)) {
            m_ended = true;
            break;
        }
        if (code == m_clearCode) {
            clearTable();
            continue;
        }
        if (code == m_endCode) {
            m_ended = true;
            break;
        }
        if (code > m_nextFree)
            continue;
        if (m_previous == kNoCode) {
            // After a clear only a root can come: there is no string yet to extend.
            if (code >= m_clearCode)
                continue;
            out[count++] = m_suffix[code];
            m_previous = code;
            continue;
        }
        // The code just past the table is the previous string and its own first byte again.
        if (m_nextFree < kTableSize)
            addEntry(m_previous, code == m_nextFree ? m_first[m_previous] : m_first[code]);
        count += writeString(code, out, count);
        m_previous = code;
    }
    return count;
}

} // namespace uKdGif
