// A named block of memory shared between processes, holding one UTF-16 text.
#pragma once

#include "base/win/UniqueHandle.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Win {

class TKShareMem {
public:
    // Creates the named block, or opens it when another object or process made it first; nothing
    // when the block cannot be made or mapped with this size.
    static std::unique_ptr<TKShareMem> create(std::string_view fileName, std::size_t memSize);
    ~TKShareMem();
    TKShareMem(const TKShareMem&) = delete;
    TKShareMem& operator=(const TKShareMem&) = delete;

    const std::string& FileName() const { return m_fileName; }
    std::size_t MemSize() const { return m_memSize; }

    // The text at the start of the block, up to its first NUL or the end of the block.
    std::string GetText() const;
    // Clears the block and writes the text, cut so that a NUL always ends it inside the block.
    void SetText(std::string_view text);

private:
    TKShareMem(std::string fileName, std::size_t memSize, UniqueKernelHandle mapping, void* view);

    std::string m_fileName;
    std::size_t m_memSize;
    UniqueKernelHandle m_mapping;
    void* m_view;
};

} // namespace Win
