#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/win/KShareMem.h"
#include "base/win/WideText.h"

#include <algorithm>
#include <cstring>

namespace Win {

namespace {

bool IsHighSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

std::unique_ptr<TKShareMem> TKShareMem::create(std::string_view fileName, std::size_t memSize) {
    if (memSize == 0)
        return nullptr;
    const auto size = static_cast<std::uint64_t>(memSize);
    UniqueKernelHandle mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                                  static_cast<DWORD>(size >> 32), static_cast<DWORD>(size),
                                                  toWide(fileName).c_str()));
    if (!mapping)
        return nullptr;
    // An existing block smaller than asked for fails here rather than being overrun later.
    void* view = MapViewOfFile(mapping.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, memSize);
    if (!view)
        return nullptr;
    return std::unique_ptr<TKShareMem>(
        new TKShareMem(std::string(fileName), memSize, std::move(mapping), view));
}

TKShareMem::TKShareMem(std::string fileName, std::size_t memSize, UniqueKernelHandle mapping, void* view)
    : m_fileName(std::move(fileName)), m_memSize(memSize), m_mapping(std::move(mapping)), m_view(view) {}

TKShareMem::~TKShareMem() {
    UnmapViewOfFile(m_view);
}

std::string TKShareMem::GetText() const {
    const auto* units = static_cast<const wchar_t*>(m_view);
    const std::size_t capacity = m_memSize / sizeof(wchar_t);
    const std::size_t length = std::find(units, units + capacity, L'\0') - units;
    return fromWide(std::wstring_view(units, length));
}

void TKShareMem::SetText(std::string_view text) {
    std::memset(m_view, 0, m_memSize);
    const std::wstring wide = toWide(text);
    // One unit stays free for the terminating NUL.
    const std::size_t room = m_memSize / sizeof(wchar_t);
    std::size_t count = std::min(wide.size(), room > 0 ? room - 1 : 0);
    // Never keep half of a surrogate pair at the cut.
    if (count > 0 && count < wide.size() && IsHighSurrogate(wide[count - 1]))
        --count;
    std::memcpy(m_view, wide.data(), count * sizeof(wchar_t));
}

} // namespace Win
