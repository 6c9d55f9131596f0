// KJson's guarded reader: any bytes parse to a tree or fail with a message, never throw, and a
// tree that parsed saves to a file text that parses back to the same tree. The typed readers
// take whatever the tree holds.
#include "fuzz/Fuzz.h"
#include "shared/KJson.h"
#include "shared/TextCodec.h"

using KJson::Json;

namespace {

void ReadMembers(const Json& node) {
    if (!node.is_object())
        return;
    for (const auto& [key, value] : node.items()) {
        KJson::getJs(node, key, "def");
        KJson::getJs(node, key, 7);
        KJson::getJs(node, key, 0.5f);
        KJson::getJs(node, key, true);
        KJson::getJspRound(node, key, "");
        KJson::getJsp(node, key + ".a[0]", "");
        KJson::ValueText(value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Fuzz::NoThrow("KJson throws", [&] {
        const KJson::ParseResult parsed = KJson::Parse(TextCodec::DecodeText(bytes));
        Fuzz::Check(parsed.tree.has_value() == parsed.error.empty(), "a tree or an error message");
        KJson::GetJsonValue(bytes, "name", "");
        if (!parsed.tree)
            return;
        const Json& tree = *parsed.tree;
        ReadMembers(tree);
        KJson::GetNoOverlapJsonName(&tree, "item");

        const std::string file = KJson::FileText(tree);
        const KJson::ParseResult again = KJson::Parse(TextCodec::DecodeText(file));
        Fuzz::Check(again.tree.has_value(), "the saved text parses", again.error + "\n" + file);
        Fuzz::Check(*again.tree == tree, "the saved text gives the same tree", file);
    });
    return 0;
}
