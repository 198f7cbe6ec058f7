#pragma once
// Content operations handed over one at a time instead of listed: for a
// reader that looks at each operation once and keeps none of them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "content/content_parser.hpp"

namespace ts::content {

// One operation as parse_content would list it; its operator and operands
// last only until the scan moves on.
struct OperationView {
    std::string_view op;
    std::span<const cos::Object> operands;
    const InlineImage* inline_image = nullptr;  // only for "BI"
    std::size_t start = 0;
    std::size_t end = 0;
};

// What parse_content gives besides its operations.
struct ContentScan {
    std::vector<StreamFlags> stream_flags;
    std::size_t skipped = 0;
    std::optional<ContentError> error;
};

// Hands `visit` each operation that parse_content of the same bytes lists,
// in order, until `visit` answers false. The budget is charged as
// parse_content charges it, so the same content is refused: past the
// budget the scan stops with `error`, and the operations it handed over
// before then stand for nothing.
using OperationVisitor = std::function<bool(const OperationView&)>;
ContentScan scan_content(std::span<const std::uint8_t> bytes,
                         std::span<const std::size_t> stream_ends, const OperationVisitor& visit,
                         std::size_t budget = kParsedContentBudget);

// parse_content that shows `check` each operation before listing it, and
// stops where `check` answers false, keeping the operations listed before
// (no error is set for that stop).
ParsedContent parse_content_checked(std::span<const std::uint8_t> bytes,
                                    std::span<const std::size_t> stream_ends,
                                    const OperationVisitor& check,
                                    std::size_t budget = kParsedContentBudget);

}  // namespace ts::content
