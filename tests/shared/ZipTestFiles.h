// Folder trees for the zip tests: made from a list, read back whole for comparison, and the
// byte patches that turn a sound archive into a hostile one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace ZipTestFiles {

inline std::filesystem::path Native(std::string_view path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

inline std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Relative path ("/"-separated; folders end in "/") -> content, for everything below root.
using Tree = std::map<std::string, std::string>;

inline Tree ReadTree(std::string_view root) {
    Tree tree;
    const std::filesystem::path base = Native(root);
    if (!std::filesystem::exists(base))
        return tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
        const std::string name = Utf8(std::filesystem::relative(entry.path(), base));
        if (entry.is_directory())
            tree[name + "/"] = "";
        else
            tree[name] = ReadFile(entry.path());
    }
    return tree;
}

inline void WriteTree(std::string_view root, const Tree& tree) {
    for (const auto& [name, content] : tree) {
        if (name.ends_with('/'))
            std::filesystem::create_directories(Native(root) / Native(name));
        else
            WriteFile(Native(root) / Native(name), content);
    }
}

// Half random bytes, half a repeated text, so Deflate has work of both kinds.
inline std::string MixedBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = i < size / 2 ? static_cast<char>(random()) : "theme frame "[i % 12];
    return bytes;
}

// A tree with the kinds of entries packages hold: many small files, nested and empty folders'
// files, empty files, UTF-8 names and a few large files.
inline Tree SampleTree(int smallFiles, std::size_t largeSize) {
    Tree tree;
    for (int i = 0; i < smallFiles; ++i)
        tree["img/set" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".txt"] =
            MixedBytes(static_cast<std::size_t>(i * 37 % 3000), static_cast<std::uint32_t>(i));
    tree["theme.json"] = R"({"name":"My Theme"})";
    tree["empty.dat"] = "";
    tree["deep/a/b/c/d/leaf.bin"] = MixedBytes(4096, 99);
    tree["\xD1\x82\xD0\xB5\xD0\xBC\xD0\xB0/\xE5\x90\x8D\xE5\x89\x8D \xC3\xB1.txt"] = "unicode names";
    tree["large1.bin"] = MixedBytes(largeSize, 1);
    tree["large2.bin"] = MixedBytes(largeSize + 3, 2);
    return tree;
}

// The names whose content differs or that only one tree has, so a failed comparison of large
// trees prints something readable (empty when the trees are equal).
inline std::vector<std::string> Differences(const Tree& a, const Tree& b) {
    std::vector<std::string> names;
    for (const auto& [name, content] : a) {
        const auto other = b.find(name);
        if (other == b.end() || other->second != content)
            names.push_back(name);
    }
    for (const auto& [name, content] : b) {
        if (!a.contains(name))
            names.push_back(name + " (missing)");
    }
    return names;
}

// Only the files of a tree (the form our packer produces: it stores no folder entries).
inline Tree FilesOnly(const Tree& tree) {
    Tree files;
    for (const auto& [name, content] : tree) {
        if (!name.ends_with('/'))
            files[name] = content;
    }
    return files;
}

// --- Patching archives made by the writer

inline std::uint32_t Get32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

inline void Put32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void Put16(std::string& bytes, std::size_t at, std::uint16_t v) {
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>(v >> 8);
}

// Replaces every occurrence of from by to (same length), in headers and data alike.
inline void ReplaceBytes(std::string& bytes, std::string_view from, std::string_view to) {
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
}

// An archive of empty stored entries with exactly these names, written field by field, for names
// the writer refuses to make.
inline std::string RawArchive(const std::vector<std::string>& names) {
    const auto put16 = [](std::string& out, std::uint32_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    const auto put32 = [&](std::string& out, std::uint32_t v) {
        put16(out, v & 0xFFFF);
        put16(out, v >> 16);
    };
    std::string zip;
    std::string directory;
    for (const std::string& name : names) {
        const auto offset = static_cast<std::uint32_t>(zip.size());
        put32(zip, 0x04034b50);
        for (std::uint32_t v : {20u, 0x0800u, 0u, 0u, 0u})
            put16(zip, v); // version, UTF-8 flag, stored, time, date
        for (int i = 0; i < 3; ++i)
            put32(zip, 0); // CRC and sizes of no content
        put16(zip, static_cast<std::uint32_t>(name.size()));
        put16(zip, 0);
        zip += name;
        put32(directory, 0x02014b50);
        for (std::uint32_t v : {20u, 20u, 0x0800u, 0u, 0u, 0u})
            put16(directory, v);
        for (int i = 0; i < 3; ++i)
            put32(directory, 0);
        for (std::uint32_t v : {static_cast<std::uint32_t>(name.size()), 0u, 0u, 0u, 0u})
            put16(directory, v);
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(zip.size());
    zip += directory;
    put32(zip, 0x06054b50);
    for (std::uint32_t v :
         {0u, 0u, static_cast<std::uint32_t>(names.size()), static_cast<std::uint32_t>(names.size())})
        put16(zip, v);
    put32(zip, static_cast<std::uint32_t>(directory.size()));
    put32(zip, directoryOffset);
    put16(zip, 0);
    return zip;
}

// A name of `depth` folders "a/" below top, ending in file.
inline std::string DeepName(std::string_view top, std::size_t depth, std::string_view file) {
    std::string name(top);
    name.reserve(top.size() + 2 * depth + file.size());
    for (std::size_t i = 0; i < depth; ++i)
        name += "a/";
    return name += file;
}

// Offset of the n-th central directory header.
inline std::size_t CentralHeader(std::string_view bytes, int n = 0) {
    std::size_t at = bytes.find("PK\x01\x02");
    for (int i = 0; i < n; ++i)
        at = bytes.find("PK\x01\x02", at + 4);
    return at;
}

} // namespace ZipTestFiles
