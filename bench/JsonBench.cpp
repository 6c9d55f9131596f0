// Parses one JSON object of 25,000 to 400,000 members with KJson's trees (members in their order,
// found through a hash index) and with nlohmann::json (members in a tree map, sorted), and prints
// both times and their ratio; then the same for an array of many small objects, the usual shape
// of our files. Each figure is the best of a few runs.
#include "shared/KJson.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 5;

// Member names in no sorted order, numbers and short texts as values.
std::string ObjectText(int members) {
    std::string text = "{";
    for (int i = 0; i < members; ++i) {
        const int n = static_cast<int>((static_cast<long long>(i) * 7919) % members);
        text += i ? ",\"member" : "\"member";
        text += std::to_string(n);
        text += i % 2 ? "\":" : "\":\"value ";
        text += std::to_string(i);
        text += i % 2 ? "" : "\"";
    }
    return text + "}";
}

// Objects of five members, as scene elements and theme instances are.
std::string ArrayOfSmallObjectsText(int objects) {
    std::string text = "[";
    for (int i = 0; i < objects; ++i) {
        text += i ? R"(,{"type": "Text", "name": "t)" : R"({"type": "Text", "name": "t)";
        text += std::to_string(i);
        text += R"(", "x": 12, "y": 30, "enabled": true})";
    }
    return text + "]";
}

// Milliseconds of the fastest of kRuns parses; the tree is freed outside the timing.
template <typename Tree> double ParseMs(const std::string& text) {
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        const Clock::time_point start = Clock::now();
        const Tree tree = Tree::parse(text);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (tree.empty())
            std::printf("nothing parsed\n");
        best = std::min(best, ms);
    }
    return best;
}

void Row(int count, const std::string& text) {
    const double ours = ParseMs<KJson::Json>(text);
    const double treeMap = ParseMs<nlohmann::json>(text);
    std::printf("%9d %10.1f %10.1f %13.1f %8.2f\n", count, static_cast<double>(text.size()) / 1024.0, ours,
                treeMap, ours / treeMap);
}

} // namespace

int main() {
    std::printf("One object (best of %d parses)\n", kRuns);
    std::printf("%9s %10s %10s %13s %8s\n", "members", "KB", "ours ms", "tree map ms", "ratio");
    for (int members = 25000; members <= 400000; members *= 2)
        Row(members, ObjectText(members));
    std::printf("\nAn array of objects of five members (best of %d parses)\n", kRuns);
    std::printf("%9s %10s %10s %13s %8s\n", "objects", "KB", "ours ms", "tree map ms", "ratio");
    for (int objects = 25000; objects <= 400000; objects *= 2)
        Row(objects, ArrayOfSmallObjectsText(objects));
    return 0;
}
