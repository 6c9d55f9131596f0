#include "shared/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

TEST(CommandLineTest, QuotesGroupAndBackslashesStayLiteral) {
    const struct {
        const char* line;
        Words words;
    } cases[] = {
        // The designer's start of the engine: the folder keeps its final "\".
        {R"("C:\Program Files\Lumivo\Lumivo.exe" "debugtheme:0|C:\My Themes\Sea\")",
         {R"(C:\Program Files\Lumivo\Lumivo.exe)", R"(debugtheme:0|C:\My Themes\Sea\)"}},
        {R"(Quellon.exe 65794 "C:\App Data\" "C:\Themes\Sea\"  0  1 0)",
         {"Quellon.exe", "65794", R"(C:\App Data\)", R"(C:\Themes\Sea\)", "0", "1", "0"}},
        {"a\t b  \t", {"a", "b"}},
        {R"(a "" b)", {"a", "", "b"}},
        {R"(pre"fix ed"post x)", {"prefix edpost", "x"}},
        {R"(a\\"b c")", {R"(a\\b c)"}},
        {R"("unclosed quote  runs on)", {"unclosed quote  runs on"}},
        {"\xe5\xa3\x81 \"\xe7\xba\xb8 x\"", {"\xe5\xa3\x81", "\xe7\xba\xb8 x"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine::Split(c.line), c.words) << c.line;
}

} // namespace
