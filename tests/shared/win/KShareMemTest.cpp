#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/win/KShareMem.h"

#include <cstring>
#include <cwchar>
#include <gtest/gtest.h>
#include <string>

using Win::TKShareMem;

namespace {

// A name no other test process uses.
std::string UniqueName(const char* stem) {
    return std::string(stem) + "." + std::to_string(GetCurrentProcessId());
}

} // namespace

TEST(TKShareMem, TwoObjectsOfOneNameShareTheText) {
    const std::string name = UniqueName("LumivoShareMemTest");
    const auto writer = TKShareMem::create(name, 4096);
    const auto reader = TKShareMem::create(name, 4096);
    ASSERT_TRUE(writer && reader);
    EXPECT_EQ(writer->FileName(), name);
    EXPECT_EQ(writer->MemSize(), 4096u);
    EXPECT_EQ(reader->GetText(), "");
    writer->SetText("héllo 世界 😀");
    EXPECT_EQ(reader->GetText(), "héllo 世界 😀");
    writer->SetText("ab"); // the rest of the longer text is cleared
    EXPECT_EQ(reader->GetText(), "ab");
}

TEST(TKShareMem, LongTextIsCutInsideTheBlockWithItsTerminator) {
    const auto block = TKShareMem::create(UniqueName("LumivoShareMemCut"), 10); // room for 5 units
    ASSERT_TRUE(block);
    block->SetText("abcdefghij");
    EXPECT_EQ(block->GetText(), "abcd");
    // A pair of surrogates is never split at the cut.
    block->SetText("abc😀");
    EXPECT_EQ(block->GetText(), "abc");
}

TEST(TKShareMem, GetTextStopsAtTheEndOfABlockWithoutTerminator) {
    const std::string name = UniqueName("LumivoShareMemFull");
    const auto block = TKShareMem::create(name, 8);
    ASSERT_TRUE(block);
    // Another process may fill the block to its last byte; a raw view stands in for it here.
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, std::wstring(name.begin(), name.end()).c_str());
    ASSERT_TRUE(mapping);
    void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
    ASSERT_TRUE(view);
    // The page behind the 8 bytes is zero anyway, so fill the whole page to make a read past
    // the block show up as extra characters.
    MEMORY_BASIC_INFORMATION region{};
    VirtualQuery(view, &region, sizeof(region));
    std::wmemset(static_cast<wchar_t*>(view), L'x', region.RegionSize / sizeof(wchar_t));
    EXPECT_EQ(block->GetText(), "xxxx");
    UnmapViewOfFile(view);
    CloseHandle(mapping);
}

TEST(TKShareMem, CreationFailsWithoutAHalfBuiltObject) {
    EXPECT_EQ(TKShareMem::create(UniqueName("LumivoShareMemZero"), 0), nullptr);
    const std::string name = UniqueName("LumivoShareMemSmall");
    const auto small = TKShareMem::create(name, 16);
    ASSERT_TRUE(small);
    // The existing block is smaller than this size: mapping it would overrun.
    EXPECT_EQ(TKShareMem::create(name, 1 << 20), nullptr);
}
