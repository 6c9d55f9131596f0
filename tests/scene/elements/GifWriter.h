// A small GIF writer for the decoder's tests, its fuzz seeds and its benchmark: screens, colour
// tables, graphic control extensions and images, with an LZW encoder whose clears, end code and
// code sizes can be chosen, and a code stream for data made by hand.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace giftest {

// What a code stream holds: its clear codes, its widest code, whether the decoder's table filled
// and how many codes named the entry being made (a run of one string: "KwKwK").
struct LzwStats {
    int clears = 0;
    int widest = 0;
    bool filled = false;
    int newestCodes = 0;
};

// Codes packed least significant bit first, each as wide as a decoder reads it then: it starts
// one bit above the minimum code size, and grows when the decoder's table fills the slot of the
// largest code of its size (up to 12 bits). Codes past the free one add nothing, as a decoder
// drops them.
class CodeStream {
public:
    explicit CodeStream(int minCodeSize)
        : m_minCodeSize(minCodeSize), m_clear(1 << minCodeSize) {
        reset();
    }

    int clearCode() const { return m_clear; }
    int endCode() const { return m_clear + 1; }
    int nextFree() const { return m_next; }
    int codeSize() const { return m_size; }
    // The largest code a decoder can read now.
    int largestReadable() const { return (1 << m_size) - 1; }

    const LzwStats& stats() const { return m_stats; }

    CodeStream& code(int code) {
        put(code, m_size);
        m_stats.widest = std::max(m_stats.widest, m_size);
        m_stats.clears += code == m_clear ? 1 : 0;
        m_stats.newestCodes += m_hasPrevious && code == m_next ? 1 : 0;
        if (code == m_clear) {
            reset();
        } else if (!m_hasPrevious) {
            m_hasPrevious = code < m_clear; // after a clear only a root starts the strings
        } else if (code != endCode() && code <= m_next && m_next < 4096) {
            if (m_next == largestReadable() && m_size < 12)
                ++m_size;
            ++m_next;
        }
        m_stats.filled = m_stats.filled || m_next == 4096;
        return *this;
    }
    CodeStream& codes(std::initializer_list<int> list) {
        for (int c : list)
            code(c);
        return *this;
    }

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out = m_bytes;
        if (m_bitCount > 0)
            out.push_back(static_cast<std::uint8_t>(m_bits));
        return out;
    }

private:
    void reset() {
        m_size = m_minCodeSize + 1;
        m_next = m_clear + 2;
        m_hasPrevious = false;
    }
    void put(int code, int width) {
        m_bits |= static_cast<std::uint32_t>(code & ((1 << width) - 1)) << m_bitCount;
        m_bitCount += width;
        while (m_bitCount >= 8) {
            m_bytes.push_back(static_cast<std::uint8_t>(m_bits));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
    }

    int m_minCodeSize;
    int m_clear;
    int m_size = 0;
    int m_next = 0;
    bool m_hasPrevious = false;
    LzwStats m_stats;
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_bits = 0;
    int m_bitCount = 0;
};

struct LzwOptions {
    int clearEvery = 0;        // a clear code after so many codes; 0: only when the table is full
    bool clearWhenFull = true; // false: go on with a full table, adding nothing, until the end
    bool endCode = true;
};

// The LZW data of the indexes (each below 2^minCodeSize). Strings are matched through an
// open-addressed table, so the benchmark's large pictures encode quickly.
inline std::vector<std::uint8_t> LzwEncode(std::span<const std::uint8_t> indexes, int minCodeSize,
                                           LzwOptions options = {}, LzwStats* stats = nullptr) {
    CodeStream out(minCodeSize);
    const auto finish = [&] {
        if (options.endCode)
            out.code(out.endCode());
        if (stats)
            *stats = out.stats();
        return out.bytes();
    };
    out.code(out.clearCode());
    if (indexes.empty())
        return finish();
    constexpr std::size_t kSlots = 1 << 14;
    struct Slot {
        std::uint32_t generation = 0;
        std::uint32_t key = 0;
        std::uint16_t code = 0;
    };
    std::vector<Slot> table(kSlots);
    std::uint32_t generation = 1;
    int next = out.clearCode() + 2;
    int sinceClear = 0;
    const auto slotOf = [&](std::uint32_t key) {
        std::size_t at = (key * 2654435761u) >> 18;
        while (table[at].generation == generation && table[at].key != key)
            at = (at + 1) & (kSlots - 1);
        return at;
    };
    const auto clear = [&] {
        out.code(out.clearCode());
        ++generation;
        next = out.clearCode() + 2;
        sinceClear = 0;
    };
    int string = indexes[0];
    for (std::size_t i = 1; i < indexes.size(); ++i) {
        const std::uint32_t key = static_cast<std::uint32_t>(string) << 8 | indexes[i];
        const std::size_t at = slotOf(key);
        // A code the decoder could not read yet (a minimum code size of 1 never grows) is not used.
        if (table[at].generation == generation && table[at].code <= out.largestReadable()) {
            string = table[at].code;
            continue;
        }
        out.code(string);
        ++sinceClear;
        if (next < 4096) {
            table[at] = {generation, key, static_cast<std::uint16_t>(next++)};
        } else if (options.clearWhenFull) {
            clear();
        }
        if (options.clearEvery > 0 && sinceClear >= options.clearEvery)
            clear();
        string = indexes[i];
    }
    out.code(string);
    return finish();
}

struct GraphicControl {
    int disposal = 0;
    int delayCs = 0;      // hundredths of a second
    int transparent = -1; // -1: none
};

struct Image {
    Image() = default;
    Image(int left, int top, int width, int height, std::vector<std::uint8_t> indexes = {})
        : left(left), top(top), width(width), height(height), indexes(std::move(indexes)) {}
    // LZW data made by hand for an image of the size, in place of the indexes'.
    static Image Coded(int width, int height, int minCodeSize, std::vector<std::uint8_t> data) {
        Image image(0, 0, width, height);
        image.minCodeSize = minCodeSize;
        image.data = std::move(data);
        return image;
    }

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indexes; // width x height, rows top to bottom
    bool interlaced = false;          // the rows are then written in the four passes' order
    std::vector<std::uint32_t> localTable; // 0xRRGGBB; none when empty
    int minCodeSize = 0;                   // 0: from the size of the table in force, at least 2
    LzwOptions lzw;
    std::optional<std::vector<std::uint8_t>> data; // LZW data made by hand, in place of the indexes'
};

// Rows in the order an interlaced image stores them.
inline std::vector<int> InterlaceOrder(int height) {
    constexpr std::pair<int, int> kPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    std::vector<int> rows;
    for (const auto& [start, step] : kPasses)
        for (int y = start; y < height; y += step)
            rows.push_back(y);
    return rows;
}

class GifWriter {
public:
    // A colour table is padded to a power of two (at least 2 entries); an empty one is none.
    GifWriter(int width, int height, std::vector<std::uint32_t> globalTable = {}, int background = 0,
              std::string_view version = "89a") {
        m_out = "GIF";
        m_out += version;
        u16(width);
        u16(height);
        const int exponent = tableExponent(globalTable);
        m_globalBits = globalTable.empty() ? 1 : exponent + 1;
        m_out += static_cast<char>(globalTable.empty() ? 0 : 0x80 | exponent);
        m_out += static_cast<char>(background);
        m_out += '\0';
        table(globalTable, exponent);
    }

    GifWriter& control(const GraphicControl& control) {
        m_out += "\x21\xF9\x04";
        m_out += static_cast<char>((control.disposal & 7) << 2 | (control.transparent >= 0 ? 1 : 0));
        u16(control.delayCs);
        m_out += static_cast<char>(control.transparent >= 0 ? control.transparent : 0);
        m_out += '\0';
        return *this;
    }

    GifWriter& image(const Image& image) {
        m_out += ',';
        u16(image.left);
        u16(image.top);
        u16(image.width);
        u16(image.height);
        const int exponent = tableExponent(image.localTable);
        m_out += static_cast<char>((image.localTable.empty() ? 0 : 0x80 | exponent) | (image.interlaced ? 0x40 : 0));
        table(image.localTable, exponent);
        const int tableBits = image.localTable.empty() ? m_globalBits : exponent + 1;
        const int minCodeSize = image.minCodeSize > 0 ? image.minCodeSize : std::max(2, tableBits);
        m_out += static_cast<char>(minCodeSize);
        subBlocks(image.data ? *image.data : LzwEncode(stored(image), minCodeSize, image.lzw));
        return *this;
    }

    // An extension of any label with its data in sub-blocks.
    GifWriter& extension(int label, std::string_view data) {
        m_out += '\x21';
        m_out += static_cast<char>(label);
        subBlocks(std::vector<std::uint8_t>(data.begin(), data.end()));
        return *this;
    }
    GifWriter& raw(std::string_view bytes) {
        m_out += bytes;
        return *this;
    }
    GifWriter& trailer() {
        m_out += ';';
        return *this;
    }

    const std::string& bytes() const { return m_out; }
    std::size_t size() const { return m_out.size(); }

private:
    static int tableExponent(const std::vector<std::uint32_t>& table) {
        int exponent = 0;
        while ((std::size_t{2} << exponent) < table.size() && exponent < 7)
            ++exponent;
        return exponent;
    }
    static std::vector<std::uint8_t> stored(const Image& image) {
        if (!image.interlaced)
            return image.indexes;
        std::vector<std::uint8_t> rows;
        for (int y : InterlaceOrder(image.height))
            rows.insert(rows.end(), image.indexes.begin() + y * image.width,
                        image.indexes.begin() + (y + 1) * image.width);
        return rows;
    }
    void u16(int value) {
        m_out += static_cast<char>(value & 0xFF);
        m_out += static_cast<char>((value >> 8) & 0xFF);
    }
    void table(const std::vector<std::uint32_t>& colours, int exponent) {
        if (colours.empty())
            return;
        for (std::size_t i = 0; i < (std::size_t{2} << exponent); ++i) {
            const std::uint32_t rgb = i < colours.size() ? colours[i] : 0;
            m_out += static_cast<char>(rgb >> 16);
            m_out += static_cast<char>(rgb >> 8);
            m_out += static_cast<char>(rgb);
        }
    }
    void subBlocks(const std::vector<std::uint8_t>& data) {
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t size = std::min<std::size_t>(255, data.size() - at);
            m_out += static_cast<char>(size);
            m_out.append(reinterpret_cast<const char*>(data.data() + at), size);
        }
        m_out += '\0';
    }

    std::string m_out;
    int m_globalBits = 1;
};

} // namespace giftest
