/*
 * Passes WM_COPYDATA payloads to ReadCopyData and checks how it parses them. Text is read as
 * UTF-16, or as UTF-8 when dwData carries the UTF-8 marker. Reads must stay within cbData, and a
 * missing or blank payload yields no command. GuardedPayload places its copy so it ends exactly at
 * a no-access page, so any read past the count ends the program.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/CommandText.h"
#include "shared/win/CopyData.h"

#include <cstring>
#include <gtest/gtest.h>

using Win::CopyData::ReadCopyData;

namespace {

// A payload placed right before a page the process may not touch: reading one byte past its
// count ends the test program.
class GuardedPayload {
public:
    explicit GuardedPayload(std::string_view bytes) {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        m_page = info.dwPageSize;
        m_block =
            static_cast<char*>(VirtualAlloc(nullptr, 2 * m_page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        VirtualProtect(m_block + m_page, m_page, PAGE_NOACCESS, &old);
        // The bytes end flush against the protected page, so there is no terminating null after
        // them.
        m_data = m_block + m_page - bytes.size();
        std::memcpy(m_data, bytes.data(), bytes.size());
        m_copyData = {0, static_cast<DWORD>(bytes.size()), m_data};
    }
    ~GuardedPayload() { VirtualFree(m_block, 0, MEM_RELEASE); }

    // dwData selects the encoding; the returned LPARAM points into this object, which must outlive
    // the read.
    LPARAM lParam(ULONG_PTR dataWord) {
        m_copyData.dwData = dataWord;
        return reinterpret_cast<LPARAM>(&m_copyData);
    }

private:
    DWORD m_page = 0;
    char* m_block = nullptr;
    char* m_data = nullptr;
    COPYDATASTRUCT m_copyData{};
};

} // namespace

TEST(CopyData, UnterminatedPayloadIsReadWithinItsByteCount) {
    // The wide terminator is cut from the byte count, and the leading space must be trimmed before
    // the word.
    const wchar_t text[] = L" loadtheme: X";
    GuardedPayload utf16(
        std::string_view(reinterpret_cast<const char*>(text), sizeof text - sizeof(wchar_t)));
    const auto command = ReadCopyData(utf16.lParam(0));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->word, "loadtheme");
    EXPECT_EQ(command->param, "X");

    GuardedPayload utf8("hide");
    const auto hide = ReadCopyData(utf8.lParam(CommandText::kUtf8DataWord));
    ASSERT_TRUE(hide);
    EXPECT_EQ(hide->word, "hide");
    // With no parameter after the word, param is expected to repeat the word.
    EXPECT_EQ(hide->param, "hide");
}

TEST(CopyData, MissingOrEmptyPayloadIsNoCommand) {
    EXPECT_FALSE(ReadCopyData(0));
    // A non-zero count with a null pointer must be refused, not read.
    COPYDATASTRUCT noData{0, 16, nullptr};
    EXPECT_FALSE(ReadCopyData(reinterpret_cast<LPARAM>(&noData)));
    wchar_t blanks[] = L"   ";
    COPYDATASTRUCT blank{0, sizeof blanks, blanks};
    EXPECT_FALSE(ReadCopyData(reinterpret_cast<LPARAM>(&blank)));
}
