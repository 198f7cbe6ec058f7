#pragma once
// How the Split document dialog cuts a document.
#include <cstdint>
#include <variant>
#include <vector>

namespace ts::ui {

namespace split_plan {
struct EveryPages {
    std::uint64_t pages = 1;
};
struct BySize {
    std::uint64_t bytes = 0;
};
struct TopLevelBookmarks {};
struct BeforePages {
    std::vector<std::uint64_t> indices;  // 0-based
};
}  // namespace split_plan

using SplitPlan = std::variant<split_plan::EveryPages, split_plan::BySize,
                               split_plan::TopLevelBookmarks, split_plan::BeforePages>;

}  // namespace ts::ui
