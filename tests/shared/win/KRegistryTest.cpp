/*
 * Tests of `RegAutoRun` on the current user's Run key. A fixture gives each process its own value
 * name, reads and plants the value directly, and deletes it after every test. The checks cover the
 * quoted command written, deleting on disable, and leaving an equivalent or blank-path entry
 * untouched.
 */
#include "shared/win/KRegistry.h"

#include "base/win/WideText.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <windows.h>

namespace {

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::string kProgram = "C:\\Program Files\\Lumivo\\Lumivo.exe";

// A value name of this test run, removed again at the end.
class KRegistryTest : public ::testing::Test {
protected:
    // Removes the value even when a test failed midway, so no autorun entry is left behind.
    void TearDown() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, Name().c_str()); }

    std::wstring Name() const { return Win::toWide(name); }
    // Returns nullopt when the value is missing, is not REG_SZ, or does not fit the 1024-character
    // buffer.
    std::optional<std::wstring> Read() const {
        wchar_t data[1024] = {};
        DWORD bytes = sizeof data;
        if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, Name().c_str(), RRF_RT_REG_SZ, nullptr, data, &bytes) !=
            ERROR_SUCCESS)
            return std::nullopt;
        return std::wstring(data);
    }
    void Plant(const std::wstring& data) const {
        // The size is in bytes and includes the terminating NUL.
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, Name().c_str(), REG_SZ, data.c_str(),
                                  static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    // The process id keeps concurrent test runs from touching each other's value.
    std::string name = "LumivoTest" + std::to_string(GetCurrentProcessId());
};

} // namespace

TEST_F(KRegistryTest, WritesTheQuotedCommandAndDeletesItWhenDisabled) {
    Win::KRegistry::RegAutoRun(name, kProgram, true);
    EXPECT_EQ(Read(), L"\"C:\\Program Files\\Lumivo\\Lumivo.exe\"");

    Win::KRegistry::RegAutoRun(name, kProgram, true, "-min");
    // The arguments are quoted separately after the quoted program.
    EXPECT_EQ(Read(), L"\"C:\\Program Files\\Lumivo\\Lumivo.exe\" \"-min\"");

    Win::KRegistry::RegAutoRun(name, kProgram, false);
    EXPECT_FALSE(Read());
    // Disabling when no value exists must not fail.
    Win::KRegistry::RegAutoRun(name, kProgram, false); // nothing left to delete
    EXPECT_FALSE(Read());
}

TEST_F(KRegistryTest, SameCommandInOtherCaseQuotedOrNotIsLeftAlone) {
    // Differences in case or quoting count as the same command, so the planted text stays as it
    // was.
    for (const std::wstring planted :
         {L"\"c:\\program files\\LUMIVO\\lumivo.EXE\"", L"C:\\PROGRAM FILES\\Lumivo\\Lumivo.exe"}) {
        Plant(planted);
        Win::KRegistry::RegAutoRun(name, kProgram, true);
        EXPECT_EQ(Read(), planted);
    }
    // A different program path is replaced with the new quoted command.
    Plant(L"C:\\Old\\Lumivo.exe");
    Win::KRegistry::RegAutoRun(name, kProgram, true);
    EXPECT_EQ(Read(), L"\"C:\\Program Files\\Lumivo\\Lumivo.exe\"");
}

TEST_F(KRegistryTest, BlankProgramPathLeavesTheValueAlone) {
    Plant(L"\"C:\\Lumivo\\Lumivo.exe\"");
    // A blank program path changes nothing, even when enabling.
    Win::KRegistry::RegAutoRun(name, " ", true);
    EXPECT_EQ(Read(), L"\"C:\\Lumivo\\Lumivo.exe\"");
}
