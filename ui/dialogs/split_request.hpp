#pragma once
// How the Split document dialog cuts a document.
#include <cstdint>
#include <variant>
#include <vector>

namespace ts::ui {

namespace split_request {
struct EveryNPages {
    std::uint64_t pages = 1;
};
struct MaxFileSize {
    std::uint64_t bytes = 0;
};
struct AtBookmarks {};
struct AtPages {
    std::vector<std::uint64_t> indices;  // 0-based
};
}  // namespace split_request

using SplitRequest = std::variant<split_request::EveryNPages, split_request::MaxFileSize,
                                  split_request::AtBookmarks, split_request::AtPages>;

}  // namespace ts::ui
